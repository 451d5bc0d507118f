// The fade markup generator and its hexadecimal writer.
#include "FadeText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "Characters.h"
#include "FontElement.h"

namespace huesway {
namespace {

// Whether text holds any surrogate code unit, looked for in blocks of a fixed size, which
// compilers turn into vector code: most texts have none.
bool HasSurrogates(std::u16string_view text) {
  constexpr std::size_t kUnits = 64;
  const char16_t* units = text.data();
  std::size_t i = 0;
  for (; i + kUnits <= text.size(); i += kUnits) {
    unsigned found = 0;
    for (std::size_t k = 0; k < kUnits; ++k)
      found |= static_cast<unsigned>((units[i + k] & 0xF800) == 0xD800);
    if (found != 0) return true;
  }
  for (; i < text.size(); ++i) {
    if ((units[i] & 0xF800) == 0xD800) return true;
  }
  return false;
}

// Valid surrogate pairs in text. Two pairs never share a code unit (a pair ends in a low
// surrogate, which no pair starts with), so counting adjacent high-low couples counts pairs.
std::size_t SurrogatePairCount(std::u16string_view text) {
  if (!HasSurrogates(text)) return 0;
  std::size_t pairs = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    pairs += static_cast<std::size_t>(IsHighSurrogate(text[i - 1])) &
             static_cast<std::size_t>(IsLowSurrogate(text[i]));
  }
  return pairs;
}

// A run's per-channel start and step: the channel difference divided in double precision,
// then held in single precision. The single-precision step decides the ties: a rising and a
// falling run of the same length can round their middle character differently.
struct RunArithmetic {
  float start[3];
  float step[3];
};

RunArithmetic ArithmeticOf(const Rgb& from, const Rgb& to, std::size_t length) {
  const auto step = [length](int s, int e) {
    const auto d = static_cast<std::int16_t>(e - s);
    return static_cast<float>(static_cast<double>(d) / static_cast<double>(length));
  };
  return {{static_cast<float>(from.red), static_cast<float>(from.green), static_cast<float>(from.blue)},
          {step(from.red, to.red), step(from.green, to.green), step(from.blue, to.blue)}};
}

// Colours are worked out this many characters at a time, in loops of a fixed trip count that
// compilers turn into vector code.
constexpr std::size_t kBlock = 64;

struct ColorBlock {
  std::int32_t red[kBlock];
  std::int32_t green[kBlock];
  std::int32_t blue[kBlock];
};

// The channel of the i-th character of a run, for every i of a block: the product i x step
// rounded to single precision, the sum with the start channel rounded to single precision,
// then that rounded half-even.
//
// Single-precision operations give exactly those roundings: i (below 2^24) and the step (24
// significant bits) have an exact product in 48 bits, and the product (whose last bit is no
// smaller than 2^-38 for a run below 2^15 characters) plus a start of at most 255 has an
// exact sum in 47, so each operation rounds the exact result once, as a double-precision
// operation followed by a conversion does.
//
// The half-even rounding adds and takes away 2^23: a float in 0..2^22 comes out an integer
// under the default rounding, which is ties-to-even. The sums lie in 0..255: every channel of
// a run lies between its two stops.
void ChannelsOf(float start, float step, std::size_t first, std::int32_t (&out)[kBlock]) {
  constexpr float kShift = 8388608.0f;
  const auto base = static_cast<std::int32_t>(first);
  for (std::size_t k = 0; k < kBlock; ++k) {
    const float p = static_cast<float>(base + static_cast<std::int32_t>(k)) * step;
    const float v = p + start;
    const float shifted = v + kShift;
    out[k] = static_cast<std::int32_t>(shifted - kShift);
  }
}

// The colours of characters first .. first + kBlock - 1 (1-based) of a run; those past its
// end are worked out too and not used.
void ColorsOf(const RunArithmetic& run, std::size_t first, ColorBlock& block) {
  ChannelsOf(run.start[0], run.step[0], first, block.red);
  ChannelsOf(run.start[1], run.step[1], first, block.green);
  ChannelsOf(run.start[2], run.step[2], first, block.blue);
}

// Calls visitRun(run, length) for the head run and then for the tail run: the one place where
// text is split and each run gets its stops. The head runs from stop 1 to stop 2, the tail
// from stop 2 to stop 3.
template <typename VisitRun>
void VisitFadeRuns(const FadeSettings& settings, std::size_t characters, VisitRun visitRun) {
  const auto h = static_cast<std::size_t>(RoundHalfEven(static_cast<double>(characters) / 2.0));
  const std::size_t lengths[2] = {h, characters - h};
  for (std::size_t r = 0; r < 2; ++r) {
    if (lengths[r] == 0) continue;
    visitRun(ArithmeticOf(settings.Stop(r), settings.Stop(r + 1), lengths[r]), lengths[r]);
  }
}

// Calls visit(first code unit, code units, colour) for every character in order.
template <typename Visit>
void VisitFadeCharacters(const FadeSettings& settings, std::u16string_view text, Visit visit) {
  std::size_t pos = 0;
  VisitFadeRuns(settings, FadeCharacterCount(text), [&](const RunArithmetic& run, std::size_t length) {
    ColorBlock block;
    for (std::size_t first = 0; first < length; first += kBlock) {
      ColorsOf(run, first + 1, block);
      const std::size_t count = std::min(kBlock, length - first);
      for (std::size_t k = 0; k < count; ++k) {
        const std::size_t units = CharacterUnits(text, pos);
        visit(text.data() + pos, units,
              Rgb{static_cast<std::int16_t>(block.red[k]), static_cast<std::int16_t>(block.green[k]),
                  static_cast<std::int16_t>(block.blue[k])});
        pos += units;
      }
    }
  });
}

// The element of a character of one code unit is written as a few stores of whole words,
// composed in registers; the words' byte order is that of the machines the program runs on.
static_assert(std::endian::native == std::endian::little, "elements are composed little-endian");

constexpr std::uint64_t Units(char16_t a, char16_t b, char16_t c, char16_t d) {
  return std::uint64_t{a} | std::uint64_t{b} << 16 | std::uint64_t{c} << 32 | std::uint64_t{d} << 48;
}

// The two upper-case hexadecimal digits of every channel value, as two code units in a word.
struct HexPairs {
  std::uint32_t digits[256];
};

constexpr HexPairs MakeHexPairs() {
  HexPairs pairs{};
  for (std::uint32_t value = 0; value < 256; ++value) {
    pairs.digits[value] = std::uint32_t{static_cast<unsigned char>(kUpperHexDigits[value >> 4])} |
                          std::uint32_t{static_cast<unsigned char>(kUpperHexDigits[value & 0xF])} << 16;
  }
  return pairs;
}

constexpr HexPairs kHexPairs = MakeHexPairs();

// "<Font Color=#" is units 0..12, RRGGBB 13..18, ">" 19, the character 20, "</font>" 21..27.
constexpr std::size_t kElementUnits = 28;
static_assert(kElementUnits == kFontElementUnits + 1 && kFontOpen.size() == 13, "the element's layout");
constexpr std::uint64_t kUnits0 = Units(u'<', u'F', u'o', u'n');
constexpr std::uint64_t kUnits4 = Units(u't', u' ', u'C', u'o');
constexpr std::uint64_t kUnits9 = Units(u'o', u'r', u'=', u'#');  // units 9..12, after "<Font Col"
constexpr std::uint64_t kUnits5 = Units(u' ', u'C', u'o', u'l');  // units 5..8
constexpr std::uint64_t kUnits21 = Units(u'<', u'/', u'f', u'o');
constexpr std::uint64_t kUnits24 = Units(u'o', u'n', u't', u'>');

// Whether the four code units of a word are piece[at .. at + 3]: the words spell the shared element.
constexpr bool UnitsSpell(std::uint64_t units, std::string_view piece, std::size_t at) {
  for (std::size_t k = 0; k < 4; ++k) {
    if (static_cast<char16_t>(units >> (16 * k)) != static_cast<char16_t>(piece[at + k])) return false;
  }
  return true;
}
static_assert(UnitsSpell(kUnits0, kFontOpen, 0) && UnitsSpell(kUnits4, kFontOpen, 4) &&
                  UnitsSpell(kUnits5, kFontOpen, 5) && UnitsSpell(kUnits9, kFontOpen, 9) &&
                  UnitsSpell(kUnits21, kFontClose, 0) && UnitsSpell(kUnits24, kFontClose, 3),
              "the element's words spell kFontOpen and kFontClose");

void Store(char16_t* at, std::uint64_t units) { std::memcpy(at, &units, sizeof units); }

void PutElement(char16_t* out, std::int32_t red, std::int32_t green, std::int32_t blue, char16_t character) {
  Store(out, kUnits0);
  Store(out + 4, kUnits4);
  Store(out + 5, kUnits5);
  Store(out + 9, kUnits9);
  const std::uint64_t hex = kHexPairs.digits[red & 0xFF] | std::uint64_t{kHexPairs.digits[green & 0xFF]}
                                                               << 32;
  Store(out + 13, hex);
  Store(out + 17, kHexPairs.digits[blue & 0xFF] | std::uint64_t{u'>'} << 32 | std::uint64_t{character} << 48);
  Store(out + 21, kUnits21);
  Store(out + 24, kUnits24);
}

// Appends the elements of a run of characters of one code unit each. Each block's elements
// are put together in a small buffer and appended whole, so that the markup is written once
// and never filled beforehand.
void AppendRun(std::u16string& markup, const char16_t* text, const RunArithmetic& run, std::size_t length) {
  ColorBlock block;
  char16_t elements[kBlock * kElementUnits];
  for (std::size_t first = 0; first < length; first += kBlock) {
    ColorsOf(run, first + 1, block);
    const std::size_t count = std::min(kBlock, length - first);
    for (std::size_t k = 0; k < count; ++k) {
      PutElement(elements + k * kElementUnits, block.red[k], block.green[k], block.blue[k], text[first + k]);
    }
    markup.append(elements, count * kElementUnits);
  }
}

void AppendFontStyles(std::u16string& markup, FadeStyle style, const std::array<std::string_view, 4>& tags) {
  char16_t units[16];
  markup.append(units, static_cast<std::size_t>(PutFontStyles(units, style, tags) - units));
}

}  // namespace

