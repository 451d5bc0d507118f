// Writers of the output formats over the engine's per-character colours.
//
// Every writer sizes its output once, for the longest a character of the text can take, and
// writes through a pointer: no piece is built as a string of its own.
#include "FadeFormats.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace huesway {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

char* Put(char* p, std::string_view s) {
  std::memcpy(p, s.data(), s.size());
  return p + s.size();
}

// RRGGBB.
char* PutHex(char* p, const Rgb& c) {
  for (const std::int16_t channel : {c.red, c.green, c.blue}) {
    const auto v = static_cast<unsigned>(channel);
    *p++ = kHexDigits[v >> 4];
    *p++ = kHexDigits[v & 0xFu];
  }
  return p;
}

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
      return Put(p, "&amp;");
    case u'<':
      return Put(p, "&lt;");
    case u'>':
      return Put(p, "&gt;");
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
        return Put(p, "\\n");
      case u'\r':
        return Put(p, "\\r");
      case u'\t':
        return Put(p, "\\t");
      default:
        p = Put(p, "\\u00");
        *p++ = kHexDigits[c >> 4];
        *p++ = kHexDigits[c & 0xF];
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

// The most bytes one code unit of text takes in a format, its escapes included, and the most
// bytes of markup around one character.
struct Sizes {
  std::size_t perUnit;
  std::size_t perCharacter;
};

Sizes SizesOf(FadeFormat format) {
  switch (format) {
    case FadeFormat::Font:
      return {3, 27};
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
      return {3, 14};
  }
  return {6, 40};
}

std::string_view Interpolation(ColorSpace space) {
  switch (space) {
    case ColorSpace::Linear:
      return " in srgb-linear";
    case ColorSpace::Oklab:
      return " in oklab";
    case ColorSpace::Oklch:
      return " in oklch shorter hue";
    case ColorSpace::Hsl:
      return " in hsl shorter hue";
    default:
      return "";
  }
}

struct Writer {
  FadeFormat format;
  const StopFade& fade;
  FadeStyle style;

  char* Open(char* p) const {
    switch (format) {
      case FadeFormat::Font:
        if (style.bold) p = Put(p, "<B>");
        if (style.italic) p = Put(p, "<I>");
        if (style.underline) p = Put(p, "<U>");
        return p;
      case FadeFormat::Span:
      case FadeFormat::MiniMessage:
        if (style.bold) p = Put(p, "<b>");
        if (style.italic) p = Put(p, "<i>");
        if (style.underline) p = Put(p, "<u>");
        return p;
      case FadeFormat::Bbcode:
        if (style.bold) p = Put(p, "[b]");
        if (style.italic) p = Put(p, "[i]");
        if (style.underline) p = Put(p, "[u]");
        return p;
      case FadeFormat::Ansi:
        if (style.bold) p = Put(p, "\x1B[1m");
        if (style.italic) p = Put(p, "\x1B[3m");
        if (style.underline) p = Put(p, "\x1B[4m");
        return p;
      case FadeFormat::Css:
        p = Put(p, "<span style=\"background:linear-gradient(90deg");
        p = Put(p, Interpolation(fade.space));
        for (std::size_t j = 0; j < fade.colors.size(); ++j) {
          p = Put(p, ",");
          p = Put(p, HexColor(fade.colors[j]));
          p = Put(p, " ");
          p = Put(p, Decimal(fade.positions[j].numerator, fade.positions[j].denominator, 100, 6));
          p = Put(p, "%");
        }
        p = Put(p, ");-webkit-background-clip:text;background-clip:text;color:transparent");
        if (style.bold) p = Put(p, ";font-weight:bold");
        if (style.italic) p = Put(p, ";font-style:italic");
        if (style.underline) p = Put(p, ";text-decoration:underline");
        return Put(p, "\">");
      case FadeFormat::Json:
        p = Put(p, "{\"stops\":[");
        for (std::size_t j = 0; j < fade.colors.size(); ++j) {
          if (j > 0) p = Put(p, ",");
          p = Put(p, "\"");
          p = Put(p, HexColor(fade.colors[j]));
          p = Put(p, "\"");
        }
        p = Put(p, "],\"positions\":[");
        for (std::size_t j = 0; j < fade.positions.size(); ++j) {
          if (j > 0) p = Put(p, ",");
          p = Put(p, Decimal(fade.positions[j].numerator, fade.positions[j].denominator, 1, 9));
        }
        p = Put(p, "],\"space\":\"");
        p = Put(p, ColorSpaceName(fade.space));
        p = Put(p, style.bold ? "\",\"bold\":true" : "\",\"bold\":false");
        p = Put(p, style.italic ? ",\"italic\":true" : ",\"italic\":false");
        p = Put(p, style.underline ? ",\"underline\":true" : ",\"underline\":false");
        return Put(p, ",\"characters\":[");
      case FadeFormat::Legacy:
        return p;
    }
    return p;
  }

