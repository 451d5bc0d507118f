// The HTML escape of UTF-8 text, in 64-bit words everywhere and in SSE2 blocks on x86-64.
#include "HtmlEscape.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace huesway {
namespace {

// The entity of each escaped byte in one word: its bytes from the lowest, its length in the
// highest. The word is stored whole, so the length lands past the entity, where the next byte
// out overwrites it. Indexed by the byte's low six bits, which tell the three apart.
constexpr std::array<std::uint64_t, 64> kEntities = [] {
  std::array<std::uint64_t, 64> table{};
  for (const std::string_view entity :
       {std::string_view("&amp;"), std::string_view("&lt;"), std::string_view("&gt;")}) {
    std::uint64_t word = static_cast<std::uint64_t>(entity.size()) << 56;
    for (std::size_t k = 0; k < entity.size(); ++k)
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(entity[k])) << (8 * k);
    const char escaped = entity == "&amp;" ? '&' : entity == "&lt;" ? '<' : '>';
    table[static_cast<unsigned char>(escaped) & 0x3F] = word;
  }
  return table;
}();

char* PutEntity(char* p, char c) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  const std::uint64_t word = kEntities[static_cast<unsigned char>(c) & 0x3F];
  std::memcpy(p, &word, sizeof word);
  return p + (word >> 56);
}

// How many of eight bytes come before the first "&", "<" or ">" (8 when none is there): a byte
// of x ^ c is zero where x has c, and (v - 1) & ~v sets the top bit of a zero byte, exactly for
// the first zero (a borrow from it may mark later bytes).
std::size_t PlainBytes(const char* bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kTops = 0x8080808080808080u;
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  std::uint64_t x;
  std::memcpy(&x, bytes, sizeof x);
  const auto zeroByte = [](std::uint64_t v) { return (v - kOnes) & ~v & kTops; };
  const std::uint64_t found =
      zeroByte(x ^ (kOnes * '&')) | zeroByte(x ^ (kOnes * '<')) | zeroByte(x ^ (kOnes * '>'));
  return found == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(found)) / 8;
}

// Eight bytes at a time as far as the first that is escaped, then that one.
char* EscapeInWords(const char* s, std::size_t n, char* p) {
  for (std::size_t done = 0; done < n;) {
    while (done + 8 <= n) {
      const std::size_t plain = PlainBytes(s + done);
      std::memcpy(p, s + done, 8);
      p += plain;
      done += plain;
      if (plain < 8) break;
    }
    if (done == n) break;
    const char ch = s[done++];
    if (ch == '&' || ch == '<' || ch == '>') {
      p = PutEntity(p, ch);
    } else {
      *p++ = ch;
    }
  }
  return p;
}

#if HUESWAY_SSE2
// Sixteen bytes at a time: a block without any of the three is stored whole; in one with some,
// the plain bytes between them go out as a store of the 16 that start there, later ones
// overwriting what ran past. Those loads reach up to 15 bytes past the block, so the blocks stop
// 32 bytes before the end and the words do the rest. Returns how much of s was done.
std::size_t EscapeInBlocks(const char* s, std::size_t n, char*& out) {
  const __m128i amp = _mm_set1_epi8('&'), lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>');
  char* p = out;
  std::size_t i = 0;
  for (; i + 32 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, lt)), _mm_cmpeq_epi8(v, gt))));
    if (mask == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
      p += 16;
      continue;
    }
    std::size_t from = 0;
    while (mask != 0) {
      const auto at = static_cast<std::size_t>(std::countr_zero(mask));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + from)));
      p = PutEntity(p + (at - from), s[i + at]);
      from = at + 1;
      mask &= mask - 1;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + from)));
    p += 16 - from;
  }
  out = p;
  return i;
}
#endif

}  // namespace

char* EscapeHtmlBytes(std::string_view text, char* out, ByteScan scan) {
  std::size_t done = 0;
#if HUESWAY_SSE2
  if (scan == ByteScan::Fastest) done = EscapeInBlocks(text.data(), text.size(), out);
#else
  (void)scan;
#endif
  return EscapeInWords(text.data() + done, text.size() - done, out);
}

}  // namespace huesway
