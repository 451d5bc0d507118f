// Word moves over the box's word starts.
#include "WordBreak.h"

#include <algorithm>

namespace huesway::textview {
namespace {

bool IsWordUnit(char16_t c) { return !IsBlankOrBreak(c); }

// The length of the line break that starts at position, 0 if none.
std::size_t BreakAt(const GapBuffer& text, std::size_t position) {
  if (position >= text.Size() || !IsLineBreak(text.At(position))) return 0;
  return text.At(position) == u'\r' && text.AtOrNull(position + 1) == u'\n' ? 2 : 1;
}

// The length of the line break that ends at position, 0 if none.
std::size_t BreakBefore(const GapBuffer& text, std::size_t position) {
  if (position == 0 || !IsLineBreak(text.At(position - 1))) return 0;
  return position >= 2 && text.At(position - 1) == u'\n' && text.At(position - 2) == u'\r' ? 2 : 1;
}

}  // namespace

std::size_t NextWordStart(const TextStops& stops, std::size_t position) {
  const GapBuffer& text = stops.Text();
  const std::size_t size = text.Size();
  std::size_t p = stops.StopAtOrBefore(position);
  if (const std::size_t length = BreakAt(text, p)) return p + length;
  while (p < size) {
    p = stops.NextStop(p);
    if (p == size || stops.IsWordStart(p) || IsLineBreak(text.At(p))) break;
  }
  return p;
}

std::size_t PreviousWordStart(const TextStops& stops, std::size_t position) {
  const GapBuffer& text = stops.Text();
  std::size_t p = stops.StopAtOrBefore(position);
  if (const std::size_t length = BreakBefore(text, p)) return p - length;
  while (p > 0) {
    p = stops.PreviousStop(p);
    if (p == 0 || stops.IsWordStart(p) || BreakBefore(text, p) > 0) break;
  }
  return p;
}

Range WordAt(const TextStops& stops, std::size_t position) {
  const GapBuffer& text = stops.Text();
  const std::size_t size = text.Size();
  std::size_t p = std::min(position, size);
  if (p < size && IsLineBreak(text.At(p)) && (p == 0 || !IsWordUnit(text.At(p - 1)))) return {p, p};
  p = stops.StopAtOrBefore(p);
  // At the end of a word (before a blank, a break or the end) the word is the one before.
  if ((p == size || !IsWordUnit(text.At(p))) && p > 0 && IsWordUnit(text.At(p - 1)))
    p = stops.PreviousStop(p);
  if (p == size || IsLineBreak(text.At(p))) return {p, p};
  if (IsBlank(text.At(p))) {
    std::size_t begin = p;
    std::size_t end = p;
    while (begin > 0 && IsBlank(text.At(begin - 1))) --begin;
    while (end < size && IsBlank(text.At(end))) ++end;
    return {begin, end};
  }
  std::size_t begin = p;
  while (begin > 0 && !stops.IsWordStart(begin)) {
    const std::size_t previous = stops.PreviousStop(begin);
    if (!IsWordUnit(text.At(previous))) break;
    begin = previous;
  }
  std::size_t end = stops.NextStop(p);
  while (end < size && IsWordUnit(text.At(end)) && !stops.IsWordStart(end)) end = stops.NextStop(end);
  return {begin, end};
}

}  // namespace huesway::textview
