// The per-code-unit advance cache.
#include "CharWidths.h"

#include <algorithm>

namespace huesway::textview {
namespace {

constexpr std::size_t kCodeUnits = 0x10000;

bool IsBlankUnit(char16_t c) { return c == u' ' || c == u'\t'; }

std::size_t CharacterLength(std::u16string_view text, std::size_t i) {
  return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

}  // namespace

bool CharWidths::IsSimple(char16_t) { return true; }

void CharWidths::ShapeRun(std::u16string_view run, RunShape& out) {
  out.advances.assign(run.size(), 0);
  out.flags.assign(run.size(), 0);
  for (std::size_t i = 0; i < run.size();) {
    const std::size_t units = CharacterLength(run, i);
    out.advances[i] = std::max(0, Measure(run.substr(i, units)));
    out.flags[i] = kCaretStop;
    if (!IsBlankUnit(run[i]) && (i == 0 || IsBlankUnit(run[i - 1]))) out.flags[i] |= kWordStop;
    i += units;
  }
}

void CharWidths::ShapeLine(std::u16string_view line, int tabWidth, LineShape& out) {
  const int tab = std::max(1, tabWidth);
  out.caretX.assign(line.size() + 1, 0);
  int x = 0;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t units = CharacterLength(line, i);
    out.caretX[i] = x;
    if (units == 2) out.caretX[i + 1] = x;
    x += line[i] == u'\t' ? tab - x % tab : std::max(0, Measure(line.substr(i, units)));
    i += units;
  }
  out.caretX[line.size()] = x;
  out.width = x;
}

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
