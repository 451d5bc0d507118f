// Line breaking: the greedy pass over the text, and the partial pass after an edit.
#include "LineLayout.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace huesway::textview {

LineLayout::LineLayout(const GapBuffer& text, WidthCache& widths)
    : text_(text), widths_(widths), shaped_(text, widths) {}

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
  if (!IsSurrogate(c)) {
    const int simple = widths_.Simple(c);
    if (simple >= 0) return simple;
  }
  return shaped_.RunAdvance(position);
}

std::size_t LineLayout::BreakLine(std::size_t start, Carry& carry) const {
  const std::size_t size = text_.Size();
  const std::u16string_view front = text_.Front();
  const std::u16string_view back = text_.Back();
  const int* known = widths_.KnownAdvances();
  const int width = lineWidth_;
  std::size_t i = start;
  int x = 0;
  if (carry.lineStart == start) {
    i = carry.position;
    x = carry.x;
  }
  carry.lineStart = kToEnd;
  // The last place after a run of blanks where the line may break (start means none), and
  // the line's width up to it.
  std::size_t opportunity = start;
  int opportunityX = 0;
  // Breaks after a run of blanks; the word after it starts the next line.
  const auto breakAtOpportunity = [&] {
    carry = {opportunity, i, x - opportunityX};
    return opportunity;
  };
  for (;;) {
    // The side of the gap that holds i, read where it lies: units[k - offset] is unit k.
    const bool beforeGap = i < front.size();
    const char16_t* units = beforeGap ? front.data() : back.data();
    const std::size_t offset = beforeGap ? 0 : front.size();
    const std::size_t end = beforeGap ? front.size() : size;
    // Simple units that are not blanks or breaks are nearly all of a text: their advances
    // come straight from the cache's table, until a unit that needs more than that.
    // The room left is counted down; a unit that is not simple reads as wider than any room.
    char16_t c = 0;
    if (x <= width) {
      const char16_t* const first = units + (i - offset);
      const char16_t* const last = units + (end - offset);
      const char16_t* unit = first;
      int room = width - x;
      while (unit != last) {
        c = *unit;
        if (c <= u' ') break;
        const int advance = known[c];
        if (static_cast<unsigned>(advance) > static_cast<unsigned>(room)) break;
        room -= advance;
        ++unit;
      }
      i += static_cast<std::size_t>(unit - first);
      x = width - room;
    }
    if (i == end) {
      if (end == size) return kToEnd;
      continue;
    }
    c = text_.At(i);
    if (c <= u' ') {
      if (IsBlank(c)) {
        x += c == u' ' ? widths_.Of(c) : TabAdvance(x);
        ++i;
        // The unit after a run of blanks is where the line may break (where it breaks the
        // line or ends the text, the opportunity no longer counts).
        if (i < size && !IsBlank(text_.At(i))) {
          opportunity = i;
          opportunityX = x;
        }
        continue;
      }
      if (c == u'\r') return text_.AtOrNull(i + 1) == u'\n' ? i + 2 : i + 1;
      if (c == u'\n') return i + 1;
    }
    int advance = widths_.Simple(c);
    if (advance >= 0) {
      if (i > start && x + advance > width) return opportunity > start ? breakAtOpportunity() : i;
      x += advance;
      ++i;
      continue;
    }
    // A cluster is measured whole; a unit that continues one never starts a line.
    std::size_t clusterUnits = 1;
    bool stop = true;
    advance = shaped_.ClusterAdvance(i, clusterUnits, stop);
    if (stop && i > start && x + advance > width) return opportunity > start ? breakAtOpportunity() : i;
    x += advance;
    i += clusterUnits;
  }
}

void LineLayout::Reflow() {
  shaped_.Changed();
  ++generation_;
  starts_.assign(1, 0);
  Carry carry;
  for (std::size_t start = 0;;) {
    const std::size_t next = BreakLine(start, carry);
    if (next == kToEnd) break;
    starts_.push_back(next);
    start = next;
  }
  lastPass_ = {0, starts_.size()};
}

