// The output formats of huesway-fade: the window's font markup, HTML5 spans, BBCode, ANSI colour,
// a CSS gradient, JSON for scripts, and the forms game chats read.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "FadeGroups.h"
#include "FadeSettings.h"
#include "FadeText.h"
#include "StopFade.h"

namespace huesway {

enum class FadeFormat { Font, Span, Bbcode, Ansi, Css, Json, MiniMessage, Legacy, LegacyX };

struct FadeFormatName {
  FadeFormat format;
  std::string_view name;
  std::string_view help;
};

// Every format, the default first.
inline constexpr std::array<FadeFormatName, 9> kFadeFormats{{
    {FadeFormat::Font, "font", "<Font Color=#RRGGBB> per character, the window's markup (default)"},
    {FadeFormat::Span, "span",
     "HTML5: <span style=\"color:#RRGGBB\"> per character, <b><i><u>, text escaped"},
    {FadeFormat::Bbcode, "bbcode", "forums: [color=#RRGGBB] per character, [b][i][u]"},
    {FadeFormat::Ansi, "ansi", "a terminal preview: 24-bit colour escape sequences"},
    {FadeFormat::Css, "css", "one <span> with a CSS linear-gradient clipped to the text"},
    {FadeFormat::Json, "json", "for scripts: the options and one object per character"},
    {FadeFormat::MiniMessage, "minimessage", "game chat: <#RRGGBB> per character, <b><i><u>"},
    {FadeFormat::Legacy, "legacy", "game chat: &#RRGGBB per character, &l &o &n"},
    {FadeFormat::LegacyX, "legacy-x", "game chat servers: &x&R&R&G&G&B&B per character, &l &o &n"},
}};

// Everything besides the colours that shapes the output.
struct FadeLook {
  FadeStyle style;
  bool strikethrough = false;
  bool obfuscated = false;          // only where TakesObfuscated
  std::string_view codeChar = "&";  // the UTF-8 of one character, for the legacy forms
  Grouping grouping;                // the default: one colour per character
  bool merge = false;               // one element or code for a run of the same colour
};

// Whether the format has a form for obfuscated (scrambled) text: the game chats'.
bool TakesObfuscated(FadeFormat format);

// The format with exactly this name, if there is one.
const FadeFormatName* FindFadeFormat(std::string_view name);

// The fade of text (well-formed UTF-16) in the given format, as UTF-8 without a final line end.
// The fade must pass CheckStopFade. Every format colours and splits the characters as the fade
// says; the font format is the window's markup. The other formats close their style tags in
// reverse order, so that they nest.
std::string WriteFade(FadeFormat format, const StopFade& fade, std::u16string_view text, FadeStyle style);

// Takes the output a piece at a time; false when it cannot be written.
using OutputPieces = std::function<bool(std::string_view)>;

// The most bytes a piece of output holds, unless a caller asks for other pieces.
inline constexpr std::size_t kFadePieceBytes = 64 * 1024;

// The same fade handed over in pieces of at most about kFadePieceBytes, each ending between two
// characters, so that a long fade never stands whole in memory; false as soon as a piece cannot
// be written.
bool WriteFade(FadeFormat format, const StopFade& fade, std::u16string_view text, FadeStyle style,
               const OutputPieces& write);

// The same with strike-through, obfuscated text, a code character, groups and merging, in
// pieces of at most about pieceBytes.
bool WriteFade(FadeFormat format, const StopFade& fade, std::u16string_view text, const FadeLook& look,
               const OutputPieces& write, std::size_t pieceBytes = kFadePieceBytes);
std::string WriteFade(FadeFormat format, const StopFade& fade, std::u16string_view text,
                      const FadeLook& look);

// The same for a text of well-formed UTF-8, each code point a character: written from the bytes
// where the look is one colour per character without merging, and from its UTF-16 otherwise.
bool WriteUtf8Fade(FadeFormat format, const StopFade& fade, std::string_view text, const FadeLook& look,
                   const OutputPieces& write, std::size_t pieceBytes = kFadePieceBytes);

// A text of well-formed UTF-8 that need not stand whole in memory: the writers take it a window
// at a time, so that a long text read from a file passes through one small buffer.
class Utf8Text {
 public:
  // The most bytes a writer asks to have at hand at once.
  static constexpr std::size_t kMostAsked = 8 * 1024;

  virtual ~Utf8Text() = default;
  // The code points of the whole text.
  virtual std::size_t Characters() const = 0;
  // The text from `at` (inside the last window handed out or at its end; null for the start) to
  // the end of a window that holds at least `bytes` bytes (at most kMostAsked) or reaches the end
  // of the text. A window always ends between two characters.
  virtual std::string_view From(const char* at, std::size_t bytes) = 0;
  // Called once the writer has taken every character, before it hands on its last piece.
  virtual void Finish() {}
  // Where the text can hand on all of itself escaped as HTML (EscapeHtmlBytes) faster than a
  // writer taking its windows, it does so to write, in order, after `before` (what the writer had
  // made so far), and says whether every piece was written; otherwise nothing, and nothing is
  // written: the writer takes windows as usual.
  virtual std::optional<bool> WriteEscapedHtml(std::string_view /*before*/,
                                               const std::function<bool(std::string_view)>& /*write*/) {
    return std::nullopt;
  }
};

// The same as WriteUtf8Fade for such a text; only where the look is one colour per character
// without merging, or the css format without --lines.
bool WriteUtf8TextFade(FadeFormat format, const StopFade& fade, Utf8Text& text, const FadeLook& look,
                       const OutputPieces& write, std::size_t pieceBytes = kFadePieceBytes);

// Whether WriteUtf8TextFade takes the look in the format.
bool StreamsUtf8(FadeFormat format, const FadeLook& look);

// The same for the window's three stops: FadeText's colours.
std::string WriteFade(FadeFormat format, const FadeSettings& settings, std::u16string_view text,
                      FadeStyle style);

// "#RRGGBB" in upper case.
std::string HexColor(const Rgb& color);

// numerator / denominator x scale as a decimal with at most `digits` places (rounded half-even),
// without trailing zeros: 1/3 x 100 to 6 places is "33.333333".
std::string Decimal(std::int64_t numerator, std::int64_t denominator, std::int64_t scale, int digits);

}  // namespace huesway
