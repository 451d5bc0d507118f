// The fade markup generator and its hexadecimal writer.
#include "FadeText.h"

#include <cmath>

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

// One channel of the i-th character of a run of length L from s to e, with the generator's
// arithmetic: double quotient held in single precision, single-precision product and sum,
// then rounded half-even.
int RunChannel(int s, int e, int i, int length) {
  const auto d = static_cast<std::int16_t>(e - s);
  const float step = static_cast<float>(static_cast<double>(d) / length);
  const float p = static_cast<float>(static_cast<double>(i) * static_cast<double>(step));
  const float v = static_cast<float>(static_cast<double>(p) + s);
  return static_cast<int>(RoundHalfEven(v));
}

void AppendHex6(std::u16string& out, std::uint32_t number) {
  char16_t digits[6];
  for (int k = 5; k >= 0; --k) {
    digits[k] = kHexDigits[number & 0xFu];
    number >>= 4;
  }
  out.append(digits, 6);
}

// Appends the elements of one run: the characters of text from `begin`, `length` of them.
std::size_t AppendRun(std::u16string& out, std::u16string_view text, std::size_t begin,
                      std::size_t length, const Rgb& from, const Rgb& to) {
  std::size_t pos = begin;
  const int runLength = static_cast<int>(length);
  for (int i = 1; i <= runLength; ++i) {
    const int red = RunChannel(from.red, to.red, i, runLength);
    const int green = RunChannel(from.green, to.green, i, runLength);
    const int blue = RunChannel(from.blue, to.blue, i, runLength);
    const std::size_t units = CharacterLength(text, pos);
    out.append(kOpenElement);
    AppendHex6(out, static_cast<std::uint32_t>(red) * 65536u + static_cast<std::uint32_t>(green) * 256u +
                        static_cast<std::uint32_t>(blue));
    out.push_back(u'>');
    out.append(text.substr(pos, units));
    out.append(kCloseElement);
    pos += units;
  }
  return pos;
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

std::u16string FadeText(const FadeSettings& settings, std::u16string_view text, FadeStyle style) {
  const std::size_t n = FadeCharacterCount(text);
  const auto h = static_cast<std::size_t>(RoundHalfEven(static_cast<double>(n) / 2.0));

  std::u16string out;
  out.reserve(FadeMarkupLength(text.size(), n, style));
  if (style.bold) out.append(u"<B>");
  if (style.italic) out.append(u"<I>");
  if (style.underline) out.append(u"<U>");
  const std::size_t tailBegin = AppendRun(out, text, 0, h, settings.Stop(0), settings.Stop(1));
  AppendRun(out, text, tailBegin, n - h, settings.Stop(1), settings.Stop(2));
  if (style.bold) out.append(u"</B>");
  if (style.italic) out.append(u"</I>");
  if (style.underline) out.append(u"</U>");
  return out;
}

}  // namespace huesway