void LineLayout::Update(std::size_t position, std::size_t removed, std::size_t inserted) {
  shaped_.Changed();
  ++generation_;
  const std::size_t size = text_.Size();
  // A line's break depends on the text from its start to at most one code unit past the
  // start of the line after next (the character that did not fit, and the unit after it for
  // a pair or a CR LF), and on the shapes of the runs of those units. The runs an edit can
  // change start at the run holding the unit before it and end with the word after it; the
  // lines ending two before the one where those runs start cannot have changed.
  const std::size_t before = position > 0 ? position - 1 : 0;
  const std::size_t touched =
      before < size && !IsBlankOrBreak(text_.At(before)) ? shaped_.RunStart(before) : before;
  const std::size_t editLine = LineOf(std::min(touched, starts_.back()));
  const std::size_t first = editLine >= 2 ? editLine - 2 : 0;
  const std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(inserted) - static_cast<std::ptrdiff_t>(removed);
  std::size_t changedEnd = position + inserted;
  if (changedEnd < size && !IsBlankOrBreak(text_.At(changedEnd))) changedEnd = shaped_.WordEnd(changedEnd);

  std::vector<std::size_t> laid;
  std::size_t old = first + 1;
  std::size_t start = starts_[first];
  Carry carry;
  for (;;) {
    const std::size_t next = BreakLine(start, carry);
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
  if (line + 1 < starts_.size() && limit > starts_[line]) {
    const char16_t last = text_.At(limit - 1);
    if (last == u'\n')
      return limit - 1 > starts_[line] && text_.At(limit - 2) == u'\r' ? limit - 2 : limit - 1;
    if (last == u'\r') return limit - 1;
  }
  return limit;
}

std::size_t LineLayout::LineOf(std::size_t position) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
  return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

std::size_t LineLayout::LineOf(std::size_t position, Affinity affinity) const {
  const std::size_t line = LineOf(position);
  if (affinity == Affinity::Upstream && line > 0 && position == starts_[line] && Wraps(line - 1))
    return line - 1;
  return line;
}

Affinity LineLayout::AffinityOn(std::size_t line, std::size_t position) const {
  return Wraps(line) && position == LineLimit(line) ? Affinity::Upstream : Affinity::Downstream;
}

bool LineLayout::IsSimpleLine(std::size_t line) const {
  const std::size_t end = LineEnd(line);
  for (std::size_t i = starts_[line]; i < end; ++i) {
    const char16_t c = text_.At(i);
    if (IsSurrogate(c) || widths_.Simple(c) < 0) return false;
  }
  return true;
}

const LineShape* LineLayout::ShapeOf(std::size_t line) const {
  const std::size_t start = starts_[line];
  const std::size_t end = LineEnd(line);
  for (const ShapedLine& slot : lines_) {
    if (slot.generation == generation_ && slot.epoch == widths_.Epoch() && slot.start == start &&
        slot.end == end) {
      return slot.shaped ? &slot.shape : nullptr;
    }
  }
  ShapedLine& slot = lines_[nextLineSlot_];
  nextLineSlot_ = (nextLineSlot_ + 1) % std::size(lines_);
  slot.generation = generation_;
  slot.epoch = widths_.Epoch();
  slot.start = start;
  slot.end = end;
  slot.shaped = false;
  if (IsSimpleLine(line)) return nullptr;
  const std::u16string text = text_.Substring(start, end - start);
  widths_.Source().ShapeLine(text, tabWidth_, slot.shape);
  slot.shaped = slot.shape.caretX.size() == text.size() + 1;
  return slot.shaped ? &slot.shape : nullptr;
}

int LineLayout::XOf(std::size_t line, std::size_t position) const {
  if (const LineShape* shape = ShapeOf(line)) {
    const std::size_t start = starts_[line];
    return shape->caretX[std::clamp(position, start, LineEnd(line)) - start];
  }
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
  const std::size_t start = starts_[line];
  const std::size_t end = LineEnd(line);
  if (const LineShape* shape = ShapeOf(line)) {
    std::size_t best = start;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (std::size_t q = start; q <= end; ++q) {
      if (!shaped_.IsCaretStop(q)) continue;
      const int at = shape->caretX[q - start];
      const long long distance = std::llabs(static_cast<long long>(at) - x);
      if (distance < bestDistance || (distance == bestDistance && at > shape->caretX[best - start])) {
        best = q;
        bestDistance = distance;
      }
    }
    return best;
  }
  int left = 0;
  for (std::size_t i = start; i < end;) {
    // The advance of the whole character or cluster that starts at i.
    const std::size_t next = std::min(shaped_.NextStop(i), end);
    int advance = 0;
    for (std::size_t k = i; k < next; ++k) {
      std::size_t units = 1;
      advance += Advance(k, left + advance, units);
    }
    if (x < left + (advance + 1) / 2) return i;
    left += advance;
    i = next;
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
    if (i >= from) out.push_back(advance);
    x += advance;
    i += units;
  }
}

}  // namespace huesway::textview