  // One character's piece; the format is a template argument so that the loop over the
  // characters chooses it once.
  template <FadeFormat kFormat>
  char* Character(char* p, std::u16string_view c, const Rgb& color, bool first) const {
    switch (kFormat) {
      case FadeFormat::Font:
        p = Put(p, "<Font Color=#");
        p = PutHex(p, color);
        *p++ = '>';
        p = PutUtf8(p, c);
        return Put(p, "</font>");
      case FadeFormat::Span:
        p = Put(p, "<span style=\"color:#");
        p = PutHex(p, color);
        p = Put(p, "\">");
        p = PutHtml(p, c);
        return Put(p, "</span>");
      case FadeFormat::Bbcode:
        p = Put(p, "[color=#");
        p = PutHex(p, color);
        *p++ = ']';
        p = PutUtf8(p, c);
        return Put(p, "[/color]");
      case FadeFormat::Ansi:
        p = Put(p, "\x1B[38;2;");
        p = PutDecimal(p, static_cast<unsigned>(color.red));
        *p++ = ';';
        p = PutDecimal(p, static_cast<unsigned>(color.green));
        *p++ = ';';
        p = PutDecimal(p, static_cast<unsigned>(color.blue));
        *p++ = 'm';
        return PutUtf8(p, c);
      case FadeFormat::Css:
        return PutHtml(p, c);
      case FadeFormat::Json:
        p = Put(p, first ? "{\"text\":\"" : ",{\"text\":\"");
        p = PutJsonText(p, c);
        p = Put(p, "\",\"color\":\"#");
        p = PutHex(p, color);
        return Put(p, "\"}");
      case FadeFormat::MiniMessage:
        p = Put(p, "<#");
        p = PutHex(p, color);
        *p++ = '>';
        return PutMiniMessageText(p, c);
      case FadeFormat::Legacy:
        p = Put(p, "&#");
        p = PutHex(p, color);
        // A colour code ends the styles before it, so they follow every colour.
        if (style.bold) p = Put(p, "&l");
        if (style.italic) p = Put(p, "&o");
        if (style.underline) p = Put(p, "&n");
        return PutUtf8(p, c);
    }
    return p;
  }

  char* Close(char* p) const {
    switch (format) {
      case FadeFormat::Font:
        if (style.bold) p = Put(p, "</B>");
        if (style.italic) p = Put(p, "</I>");
        if (style.underline) p = Put(p, "</U>");
        return p;
      case FadeFormat::Span:
        if (style.underline) p = Put(p, "</u>");
        if (style.italic) p = Put(p, "</i>");
        if (style.bold) p = Put(p, "</b>");
        return p;
      case FadeFormat::Bbcode:
        if (style.underline) p = Put(p, "[/u]");
        if (style.italic) p = Put(p, "[/i]");
        if (style.bold) p = Put(p, "[/b]");
        return p;
      case FadeFormat::Ansi:
        return Put(p, "\x1B[0m");
      case FadeFormat::Css:
        return Put(p, "</span>");
      case FadeFormat::Json:
        return Put(p, "]}");
      case FadeFormat::MiniMessage:
        return Put(p, "<reset>");
      case FadeFormat::Legacy:
        return Put(p, "&r");
    }
    return p;
  }
};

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
    return buffer_.data();
  }
  void Flush(char* p) {
    const std::size_t used = static_cast<std::size_t>(p - buffer_.data());
    if (write_ != nullptr && ok_ && used > 0) ok_ = (*write_)(std::string_view(buffer_.data(), used));
  }
  char* Begin() { return buffer_.data(); }
  bool Ok() const { return ok_; }
  std::string& Buffer() { return buffer_; }

 private:
  std::string buffer_;
  const OutputPieces* write_;
  bool ok_ = true;
};

