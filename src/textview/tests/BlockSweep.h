// Text of one Unicode block through the markup box's portable core, alone and as Generate's
// markup: laid out, walked stop by stop both ways, hit and placed on every line, edited and
// restored. Shared by the native suite and the sanitizer-built sweep target.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "Characters.h"
#include "FadeText.h"
#include "MarkLike.h"
#include "TextDocument.h"
#include "tests/FakeShaper.h"

namespace huesway::textview::test {

// The fake engine, with every mark-like character and every letter past Greek taken to need
// shaping, so that text of every block goes through the shaped runs and lines.
class SweepShaper : public FakeShaper {
 public:
  bool IsSimple(char16_t unit) override {
    return unit < 0x0590 && !IsMarkLike(unit) && FakeShaper::IsSimple(unit);
  }
};

// The first promise of the core that the text breaks, or empty when it keeps them all.
inline std::string SweepText(std::u16string_view text) {
  SweepShaper shaper;
  for (const std::u16string& content : {std::u16string(text), FadeText({}, text, {})}) {
    TextDocument document(shaper);
    document.SetLineWidth(40);
    document.SetText(content);
    if (document.Text() != content) return "the text is not kept";
    const ShapedText& shaped = document.Layout().Shaped();
    const std::size_t size = content.size();
    std::set<std::size_t> forward;
    for (std::size_t p = 0; p < size;) {
      const std::size_t next = shaped.NextStop(p);
      if (next <= p || next > size) return "a caret stop does not move on";
      if (next < size && IsLowSurrogate(content[next]) && IsHighSurrogate(content[next - 1]))
        return "a caret stop inside a pair";
      forward.insert(p = next);
    }
    std::set<std::size_t> backward{size};
    for (std::size_t p = size; p > 0;) {
      const std::size_t previous = shaped.PreviousStop(p);
      if (previous >= p) return "a caret stop does not move back";
      backward.insert(p = previous);
    }
    forward.insert(0);
    if (forward != backward) return "the stops forward are not the stops backward";
    const LineLayout& layout = document.Layout();
    for (std::size_t line = 0; line < layout.LineCount(); ++line) {
      for (std::size_t p = layout.LineStart(line); p <= layout.LineEnd(line); ++p) {
        const std::size_t hit = layout.PositionAt(line, layout.XOf(line, p));
        if (hit < layout.LineStart(line) || hit > layout.LineLimit(line)) return "a hit lands off its line";
      }
    }
    const std::size_t middle = shaped.StopAtOrBefore(size / 2);
    document.Select(middle, middle);
    // A line break, which no mark after it joins (a mark after a blank belongs to the blank).
    document.ReplaceSelection(u"\r\n", true);
    document.DeleteBackward();
    if (document.Text() != content) return "a line break typed and deleted changes the text";
    document.SelectAll();
    document.Move(Motion::WordRight, false);
    document.Move(Motion::WordLeft, true);
    if (document.SelectionEnd() > size) return "a word move leaves the text";
  }
  return {};
}

}  // namespace huesway::textview::test
