// Grapheme cluster and word boundaries of UAX #29 (Unicode Text Segmentation, the rules of
// Unicode 15.0) over UTF-16 text, decided at one position from the text around it, so that a
// caret move reads a few characters however long the text.
#pragma once

#include <cstddef>
#include <string_view>

#include "Characters.h"
#include "UnicodeProperties.h"

namespace huesway::textview {

// A text the rules read by code unit, for texts that are not a GapBuffer.
class UnitsView {
 public:
  explicit UnitsView(std::u16string_view text) : text_(text) {}
  std::size_t Size() const { return text_.size(); }
  char16_t At(std::size_t position) const { return text_[position]; }

 private:
  std::u16string_view text_;
};

// Which flag a regional indicator belongs to depends on how many stand before it, up to the
// start of their run. The memo keeps the run last counted, so that a walk through a long run of
// flags counts it once instead of once per step. Whoever keeps one clears it whenever the text
// changes.
struct RegionalRunMemo {
  // The run's code units: regional indicators from begin to end; none kept when begin > end.
  std::size_t begin = 1;
  std::size_t end = 0;
  void Clear() { *this = {}; }
};

// True where an extended grapheme cluster ends: the ends of the text, and between two code
// points the rules do not hold together. Never inside a surrogate pair. Units is a GapBuffer
// or a UnitsView.
template <class Units>
bool IsGraphemeBoundary(const Units& text, std::size_t position, RegionalRunMemo* memo = nullptr);

// True where a word boundary stands: the ends of the text, and between two code points the
// word rules do not hold together (a word, a number, a run of spaces, an emoji sequence, a flag
// and each punctuation mark are pieces of their own).
template <class Units>
bool IsWordBoundary(const Units& text, std::size_t position, RegionalRunMemo* memo = nullptr);

// The code point that starts at position (a lone surrogate is one of its own), and its length;
// of a string view, as every layer reads it.
using huesway::CodePointAt;

// A regional indicator, half of a flag.
constexpr bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
template <class Units>
char32_t CodePointAt(const Units& text, std::size_t position, std::size_t& units);
// The code point that ends at position, and its length.
template <class Units>
char32_t CodePointBefore(const Units& text, std::size_t position, std::size_t& units);

// A code point whose presence makes a cluster an emoji sequence: a pictograph, a regional
// indicator, or the keycap mark.
bool IsEmojiSequencePart(char32_t c);

}  // namespace huesway::textview
