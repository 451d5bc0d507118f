// The lines a text falls into at a given width, wrapped as a multi-line edit box wraps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CharWidths.h"
#include "GapBuffer.h"
#include "ShapedText.h"

namespace huesway::textview {

// Where the caret shows at a position where a line wraps, which is both the end of the upper
// line and the start of the lower one.
enum class Affinity : std::uint8_t {
  // At the start of the lower line: where arrows, typing and Home put it.
  Downstream,
  // At the end of the upper line: after End, or a click past that line's end.
  Upstream,
};

// A line breaks after a run of blanks (spaces or tabs) when the next word would cross the
// width; the blanks stay at the end of their line even where they cross it. A word wider than
// the line breaks at the edge, never inside a character or a shaped cluster; every line holds
// at least one character, so that a box narrower than a character still makes progress.
// CR LF, a lone CR and a lone LF each end a line and start the next; the text keeps them.
//
// Positions are code-unit offsets. A position where a line wraps is both the end of one line
// and the start of the next; LineOf gives the next.
class LineLayout {
 public:
  LineLayout(const GapBuffer& text, WidthCache& widths);

  // Both relayout the whole text.
  void SetLineWidth(int width);
  // Tabs advance to the next multiple of this width.
  void SetTabWidth(int width);
  int LineWidth() const { return lineWidth_; }
  int TabWidth() const { return tabWidth_; }

  // Lays out the whole text again, as after a new text or font.
  void Reflow();
  // The text changed: removed code units at position were replaced with inserted ones. Lays
  // out again from the first line the change can reach, and only until the lines meet the
  // old ones again.
  void Update(std::size_t position, std::size_t removed, std::size_t inserted);

  std::size_t LineCount() const { return starts_.size(); }
  std::size_t LineStart(std::size_t line) const { return starts_[line]; }
  // Where the next line starts, or the end of the text for the last.
  std::size_t LineLimit(std::size_t line) const;
  // The end of what the line shows: before its line break if it has one, else its limit.
  std::size_t LineEnd(std::size_t line) const;
  bool EndsWithBreak(std::size_t line) const { return LineEnd(line) != LineLimit(line); }
  // True when the line wraps into the next one: it is not the last and has no line break.
  bool Wraps(std::size_t line) const { return line + 1 < starts_.size() && !EndsWithBreak(line); }
  std::size_t LineOf(std::size_t position) const;
  // The line a caret at position shows on: the upper line at a wrap with Upstream affinity.
  std::size_t LineOf(std::size_t position, Affinity affinity) const;
  // The affinity that keeps a caret at position on line: Upstream at the limit of a wrapping
  // line, Downstream everywhere else.
  Affinity AffinityOn(std::size_t line, std::size_t position) const;

  // True when every unit of the line is simple, so that it is measured and drawn a code unit
  // at a time; otherwise XOf and PositionAt follow the shaped line (visual order).
  bool IsSimpleLine(std::size_t line) const;
  // Distance in pixels from the line's left edge to the caret at position (clamped to the
  // line).
  int XOf(std::size_t line, std::size_t position) const;
  // The caret stop of the line nearest to x; past the end of a wrapped line, its limit (the
  // next line's start).
  std::size_t PositionAt(std::size_t line, int x) const;
  // The advance of each code unit from `from` to `to` within line, in logical order: a pair's
  // or a cluster's advance on its first unit and 0 on the rest, a tab's as it falls.
  void Advances(std::size_t line, std::size_t from, std::size_t to, std::vector<int>& out) const;

  // Stops and words over the text, through its shaping.
  const ShapedText& Shaped() const { return shaped_; }

  // What the last Reflow or Update laid out, for tests and benchmarks.
  struct Pass {
    std::size_t firstLine = 0;
    std::size_t linesLaid = 0;
  };
  const Pass& LastPass() const { return lastPass_; }

 private:
  static constexpr std::size_t kToEnd = static_cast<std::size_t>(-1);

  // What breaking one line learnt of the next, when it broke after a run of blanks: the
  // units from the break up to the one that did not fit are a word that fits (no blank, tab
  // or line break among them), so the next line, which starts with that word, is measured on
  // from that unit instead of again from its start.
  struct Carry {
    std::size_t lineStart = kToEnd;
    std::size_t position = 0;
    int x = 0;
  };
  // The start of the line after the one that starts at start, or kToEnd when that line runs
  // to the end of the text. carry passes from one call to the next of one pass over the text.
  std::size_t BreakLine(std::size_t start, Carry& carry) const;
  int TabAdvance(int x) const;
  // The code units and advance of the character at position, standing x from the line start.
  int Advance(std::size_t position, int x, std::size_t& units) const;
  // The shaped geometry of a line, or null when the source does not shape lines.
  const LineShape* ShapeOf(std::size_t line) const;

  const GapBuffer& text_;
  WidthCache& widths_;
  ShapedText shaped_;
  int lineWidth_ = 0;
  int tabWidth_ = 32;
  std::vector<std::size_t> starts_{0};
  Pass lastPass_;

  struct ShapedLine {
    std::uint64_t generation = ~std::uint64_t{0};
    std::uint64_t epoch = 0;
    std::size_t start = 0;
    std::size_t end = 0;
    bool shaped = false;
    LineShape shape;
  };
  std::uint64_t generation_ = 0;
  mutable ShapedLine lines_[2];
  mutable std::size_t nextLineSlot_ = 0;
};

}  // namespace huesway::textview
