// Strict conversion between UTF-8 bytes and UTF-16 text.
#include "Utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "Characters.h"

namespace huesway {
namespace {

// How one lead byte constrains the sequence it starts. Restricting the second byte's range
// is what rules out overlong forms (E0, F0), encoded surrogates (ED) and code points past
// U+10FFFF (F4) without decoding first and checking after.
struct LeadByte {
  int length = 0;  // 0: the byte cannot start a sequence
  std::uint8_t secondMin = 0x80;
  std::uint8_t secondMax = 0xBF;
};

LeadByte ClassifyLead(std::uint8_t b) {
  if (b < 0x80) return {1};
  if (b < 0xC2) return {};  // continuation bytes, and C0/C1 which only start overlong forms
  if (b < 0xE0) return {2};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b < 0xF0) return {3};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b < 0xF4) return {4};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {};
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

constexpr std::uint64_t kTopBits = 0x8080808080808080u;

// Eight bytes as one word, in whatever order: the tests on words here look at every byte alike.
std::uint64_t Word(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The offset of the first byte at or after start that is not ASCII, or of the end; eight bytes
// at a time, since most text is ASCII.
std::size_t SkipAscii(std::string_view bytes, std::size_t start, ByteScan scan = ByteScan::Portable) {
#if HUESWAY_SSE2
  // Sixteen at a time: the top bits of a block, one bit a byte.
  for (; scan == ByteScan::Fastest && start + 16 <= bytes.size(); start += 16) {
    const auto high = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + start))));
    if (high != 0) return start + static_cast<std::size_t>(std::countr_zero(high));
  }
#else
  (void)scan;
#endif
  while (start + 8 <= bytes.size() && (Word(bytes.data() + start) & kTopBits) == 0) start += 8;
  while (start < bytes.size() && static_cast<unsigned char>(bytes[start]) < 0x80) ++start;
  return start;
}

// Decodes bytes into out (room for bytes.size() code units, which is always enough) and returns
// the end, or nothing with the offset of the first ill-formed sequence in invalidAt.
std::optional<char16_t*> Decode(std::string_view bytes, char16_t* out, std::size_t* invalidAt) {
  const auto* const data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t lead = data[i];
    if (lead < 0x80) {
      // Runs of ASCII, the common case, go through without classifying each byte.
      const std::size_t end = SkipAscii(bytes, i);
      for (; i < end; ++i) *out++ = data[i];
      continue;
    }
    const LeadByte form = ClassifyLead(lead);
    const auto length = static_cast<std::size_t>(form.length);
    bool wellFormed = length != 0 && size - i >= length;
    char32_t c = 0;
    if (wellFormed) {
      c = static_cast<char32_t>(lead & (0x7F >> length));
      for (std::size_t k = 1; k < length && wellFormed; ++k) {
        const std::uint8_t b = data[i + k];
        const std::uint8_t min = k == 1 ? form.secondMin : 0x80;
        const std::uint8_t max = k == 1 ? form.secondMax : 0xBF;
        wellFormed = b >= min && b <= max;
        c = (c << 6) | (b & 0x3F);
      }
    }
    if (!wellFormed) {
      if (invalidAt != nullptr) *invalidAt = i;
      return std::nullopt;
    }
    if (c < 0x10000) {
      *out++ = static_cast<char16_t>(c);
    } else {
      c -= 0x10000;
      *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
    i += length;
  }
  return out;
}

}  // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes, std::size_t* invalidAt) {
  // A byte never gives more than one code unit (a four-byte sequence gives two).
  std::u16string out(bytes.size(), u'\0');
  const std::optional<char16_t*> end = Decode(bytes, out.data(), invalidAt);
  if (!end) return std::nullopt;
  out.resize(static_cast<std::size_t>(*end - out.data()));
  return out;
}

