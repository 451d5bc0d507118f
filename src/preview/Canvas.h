// The drawing surface the markup preview renders onto.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace huesway {

// The unit of a canvas's coordinates and widths, numbered as picture boxes number their scale
// modes. A canvas may be in any of them, or in a number beyond them; the renderer draws in
// pixels and gives the canvas back the mode it had.
enum class ScaleUnit : int {
  User = 0,
  Twips = 1,
  Points = 2,
  Pixels = 3,
  Characters = 4,
  Inches = 5,
  Millimeters = 6,
  Centimeters = 7,
};

// How the characters of a line handed over whole look: the attributes in force where they
// stand in the markup.
struct TextStyle {
  // As the markup named it (matched without regard to case, as SetFontName matches).
  std::u16string_view face;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethru = false;
  // 0x00BBGGRR.
  std::uint32_t color = 0;
  // Pixels below the line's top: -1 raised, +1 lowered.
  int shift = 0;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The style of a line's units from `from` up to the next span's `from`, or to the end.
struct TextSpan {
  std::size_t from = 0;
  TextStyle style;
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// A canvas with the properties and methods of a picture box that the renderer uses.
// Coordinates and widths are in the canvas's current scale mode.
class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual ScaleUnit ScaleMode() const = 0;
  virtual void SetScaleMode(ScaleUnit mode) = 0;

  // Face names are matched without regard to case.
  virtual void SetFontName(std::u16string_view name) = 0;
  virtual void SetFontSize(float points) = 0;
  virtual void SetFontBold(bool on) = 0;
  virtual void SetFontItalic(bool on) = 0;
  virtual void SetFontUnderline(bool on) = 0;
  virtual void SetFontStrikethru(bool on) = 0;
  virtual void SetAutoRedraw(bool on) = 0;
  // 0x00BBGGRR.
  virtual void SetForeColor(std::uint32_t color) = 0;

  // Clears the kept image to the background colour.
  virtual void Cls() = 0;
  virtual void SetCurrentX(float x) = 0;
  virtual void SetCurrentY(float y) = 0;
  // Draws text (one character) at (CurrentX, CurrentY) in the current font and colour.
  virtual void Print(std::u16string_view text) = 0;
  virtual float TextWidth(std::u16string_view text) = 0;

  // Whether a character (one code point, never ASCII, which always is) shows as it does when
  // printed on its own at the pen: read left to right, joined to nothing and combined with
  // nothing around it. A line of such characters is printed one character at a time; a line
  // with any other goes to PrintLine whole.
  virtual bool IsSimple(std::u16string_view character) {
    (void)character;
    return true;
  }
  // Draws a line as a browser lays it out, its left edge at CurrentX and its top at CurrentY
  // plus each span's shift: in the order of the bidirectional algorithm with a left-to-right
  // base, shaped across spans where the font stays the same (the canvas's size, the span's
  // face, bold and italic), each cluster in the colour and style of its first character.
  // spans is not empty, begins at 0 and ascends. Moves the text position as Print does.
  virtual void PrintLine(std::u16string_view text, std::span<const TextSpan> spans) = 0;

  // The area of the canvas a character can reach, in pixels, for the current font: a
  // character whose left edge starts at or right of `right`, or whose top is at or below
  // `bottom`, cannot touch a pixel. No value means: assume every character is visible.
  struct Reach {
    float right;
    float bottom;
  };
  virtual std::optional<Reach> PixelReach() const { return std::nullopt; }

  // False once the window the canvas belongs to has been closed. A render whose pump let the
  // window close stops there: any touch of the canvas would load the window again.
  virtual bool IsLoaded() const { return true; }
};

}  // namespace huesway
