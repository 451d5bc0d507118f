// Line breaking: the greedy pass over the text, and the partial pass after an edit.
#include "LineLayout.h"

#include <algorithm>

namespace huesway::textview {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

LineLayout::LineLayout(const GapBuffer& text, WidthCache& widths) : text_(text), widths_(widths) {}

void LineLayout::SetLineWidth(int width) {
  lineWidth_ = width;
  Reflow();
}

void LineLayout::SetTabWidth(int width) {
  tabWidth_ = std::max(1, width);
  Reflow();
}

int LineLayout::TabAdvance(int x) const { return tabWidth_ - x % tabWidth_; }

int LineLayout::Advance(std::size_t position, int x, std::size_t& units) const {
  const char16_t c = text_.At(position);
  units = 1;
  if (c == u'\t') return TabAdvance(x);
  if (IsHighSurrogate(c)) {
    const char16_t next = text_.AtOrNull(position + 1);
    if (IsLowSurrogate(next)) {
      units = 2;
      return widths_.OfPair(c, next);
    }
  }
  return widths_.Of(c);
}

std::size_t LineLayout::BreakLine(std::size_t start) const {
  const std::size_t size = text_.Size();
  int x = 0;
  // The last place after a run of blanks where the line may break; start means none.
  std::size_t opportunity = start;
  bool afterBlank = false;
  std::size_t i = start;
  while (i < size) {
    const char16_t c = text_.At(i);
    if (IsBlank(c)) {
      x += c == u' ' ? widths_.Of(c) : TabAdvance(x);
      afterBlank = true;
      ++i;
      continue;
    }
    if (c == u'\r' && text_.AtOrNull(i + 1) == u'\n') return i + 2;
    if (afterBlank) {
      opportunity = i;
      afterBlank = false;
    }
    std::size_t units = 1;
    // Ordinary characters are nearly all of a text: read their advance straight from the cache.
    const int advance = c < 0xD800 || c > 0xDFFF ? widths_.Of(c) : Advance(i, x, units);
    if (i > start && x + advance > lineWidth_) return opportunity > start ? opportunity : i;
    x += advance;
    i += units;
  }
  return kToEnd;
}

void LineLayout::Reflow() {
  starts_.assign(1, 0);
  for (std::size_t start = 0;;) {
    const std::size_t next = BreakLine(start);
    if (next == kToEnd) break;
    starts_.push_back(next);
    start = next;
  }
  lastPass_ = {0, starts_.size()};
}

void LineLayout::Update(std::size_t position, std::size_t removed, std::size_t inserted) {
  // A line's break depends on the text from its start to at most one code unit past the
  // start of the line after next (the character that did not fit, and the unit after it for
  // a pair or a CR LF). So the lines ending two before the one holding the unit before the
  // edit cannot have changed.
  const std::size_t before = position > 0 ? position - 1 : 0;
  const std::size_t editLine = LineOf(std::min(before, starts_.back()));
  const std::size_t first = editLine >= 2 ? editLine - 2 : 0;
  const std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(inserted) - static_cast<std::ptrdiff_t>(removed);
  const std::size_t changedEnd = position + inserted;

  std::vector<std::size_t> laid;
  std::size_t old = first + 1;
  std::size_t start = starts_[first];
  for (;;) {
    const std::size_t next = BreakLine(start);
    if (next == kToEnd) {
      starts_.resize(first + 1);
      starts_.insert(starts_.end(), laid.begin(), laid.end());
      lastPass_ = {first, laid.size() + 1};
      return;
    }
    laid.push_back(next);
    if (next >= changedEnd) {
      // From a line start past the change the text is the old one moved by delta, and so
      // are its lines: keep them.
      const std::size_t oldNext = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(next) - delta);
      while (old < starts_.size() && starts_[old] < oldNext) ++old;
      if (old < starts_.size() && starts_[old] == oldNext) {
        const auto tail = starts_.begin() + static_cast<std::ptrdiff_t>(old) + 1;
        const std::vector<std::size_t> kept(tail, starts_.end());
        starts_.resize(first + 1);
        starts_.insert(starts_.end(), laid.begin(), laid.end());
        for (std::size_t kept_start : kept) {
          starts_.push_back(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(kept_start) + delta));
        }
        lastPass_ = {first, laid.size()};
        return;
      }
    }
    start = next;
  }
}

std::size_t LineLayout::LineLimit(std::size_t line) const {
  return line + 1 < starts_.size() ? starts_[line + 1] : text_.Size();
}

std::size_t LineLayout::LineEnd(std::size_t line) const {
  const std::size_t limit = LineLimit(line);
  if (line + 1 < starts_.size() && limit >= starts_[line] + 2 && text_.At(limit - 1) == u'\n' &&
      text_.At(limit - 2) == u'\r') {
    return limit - 2;
  }
  return limit;
}

std::size_t LineLayout::LineOf(std::size_t position) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
  return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

int LineLayout::XOf(std::size_t line, std::size_t position) const {
  const std::size_t end = std::min(position, LineLimit(line));
  int x = 0;
  for (std::size_t i = starts_[line]; i < end;) {
    std::size_t units = 1;
    x += Advance(i, x, units);
    i += units;
  }
  return x;
}

std::size_t LineLayout::PositionAt(std::size_t line, int x) const {
  const std::size_t end = LineEnd(line);
  int left = 0;
  for (std::size_t i = starts_[line]; i < end;) {
    std::size_t units = 1;
    const int advance = Advance(i, left, units);
    if (x < left + (advance + 1) / 2) return i;
    left += advance;
    i += units;
  }
  return end;
}

void LineLayout::Advances(std::size_t line, std::size_t from, std::size_t to, std::vector<int>& out) const {
  out.clear();
  const std::size_t end = std::min(to, LineLimit(line));
  int x = 0;
  for (std::size_t i = starts_[line]; i < end;) {
    std::size_t units = 1;
    const int advance = Advance(i, x, units);
    if (i >= from) {
      out.push_back(advance);
      if (units == 2) out.push_back(0);
    }
    x += advance;
    i += units;
  }
}

}  // namespace huesway::textview
