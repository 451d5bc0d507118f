// The one wrapper of ScriptStringAnalyse, behind the guard that keeps Wine's shaping from faulting.
#include "ScriptString.h"

#include <algorithm>

#include "SafeShaping.h"

namespace huesway::win {

ScriptString::ScriptString(HDC dc, std::u16string_view text, UniscribeFallback fallback, DWORD flags,
                           int tabWidth)
    : length_(text.size()) {
  if (!dc || text.empty() || !UniscribeCanShape(text, (flags & SSA_RTL) != 0)) return;
  int stops[1] = {tabWidth};
  SCRIPT_TABDEF tabs{1, 4, stops, 0};
  flags |= SSA_GLYPHS;
  if (fallback == UniscribeFallback::On) flags |= SSA_FALLBACK | SSA_LINK;
  if (tabWidth > 0) flags |= SSA_TAB;
  const int length = static_cast<int>(text.size());
  const HRESULT result =
      ScriptStringAnalyse(dc, text.data(), length, length * 3 / 2 + 16, -1, flags, 0, nullptr, nullptr,
                          nullptr, tabWidth > 0 ? &tabs : nullptr, nullptr, &analysis_);
  if (FAILED(result)) analysis_ = nullptr;
}

ScriptString::~ScriptString() {
  if (analysis_) ScriptStringFree(&analysis_);
}

int ScriptString::Width() const {
  if (!analysis_) return 0;
  const SIZE* size = ScriptString_pSize(analysis_);
  return size ? static_cast<int>(size->cx) : 0;
}

int ScriptString::CaretX(std::size_t position) const {
  if (!analysis_ || length_ == 0 || position == 0) return 0;
  int x = 0;
  ScriptStringCPtoX(analysis_, static_cast<int>(std::min(position, length_) - 1), TRUE, &x);
  return x;
}

}  // namespace huesway::win
