// Character advances: the source the box's font gives, and the cache the layout reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CharClass.h"
#include "Shaping.h"

namespace huesway::textview {

// Where advances come from: the box's font on a device context, or a table in a test.
class CharWidths {
 public:
  virtual ~CharWidths() = default;
  // The advance, in pixels, of one character: a single code unit or a surrogate pair.
  virtual int Measure(std::u16string_view character) = 0;
  // True when the unit may be measured with Measure and drawn alone: the font has it, it
  // needs no shaping, joins or combines with nothing (it starts a cluster of its own) and
  // runs left to right. The core asks once per unit and never for a surrogate (never simple),
  // a blank or a line break (always simple).
  virtual bool IsSimple(char16_t unit);
  // Shapes one run of a word that holds units that are not simple: at most a few thousand
  // units, never a blank or a line break. Fills out with one advance (a cluster's on its
  // first unit, 0 on the rest) and one set of RunFlag bits per unit. The default leaves out
  // empty, and so does a source that cannot shape the run: the core then measures each
  // character with Measure and lets the caret stop before each.
  virtual void ShapeRun(std::u16string_view run, RunShape& out);
  // The visual geometry of one line that holds units that are not simple, without its line
  // break; tabs advance to the next multiple of tabWidth from the line's start. The default
  // leaves out empty: the core then lays the line out left to right from the advances.
  virtual void ShapeLine(std::u16string_view line, int tabWidth, LineShape& out);
};

// Asks the source once per code unit (once per pair beyond the basic plane, once per distinct
// shaped run) and answers from memory afterwards, so that a layout pass costs a table read per
// code unit.
class WidthCache {
 public:
  explicit WidthCache(CharWidths& source);

  int Of(char16_t unit) {
    const int known = units_[unit];
    if (known >= 0) return known;
    return known == kUnknown || known == kSurrogate ? Fill(unit) & kWidthMask : known & kWidthMask;
  }
  // The advance of a simple unit, or a negative number for a unit that is not simple (a
  // surrogate, unmeasured until Of asks for it alone).
  int Simple(char16_t unit) {
    const int known = units_[unit];
    return known != kUnknown ? known : Fill(unit);
  }
  bool IsSimple(char16_t unit) { return Simple(unit) >= 0; }
  // What the cache holds, indexed by code unit: the advance of a simple unit it has measured,
  // a negative number for every other unit (ask Simple). The table stays where it is for the
  // cache's life; a pass over a text reads it without a call per unit.
  const int* KnownAdvances() const { return units_.data(); }
  int OfPair(char16_t high, char16_t low);
  // The shape of one run of a word (see CharWidths::ShapeRun), always one advance and one set
  // of flags per unit. The reference holds until the next call of Shape or Clear.
  const RunShape& Shape(std::u16string_view run);
  CharWidths& Source() { return source_; }

  // Forgets every advance and shape, for a new font.
  void Clear();
  // Changes with every Clear and every time the shapes are forgotten to bound the memory
  // they take, so that a holder of a shape knows it is gone.
  std::uint64_t Epoch() const { return epoch_; }
  // How often the source has been asked for an advance since construction.
  std::size_t Measurements() const { return measurements_; }
  // How often the source has been asked to shape a run since construction.
  std::size_t Shapings() const { return shapings_; }

 private:
  // An unknown unit, a surrogate not measured yet; a unit that is not simple is stored as its
  // width with the two top bits set.
  static constexpr int kUnknown = -1;
  static constexpr int kSurrogate = static_cast<int>(0x80000000u);
  static constexpr int kWidthMask = 0x3FFFFFFF;
  static constexpr int kComplex = static_cast<int>(0xC0000000u);
  int Fill(char16_t unit);

  CharWidths& source_;
  std::vector<int> units_;
  std::unordered_map<char32_t, int> pairs_;
  std::unordered_map<std::u16string, RunShape> shapes_;
  std::size_t shapedUnits_ = 0;
  std::u16string key_;
  std::uint64_t epoch_ = 0;
  std::size_t measurements_ = 0;
  std::size_t shapings_ = 0;
};

}  // namespace huesway::textview
