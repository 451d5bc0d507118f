// A width source with a shaping engine of its own, for tests, the fuzz target and benchmarks:
// Hebrew and Arabic letters run right to left, combining marks (U+0300..U+036F) join the
// character before them with no advance of their own, and a lam followed by an alef is one
// two-unit cluster as wide as the lam. Latin letters are one pixel, Arabic two, Hebrew three,
// a pair two.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "CharWidths.h"

namespace huesway::textview::test {

inline bool IsHebrew(char16_t c) { return c >= 0x0590 && c <= 0x05FF; }
inline bool IsArabic(char16_t c) { return c >= 0x0600 && c <= 0x06FF; }
inline bool IsRightToLeft(char16_t c) { return IsHebrew(c) || IsArabic(c); }
inline bool IsCombiningMark(char16_t c) { return c >= 0x0300 && c <= 0x036F; }
constexpr char16_t kLam = 0x0644;
constexpr char16_t kAlef = 0x0627;

class FakeShaper : public CharWidths {
 public:
  int Measure(std::u16string_view character) override {
    ++measured;
    const char16_t c = character[0];
    if (character.size() == 2) return 2;
    if (IsCombiningMark(c)) return 0;
    if (IsHebrew(c)) return 3;
    if (IsArabic(c)) return 2;
    return 1;
  }

  bool IsSimple(char16_t unit) override { return !IsRightToLeft(unit) && !IsCombiningMark(unit); }

  void ShapeRun(std::u16string_view run, RunShape& out) override {
    ++shapedRuns;
    out.advances.assign(run.size(), 0);
    out.flags.assign(run.size(), 0);
    for (std::size_t i = 0; i < run.size();) {
      const std::size_t length = ClusterLength(run, i);
      out.advances[i] = Measure(run.substr(i, IsPair(run, i) ? 2 : 1));
      out.flags[i] = kCaretStop;
      // Uniscribe puts a word stop where the script changes inside a word.
      if (i > 0 && IsRightToLeft(run[i]) != IsRightToLeft(run[i - 1])) out.flags[i] |= kWordStop;
      i += length;
    }
  }

  void ShapeLine(std::u16string_view line, int tabWidth, LineShape& out) override {
    ++shapedLines;
    out.caretX.assign(line.size() + 1, 0);
    int x = 0;
    bool lastRightToLeft = false;
    for (std::size_t i = 0; i < line.size();) {
      if (!IsRightToLeft(line[i])) {
        const std::size_t length = ClusterLength(line, i);
        for (std::size_t k = i; k < i + length; ++k) out.caretX[k] = x;
        x += line[i] == u'\t' ? tabWidth - x % tabWidth : Measure(line.substr(i, IsPair(line, i) ? 2 : 1));
        i += length;
        lastRightToLeft = false;
        continue;
      }
      // A right-to-left run: its clusters from right to left, each caret at its right edge.
      std::vector<std::size_t> clusters;
      int width = 0;
      std::size_t end = i;
      while (end < line.size() && IsRightToLeft(line[end])) {
        clusters.push_back(end);
        width += Measure(line.substr(end, 1));
        end += ClusterLength(line, end);
      }
      int right = x + width;
      for (std::size_t start : clusters) {
        const std::size_t length = ClusterLength(line, start);
        for (std::size_t k = start; k < start + length; ++k) out.caretX[k] = right;
        right -= Measure(line.substr(start, 1));
      }
      x += width;
      i = end;
      lastRightToLeft = true;
      // The end of the line after a right-to-left run is its left edge, where its last
      // character ends.
      if (end == line.size()) out.caretX[end] = right;
    }
    if (!lastRightToLeft) out.caretX[line.size()] = x;
    out.width = x;
  }

  int measured = 0;
  int shapedRuns = 0;
  int shapedLines = 0;

 private:
  static bool IsPair(std::u16string_view text, std::size_t i) {
    return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
  }
  // The units of the cluster at i: a pair, a lam with its alef, a character with its marks.
  static std::size_t ClusterLength(std::u16string_view text, std::size_t i) {
    std::size_t end = i + (IsPair(text, i) ? 2 : 1);
    if (text[i] == kLam && end < text.size() && text[end] == kAlef) ++end;
    if (!IsBlankOrBreak(text[i])) {
      while (end < text.size() && IsCombiningMark(text[end])) ++end;
    }
    return end - i;
  }
};

}  // namespace huesway::textview::test
