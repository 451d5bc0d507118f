// Counting the units of a grouped fade and colouring them in order.
#include "FadeGroups.h"

namespace huesway {

// Has to step as detail::VisitRunPieces does, whose cursor takes its length from this count.
// Skipped blanks do not break up a group: "ab cd" with per 2 gives 3 units ("ab", " c", "d"), and
// 2 with skipSpaces ("ab", "cd").
std::size_t CountUnits(std::u16string_view run, const Grouping& grouping) {
  const bool blanksApart = grouping.skipSpaces || grouping.perWord;
  std::size_t count = 0, inGroup = 0;
  bool previousBlank = true;
  for (std::size_t pos = 0; pos < run.size(); pos += detail::CharacterUnits(run, pos)) {
    if (blanksApart && IsSpacing(run[pos])) {
      previousBlank = true;
      continue;
    }
    if (grouping.perWord) {
      count += previousBlank ? 1 : 0;
    } else {
      count += inGroup == 0 ? 1 : 0;
      // A per of 0 would divide by zero here, so it must be at least 1.
      inGroup = (inGroup + 1) % grouping.per;
    }
    previousBlank = false;
  }
  return count;
}

std::size_t CountAllUnits(std::u16string_view text, const Grouping& grouping) {
  if (!grouping.lines) return CountUnits(text, grouping);
  std::size_t count = 0;
  for (std::size_t start = 0;;) {
    const std::size_t lf = text.find(u'\n', start);
    if (lf == std::u16string_view::npos) return count + CountUnits(text.substr(start), grouping);
    // A CR just before the LF belongs to the line end; lf > start keeps an empty line from looking
    // before its own start.
    const std::size_t end = lf > start && text[lf - 1] == u'\r' ? lf - 1 : lf;
    count += CountUnits(text.substr(start, end - start), grouping);
    start = lf + 1;
  }
}

// The fade is kept by reference and must outlive the cursor.
FadeCursor::FadeCursor(const StopFade& fade, std::size_t count)
    : fade_(fade), bounds_(StopBoundaries(fade.positions, count)) {}

Rgb FadeCursor::Colour(std::size_t unit) {
  // The segment holding the unit: the first whose end boundary reaches it (empty ones skipped).
  bool moved = !colors_;
  // The segment only moves forward, hence the increasing order of units.
  while (bounds_[segment_ + 1] < unit) {
    ++segment_;
    moved = true;
  }
  if (moved) {
    colors_.emplace(fade_.colors[segment_], fade_.colors[segment_ + 1],
                    bounds_[segment_ + 1] - bounds_[segment_], fade_.space, fade_.hue);
  }
  return colors_->Colour(unit - bounds_[segment_]);
}

}  // namespace huesway
