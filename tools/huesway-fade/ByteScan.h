// How the companion's loops over bytes scan: SSE2 where the build has it, a portable path always.
#pragma once

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define HUESWAY_SSE2 1
#else
#define HUESWAY_SSE2 0
#endif

namespace huesway {

// Portable: in 64-bit words, which every build has. Fastest: 16 bytes at a time with SSE2 where
// the build has it, otherwise the same as Portable. Both give the same results; the tests run both.
enum class ByteScan { Portable, Fastest };

inline constexpr bool kByteScanHasSse2 = HUESWAY_SSE2 != 0;

}  // namespace huesway
