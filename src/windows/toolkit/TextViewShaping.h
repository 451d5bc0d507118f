// The markup box's advances and shaping from the font on a DC: one code unit at a time where
// the font has the character and it needs nothing more, through Uniscribe (with font
// fallback and bidirectional order) everywhere else.
#pragma once

#include <windows.h>

#include <usp10.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "CharWidths.h"

namespace huesway::win {

// One ScriptStringAnalyse of a text, freed with the object.
class ScriptString {
 public:
  // flags: SSA_* beyond SSA_GLYPHS | SSA_FALLBACK | SSA_LINK, which are always asked for (the
  // bidirectional order within the text is always worked out);
  // tabWidth > 0 expands tabs to its multiples (SSA_TAB).
  ScriptString(HDC dc, std::u16string_view text, DWORD flags, int tabWidth = 0);
  ScriptString(const ScriptString&) = delete;
  ScriptString& operator=(const ScriptString&) = delete;
  ~ScriptString();

  explicit operator bool() const { return analysis_ != nullptr; }
  SCRIPT_STRING_ANALYSIS Get() const { return analysis_; }
  int Width() const;
  // The x of the caret at position: after the character before it (its trailing edge), as
  // the system's edit box places it; at the start, the line's left edge.
  int CaretX(std::size_t position) const;

 private:
  SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
  std::size_t length_ = 0;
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

 private:
  HDC dc_ = nullptr;
  // Per code unit: 0 not yet known, 1 simple, 2 not.
  std::vector<std::uint8_t> simple_ = std::vector<std::uint8_t>(0x10000, 0);
  std::vector<int> widths_;
};

}  // namespace huesway::win
