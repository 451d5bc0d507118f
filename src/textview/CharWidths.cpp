// The per-code-unit advance cache.
#include "CharWidths.h"

#include <algorithm>

namespace huesway::textview {
namespace {

constexpr std::size_t kCodeUnits = 0x10000;

}  // namespace

WidthCache::WidthCache(CharWidths& source) : source_(source), units_(kCodeUnits, -1) {}

int WidthCache::Fill(char16_t unit) {
  ++measurements_;
  const int width = std::max(0, source_.Measure(std::u16string_view(&unit, 1)));
  units_[unit] = width;
  return width;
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

void WidthCache::Clear() {
  std::fill(units_.begin(), units_.end(), -1);
  pairs_.clear();
}

}  // namespace huesway::textview
