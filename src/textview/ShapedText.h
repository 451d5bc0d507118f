// The text seen through its shaping: where the caret may stand, where words start, and the
// advances of units that are not simple, from the shapes of the runs that hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "CharWidths.h"
#include "GapBuffer.h"

namespace huesway::textview {

// A word (a stretch of units between blanks and line breaks) that holds a unit that is not
// simple is shaped in runs: the whole word, or for a word longer than kRunLength, pieces of
// kRunLength units counted from its start (one more where a piece would end inside a pair).
// So what a run holds depends only on its word, and an edit changes the runs of the words it
// touches and no others. Simple units keep their own advances even inside a shaped run;
// units that are not simple take the run's.
class ShapedText {
 public:
  static constexpr std::size_t kRunLength = 2048;

  ShapedText(const GapBuffer& text, WidthCache& widths) : text_(text), widths_(widths) {}

  const GapBuffer& Text() const { return text_; }
  WidthCache& Widths() const { return widths_; }
  // The text changed or the widths were cleared: what was looked up is stale.
  void Changed() { ++generation_; }

  bool IsSimpleAt(std::size_t position) const { return widths_.IsSimple(text_.At(position)); }
  // The advance of the unit at position, which is not simple, blank or a line break: from
  // the shape of its run.
  int RunAdvance(std::size_t position) const;
  // For the same unit, as line breaking meets it: when it starts a cluster, the advance of
  // the whole cluster (up to the next simple unit or stop of its run) and its length in units;
  // otherwise (it continues a cluster that a simple unit started) its own advance, one unit,
  // and stop false.
  int ClusterAdvance(std::size_t position, std::size_t& units, bool& stop) const;

  // True where the caret may stand: the ends of the text, and every boundary that is not
  // inside a CR LF, a pair or a shaped cluster.
  bool IsCaretStop(std::size_t position) const;
  // The nearest caret stop after (before) position; the end (start) of the text at most.
  std::size_t NextStop(std::size_t position) const;
  std::size_t PreviousStop(std::size_t position) const;
  // position itself when it is a stop, else the stop before (after) it.
  std::size_t StopAtOrBefore(std::size_t position) const;
  std::size_t StopAtOrAfter(std::size_t position) const;

  // True where a word starts inside the text: a caret stop before a unit that is neither a
  // blank nor a line break, after a blank or a line break, after a run of hyphens or slashes
  // (not before a digit), or where the shaping says a word starts.
  bool IsWordStart(std::size_t position) const;

  // The start of the run that holds the unit at position (a unit of a word), and the end of
  // the word that holds it.
  std::size_t RunStart(std::size_t position) const;
  std::size_t WordEnd(std::size_t position) const;

 private:
  struct Cursor {
    std::uint64_t generation = ~std::uint64_t{0};
    std::uint64_t epoch = 0;
    std::size_t wordStart = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    const RunShape* shape = nullptr;
  };

  // The run holding position, shaped; position - cursor_.begin indexes its shape.
  const Cursor& RunAt(std::size_t position) const;
  std::size_t WordStart(std::size_t position) const;
  // Where the k-th run of the word starting at wordStart begins (k >= 1).
  std::size_t Cut(std::size_t wordStart, std::size_t k) const;

  const GapBuffer& text_;
  WidthCache& widths_;
  std::uint64_t generation_ = 0;
  mutable Cursor cursor_;
  mutable std::u16string scratch_;
};

}  // namespace huesway::textview