namespace {

// FindInvalidUtf8, with the code points counted into characters when it is given.
std::optional<std::size_t> CheckUtf8(std::string_view bytes, ByteScan scan, std::size_t* characters) {
  // Decoded a piece at a time into a small buffer, so that checking allocates nothing.
  char16_t buffer[1024];
  std::size_t invalidAt = 0, ascii = 0;
  std::size_t start = SkipAscii(bytes, 0, scan);
  for (ascii = start; start < bytes.size();) {
    // A piece takes in the continuation bytes after its last lead byte (at most three belong to
    // it), so that no well-formed sequence is split.
    std::size_t end = std::min(bytes.size(), start + std::size(buffer) / 2);
    for (int k = 0; k < 3 && end < bytes.size() && (static_cast<std::uint8_t>(bytes[end]) & 0xC0) == 0x80;
         ++k) {
      ++end;
    }
    const std::string_view piece = bytes.substr(start, end - start);
    if (!Decode(piece, buffer, &invalidAt)) return start + invalidAt;
    if (characters != nullptr) *characters += CodePointCount(piece, scan);
    start = SkipAscii(bytes, end, scan);
    ascii += start - end;
  }
  if (characters != nullptr) *characters += ascii;
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> FindInvalidUtf8(std::string_view bytes, ByteScan scan) {
  return CheckUtf8(bytes, scan, nullptr);
}

std::optional<std::size_t> FindInvalidUtf8(std::string_view bytes, std::size_t& characters) {
  return CheckUtf8(bytes, ByteScan::Fastest, &characters);
}

std::size_t WholeCharacterBytes(std::string_view bytes) {
  // The last lead byte among the last three, and whether the bytes after it complete it.
  for (std::size_t k = 1; k <= 3 && k <= bytes.size(); ++k) {
    const auto b = static_cast<std::uint8_t>(bytes[bytes.size() - k]);
    if ((b & 0xC0) == 0x80) continue;
    const auto length = static_cast<std::size_t>(ClassifyLead(b).length);
    return length > k ? bytes.size() - k : bytes.size();
  }
  return bytes.size();
}

namespace {

#if HUESWAY_SSE2
// The continuation bytes of the 16-byte blocks of bytes, the tail left out: they are the bytes
// below 0xC0 as signed bytes are below -64, each counted by subtracting its all-ones mark from
// a per-byte counter, which is summed before any of its bytes can wrap.
std::size_t ContinuationsInBlocks(const char* bytes, std::size_t blocks) {
  const __m128i below = _mm_set1_epi8(static_cast<char>(0xC0));
  std::size_t continuations = 0;
  for (std::size_t done = 0; done < blocks;) {
    const std::size_t run = std::min<std::size_t>(blocks - done, 255);
    __m128i counts = _mm_setzero_si128();
    for (std::size_t k = 0; k < run; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * (done + k)));
      counts = _mm_sub_epi8(counts, _mm_cmplt_epi8(v, below));
    }
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    continuations += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                     static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    done += run;
  }
  return continuations;
}
#endif

}  // namespace

std::string NotUtf8Message(std::string_view what, std::uint64_t at) {
  return std::string(what) + " is not valid UTF-8 (byte " + std::to_string(at + 1) + ")";
}

std::size_t CodePointCount(std::string_view bytes, ByteScan scan) {
  std::size_t continuations = 0, i = 0;
#if HUESWAY_SSE2
  if (scan == ByteScan::Fastest) {
    continuations = ContinuationsInBlocks(bytes.data(), bytes.size() / 16);
    i = bytes.size() / 16 * 16;
  }
#else
  (void)scan;
#endif
  // Eight bytes at a time: a continuation byte has its top bit set and the next one clear.
  for (; i + 8 <= bytes.size(); i += 8) {
    const std::uint64_t word = Word(bytes.data() + i);
    // The marks, one top bit per byte, moved to the bottom and summed by a multiplication into
    // the highest byte (std::popcount would be a library call on a machine of the base set).
    const std::uint64_t marks = (word & ~(word << 1) & kTopBits) >> 7;
    continuations += static_cast<std::size_t>((marks * 0x0101010101010101u) >> 56);
  }
  for (; i < bytes.size(); ++i)
    continuations += (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80 ? 1 : 0;
  return bytes.size() - continuations;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (IsHighSurrogate(c)) {
      if (i + 1 == text.size() || !IsLowSurrogate(text[i + 1])) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (IsLowSurrogate(c)) {
      return std::nullopt;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace huesway
