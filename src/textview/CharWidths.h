// Character advances: the source the box's font gives, and the cache the layout reads.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace huesway::textview {

inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Where advances come from: the box's font on a device context, or a table in a test.
class CharWidths {
 public:
  virtual ~CharWidths() = default;
  // The advance, in pixels, of one character: a single code unit or a surrogate pair.
  virtual int Measure(std::u16string_view character) = 0;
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
