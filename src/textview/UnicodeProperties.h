// The Unicode properties that text segmentation reads, per code point: Grapheme_Cluster_Break,
// Word_Break and Extended_Pictographic, looked up in the generated UnicodeTables.cpp.
#pragma once

#include <cstdint>

namespace huesway::textview {

// Grapheme_Cluster_Break values (UAX #29); Other for every code point the database leaves out.
enum class GraphemeBreak : std::uint8_t {
  Other,
  CR,
  LF,
  Control,
  Extend,
  ZWJ,
  RegionalIndicator,
  Prepend,
  SpacingMark,
  L,
  V,
  T,
  LV,
  LVT,
};

// Word_Break values (UAX #29).
enum class WordBreak : std::uint8_t {
  Other,
  CR,
  LF,
  Newline,
  Extend,
  ZWJ,
  RegionalIndicator,
  Format,
  Katakana,
  HebrewLetter,
  ALetter,
  SingleQuote,
  DoubleQuote,
  MidNumLet,
  MidLetter,
  MidNum,
  Numeric,
  ExtendNumLet,
  WSegSpace,
};

struct UnicodeProperties {
  GraphemeBreak grapheme = GraphemeBreak::Other;
  WordBreak word = WordBreak::Other;
  bool extendedPictographic = false;
};

// The version of the Unicode Character Database the table was made from, "15.0.0".
extern const char kUnicodeVersion[];

// The properties of a code point; a lone surrogate is a code point of its own (Control).
// Past U+10FFFF, those of an unassigned code point.
UnicodeProperties PropertiesOf(char32_t c);

}  // namespace huesway::textview
