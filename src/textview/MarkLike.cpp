// The mark-like characters, from the table made out of the Unicode Character Database.
#include "MarkLike.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace huesway::textview {
namespace {

struct Range {
  char32_t low;
  char32_t high;
};

constexpr Range kMarkLike[] = {
#include "MarkLikeTable.inc"
};

// One bit per code unit of the basic plane, so that the common question costs a table read.
struct BasicPlane {
  std::array<unsigned char, 0x10000 / 8> bits{};
  constexpr BasicPlane() {
    for (const Range& range : kMarkLike) {
      for (char32_t code = range.low; code <= range.high && code < 0x10000; ++code)
        bits[code >> 3] = static_cast<unsigned char>(bits[code >> 3] | (1u << (code & 7)));
    }
  }
};

}  // namespace

bool IsMarkLike(char32_t code) {
  static const BasicPlane basic;
  if (code < 0x10000) return (basic.bits[code >> 3] >> (code & 7)) & 1u;
  const auto after = std::upper_bound(std::begin(kMarkLike), std::end(kMarkLike), code,
                                      [](char32_t value, const Range& range) { return value < range.low; });
  return after != std::begin(kMarkLike) && code <= (after - 1)->high;
}

}  // namespace huesway::textview
