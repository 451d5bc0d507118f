// Writers of the output formats over the engine's per-character colours.
//
// Every writer sizes its output once, for the longest a character of the text can take, and
// writes through a pointer: no piece is built as a string of its own.
#include "FadeFormats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "FontElement.h"
#include "HtmlEscape.h"
#include "Utf8.h"

namespace huesway {
namespace {

char* PutDecimal(char* p, unsigned v) {
  if (v >= 100) *p++ = static_cast<char>('0' + v / 100);
  if (v >= 10) *p++ = static_cast<char>('0' + v / 10 % 10);
  *p++ = static_cast<char>('0' + v % 10);
  return p;
}

// The UTF-8 of one character: one code unit, or a surrogate pair.
inline char* PutUtf8(char* p, std::u16string_view character) {
  char32_t c = character[0];
  if (character.size() == 2) c = 0x10000 + ((c - 0xD800) << 10) + (character[1] - 0xDC00);
  if (c < 0x80) {
    *p++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *p++ = static_cast<char>(0xC0 | (c >> 6));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (c >> 12));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (c >> 18));
    *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return p;
}

char* PutHtml(char* p, std::u16string_view character) {
  switch (character[0]) {
    case u'&':
      return PutAscii(p, "&amp;");
    case u'<':
      return PutAscii(p, "&lt;");
    case u'>':
      return PutAscii(p, "&gt;");
    default:
      return PutUtf8(p, character);
  }
}

char* PutJsonText(char* p, std::u16string_view character) {
  const char16_t c = character[0];
  if (c == u'"' || c == u'\\') {
    *p++ = '\\';
    *p++ = static_cast<char>(c);
    return p;
  }
  if (c < 0x20) {
    switch (c) {
      case u'\n':
        return PutAscii(p, "\\n");
      case u'\r':
        return PutAscii(p, "\\r");
      case u'\t':
        return PutAscii(p, "\\t");
      default:
        p = PutAscii(p, "\\u00");
        *p++ = kUpperHexDigits[c >> 4];
        *p++ = kUpperHexDigits[c & 0xF];
        return p;
    }
  }
  return PutUtf8(p, character);
}

// MiniMessage reads "<" as the start of a tag and "\" as an escape.
char* PutMiniMessageText(char* p, std::u16string_view character) {
  if (character[0] == u'<' || character[0] == u'\\') *p++ = '\\';
  return PutUtf8(p, character);
}

// A terminal must not be commanded by the text: its control characters (C0 but tab, CR and LF;
// DEL) are shown as their control pictures; C1 controls, which have no pictures, as U+FFFD.
char* PutAnsiText(char* p, std::u16string_view character) {
  const char16_t c = character[0];
  if ((c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0x7F) {
    const char16_t picture = c == 0x7F ? u'\u2421' : static_cast<char16_t>(0x2400 + c);
    return PutUtf8(p, std::u16string_view(&picture, 1));
  }
  if (c >= 0x80 && c <= 0x9F) return PutAscii(p, "\xEF\xBF\xBD");
  return PutUtf8(p, character);
}

// The styles in their fixed order, and each format's codes for them.
enum Style { kBold, kItalic, kUnderline, kStrikethrough, kObfuscated, kStyleCount };

struct StyleCodes {
  std::array<std::string_view, kStyleCount> open;
  std::array<std::string_view, kStyleCount> close;
  bool reverseClose;  // closed in reverse order, so that the tags nest
};

// The legacy forms write a style as the code character and a letter after every colour (a colour
// code ends the styles before it); ansi and minimessage close everything at once; css and json
// write declarations and keys of their own.
const StyleCodes& CodesOf(FadeFormat format) {
  static const StyleCodes kNone{};
  static const StyleCodes kFont{
      {kFontStyleOpen[0], kFontStyleOpen[1], kFontStyleOpen[2], kFontStyleOpen[3], ""},
      {kFontStyleClose[0], kFontStyleClose[1], kFontStyleClose[2], kFontStyleClose[3], ""},
      false};
  static const StyleCodes kSpan{{"<b>", "<i>", "<u>", "<s>", ""}, {"</b>", "</i>", "</u>", "</s>", ""}, true};
  static const StyleCodes kBbcode{
      {"[b]", "[i]", "[u]", "[s]", ""}, {"[/b]", "[/i]", "[/u]", "[/s]", ""}, true};
  static const StyleCodes kAnsi{{"\x1B[1m", "\x1B[3m", "\x1B[4m", "\x1B[9m", ""}, {}, false};
  static const StyleCodes kMiniMessage{{"<b>", "<i>", "<u>", "<st>", "<obf>"}, {}, false};
  static const StyleCodes kLegacy{{"l", "o", "n", "m", "k"}, {}, false};
  switch (format) {
    case FadeFormat::Font:
      return kFont;
    case FadeFormat::Span:
      return kSpan;
    case FadeFormat::Bbcode:
      return kBbcode;
    case FadeFormat::Ansi:
      return kAnsi;
    case FadeFormat::MiniMessage:
      return kMiniMessage;
    case FadeFormat::Legacy:
    case FadeFormat::LegacyX:
      return kLegacy;
    default:
      return kNone;
  }
}

std::array<bool, kStyleCount> StylesOf(const FadeLook& look) {
  return {look.style.bold, look.style.italic, look.style.underline, look.strikethrough, look.obfuscated};
}

bool IsLegacy(FadeFormat format) { return format == FadeFormat::Legacy || format == FadeFormat::LegacyX; }

// The most bytes one code unit of text takes in a format, its escapes included, and the most
// bytes of markup around one character.
struct Sizes {
  std::size_t perUnit;
  std::size_t perCharacter;
};

Sizes SizesOf(FadeFormat format, const FadeLook& look) {
  // A style code or tag is at most 6 bytes, a legacy style the code character and a letter.
  const std::size_t code = look.codeChar.size();
  switch (format) {
    case FadeFormat::Font:
      return {3, kFontElementUnits};
    case FadeFormat::Span:
      return {5, 35};
    case FadeFormat::Bbcode:
      return {3, 23};
    case FadeFormat::Ansi:
      return {3, 19};
    case FadeFormat::Css:
      return {5, 0};
    case FadeFormat::Json:
      return {6, 30};
    case FadeFormat::MiniMessage:
      return {3, 10};
    case FadeFormat::Legacy:
      return {3, 1 + code + 6 + kStyleCount * (code + 1)};
    case FadeFormat::LegacyX:
      return {3, 1 + 7 * code + 6 + kStyleCount * (code + 1)};
  }
  return {6, 40};
}

std::string Interpolation(ColorSpace space, HueMethod hue) {
  switch (space) {
    case ColorSpace::Linear:
      return " in srgb-linear";
    case ColorSpace::Oklab:
      return " in oklab";
    case ColorSpace::Oklch:
      return " in oklch " + std::string(HueMethodName(hue)) + " hue";
    case ColorSpace::Hsl:
      return " in hsl " + std::string(HueMethodName(hue)) + " hue";
    default:
      return "";
  }
}

// ",#RRGGBB P%": one stop of a gradient, at a position in per cent.
void AppendStop(std::string& css, const Rgb& color, const std::string& percent) {
  css += ',';
  css += HexColor(color);
  css += ' ';
  css += percent;
  css += '%';
}

// The gradient's stops in sRGB, one at the centre of each of some of the characters: as few as
// keep every character's centre within a byte of its colour, where the browser blends the bytes
// straight between two stops (a segment that strays further is split at its worst character).
std::string SrgbStops(const StopFade& fade, std::size_t n) {
  // Three bytes a character, not an Rgb's six: a long text's colours are most of the memory.
  struct Bytes {
    std::uint8_t red, green, blue;
  };
  std::vector<Bytes> colors;
  colors.reserve(n);
  VisitStopFadeRuns(fade, n, [&colors](const Rgb& color, std::size_t count) {
    colors.insert(colors.end(), count,
                  Bytes{static_cast<std::uint8_t>(color.red), static_cast<std::uint8_t>(color.green),
                        static_cast<std::uint8_t>(color.blue)});
  });
  std::string stops;
  const auto stop = [&](std::size_t i) {
    AppendStop(stops, Rgb{colors[i].red, colors[i].green, colors[i].blue},
               Decimal(static_cast<std::int64_t>(2 * i + 1), static_cast<std::int64_t>(2 * n), 100, 6));
  };
  constexpr double kTolerance = 1.0;
  stop(0);
  std::vector<std::pair<std::size_t, std::size_t>> pending;
  if (n > 1) pending.emplace_back(0, n - 1);
  while (!pending.empty()) {
    const auto [a, b] = pending.back();
    pending.pop_back();
    std::size_t worst = a;
    double worstError = kTolerance;
    for (std::size_t m = a + 1; m < b; ++m) {
      const double t = static_cast<double>(m - a) / static_cast<double>(b - a);
      const auto error = [&](int ca, int cb, int cm) { return std::fabs(ca + t * (cb - ca) - cm); };
      const double e = std::max({error(colors[a].red, colors[b].red, colors[m].red),
                                 error(colors[a].green, colors[b].green, colors[m].green),
                                 error(colors[a].blue, colors[b].blue, colors[m].blue)});
      if (e > worstError) {
        worstError = e;
        worst = m;
      }
    }
    if (worst == a) {
      stop(b);
    } else {
      pending.emplace_back(worst, b);
      pending.emplace_back(a, worst);
    }
  }
  return stops;
}

// The CSS form's opening tag for a text. A browser that lacks an interpolation space drops the
// whole declaration, and one that has it gives a hueless stop a hue of its own (CSS leaves a grey's
// hue at 0 unless it is written as missing): so outside srgb the gradient is first written in sRGB
// stops at the characters, and a hueless stop leaves it at that. A browser that cannot clip the
// background to the text shows it in the fade's middle colour.
std::string CssOpening(const StopFade& fade, const FadeLook& look, std::size_t n) {
  std::string css = "<span style=\"background:linear-gradient(90deg";
  const bool hueless = std::any_of(fade.colors.begin(), fade.colors.end(),
                                   [&fade](const Rgb& c) { return IsHueless(fade.space, c); });
  if (fade.space == ColorSpace::Srgb || n == 0) {
    css += Interpolation(fade.space, fade.hue);
    for (std::size_t j = 0; j < fade.colors.size(); ++j) {
      AppendStop(css, fade.colors[j],
                 Decimal(fade.positions[j].numerator, fade.positions[j].denominator, 100, 6));
    }
  } else {
    css += SrgbStops(fade, n);
    if (!hueless) {
      // Where the browser has the space, stop j stands at the centre of the character before its
      // segment's first, (Bj - 1/2) / n, and the last at the last character's centre: then every
      // character's centre is exactly i / L of the way through its segment, as the fade has it.
      css += ");background:linear-gradient(90deg" + Interpolation(fade.space, fade.hue);
      const std::vector<std::size_t> bounds = StopBoundaries(fade.positions, n);
      for (std::size_t j = 0; j < fade.colors.size(); ++j) {
        const auto twice = static_cast<std::int64_t>(2 * bounds[j]);
        const std::string at = twice == 0 ? "-" + Decimal(1, static_cast<std::int64_t>(2 * n), 100, 6)
                                          : Decimal(twice - 1, static_cast<std::int64_t>(2 * n), 100, 6);
        AppendStop(css, fade.colors[j], at);
      }
    }
  }
  const std::vector<FadeCharacter> middle = StopFadeCharacters(fade, u"xx");
  css += ");-webkit-background-clip:text;background-clip:text;color:" + HexColor(middle[0].color) +
         ";-webkit-text-fill-color:transparent";
  if (look.style.bold) css += ";font-weight:bold";
  if (look.style.italic) css += ";font-style:italic";
  if (look.style.underline && look.strikethrough) {
    css += ";text-decoration:underline line-through";
  } else if (look.style.underline) {
    css += ";text-decoration:underline";
  } else if (look.strikethrough) {
    css += ";text-decoration:line-through";
  }
  return css + "\">";
}

// One character of the text, escaped as the format needs.
inline char* TextOf(FadeFormat format, char* p, std::u16string_view c) {
  switch (format) {
    case FadeFormat::Span:
    case FadeFormat::Css:
      return PutHtml(p, c);
    case FadeFormat::Ansi:
      return PutAnsiText(p, c);
    case FadeFormat::Json:
      return PutJsonText(p, c);
    case FadeFormat::MiniMessage:
      return PutMiniMessageText(p, c);
    default:
      return PutUtf8(p, c);
  }
}

// The legacy forms' style codes that follow every colour code, made once.
std::string LegacyStyles(FadeFormat format, const FadeLook& look) {
  std::string codes;
  const std::array<bool, kStyleCount> styles = StylesOf(look);
  for (std::size_t s = 0; s < kStyleCount; ++s) {
    if (styles[s]) codes += std::string(look.codeChar) + std::string(CodesOf(format).open[s]);
  }
  return codes;
}

struct Writer {
  FadeFormat format;
  const StopFade& fade;
  const FadeLook& look;
  std::string legacyStyles = LegacyStyles(format, look);

  char* Open(char* p) const {
    const StyleCodes& codes = CodesOf(format);
    const std::array<bool, kStyleCount> styles = StylesOf(look);
    if (!IsLegacy(format)) {
      for (std::size_t s = 0; s < kStyleCount; ++s) {
        if (styles[s]) p = PutAscii(p, codes.open[s]);
      }
    }
    switch (format) {
      case FadeFormat::Json:
        p = PutAscii(p, "{\"stops\":[");
        for (std::size_t j = 0; j < fade.colors.size(); ++j) {
          if (j > 0) p = PutAscii(p, ",");
          p = PutAscii(p, "\"");
          p = PutAscii(p, HexColor(fade.colors[j]));
          p = PutAscii(p, "\"");
        }
        p = PutAscii(p, "],\"positions\":[");
        for (std::size_t j = 0; j < fade.positions.size(); ++j) {
          if (j > 0) p = PutAscii(p, ",");
          p = PutAscii(p, Decimal(fade.positions[j].numerator, fade.positions[j].denominator, 1, 9));
        }
        p = PutAscii(p, "],\"space\":\"");
        p = PutAscii(p, ColorSpaceName(fade.space));
        p = PutAscii(p, look.style.bold ? "\",\"bold\":true" : "\",\"bold\":false");
        p = PutAscii(p, look.style.italic ? ",\"italic\":true" : ",\"italic\":false");
        p = PutAscii(p, look.style.underline ? ",\"underline\":true" : ",\"underline\":false");
        // Written only when asked for, so that the object stays as older readers know it.
        if (look.strikethrough) p = PutAscii(p, ",\"strikethrough\":true");
        return PutAscii(p, ",\"characters\":[");
      default:
        return p;
    }
  }

  // A legacy colour code and the styles that follow it.
  char* LegacyCode(char* p, const Rgb& color) const {
    p = PutAscii(p, look.codeChar);
    if (format == FadeFormat::LegacyX) {
      *p++ = 'x';
      char hex[6];
      PutHex(hex, color);
      for (const char digit : hex) {
        p = PutAscii(p, look.codeChar);
        *p++ = digit;
      }
    } else {
      *p++ = '#';
      p = PutHex(p, color);
    }
    return PutAscii(p, legacyStyles);
  }

  // The opening of an element (or the code) of one colour; the format is a template argument
  // so that the loop over the characters chooses it once.
  template <FadeFormat kFormat>
  char* OpenColour(char* p, const Rgb& color, bool first) const {
    switch (kFormat) {
      case FadeFormat::Font:
        return PutFontOpen(p, color);
      case FadeFormat::Span:
        p = PutAscii(p, "<span style=\"color:#");
        p = PutHex(p, color);
        return PutAscii(p, "\">");
      case FadeFormat::Bbcode:
        p = PutAscii(p, "[color=#");
        p = PutHex(p, color);
        *p++ = ']';
        return p;
      case FadeFormat::Ansi:
        p = PutAscii(p, "\x1B[38;2;");
        p = PutDecimal(p, static_cast<unsigned>(color.red));
        *p++ = ';';
        p = PutDecimal(p, static_cast<unsigned>(color.green));
        *p++ = ';';
        p = PutDecimal(p, static_cast<unsigned>(color.blue));
        *p++ = 'm';
        return p;
      case FadeFormat::Json:
        return PutAscii(p, first ? "{\"text\":\"" : ",{\"text\":\"");
      case FadeFormat::MiniMessage:
        p = PutAscii(p, "<#");
        p = PutHex(p, color);
        *p++ = '>';
        return p;
      case FadeFormat::Legacy:
      case FadeFormat::LegacyX:
        return LegacyCode(p, color);
      case FadeFormat::Css:
        return p;
    }
    return p;
  }

  // One character of the text, escaped as the format needs.
  template <FadeFormat kFormat>
  static char* Text(char* p, std::u16string_view c) {
    return TextOf(kFormat, p, c);
  }

  // The end of an element of one colour (nothing for a code).
  template <FadeFormat kFormat>
  static char* CloseColour(char* p, const Rgb& color) {
    switch (kFormat) {
      case FadeFormat::Font:
        return PutFontClose(p);
      case FadeFormat::Span:
        return PutAscii(p, "</span>");
      case FadeFormat::Bbcode:
        return PutAscii(p, "[/color]");
      case FadeFormat::Json:
        p = PutAscii(p, "\",\"color\":\"#");
        p = PutHex(p, color);
        return PutAscii(p, "\"}");
      default:
        return p;
    }
  }

  template <FadeFormat kFormat>
  char* Character(char* p, std::u16string_view c, const Rgb& color, bool first) const {
    return CloseColour<kFormat>(Text<kFormat>(OpenColour<kFormat>(p, color, first), c), color);
  }

  char* Close(char* p) const {
    const StyleCodes& codes = CodesOf(format);
    const std::array<bool, kStyleCount> styles = StylesOf(look);
    for (std::size_t k = 0; k < kStyleCount; ++k) {
      const std::size_t s = codes.reverseClose ? kStyleCount - 1 - k : k;
      if (styles[s]) p = PutAscii(p, codes.close[s]);
    }
    switch (format) {
      case FadeFormat::Ansi:
        return PutAscii(p, "\x1B[0m");
      case FadeFormat::Css:
        return PutAscii(p, "</span>");
      case FadeFormat::Json:
        return PutAscii(p, "]}");
      case FadeFormat::MiniMessage:
        return PutAscii(p, "<reset>");
      case FadeFormat::Legacy:
      case FadeFormat::LegacyX:
        return PutAscii(PutAscii(p, look.codeChar), "r");
      default:
        return p;
    }
  }
};

template <FadeFormat kFormat, typename Pieces>
char* WriteColourRuns(const Writer& writer, Utf8Text& text, char* p, Pieces& pieces,
                      std::size_t perCharacter);

template <FadeFormat kFormat, typename Pieces>
char* WriteCharacters(const Writer& writer, std::u16string_view text, char* p, Pieces& pieces,
                      std::size_t perCharacter) {
  bool first = true;
  VisitStopFade(writer.fade, text, [&](std::u16string_view character, const Rgb& color) {
    p = writer.Character<kFormat>(pieces.Room(p, perCharacter), character, color, first);
    first = false;
  });
  return p;
}

template <FadeFormat kFormat, typename Pieces>
char* WriteCharacters(const Writer& writer, Utf8Text& text, char* p, Pieces& pieces,
                      std::size_t perCharacter) {
  return WriteColourRuns<kFormat>(writer, text, p, pieces, perCharacter);
}

// Whether a code unit is written as the one byte it is, with no escape, in the format.
template <FadeFormat kFormat>
constexpr bool IsPlain(char16_t c) {
  switch (kFormat) {
    case FadeFormat::Span:
    case FadeFormat::Css:
      return c < 0x80 && c != u'&' && c != u'<' && c != u'>';
    case FadeFormat::Ansi:
      return c >= 0x20 && c < 0x7F;
    case FadeFormat::Json:
      return c >= 0x20 && c < 0x80 && c != u'"' && c != u'\\';
    case FadeFormat::MiniMessage:
      return c < 0x80 && c != u'<' && c != u'\\';
    default:
      return c < 0x80;
  }
}

// The character at bytes[pos] of well-formed UTF-8, as UTF-16 in buffer. Returns the bytes it
// takes.
inline std::size_t TakeCharacter(const char* bytes, std::size_t pos, char16_t (&buffer)[2],
                                 std::u16string_view& character) {
  const auto lead = static_cast<unsigned char>(bytes[pos]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k)
    c = (c << 6) | (static_cast<unsigned char>(bytes[pos + k]) & 0x3Fu);
  if (c < 0x10000) {
    buffer[0] = static_cast<char16_t>(c);
    character = std::u16string_view(buffer, 1);
  } else {
    c -= 0x10000;
    buffer[0] = static_cast<char16_t>(0xD800 + (c >> 10));
    buffer[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    character = std::u16string_view(buffer, 2);
  }
  return length;
}

template <typename Unit>
constexpr char16_t CodeUnit(Unit unit) {
  return static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(unit));
}

// Whether units[0..n) are all plain: looked at in groups of a fixed size, loops that compilers
// turn into vector code.
template <FadeFormat kFormat, typename Unit>
bool AllPlain(const Unit* units, std::size_t n) {
  constexpr std::size_t kGroup = 32;
  std::size_t k = 0;
  for (; k + kGroup <= n; k += kGroup) {
    unsigned escaped = 0;
    for (std::size_t g = 0; g < kGroup; ++g) escaped |= IsPlain<kFormat>(CodeUnit(units[k + g])) ? 0u : 1u;
    if (escaped != 0) return false;
  }
  for (; k < n; ++k) {
    if (!IsPlain<kFormat>(CodeUnit(units[k]))) return false;
  }
  return true;
}

// The same output as WriteCharacters for the characters of a text of well-formed UTF-8, a run
// of one colour at a time (only the program's own path, the bytes it read, is made so: another
// copy of it for UTF-16 would cost more size than its speed is worth): the run's element is
// made once and copied for each character, a block of copies at a time where the characters
// need no escape, and only the character is put into each copy.
template <FadeFormat kFormat, typename Pieces>
char* WriteColourRuns(const Writer& writer, Utf8Text& text, char* p, Pieces& pieces,
                      std::size_t perCharacter) {
  // As many copies of the element as fit: a legacy-x code with a four-byte code character, the
  // longest element, is 60 bytes.
  char block[16 * 1024];
  // The characters come a window at a time; pos is the next one's place in the window.
  std::string_view window = text.From(nullptr, 4);
  std::size_t pos = 0;
  const auto have = [&](std::size_t bytes) {
    if (window.size() - pos < bytes) {
      window = text.From(window.data() + pos, bytes);
      pos = 0;
    }
    return window.data();
  };
  bool first = true;
  char16_t buffer[2];
  std::u16string_view character;
  VisitStopFadeRuns(writer.fade, text.Characters(), [&](const Rgb& color, std::size_t count) {
    if (first) {
      // The first element of json has no comma before it.
      pos += TakeCharacter(have(4), pos, buffer, character);
      p = writer.Character<kFormat>(pieces.Room(p, perCharacter), character, color, true);
      first = false;
      if (--count == 0) return;
    }
    const std::size_t at = static_cast<std::size_t>(writer.OpenColour<kFormat>(block, color, false) - block);
    block[at] = 'x';
    const std::size_t size =
        static_cast<std::size_t>(Writer::CloseColour<kFormat>(block + at + 1, color) - block);
    const std::size_t copies = std::min({count, sizeof block / size, Utf8Text::kMostAsked / 4});
    // Doubled until it holds them all: a few long copies rather than one call per element.
    for (std::size_t made = size; made < copies * size; made *= 2)
      std::memcpy(block + made, block, std::min(made, copies * size - made));
    while (count > 0) {
      // Characters of one unit each, if plain: every character takes at least one unit, so n
      // units are there to look at (a window of 4n bytes, or the rest of the text, holds n
      // characters).
      const std::size_t n = std::min(count, copies);
      const char* units = have(4 * n);
      const char* next = units + pos;
      bool plain = AllPlain<kFormat>(next, n);
      if (plain) {
        p = pieces.Room(p, n * size);
        std::memcpy(p, block, n * size);
        for (std::size_t k = 0; k < n; ++k) p[k * size + at] = next[k];
        p += n * size;
        pos += n;
      } else {
        for (std::size_t k = 0; k < n; ++k) {
          if (IsPlain<kFormat>(CodeUnit(units[pos]))) {
            p = pieces.Room(p, size);
            std::memcpy(p, block, size);
            p[at] = units[pos];
            p += size;
            ++pos;
          } else {
            pos += TakeCharacter(units, pos, buffer, character);
            p = writer.Character<kFormat>(pieces.Room(p, perCharacter), character, color, false);
          }
        }
      }
      count -= n;
    }
  });
  return p;
}

// The pieces of an element chosen by the format at run time, for the grouped form, whose
// speed matters less than the size of nine copies of it.
char* OpenColourOf(const Writer& writer, char* p, const Rgb& color, bool first) {
  switch (writer.format) {
    case FadeFormat::Font:
      return writer.OpenColour<FadeFormat::Font>(p, color, first);
    case FadeFormat::Span:
      return writer.OpenColour<FadeFormat::Span>(p, color, first);
    case FadeFormat::Bbcode:
      return writer.OpenColour<FadeFormat::Bbcode>(p, color, first);
    case FadeFormat::Ansi:
      return writer.OpenColour<FadeFormat::Ansi>(p, color, first);
    case FadeFormat::Json:
      return writer.OpenColour<FadeFormat::Json>(p, color, first);
    case FadeFormat::MiniMessage:
      return writer.OpenColour<FadeFormat::MiniMessage>(p, color, first);
    case FadeFormat::Legacy:
    case FadeFormat::LegacyX:
      return writer.LegacyCode(p, color);
    case FadeFormat::Css:
      return p;
  }
  return p;
}

char* CloseColourOf(FadeFormat format, char* p, const Rgb& color) {
  switch (format) {
    case FadeFormat::Font:
      return Writer::CloseColour<FadeFormat::Font>(p, color);
    case FadeFormat::Span:
      return Writer::CloseColour<FadeFormat::Span>(p, color);
    case FadeFormat::Bbcode:
      return Writer::CloseColour<FadeFormat::Bbcode>(p, color);
    case FadeFormat::Json:
      return Writer::CloseColour<FadeFormat::Json>(p, color);
    default:
      return p;
  }
}

// The grouped form: one element or code per piece, with --merge one per run of pieces of the
// same colour. A code format keeps its colour over blanks, so a run of one colour there may
// span them; an element ends at a blank. Every line begins with a code of its own.
template <typename Pieces>
char* WritePieces(const Writer& writer, std::u16string_view text, char* p, Pieces& pieces,
                  std::size_t perCharacter) {
  const FadeFormat format = writer.format;
  const bool codes = format == FadeFormat::Ansi || format == FadeFormat::MiniMessage || IsLegacy(format);
  bool first = true, open = false;
  Rgb openColor;
  const auto text_ = [&](std::u16string_view run) {
    for (std::size_t pos = 0; pos < run.size();) {
      const std::size_t units = detail::CharacterUnits(run, pos);
      p = TextOf(format, pieces.Room(p, perCharacter), run.substr(pos, units));
      pos += units;
    }
  };
  const auto close = [&] {
    if (open && !codes) p = CloseColourOf(format, pieces.Room(p, perCharacter), openColor);
    open = false;
  };
  VisitFadePieces(writer.fade, text, writer.look.grouping, [&](const FadePiece& piece) {
    if (piece.kind == FadePiece::Kind::Coloured) {
      const bool continues = open && writer.look.merge && openColor == piece.color;
      if (!continues) {
        close();
        p = OpenColourOf(writer, pieces.Room(p, perCharacter), piece.color, first);
        first = false;
        open = true;
        openColor = piece.color;
      }
      text_(piece.text);
      return;
    }
    // A blank run or a line end takes no colour.
    if (!codes || piece.kind == FadePiece::Kind::LineEnd) close();
    if (format == FadeFormat::Json) {
      p = PutAscii(pieces.Room(p, perCharacter), first ? "{\"text\":\"" : ",{\"text\":\"");
      first = false;
      text_(piece.text);
      p = PutAscii(pieces.Room(p, perCharacter), "\",\"color\":null}");
    } else {
      text_(piece.text);
    }
  });
  close();
  return p;
}

}  // namespace

std::string HexColor(const Rgb& color) {
  std::string hex(7, '#');
  PutHex(hex.data() + 1, color);
  return hex;
}

std::string Decimal(std::int64_t numerator, std::int64_t denominator, std::int64_t scale, int digits) {
  std::uint64_t unit = 1;
  for (int d = 0; d < digits; ++d) unit *= 10;
  const auto den = static_cast<std::uint64_t>(denominator);
  const std::uint64_t x = static_cast<std::uint64_t>(numerator) * static_cast<std::uint64_t>(scale) * unit;
  std::uint64_t q = x / den;
  const std::uint64_t twice = 2 * (x % den);
  if (twice > den || (twice == den && (q & 1) != 0)) ++q;
  std::string s = std::to_string(q / unit);
  std::string fraction = std::to_string(q % unit);
  fraction.insert(0, static_cast<std::size_t>(digits) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) s += "." + fraction;
  return s;
}

const FadeFormatName* FindFadeFormat(std::string_view name) {
  for (const FadeFormatName& format : kFadeFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

namespace {

// The buffer the writers fill: its room is checked before each character, and what it holds is
// handed on when a character might not fit, so a piece always ends between characters.
class Pieces {
 public:
  Pieces(std::size_t capacity, const OutputPieces* write) : buffer_(capacity, '\0'), write_(write) {}

  char* Room(char* p, std::size_t needed) {
    if (static_cast<std::size_t>(buffer_.data() + buffer_.size() - p) >= needed) return p;
    if (write_ == nullptr) {
      // One buffer for everything: it grows instead (it is sized so that it seldom has to).
      const std::size_t used = static_cast<std::size_t>(p - buffer_.data());
      buffer_.resize(std::max(buffer_.size() * 2, used + needed));
      return buffer_.data() + used;
    }
    Flush(p);
    if (buffer_.size() < needed) buffer_.resize(needed);
    return buffer_.data();
  }
  void Flush(char* p) {
    const std::size_t used = static_cast<std::size_t>(p - buffer_.data());
    if (write_ != nullptr && ok_ && used > 0) ok_ = (*write_)(std::string_view(buffer_.data(), used));
  }
  char* Begin() { return buffer_.data(); }
  bool Ok() const { return ok_; }
  // Lets `direct` write to the output itself, first what the buffer holds: it returns nothing
  // when it would not (the buffer then holds it still), and otherwise whether all went through.
  template <typename Direct>
  char* Around(char* p, Direct direct) {
    if (write_ == nullptr || !ok_) return p;
    const std::string_view held(buffer_.data(), static_cast<std::size_t>(p - buffer_.data()));
    const std::optional<bool> written = direct(held, *write_);
    if (!written) return p;
    ok_ = *written;
    return Begin();
  }
  std::string& Buffer() { return buffer_; }

 private:
  std::string buffer_;
  const OutputPieces* write_;
  bool ok_ = true;
};

// The lines of text and the line ends after all but the last; the whole text as one line
// unless `lines`.
template <typename Unit>
void SplitLines(std::basic_string_view<Unit> text, bool lines,
                std::vector<std::basic_string_view<Unit>>& parts,
                std::vector<std::basic_string_view<Unit>>& ends) {
  constexpr std::size_t kNone = std::basic_string_view<Unit>::npos;
  std::size_t start = 0;
  for (std::size_t lf = lines ? text.find(Unit('\n')) : kNone; lf != kNone;
       lf = text.find(Unit('\n'), start)) {
    const std::size_t end = lf > start && text[lf - 1] == Unit('\r') ? lf - 1 : lf;
    parts.push_back(text.substr(start, end - start));
    ends.push_back(text.substr(end, lf + 1 - end));
    start = lf + 1;
  }
  parts.push_back(text.substr(start));
}

template <typename Pieces>
char* WriteCssText(std::u16string_view text, char* p, Pieces& pieces, std::size_t perCharacter) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    p = pieces.Room(p, perCharacter);
    const char16_t c = text[i];
    if (c < 0x80 && c != u'&' && c != u'<' && c != u'>') {
      *p++ = static_cast<char>(c);
    } else {
      const bool pair =
          c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
      p = PutHtml(p, text.substr(i, pair ? 2 : 1));
      i += pair ? 1 : 0;
    }
  }
  return p;
}

// The same for well-formed UTF-8, copied a batch of bytes at a time; a batch ends between two
// characters, so that a piece handed on does too.
template <typename Pieces>
char* WriteCssText(Utf8Text& text, char* p, Pieces& pieces) {
  constexpr std::size_t kBatch = 4096;
  bool direct = false;
  p = pieces.Around(p, [&](std::string_view before, const OutputPieces& write) {
    const std::optional<bool> written = text.WriteEscapedHtml(before, write);
    direct = written.has_value();
    return written;
  });
  if (direct) return p;
  std::string_view window = text.From(nullptr, kBatch);
  while (!window.empty()) {
    std::size_t end = std::min(window.size(), kBatch);
    while (end < window.size() && (static_cast<unsigned char>(window[end]) & 0xC0) == 0x80) --end;
    p = pieces.Room(p, end * kLongestHtmlEscape + kHtmlEscapeSlack);
    p = EscapeHtmlBytes(window.substr(0, end), p);
    window = window.size() - end < kBatch ? text.From(window.data() + end, kBatch) : window.substr(end);
  }
  return p;
}

// The whole of a text of UTF-8 in memory, as one window.
class Utf8InMemory final : public Utf8Text {
 public:
  explicit Utf8InMemory(std::string_view text) : text_(text), characters_(CodePointCount(text)) {}
  std::size_t Characters() const override { return characters_; }
  std::string_view From(const char* at, std::size_t) override {
    return at == nullptr ? text_ : text_.substr(static_cast<std::size_t>(at - text_.data()));
  }

 private:
  std::string_view text_;
  std::size_t characters_;
};

// Chooses the writer of one colour per character for the format at run time, once.
template <typename Text, typename Pieces>
char* WriteEachCharacter(const Writer& writer, Text& text, char* p, Pieces& pieces,
                         std::size_t perCharacter) {
  switch (writer.format) {
    case FadeFormat::Font:
      return WriteCharacters<FadeFormat::Font>(writer, text, p, pieces, perCharacter);
    case FadeFormat::Span:
      return WriteCharacters<FadeFormat::Span>(writer, text, p, pieces, perCharacter);
    case FadeFormat::Bbcode:
      return WriteCharacters<FadeFormat::Bbcode>(writer, text, p, pieces, perCharacter);
    case FadeFormat::Ansi:
      return WriteCharacters<FadeFormat::Ansi>(writer, text, p, pieces, perCharacter);
    case FadeFormat::Json:
      return WriteCharacters<FadeFormat::Json>(writer, text, p, pieces, perCharacter);
    case FadeFormat::MiniMessage:
      return WriteCharacters<FadeFormat::MiniMessage>(writer, text, p, pieces, perCharacter);
    case FadeFormat::Legacy:
      return WriteCharacters<FadeFormat::Legacy>(writer, text, p, pieces, perCharacter);
    case FadeFormat::LegacyX:
      return WriteCharacters<FadeFormat::LegacyX>(writer, text, p, pieces, perCharacter);
    case FadeFormat::Css:
      break;
  }
  return p;
}

// The CSS form's opening for a line of n characters, handed on in parts no larger than a piece.
template <typename Pieces>
char* PutCssOpening(const StopFade& fade, const FadeLook& look, std::size_t n, char* p, Pieces& pieces,
                    std::size_t piece) {
  const std::string opening = CssOpening(fade, look, n);
  for (std::size_t done = 0; done < opening.size(); done += piece / 2) {
    const std::string_view part = std::string_view(opening).substr(done, piece / 2);
    p = PutAscii(pieces.Room(p, part.size()), part);
  }
  return p;
}

// Writes a fade of a text of `units` code units into pieces when write is given, otherwise into
// one buffer sized for the whole text, which is returned: the format's opening, then what
// body(writer, p, pieces, perCharacter, fixed, piece) writes, then (but in css, whose body closes
// each line itself) the closing.
template <typename Body>
std::string WriteWith(FadeFormat format, const StopFade& fade, std::size_t units, const FadeLook& look,
                      const OutputPieces* write, std::size_t pieceBytes, Body body) {
  const Sizes sizes = SizesOf(format, look);
  const std::size_t perCharacter = 2 * sizes.perUnit + sizes.perCharacter;  // a pair is two units
  // Style tags, and the stops and positions of the CSS and JSON forms.
  const std::size_t fixed = 256 + fade.colors.size() * 48;
  const std::size_t whole = 2 * fixed + perCharacter + units * (sizes.perUnit + sizes.perCharacter);
  const std::size_t kPiece = std::max<std::size_t>(pieceBytes, 1024);
  Pieces pieces(write != nullptr ? std::min(whole, kPiece + fixed) : whole, write);
  const Writer writer{format, fade, look};
  char* p = writer.Open(pieces.Begin());
  p = body(writer, p, pieces, perCharacter, fixed, kPiece);
  if (format != FadeFormat::Css) p = writer.Close(pieces.Room(p, fixed));
  if (write != nullptr) {
    pieces.Flush(p);
    return pieces.Ok() ? std::string() : std::string("failed");
  }
  std::string& out = pieces.Buffer();
  out.resize(static_cast<std::size_t>(p - out.data()));
  return std::move(out);
}

// The fade of UTF-16 text in every look.
std::string Write(FadeFormat format, const StopFade& fade, std::u16string_view text, const FadeLook& look,
                  const OutputPieces* write, std::size_t pieceBytes = kFadePieceBytes) {
  return WriteWith(format, fade, text.size(), look, write, pieceBytes,
                   [&](const Writer& writer, char* p, Pieces& pieces, std::size_t perCharacter,
                       std::size_t fixed, std::size_t piece) {
                     if (format == FadeFormat::Css) {
                       // The gradient carries the colours, one element per line with --lines;
                       // the characters are only escaped.
                       std::vector<std::u16string_view> lines, lineEnds;
                       SplitLines(text, look.grouping.lines, lines, lineEnds);
                       for (std::size_t k = 0; k < lines.size(); ++k) {
                         p = PutCssOpening(fade, look, FadeCharacterCount(lines[k]), p, pieces, piece);
                         p = WriteCssText(lines[k], p, pieces, perCharacter);
                         p = writer.Close(pieces.Room(p, fixed));
                         if (k < lineEnds.size()) p = WriteCssText(lineEnds[k], p, pieces, perCharacter);
                       }
                       return p;
                     }
                     if (!look.grouping.OneColourPerCharacter() || look.merge)
                       return WritePieces(writer, text, p, pieces, perCharacter);
                     return WriteEachCharacter(writer, text, p, pieces, perCharacter);
                   });
}

// The fade of UTF-8 text where StreamsUtf8, a window at a time.
bool WriteUtf8(FadeFormat format, const StopFade& fade, Utf8Text& text, const FadeLook& look,
               const OutputPieces& write, std::size_t pieceBytes) {
  // Only the buffer's first size depends on the length, which the characters bound well enough.
  return WriteWith(format, fade, text.Characters(), look, &write, pieceBytes,
                   [&](const Writer& writer, char* p, Pieces& pieces, std::size_t perCharacter,
                       std::size_t fixed, std::size_t piece) {
                     if (format == FadeFormat::Css) {
                       p = PutCssOpening(fade, look, text.Characters(), p, pieces, piece);
                       p = WriteCssText(text, p, pieces);
                       text.Finish();
                       return writer.Close(pieces.Room(p, fixed));
                     }
                     p = WriteEachCharacter(writer, text, p, pieces, perCharacter);
                     text.Finish();
                     return p;
                   })
      .empty();
}

}  // namespace

bool TakesObfuscated(FadeFormat format) { return !CodesOf(format).open[kObfuscated].empty(); }

std::string WriteFade(FadeFormat format, const StopFade& fade, std::u16string_view text,
                      const FadeLook& look) {
  return Write(format, fade, text, look, nullptr);
}

bool StreamsUtf8(FadeFormat format, const FadeLook& look) {
  return format == FadeFormat::Css ? !look.grouping.lines
                                   : look.grouping.OneColourPerCharacter() && !look.merge;
}

bool WriteUtf8Fade(FadeFormat format, const StopFade& fade, std::string_view text, const FadeLook& look,
                   const OutputPieces& write, std::size_t pieceBytes) {
  if (!StreamsUtf8(format, look))
    return WriteFade(format, fade, Utf8ToUtf16(text).value(), look, write, pieceBytes);
  Utf8InMemory whole(text);
  return WriteUtf8(format, fade, whole, look, write, pieceBytes);
}

bool WriteUtf8TextFade(FadeFormat format, const StopFade& fade, Utf8Text& text, const FadeLook& look,
                       const OutputPieces& write, std::size_t pieceBytes) {
  return WriteUtf8(format, fade, text, look, write, pieceBytes);
}

bool WriteFade(FadeFormat format, const StopFade& fade, std::u16string_view text, const FadeLook& look,
               const OutputPieces& write, std::size_t pieceBytes) {
  return Write(format, fade, text, look, &write, pieceBytes).empty();
}

std::string WriteFade(FadeFormat format, const StopFade& fade, std::u16string_view text, FadeStyle style) {
  return WriteFade(format, fade, text, FadeLook{.style = style, .grouping = {}});
}

bool WriteFade(FadeFormat format, const StopFade& fade, std::u16string_view text, FadeStyle style,
               const OutputPieces& write) {
  return WriteFade(format, fade, text, FadeLook{.style = style, .grouping = {}}, write);
}

std::string WriteFade(FadeFormat format, const FadeSettings& settings, std::u16string_view text,
                      FadeStyle style) {
  return WriteFade(format, StopFadeOf(settings), text, style);
}

}  // namespace huesway
