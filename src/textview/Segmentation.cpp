// The grapheme cluster rules GB1..GB999 and the word rules WB1..WB999 of UAX #29, each decided
// at one position by looking back and ahead as far as the rule needs.
#include "Segmentation.h"

#include "CharClass.h"
#include "GapBuffer.h"

namespace huesway::textview {
namespace {

template <class Units>
bool InsidePair(const Units& text, std::size_t position) {
  return position > 0 && position < text.Size() && IsHighSurrogate(text.At(position - 1)) &&
         IsLowSurrogate(text.At(position));
}

// How many regional indicators stand in a row just before position, counted back to the
// start of their run, through the memo where it already holds the run.
template <class Units>
std::size_t RegionalRunBefore(const Units& text, std::size_t position, RegionalRunMemo* memo,
                              std::size_t& runStart) {
  if (memo && memo->begin <= position && position <= memo->end) {
    runStart = memo->begin;
    return (position - memo->begin) / 2;
  }
  std::size_t begin = position;
  std::size_t units = 0;
  while (begin > 0 && IsRegionalIndicator(CodePointBefore(text, begin, units))) begin -= units;
  if (memo) {
    std::size_t end = position;
    while (end < text.Size() && IsRegionalIndicator(CodePointAt(text, end, units))) end += units;
    *memo = {begin, end};
  }
  runStart = begin;
  // Regional indicators lie beyond the basic plane: two units each.
  return (position - begin) / 2;
}

bool IsWordIgnorable(WordBreak c) {
  return c == WordBreak::Extend || c == WordBreak::Format || c == WordBreak::ZWJ;
}
bool IsNewline(WordBreak c) { return c == WordBreak::CR || c == WordBreak::LF || c == WordBreak::Newline; }
bool IsAHLetter(WordBreak c) { return c == WordBreak::ALetter || c == WordBreak::HebrewLetter; }
bool IsMidNumLetQ(WordBreak c) { return c == WordBreak::MidNumLet || c == WordBreak::SingleQuote; }

// A character as the word rules after WB4 see it: its Word_Break value and where it starts.
// Extend, Format and ZWJ belong to the character before them, except at the start of the text
// and after a line break, where the first of them stands for itself.
struct WordChar {
  bool exists = false;
  WordBreak value = WordBreak::Other;
  std::size_t start = 0;
};

template <class Units>
WordChar WordCharBefore(const Units& text, std::size_t position) {
  if (position == 0) return {};
  std::size_t units = 0;
  std::size_t start = position;
  WordBreak value = PropertiesOf(CodePointBefore(text, start, units)).word;
  start -= units;
  while (IsWordIgnorable(value) && start > 0) {
    const WordBreak before = PropertiesOf(CodePointBefore(text, start, units)).word;
    if (IsNewline(before)) break;
    value = before;
    start -= units;
  }
  return {true, value, start};
}

// The character after the one that ends at position, skipping what WB4 attaches to it.
template <class Units>
WordChar WordCharAfter(const Units& text, std::size_t position) {
  std::size_t units = 0;
  for (std::size_t p = position; p < text.Size(); p += units) {
    const WordBreak value = PropertiesOf(CodePointAt(text, p, units)).word;
    if (!IsWordIgnorable(value)) return {true, value, p};
  }
  return {};
}

// How many regional indicators stand before position as the word rules see them (with what
// WB4 attaches to each skipped).
template <class Units>
std::size_t RegionalBeforeForWords(const Units& text, std::size_t position, RegionalRunMemo* memo) {
  std::size_t runStart = position;
  std::size_t count = RegionalRunBefore(text, position, memo, runStart);
  // A run broken only by attached marks counts on past them.
  for (WordChar c = WordCharBefore(text, runStart); c.exists && runStart > c.start;
       c = WordCharBefore(text, runStart)) {
    if (c.value != WordBreak::RegionalIndicator) break;
    ++count;
    runStart = c.start;
  }
  return count;
}

}  // namespace

template <class Units>
char32_t CodePointAt(const Units& text, std::size_t position, std::size_t& units) {
  const char16_t c = text.At(position);
  if (IsHighSurrogate(c) && position + 1 < text.Size() && IsLowSurrogate(text.At(position + 1))) {
    units = 2;
    return CodePointOfPair(c, text.At(position + 1));
  }
  units = 1;
  return c;
}

template <class Units>
char32_t CodePointBefore(const Units& text, std::size_t position, std::size_t& units) {
  const char16_t c = text.At(position - 1);
  if (IsLowSurrogate(c) && position >= 2 && IsHighSurrogate(text.At(position - 2))) {
    units = 2;
    return CodePointOfPair(text.At(position - 2), c);
  }
  units = 1;
  return c;
}

bool IsEmojiSequencePart(char32_t c) {
  return c == 0x20E3 || IsRegionalIndicator(c) || PropertiesOf(c).extendedPictographic;
}

template <class Units>
bool IsGraphemeBoundary(const Units& text, std::size_t position, RegionalRunMemo* memo) {
  if (position == 0 || position >= text.Size()) return true;  // GB1, GB2
  const char16_t unitBefore = text.At(position - 1);
  const char16_t unitAt = text.At(position);
  // Below U+0300 every character is Other, Control, CR or LF, and none pictographic.
  if (unitBefore < 0x300 && unitAt < 0x300) return !(unitBefore == u'\r' && unitAt == u'\n');
  if (InsidePair(text, position)) return false;
  std::size_t beforeUnits = 0;
  std::size_t atUnits = 0;
  const char32_t before = CodePointBefore(text, position, beforeUnits);
  const UnicodeProperties b = PropertiesOf(before);
  const UnicodeProperties a = PropertiesOf(CodePointAt(text, position, atUnits));
  using G = GraphemeBreak;
  if (b.grapheme == G::CR && a.grapheme == G::LF) return false;                             // GB3
  if (b.grapheme == G::Control || b.grapheme == G::CR || b.grapheme == G::LF) return true;  // GB4
  if (a.grapheme == G::Control || a.grapheme == G::CR || a.grapheme == G::LF) return true;  // GB5
  if (b.grapheme == G::L &&
      (a.grapheme == G::L || a.grapheme == G::V || a.grapheme == G::LV || a.grapheme == G::LVT))
    return false;  // GB6
  if ((b.grapheme == G::LV || b.grapheme == G::V) && (a.grapheme == G::V || a.grapheme == G::T))
    return false;                                                                        // GB7
  if ((b.grapheme == G::LVT || b.grapheme == G::T) && a.grapheme == G::T) return false;  // GB8
  if (a.grapheme == G::Extend || a.grapheme == G::ZWJ) return false;                     // GB9
  if (a.grapheme == G::SpacingMark) return false;                                        // GB9a
  if (b.grapheme == G::Prepend) return false;                                            // GB9b
  if (b.grapheme == G::ZWJ && a.extendedPictographic) {
    // GB11: a pictograph, marks, a joiner, a pictograph.
    std::size_t start = position - beforeUnits;
    std::size_t units = 0;
    while (start > 0) {
      const UnicodeProperties c = PropertiesOf(CodePointBefore(text, start, units));
      if (c.extendedPictographic) return false;
      if (c.grapheme != G::Extend) break;
      start -= units;
    }
    return true;
  }
  if (b.grapheme == G::RegionalIndicator && a.grapheme == G::RegionalIndicator) {
    // GB12, GB13: regional indicators pair off from the start of their run.
    std::size_t runStart = 0;
    return RegionalRunBefore(text, position, memo, runStart) % 2 == 0;
  }
  return true;  // GB999
}

template <class Units>
bool IsWordBoundary(const Units& text, std::size_t position, RegionalRunMemo* memo) {
  if (position == 0 || position >= text.Size()) return true;  // WB1, WB2
  if (InsidePair(text, position)) return false;
  std::size_t units = 0;
  const char32_t rawBefore = CodePointBefore(text, position, units);
  const UnicodeProperties rb = PropertiesOf(rawBefore);
  const UnicodeProperties ra = PropertiesOf(CodePointAt(text, position, units));
  const std::size_t afterAt = position + units;
  using W = WordBreak;
  if (rb.word == W::CR && ra.word == W::LF) return false;                // WB3
  if (IsNewline(rb.word) || IsNewline(ra.word)) return true;             // WB3a, WB3b
  if (rb.word == W::ZWJ && ra.extendedPictographic) return false;        // WB3c
  if (rb.word == W::WSegSpace && ra.word == W::WSegSpace) return false;  // WB3d
  if (IsWordIgnorable(ra.word)) return false;                            // WB4

  const WordChar before = WordCharBefore(text, position);
  const W b = before.value;
  const W a = ra.word;
  if (IsAHLetter(b) && IsAHLetter(a)) return false;  // WB5
  if (IsAHLetter(b) && (a == W::MidLetter || IsMidNumLetQ(a)) &&
      IsAHLetter(WordCharAfter(text, afterAt).value))
    return false;  // WB6
  const auto beforeThat = [&] { return WordCharBefore(text, before.start); };
  if ((b == W::MidLetter || IsMidNumLetQ(b)) && IsAHLetter(a)) {
    const WordChar c = beforeThat();
    if (c.exists && IsAHLetter(c.value)) return false;  // WB7
  }
  if (b == W::HebrewLetter && a == W::SingleQuote) return false;  // WB7a
  if (b == W::HebrewLetter && a == W::DoubleQuote && WordCharAfter(text, afterAt).value == W::HebrewLetter)
    return false;  // WB7b
  if (b == W::DoubleQuote && a == W::HebrewLetter) {
    const WordChar c = beforeThat();
    if (c.exists && c.value == W::HebrewLetter) return false;  // WB7c
  }
  if (b == W::Numeric && a == W::Numeric) return false;  // WB8
  if (IsAHLetter(b) && a == W::Numeric) return false;    // WB9
  if (b == W::Numeric && IsAHLetter(a)) return false;    // WB10
  if ((b == W::MidNum || IsMidNumLetQ(b)) && a == W::Numeric) {
    const WordChar c = beforeThat();
    if (c.exists && c.value == W::Numeric) return false;  // WB11
  }
  if (b == W::Numeric && (a == W::MidNum || IsMidNumLetQ(a)) &&
      WordCharAfter(text, afterAt).value == W::Numeric)
    return false;                                          // WB12
  if (b == W::Katakana && a == W::Katakana) return false;  // WB13
  if ((IsAHLetter(b) || b == W::Numeric || b == W::Katakana || b == W::ExtendNumLet) && a == W::ExtendNumLet)
    return false;                                                                                    // WB13a
  if (b == W::ExtendNumLet && (IsAHLetter(a) || a == W::Numeric || a == W::Katakana)) return false;  // WB13b
  if (b == W::RegionalIndicator && a == W::RegionalIndicator) {
    // WB15, WB16: flags pair off from the start of their run, attached marks skipped; the
    // count runs back from the end of the indicator itself, before what WB4 attached to it.
    return RegionalBeforeForWords(text, before.start + 2, memo) % 2 == 0;
  }
  return true;  // WB999
}

template bool IsGraphemeBoundary(const GapBuffer&, std::size_t, RegionalRunMemo*);
template bool IsGraphemeBoundary(const UnitsView&, std::size_t, RegionalRunMemo*);
template bool IsWordBoundary(const GapBuffer&, std::size_t, RegionalRunMemo*);
template bool IsWordBoundary(const UnitsView&, std::size_t, RegionalRunMemo*);
template char32_t CodePointAt(const GapBuffer&, std::size_t, std::size_t&);
template char32_t CodePointAt(const UnitsView&, std::size_t, std::size_t&);
template char32_t CodePointBefore(const GapBuffer&, std::size_t, std::size_t&);
template char32_t CodePointBefore(const UnitsView&, std::size_t, std::size_t&);

}  // namespace huesway::textview
