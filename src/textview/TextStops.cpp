// Caret stops, Backspace and word starts of the box over its shaped text.
#include "TextStops.h"

#include <algorithm>

namespace huesway::textview {

std::size_t TextStops::NextStop(std::size_t position) const {
  const std::size_t size = Text().Size();
  std::size_t p = std::min(position, size);
  do {
    p = shaped_.NextStop(p);
  } while (!IsGraphemeBoundary(Text(), p, &memo_));
  return p;
}

std::size_t TextStops::PreviousStop(std::size_t position) const {
  std::size_t p = std::min(position, Text().Size());
  do {
    p = shaped_.PreviousStop(p);
  } while (!IsGraphemeBoundary(Text(), p, &memo_));
  return p;
}

std::size_t TextStops::StopAtOrBefore(std::size_t position) const {
  const std::size_t p = std::min(position, Text().Size());
  return IsCaretStop(p) ? p : PreviousStop(p);
}

std::size_t TextStops::StopAtOrAfter(std::size_t position) const {
  const std::size_t p = std::min(position, Text().Size());
  return IsCaretStop(p) ? p : NextStop(p);
}

bool TextStops::IsEmojiUnit(std::size_t from, std::size_t to) const {
  for (std::size_t p = from; p < to;) {
    std::size_t units = 1;
    if (IsEmojiSequencePart(CodePointAt(Text(), p, units))) return true;
    p += units;
  }
  return false;
}

std::size_t TextStops::BackspaceStart(std::size_t position) const {
  const GapBuffer& text = Text();
  const std::size_t start = PreviousStop(position);
  if (position == start) return start;
  std::size_t units = 0;
  CodePointBefore(text, position, units);
  // One code point, or a CR LF (a CR starts no other unit): all of it.
  if (position - start == units || text.At(start) == u'\r') return start;
  return IsEmojiUnit(start, position) ? start : position - units;
}

bool TextStops::IsWordStart(std::size_t position) const {
  const GapBuffer& text = Text();
  if (position == 0 || position >= text.Size() || IsBlankOrBreak(text.At(position))) return false;
  if (!IsCaretStop(position)) return false;
  const bool starts = shaped_.IsWordStart(position) || IsEmojiUnit(position, NextStop(position)) ||
                      IsEmojiUnit(PreviousStop(position), position);
  return starts && IsWordBoundary(text, position, &memo_);
}

}  // namespace huesway::textview
