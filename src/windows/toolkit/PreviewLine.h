// A line of the preview drawn as a browser draws it: one text for the bidirectional order and
// for shaping, each cluster in the colour and style of its first character.
#pragma once

#include <windows.h>

#include <usp10.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Canvas.h"
#include "Gdi.h"

namespace huesway::win {

class SpanCursor;

// Whether a character (one code point) shows as it does drawn on its own: no right-to-left or
// complex-script letter, no mark that combines with the character before, no joiner or mark
// of direction, no half of an emoji pair or flag.
bool IsSimpleCharacter(std::u16string_view character);

// Draws lines in fonts of one size at one DPI, keeping the fonts, their script caches and
// what they lack from line to line.
class PreviewLinePainter {
 public:
  PreviewLinePainter(float points, int dpi) : points_(points), dpi_(dpi) {}
  PreviewLinePainter(const PreviewLinePainter&) = delete;
  PreviewLinePainter& operator=(const PreviewLinePainter&) = delete;
  ~PreviewLinePainter();

  bool Fits(float points, int dpi) const { return points == points_ && dpi == dpi_; }

  // Draws text with its left edge at x and its top at top (plus each span's shift) onto dc, in
  // the dc's background mode; the font selected into dc is selected again at the end. In the
  // order of the bidirectional algorithm with a left-to-right base (ScriptItemize, ScriptLayout),
  // shaped in runs of one font (the span's face, bold and italic, or a face that has the
  // characters it lacks), each cluster in the colour, underline and strike-through of its first
  // character. Nothing is shaped or drawn that starts at or right of `right`. A run that
  // Uniscribe cannot or must not shape is drawn a character at a time.
  void Draw(HDC dc, int x, int top, std::u16string_view text, std::span<const TextSpan> spans, int right);

 private:
  struct Face {
    Font font;
    SCRIPT_CACHE cache = nullptr;
    int ascent = 0;
    int underlineTop = 0;  // below the baseline
    int underlineHeight = 1;
    int strikeTop = 0;  // above the baseline, so negative below
    int strikeHeight = 1;
    // Per BMP unit: 0 not yet asked, 1 has its glyph, 2 lacks it; and for the rest.
    std::vector<std::uint8_t> has = std::vector<std::uint8_t>(0x10000, 0);
    std::unordered_map<char32_t, bool> hasBeyond;
    // Which face draws a one-unit cluster this face lacks.
    std::unordered_map<char16_t, Face*> drawnBy;
  };
  struct Run;
  struct Shaped;

  Face& FaceFor(std::u16string_view name, bool bold, bool italic);
  Face& FaceNamed(std::u16string_view name, bool bold, bool italic);
  // Whether face has every character of cluster that shows ink (joiners and variation
  // selectors need no glyph of their own).
  bool Has(HDC dc, Face& face, std::u16string_view cluster);
  // The face that draws cluster in place of face: face itself, or a fallback face.
  Face& FaceForCluster(HDC dc, Face& face, const TextStyle& style, std::u16string_view cluster);
  // The runs of one font and direction, in logical order, of what may show of text.
  void SplitIntoRuns(HDC dc, std::u16string_view text, std::span<const TextSpan> spans,
                     std::vector<Run>& runs);
  void SplitItems(HDC dc, std::u16string_view text, std::size_t offset, std::span<const SCRIPT_ITEM> items,
                  SpanCursor& cursor, std::vector<Run>& runs);
  bool Shape(HDC dc, Face& face, std::u16string_view units, SCRIPT_ANALYSIS analysis, Shaped& out);
  void ShapeOneByOne(HDC dc, std::u16string_view units, bool rightToLeft, Shaped& out);

  float points_;
  int dpi_;
  // By face name (lower-cased), then bold and italic.
  std::unordered_map<std::u16string, std::unique_ptr<Face>> faces_;
  // FaceFor's last answer: every cluster of a line asks, mostly for the same face.
  std::u16string lastName_;
  bool lastBold_ = false;
  bool lastItalic_ = false;
  Face* lastFace_ = nullptr;
  // The fallback face's name for a cluster, empty when none has it.
  std::unordered_map<std::u16string, std::u16string> fallbackNames_;
};

}  // namespace huesway::win