// Written into pieces when write is given, otherwise into one buffer sized for the whole text,
// which is returned.
std::string Write(FadeFormat format, const StopFade& fade, std::u16string_view text, FadeStyle style,
                  const OutputPieces* write) {
  const Sizes sizes = SizesOf(format);
  const std::size_t perCharacter = 2 * sizes.perUnit + sizes.perCharacter;  // a pair is two units
  // Style tags, and the stops and positions of the CSS and JSON forms.
  const std::size_t fixed = 256 + fade.colors.size() * 48;
  const std::size_t whole = 2 * fixed + perCharacter + text.size() * (sizes.perUnit + sizes.perCharacter);
  constexpr std::size_t kPiece = 64 * 1024;
  Pieces pieces(write != nullptr ? std::min(whole, kPiece + fixed) : whole, write);
  const Writer writer{format, fade, style};
  char* p = writer.Open(pieces.Begin());
  if (format == FadeFormat::Css) {
    // The gradient carries the colours; the characters are only escaped.
    for (std::size_t i = 0; i < text.size(); ++i) {
      p = pieces.Room(p, perCharacter);
      const char16_t c = text[i];
      if (c < 0x80 && c != u'&' && c != u'<' && c != u'>') {
        *p++ = static_cast<char>(c);
      } else {
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        p = PutHtml(p, text.substr(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
      }
    }
  } else {
    switch (format) {
      case FadeFormat::Font:
        p = WriteCharacters<FadeFormat::Font>(writer, text, p, pieces, perCharacter);
        break;
      case FadeFormat::Span:
        p = WriteCharacters<FadeFormat::Span>(writer, text, p, pieces, perCharacter);
        break;
      case FadeFormat::Bbcode:
        p = WriteCharacters<FadeFormat::Bbcode>(writer, text, p, pieces, perCharacter);
        break;
      case FadeFormat::Ansi:
        p = WriteCharacters<FadeFormat::Ansi>(writer, text, p, pieces, perCharacter);
        break;
      case FadeFormat::Json:
        p = WriteCharacters<FadeFormat::Json>(writer, text, p, pieces, perCharacter);
        break;
      case FadeFormat::MiniMessage:
        p = WriteCharacters<FadeFormat::MiniMessage>(writer, text, p, pieces, perCharacter);
        break;
      case FadeFormat::Legacy:
        p = WriteCharacters<FadeFormat::Legacy>(writer, text, p, pieces, perCharacter);
        break;
      case FadeFormat::Css:
        break;
    }
  }
  p = writer.Close(pieces.Room(p, fixed));
  if (write != nullptr) {
    pieces.Flush(p);
    return pieces.Ok() ? std::string() : std::string("failed");
  }
  std::string& out = pieces.Buffer();
  out.resize(static_cast<std::size_t>(p - out.data()));
  return std::move(out);
}

}  // namespace

std::string WriteFade(FadeFormat format, const StopFade& fade, std::u16string_view text, FadeStyle style) {
  return Write(format, fade, text, style, nullptr);
}

bool WriteFade(FadeFormat format, const StopFade& fade, std::u16string_view text, FadeStyle style,
               const OutputPieces& write) {
  return Write(format, fade, text, style, &write).empty();
}

std::string WriteFade(FadeFormat format, const FadeSettings& settings, std::u16string_view text,
                      FadeStyle style) {
  return WriteFade(format, StopFadeOf(settings), text, style);
}

}  // namespace huesway
