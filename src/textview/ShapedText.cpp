// Runs, stops and word starts over the gap buffer.
#include "ShapedText.h"

#include <algorithm>

namespace huesway::textview {

std::size_t ShapedText::WordStart(std::size_t position) const {
  std::size_t start = position;
  while (start > 0 && !IsBlankOrBreak(text_.At(start - 1))) --start;
  return start;
}

std::size_t ShapedText::WordEnd(std::size_t position) const {
  const std::size_t size = text_.Size();
  std::size_t end = position;
  while (end < size && !IsBlankOrBreak(text_.At(end))) ++end;
  return end;
}

std::size_t ShapedText::Cut(std::size_t wordStart, std::size_t k) const {
  const std::size_t cut = wordStart + k * kRunLength;
  if (cut < text_.Size() && Joins(text_.At(cut - 1), text_.At(cut))) return cut + 1;
  return cut;
}

const ShapedText::Cursor& ShapedText::RunAt(std::size_t position) const {
  const bool fresh = cursor_.generation == generation_ && cursor_.epoch == widths_.Epoch();
  if (fresh && position >= cursor_.begin && position < cursor_.end) return cursor_;
  // Walking on through a long word, the next run is in the same word.
  const std::size_t wordStart =
      fresh && position == cursor_.end && position > 0 && !IsBlankOrBreak(text_.At(position - 1))
          ? cursor_.wordStart
          : WordStart(position);
  std::size_t k = (position - wordStart) / kRunLength;
  std::size_t begin = k == 0 ? wordStart : Cut(wordStart, k);
  if (position < begin) begin = --k == 0 ? wordStart : Cut(wordStart, k);
  const std::size_t limit = std::min(Cut(wordStart, k + 1), text_.Size());
  std::size_t end = position + 1;
  while (end < limit && !IsBlankOrBreak(text_.At(end))) ++end;

  scratch_.resize(end - begin);
  text_.CopyTo(begin, end - begin, scratch_.data());
  const RunShape& shape = widths_.Shape(scratch_);
  cursor_ = {generation_, widths_.Epoch(), wordStart, begin, end, &shape};
  return cursor_;
}

int ShapedText::RunAdvance(std::size_t position) const {
  const Cursor& run = RunAt(position);
  return run.shape->advances[position - run.begin];
}

int ShapedText::ClusterAdvance(std::size_t position, std::size_t& units, bool& stop) const {
  const Cursor& run = RunAt(position);
  const RunShape& shape = *run.shape;
  std::size_t offset = position - run.begin;
  int advance = shape.advances[offset];
  units = 1;
  stop = offset == 0 || (shape.flags[offset] & kCaretStop) != 0;
  if (!stop) return advance;
  const std::size_t length = run.end - run.begin;
  for (++offset; offset < length && (shape.flags[offset] & kCaretStop) == 0; ++offset) {
    const char16_t c = text_.At(run.begin + offset);
    if (!IsSurrogate(c) && widths_.IsSimple(c)) break;
    advance += shape.advances[offset];
    ++units;
  }
  return advance;
}

std::size_t ShapedText::RunStart(std::size_t position) const {
  const std::size_t wordStart = WordStart(position);
  std::size_t k = (position - wordStart) / kRunLength;
  std::size_t begin = k == 0 ? wordStart : Cut(wordStart, k);
  if (position < begin) begin = --k == 0 ? wordStart : Cut(wordStart, k);
  return begin;
}

bool ShapedText::IsCaretStop(std::size_t position) const {
  if (position == 0 || position >= text_.Size()) return true;
  const char16_t before = text_.At(position - 1);
  const char16_t at = text_.At(position);
  if (Joins(before, at)) return false;
  if (IsBlankOrBreak(at) || IsBlankOrBreak(before) || widths_.IsSimple(at)) return true;
  const Cursor& run = RunAt(position);
  return position == run.begin || (run.shape->flags[position - run.begin] & kCaretStop) != 0;
}

std::size_t ShapedText::NextStop(std::size_t position) const {
  const std::size_t size = text_.Size();
  if (position >= size) return size;
  std::size_t p = position + 1;
  while (!IsCaretStop(p)) ++p;
  return p;
}

std::size_t ShapedText::PreviousStop(std::size_t position) const {
  if (position == 0) return 0;
  std::size_t p = std::min(position, text_.Size()) - 1;
  while (!IsCaretStop(p)) --p;
  return p;
}

std::size_t ShapedText::StopAtOrBefore(std::size_t position) const {
  const std::size_t p = std::min(position, text_.Size());
  return IsCaretStop(p) ? p : PreviousStop(p);
}

std::size_t ShapedText::StopAtOrAfter(std::size_t position) const {
  const std::size_t p = std::min(position, text_.Size());
  return IsCaretStop(p) ? p : NextStop(p);
}

bool ShapedText::IsWordStart(std::size_t position) const {
  if (position == 0 || position >= text_.Size()) return false;
  const char16_t before = text_.At(position - 1);
  const char16_t at = text_.At(position);
  if (IsBlankOrBreak(at) || !IsCaretStop(position)) return false;
  if (IsBlankOrBreak(before)) return true;
  if (IsWordBreakingPunctuation(before) && !IsWordBreakingPunctuation(at) && !IsAsciiDigit(at)) return true;
  if (IsSurrogate(at) || !widths_.IsSimple(at)) {
    const Cursor& run = RunAt(position);
    return position != run.begin && (run.shape->flags[position - run.begin] & kWordStop) != 0;
  }
  return false;
}

}  // namespace huesway::textview
