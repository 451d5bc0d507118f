// The fade markup generator and its hexadecimal writer.
#include "FadeText.h"

#include <cmath>
#include <cstring>

namespace huesway {
namespace {

constexpr std::u16string_view kOpenElement = u"<Font Color=#";
constexpr std::u16string_view kCloseElement = u"</font>";
constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Code units of the character that starts at index i.
std::size_t CharacterLength(std::u16string_view text, std::size_t i) {
  return (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ? 2 : 1;
}

// A run's per-channel step: the channel difference divided in double precision, then held
// in single precision. The single-precision step decides the ties: a rising and a falling run
// of the same length can round their middle character differently.
struct RunSteps {
  float red, green, blue;
};

RunSteps StepsOf(const Rgb& from, const Rgb& to, int length) {
  const auto step = [length](int s, int e) {
    const auto d = static_cast<std::int16_t>(e - s);
    return static_cast<float>(static_cast<double>(d) / length);
  };
  return {step(from.red, to.red), step(from.green, to.green), step(from.blue, to.blue)};
}

// Nearest integer, ties to even, of a channel value. Adding and taking away 2^23 leaves a
// float in 0..2^22 rounded to an integer by the default rounding, which is ties-to-even;
// it is much cheaper than a library call and the values always lie in 0..255.
int RoundChannel(float v) {
  constexpr float kShift = 8388608.0f;
  if (!(v >= 0.0f && v < 4194304.0f)) return static_cast<int>(RoundHalfEven(v));
  const float shifted = v + kShift;
  return static_cast<int>(shifted - kShift);
}

// The channel of the i-th character of a run: single-precision product and sum, then
// rounded half-even.
std::int16_t RunChannel(int s, float step, int i) {
  const float p = static_cast<float>(static_cast<double>(i) * static_cast<double>(step));
  const float v = static_cast<float>(static_cast<double>(p) + s);
  return static_cast<std::int16_t>(RoundChannel(v));
}

// Calls visit(character, colour) for the characters of `length` characters of text from
// `begin` on, running from `from` to `to`; `begin` moves past the run.
template <typename Visit>
void VisitRun(std::u16string_view text, std::size_t& begin, std::size_t length, const Rgb& from,
              const Rgb& to, Visit& visit) {
  if (length == 0) return;
  const int runLength = static_cast<int>(length);
  const RunSteps steps = StepsOf(from, to, runLength);
  std::size_t pos = begin;
  for (int i = 1; i <= runLength; ++i) {
    const Rgb color{RunChannel(from.red, steps.red, i), RunChannel(from.green, steps.green, i),
                    RunChannel(from.blue, steps.blue, i)};
    const std::size_t units = CharacterLength(text, pos);
    visit(std::u16string_view(text.data() + pos, units), color);
    pos += units;
  }
  begin = pos;
}

// The one place where text is split into head and tail and each character gets its colour:
// the head runs from stop 1 to stop 2, the tail from stop 2 to stop 3.
template <typename Visit>
void VisitFadeCharacters(const FadeSettings& settings, std::u16string_view text, std::size_t characters,
                         Visit visit) {
  const auto h = static_cast<std::size_t>(RoundHalfEven(static_cast<double>(characters) / 2.0));
  std::size_t pos = 0;
  VisitRun(text, pos, h, settings.Stop(0), settings.Stop(1), visit);
  VisitRun(text, pos, characters - h, settings.Stop(1), settings.Stop(2), visit);
}

char16_t* Put(char16_t* out, std::u16string_view piece) {
  std::memcpy(out, piece.data(), piece.size() * sizeof(char16_t));
  return out + piece.size();
}

}  // namespace

std::u16string ColorToHex(std::uint32_t number) {
  std::u16string t;
  do {
    t.insert(t.begin(), kHexDigits[number & 0xFu]);
    number >>= 4;
  } while (number != 0);
  const std::size_t k = t.size();
  if (k >= 1 && k <= 5) t.insert(0, 6 - k, u'0');
  return t;
}

std::size_t FadeCharacterCount(std::u16string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += CharacterLength(text, i)) ++count;
  return count;
}

std::size_t FadeMarkupLength(std::size_t codeUnits, std::size_t characters, FadeStyle style) {
  const std::size_t tags = (style.bold ? 7 : 0) + (style.italic ? 7 : 0) + (style.underline ? 7 : 0);
  return codeUnits + 27 * characters + tags;
}

std::vector<FadeCharacter> FadeCharacters(const FadeSettings& settings, std::u16string_view text) {
  const std::size_t n = FadeCharacterCount(text);
  std::vector<FadeCharacter> characters;
  characters.reserve(n);
  VisitFadeCharacters(settings, text, n, [&characters](std::u16string_view character, const Rgb& color) {
    characters.push_back({character, color});
  });
  return characters;
}

std::u16string FadeText(const FadeSettings& settings, std::u16string_view text, FadeStyle style) {
  const std::size_t n = FadeCharacterCount(text);
  std::u16string markup(FadeMarkupLength(text.size(), n, style), u'\0');
  char16_t* out = markup.data();
  if (style.bold) out = Put(out, u"<B>");
  if (style.italic) out = Put(out, u"<I>");
  if (style.underline) out = Put(out, u"<U>");
  VisitFadeCharacters(settings, text, n, [&out](std::u16string_view character, const Rgb& color) {
    out = Put(out, kOpenElement);
    for (const std::int16_t channel : {color.red, color.green, color.blue}) {
      const auto c = static_cast<unsigned>(channel);
      *out++ = kHexDigits[c >> 4];
      *out++ = kHexDigits[c & 0xFu];
    }
    *out++ = u'>';
    *out++ = character[0];
    if (character.size() == 2) *out++ = character[1];
    out = Put(out, kCloseElement);
  });
  if (style.bold) out = Put(out, u"</B>");
  if (style.italic) out = Put(out, u"</I>");
  if (style.underline) Put(out, u"</U>");
  return markup;
}

}  // namespace huesway
