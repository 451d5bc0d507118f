// Where the box's caret stands and its words start: the stops of the text's shaping that are
// also boundaries of Unicode text segmentation, so that the caret never stands inside a
// grapheme cluster (an emoji sequence, a flag, a keycap, a letter with its marks) nor inside
// a cluster the font shapes as one.
#pragma once

#include <cstddef>

#include "Segmentation.h"
#include "ShapedText.h"

namespace huesway::textview {

class TextStops {
 public:
  explicit TextStops(const ShapedText& shaped) : shaped_(shaped) {}

  const ShapedText& Shaped() const { return shaped_; }
  const GapBuffer& Text() const { return shaped_.Text(); }
  // The text changed: what was remembered of it is stale.
  void Changed() { memo_.Clear(); }

  // True at the ends of the text and where a grapheme cluster ends outside a shaped cluster.
  bool IsCaretStop(std::size_t position) const {
    return shaped_.IsCaretStop(position) && IsGraphemeBoundary(Text(), position, &memo_);
  }
  // The nearest caret stop after (before) position; the end (start) of the text at most.
  std::size_t NextStop(std::size_t position) const;
  std::size_t PreviousStop(std::size_t position) const;
  // position itself when it is a stop, else the stop before (after) it.
  std::size_t StopAtOrBefore(std::size_t position) const;
  std::size_t StopAtOrAfter(std::size_t position) const;

  // Where Backspace at the caret stop position deletes from. As in the system's edit box, one
  // code point of the character before goes (the last mark of a letter with marks, the last
  // letter of a shaped cluster), but an emoji sequence, a flag or a keycap goes whole, and so
  // does a CR LF.
  std::size_t BackspaceStart(std::size_t position) const;

  // True where a word starts: at a caret stop that is a word boundary, where the shaped text
  // starts a word (after blanks, line breaks, runs of hyphens or slashes, or where the shaping
  // says) or where an emoji sequence or a flag begins or ends, which are words of their own.
  bool IsWordStart(std::size_t position) const;

 private:
  // True when the caret unit from..to (between two stops) holds a pictograph, a regional
  // indicator or a keycap.
  bool IsEmojiUnit(std::size_t from, std::size_t to) const;

  const ShapedText& shaped_;
  mutable RegionalRunMemo memo_;
};

}  // namespace huesway::textview