std::u16string ColorToHex(std::uint32_t number) {
  std::u16string t;
  do {
    t.insert(t.begin(), static_cast<char16_t>(kUpperHexDigits[number & 0xFu]));
    number >>= 4;
  } while (number != 0);
  const std::size_t k = t.size();
  if (k >= 1 && k <= 5) t.insert(0, 6 - k, u'0');
  return t;
}

std::size_t FadeCharacterCount(std::u16string_view text) { return text.size() - SurrogatePairCount(text); }

std::size_t FadeMarkupLength(std::size_t codeUnits, std::size_t characters, FadeStyle style) {
  char16_t tags[16];
  const auto opens = static_cast<std::size_t>(PutFontStyles(tags, style, kFontStyleOpen) - tags);
  const auto closes = static_cast<std::size_t>(PutFontStyles(tags, style, kFontStyleClose) - tags);
  return codeUnits + kFontElementUnits * characters + opens + closes;
}

std::vector<FadeCharacter> FadeCharacters(const FadeSettings& settings, std::u16string_view text) {
  std::vector<FadeCharacter> characters;
  characters.reserve(FadeCharacterCount(text));
  VisitFadeCharacters(settings, text,
                      [&characters](const char16_t* character, std::size_t units, const Rgb& color) {
                        characters.push_back({std::u16string_view(character, units), color});
                      });
  return characters;
}

std::u16string FadeText(const FadeSettings& settings, std::u16string_view text, FadeStyle style) {
  const std::size_t characters = FadeCharacterCount(text);
  const std::size_t length = FadeMarkupLength(text.size(), characters, style);
  std::u16string markup;
  if (characters == text.size()) {
    markup.reserve(length);
    AppendFontStyles(markup, style, kFontStyleOpen);
    const char16_t* next = text.data();
    VisitFadeRuns(settings, characters, [&markup, &next](const RunArithmetic& run, std::size_t runLength) {
      AppendRun(markup, next, run, runLength);
      next += runLength;
    });
    AppendFontStyles(markup, style, kFontStyleClose);
    return markup;
  }
  markup.resize(length);
  char16_t* out = markup.data();
  out = PutFontStyles(out, style, kFontStyleOpen);
  VisitFadeCharacters(settings, text, [&out](const char16_t* character, std::size_t units, const Rgb& color) {
    out = PutFontClose(PutUnits(PutFontOpen(out, color), std::u16string_view(character, units)));
  });
  PutFontStyles(out, style, kFontStyleClose);
  return markup;
}

}  // namespace huesway
