// The per-code-unit advance cache and the cache of shaped runs.
#include "CharWidths.h"

#include <algorithm>

namespace huesway::textview {
namespace {

constexpr std::size_t kCodeUnits = 0x10000;
// Shapes kept at most, in code units, before they are all forgotten.
constexpr std::size_t kShapedUnitsKept = std::size_t{1} << 22;

}  // namespace

bool CharWidths::IsSimple(char16_t) { return true; }
void CharWidths::ShapeRun(std::u16string_view, RunShape& out) {
  out.advances.clear();
  out.flags.clear();
}
void CharWidths::ShapeLine(std::u16string_view, int, LineShape& out) {
  out.caretX.clear();
  out.width = 0;
}

WidthCache::WidthCache(CharWidths& source) : source_(source), units_(kCodeUnits, kUnknown) { Clear(); }

int WidthCache::Fill(char16_t unit) {
  ++measurements_;
  const int width = std::clamp(source_.Measure(std::u16string_view(&unit, 1)), 0, kWidthMask - 1);
  const bool simple = !IsSurrogate(unit) && (IsBlankOrBreak(unit) || source_.IsSimple(unit));
  units_[unit] = simple ? width : width | kComplex;
  return units_[unit];
}

int WidthCache::OfPair(char16_t high, char16_t low) {
  const char32_t code =
      0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
  const auto found = pairs_.find(code);
  if (found != pairs_.end()) return found->second;
  ++measurements_;
  const char16_t pair[2] = {high, low};
  const int width = std::max(0, source_.Measure(std::u16string_view(pair, 2)));
  pairs_.emplace(code, width);
  return width;
}

const RunShape& WidthCache::Shape(std::u16string_view run) {
  key_.assign(run);
  const auto found = shapes_.find(key_);
  if (found != shapes_.end()) return found->second;
  if (shapedUnits_ + run.size() > kShapedUnitsKept) {
    shapes_.clear();
    shapedUnits_ = 0;
    ++epoch_;
  }
  ++shapings_;
  RunShape shape;
  source_.ShapeRun(run, shape);
  if (shape.advances.size() != run.size() || shape.flags.size() != run.size()) {
    // No shaping engine: each character by itself, a stop before each.
    shape.advances.assign(run.size(), 0);
    shape.flags.assign(run.size(), 0);
    for (std::size_t i = 0; i < run.size(); ++i) {
      if (IsHighSurrogate(run[i]) && i + 1 < run.size() && IsLowSurrogate(run[i + 1])) {
        shape.advances[i] = OfPair(run[i], run[i + 1]);
        shape.flags[i] = kCaretStop;
        ++i;
      } else {
        shape.advances[i] = Of(run[i]);
        shape.flags[i] = kCaretStop;
      }
    }
  }
  for (int& advance : shape.advances) advance = std::max(0, advance);
  // A run starts a cluster whatever the engine says.
  if (!shape.flags.empty()) shape.flags[0] |= kCaretStop;
  shapedUnits_ += run.size();
  return shapes_.emplace(key_, std::move(shape)).first->second;
}

void WidthCache::Clear() {
  std::fill(units_.begin(), units_.end(), kUnknown);
  std::fill(units_.begin() + 0xD800, units_.begin() + 0xE000, kSurrogate);
  pairs_.clear();
  shapes_.clear();
  shapedUnits_ = 0;
  ++epoch_;
}

}  // namespace huesway::textview
