// Character advances: the source the box's font gives, and the cache the layout reads.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Shaping.h"

namespace huesway::textview {

inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Where advances come from: the box's font on a device context, or a table in a test.
class CharWidths {
 public:
  virtual ~CharWidths() = default;
  // The advance, in pixels, of one character: a single code unit or a surrogate pair.
  virtual int Measure(std::u16string_view character) = 0;
  // True when the unit may be measured with Measure and drawn alone: the font has it, it
  // needs no shaping, joins or combines with nothing and runs left to right. The core asks
  // once per unit and never for a surrogate, which is never simple.
  virtual bool IsSimple(char16_t unit);
  // Shapes one run of text that holds units that are not simple: whole words, with the
  // blanks between them, never a line break, at most a few thousand units. Fills out with
  // one advance and one set of flags per unit. The default measures each character (a pair
  // as one) with Measure, puts a caret stop before each and a word stop after each run of
  // blanks.
  virtual void ShapeRun(std::u16string_view run, RunShape& out);
  // The visual geometry of one line that holds units that are not simple, without its line
  // break; tabs advance to the next multiple of tabWidth from the line's start. The default
  // lays the characters out left to right with Measure.
  virtual void ShapeLine(std::u16string_view line, int tabWidth, LineShape& out);
};

// Asks the source once per code unit (once per pair beyond the basic plane) and answers from
// memory afterwards, so that a layout pass costs a table read per code unit.
class WidthCache {
 public:
  explicit WidthCache(CharWidths& source);

  int Of(char16_t unit) {
    const int known = units_[unit];
    return known >= 0 ? known : Fill(unit);
  }
  int OfPair(char16_t high, char16_t low);
  // Forgets every advance, for a new font.
  void Clear();
  // How often the source has been asked since construction.
  std::size_t Measurements() const { return measurements_; }

 private:
  int Fill(char16_t unit);

  CharWidths& source_;
  std::vector<int> units_;
  std::unordered_map<char32_t, int> pairs_;
  std::size_t measurements_ = 0;
};

}  // namespace huesway::textview
