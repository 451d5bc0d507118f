// Writers of the output formats over the engine's per-character colours.
#include "FadeFormats.h"

#include <cstdint>
#include <vector>

#include "Utf8.h"

namespace huesway {
namespace {

// Opening and closing pieces of one format; a style's pieces are written only when it is set.
struct Pieces {
  std::string_view bold[2];
  std::string_view italic[2];
  std::string_view underline[2];
  std::string_view reset;  // after everything, whatever the styles
};

constexpr Pieces kSpanPieces{{"<b>", "</b>"}, {"<i>", "</i>"}, {"<u>", "</u>"}, ""};
constexpr Pieces kBbcodePieces{{"[b]", "[/b]"}, {"[i]", "[/i]"}, {"[u]", "[/u]"}, ""};
constexpr Pieces kAnsiPieces{{"\x1B[1m", ""}, {"\x1B[3m", ""}, {"\x1B[4m", ""}, "\x1B[0m"};

// RRGGBB in upper case, as the font markup writes it.
std::string HexOf(const Rgb& color) {
  const std::uint32_t number = (static_cast<std::uint32_t>(color.red) << 16) |
                               (static_cast<std::uint32_t>(color.green) << 8) |
                               static_cast<std::uint32_t>(color.blue);
  const std::u16string hex = ColorToHex(number);
  return std::string(hex.begin(), hex.end());
}

// A character's UTF-8; the text is well-formed, so every character converts.
std::string Utf8Of(std::u16string_view character) { return Utf16ToUtf8(character).value(); }

void AppendEscapedHtml(std::string& out, std::u16string_view character) {
  if (character == u"&") {
    out += "&amp;";
  } else if (character == u"<") {
    out += "&lt;";
  } else if (character == u">") {
    out += "&gt;";
  } else {
    out += Utf8Of(character);
  }
}

void AppendCharacter(std::string& out, FadeFormat format, const FadeCharacter& character) {
  switch (format) {
    case FadeFormat::Span:
      out += "<span style=\"color:#" + HexOf(character.color) + "\">";
      AppendEscapedHtml(out, character.text);
      out += "</span>";
      break;
    case FadeFormat::Bbcode:
      out += "[color=#" + HexOf(character.color) + "]" + Utf8Of(character.text) + "[/color]";
      break;
    case FadeFormat::Ansi:
      out += "\x1B[38;2;" + std::to_string(character.color.red) + ";" +
             std::to_string(character.color.green) + ";" + std::to_string(character.color.blue) + "m" +
             Utf8Of(character.text);
      break;
    case FadeFormat::Font:
      break;
  }
}

const Pieces& PiecesOf(FadeFormat format) {
  switch (format) {
    case FadeFormat::Bbcode:
      return kBbcodePieces;
    case FadeFormat::Ansi:
      return kAnsiPieces;
    default:
      return kSpanPieces;
  }
}

}  // namespace

const FadeFormatName* FindFadeFormat(std::string_view name) {
  for (const FadeFormatName& format : kFadeFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

std::string WriteFade(FadeFormat format, const FadeSettings& settings, std::u16string_view text,
                      FadeStyle style) {
  if (format == FadeFormat::Font) return Utf16ToUtf8(FadeText(settings, text, style)).value();

  const Pieces& pieces = PiecesOf(format);
  std::string out;
  if (style.bold) out += pieces.bold[0];
  if (style.italic) out += pieces.italic[0];
  if (style.underline) out += pieces.underline[0];
  for (const FadeCharacter& character : FadeCharacters(settings, text))
    AppendCharacter(out, format, character);
  if (style.underline) out += pieces.underline[1];
  if (style.italic) out += pieces.italic[1];
  if (style.bold) out += pieces.bold[1];
  out += pieces.reset;
  return out;
}

}  // namespace huesway
