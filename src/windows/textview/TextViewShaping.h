// The markup box's advances and shaping from the font on a DC: one code unit at a time where
// the font has the character and it needs nothing more, through Uniscribe (with font
// fallback and bidirectional order) everywhere else, and in a face that has the glyphs where
// Uniscribe's own fallback leaves them out.
#pragma once

#include <windows.h>

#include <usp10.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CharWidths.h"
#include "Gdi.h"
#include "ScriptString.h"

namespace huesway::win {

// A text laid out in font runs: stretches in the box's font (with Uniscribe's own fallback)
// and stretches in faces that have the characters that font and its fallback lack, each of one
// direction, placed in visual order.
class FontRunLayout {
 public:
  struct Run {
    // The run's units in the text, in logical order.
    std::size_t from = 0;
    std::size_t to = 0;
    // Null for the box's own font.
    HFONT font = nullptr;
    // How far below the line's top the run's cell starts, so that every run stands on the
    // box font's baseline.
    int shift = 0;
    bool tab = false;
    // From the text's left edge.
    int x = 0;
    int width = 0;
    // Null where the run is drawn unshaped: then one advance per code unit (a pair's on its
    // first unit) and the x after each unit from the run's left edge.
    std::unique_ptr<ScriptString> shaped;
    std::vector<int> advances;
    std::vector<int> edges;
    // Marks with no letter before them in the line, drawn on a dotted circle.
    std::vector<bool> baseless;
  };

  int Width() const { return width_; }
  // As ScriptString::CaretX: the trailing edge of the character before position.
  int CaretX(std::size_t position) const;
  // Per code unit, in logical order (ScriptStringGetLogicalWidths of each run).
  void LogicalWidths(std::vector<int>& out) const;
  const std::vector<SCRIPT_LOGATTR>& Attributes() const { return attributes_; }
  // Draws the text with its left edge at x and its top at y; the units from selectedFrom to
  // selectedTo in the selection's colours.
  void Draw(HDC dc, int x, int y, const RECT& clip, std::size_t selectedFrom, std::size_t selectedTo) const;

 private:
  friend class ShapedCharWidths;
  void DrawUnshaped(HDC dc, const Run& run, int x, int y, const RECT& clip, std::size_t from,
                    std::size_t to) const;
  std::vector<Run> runs_;  // visual order
  std::u16string text_;
  std::vector<SCRIPT_LOGATTR> attributes_;
  std::size_t length_ = 0;
  int width_ = 0;
};

// A unit is simple when the font on the DC has its glyph and it is a left-to-right character
// that neither joins nor combines: such text is measured per unit and drawn in one text-out.
class ShapedCharWidths : public textview::CharWidths {
 public:
  // The DC with the box's font selected; null while the box has no window.
  void SetDc(HDC dc);
  // The font on the DC changed: which units are simple is learnt again.
  void FontChanged();

  int Measure(std::u16string_view character) override;
  bool IsSimple(char16_t unit) override;
  void ShapeRun(std::u16string_view run, textview::RunShape& out) override;
  void ShapeLine(std::u16string_view line, int tabWidth, textview::LineShape& out) override;

  // Lays text out in font runs on dc (the box's font selected) when some of its clusters show
  // only in a fallback face; false, with out untouched, when the box's font and Uniscribe's own
  // fallback show it all. Tabs (tabWidth > 0) advance to multiples of tabWidth.
  bool LayOutFontRuns(HDC dc, std::u16string_view text, int tabWidth, FontRunLayout& out);

 private:
  struct FallbackFont {
    std::u16string face;
    Font font;
    int shift = 0;
  };
  static constexpr std::int16_t kUnknown = -2;
  static constexpr std::int16_t kNoFallback = -1;
  // Which fallback font shows text (one character or cluster), or kNoFallback when the box's
  // font or Uniscribe's fallback shows it, or when no installed face has it.
  int FallbackFor(std::u16string_view text);
  int FindFallback(std::u16string_view character);
  // A fallback for a cluster one of whose characters needs one: a face with the whole cluster.
  int ClusterFaceFor(std::u16string_view cluster);
  // The fallback font, made or to make, of the first face that has every character of text.
  int FaceFor(std::u16string_view text);
  // Whether the box's font, with Uniscribe's fallback, shows a missing-glyph mark for it.
  bool ShowsAsMissing(std::u16string_view character);
  // The character's ink through Uniscribe in the box's font: width, height, then a byte a pixel.
  std::vector<std::uint8_t> InkOf(std::u16string_view text);
  void ShapeRunFrom(std::u16string_view run, const SCRIPT_LOGATTR* attributes, textview::RunShape& out);

  HDC dc_ = nullptr;
  // Per code unit: 0 not yet known, 1 simple, 2 not.
  std::vector<std::uint8_t> simple_ = std::vector<std::uint8_t>(0x10000, 0);
  std::vector<int> widths_;
  // The faces found for characters the box's font lacks, in the box font's size and style,
  // freed with the box or when its font changes.
  std::vector<FallbackFont> fallbacks_;
  // FallbackFor's answers: per BMP code unit, and for pairs and clusters by their text.
  std::vector<std::int16_t> fallbackOfUnit_ = std::vector<std::int16_t>(0x10000, kUnknown);
  std::unordered_map<std::u16string, std::int16_t> fallbackOfText_;
  // The inks of the missing-glyph marks met so far, a private-use character's first.
  static constexpr std::size_t kMostMarks = 16;
  // Where InkOf draws, made for the box's font; the members end in reverse order.
  struct InkSurface {
    explicit InkSurface(HDC compatibleWith) : dc(compatibleWith) {}
    MemoryDc dc;
    Bitmap bitmap;
    std::optional<SelectScope> selected;
    void* bits = nullptr;
    int width = 1;
    int height = 1;
  };
  std::unique_ptr<InkSurface> inkSurface_;
  std::vector<std::vector<std::uint8_t>> missingMarks_;
  FontRunLayout layout_;
};

}  // namespace huesway::win
