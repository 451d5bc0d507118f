// Uniscribe under the markup box's text core.
#include "TextViewShaping.h"

#include <algorithm>
#include <string>

#include "Text.h"

namespace huesway::win {
namespace {

constexpr DWORD kAlwaysFlags = SSA_GLYPHS | SSA_FALLBACK | SSA_LINK;

bool IsFormatControl(char16_t unit) {
  // Joiners, marks of direction and isolates change how their neighbours are shaped or ordered.
  return (unit >= 0x200B && unit <= 0x200F) || (unit >= 0x202A && unit <= 0x202E) ||
         (unit >= 0x2060 && unit <= 0x206F) || unit == 0x00AD || unit == 0xFEFF;
}

}  // namespace

ScriptString::ScriptString(HDC dc, std::u16string_view text, DWORD flags, int tabWidth)
    : length_(text.size()) {
  if (!dc || text.empty()) return;
  int stops[1] = {tabWidth};
  SCRIPT_TABDEF tabs{1, 4, stops, 0};
  if (tabWidth > 0) flags |= SSA_TAB;
  const int length = static_cast<int>(text.size());
  const HRESULT result =
      ScriptStringAnalyse(dc, text.data(), length, length * 3 / 2 + 16, -1, kAlwaysFlags | flags, 0, nullptr,
                          nullptr, nullptr, tabWidth > 0 ? &tabs : nullptr, nullptr, &analysis_);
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

void ShapedCharWidths::SetDc(HDC dc) {
  dc_ = dc;
  FontChanged();
}

void ShapedCharWidths::FontChanged() { std::fill(simple_.begin(), simple_.end(), 0); }

int ShapedCharWidths::Measure(std::u16string_view character) {
  SIZE size{};
  if (!dc_ || !GetTextExtentPoint32W(dc_, WidePtr(character), static_cast<int>(character.size()), &size))
    return 0;
  return size.cx;
}

bool ShapedCharWidths::IsSimple(char16_t unit) {
  std::uint8_t& known = simple_[unit];
  if (known == 0) {
    bool simple =
        !textview::IsHighSurrogate(unit) && !textview::IsLowSurrogate(unit) && !IsFormatControl(unit);
    const wchar_t wide = static_cast<wchar_t>(unit);
    if (simple && unit >= 0x80) {
      // Right-to-left letters, marks that combine with the letter before, complex scripts.
      WORD direction = 0;
      WORD kind = 0;
      GetStringTypeW(CT_CTYPE2, &wide, 1, &direction);
      GetStringTypeW(CT_CTYPE3, &wide, 1, &kind);
      simple = direction != C2_RIGHTTOLEFT && direction != C2_ARABICNUMBER && !(kind & C3_NONSPACING) &&
               ScriptIsComplex(&wide, 1, SIC_COMPLEX) != S_OK;
    }
    if (simple && dc_ && unit >= 0x20) {
      WORD glyph = 0;
      simple = GetGlyphIndicesW(dc_, &wide, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && glyph != 0xFFFF;
    }
    known = simple ? 1 : 2;
  }
  return known == 1;
}

void ShapedCharWidths::ShapeRun(std::u16string_view run, textview::RunShape& out) {
  const ScriptString shaped(dc_, run, SSA_BREAK);
  const SCRIPT_LOGATTR* attributes = shaped ? ScriptString_pLogAttr(shaped.Get()) : nullptr;
  widths_.assign(run.size(), 0);
  if (!attributes || FAILED(ScriptStringGetLogicalWidths(shaped.Get(), widths_.data()))) {
    CharWidths::ShapeRun(run, out);
    return;
  }
  out.advances.assign(run.size(), 0);
  out.flags.assign(run.size(), 0);
  // Each cluster's advance goes on its first unit: the engine may spread it over the units.
  std::size_t clusterStart = 0;
  for (std::size_t i = 0; i < run.size(); ++i) {
    // The engine may call the second half of a pair a stop; it is the one character it is.
    const bool stop = i == 0 || (attributes[i].fCharStop && !textview::IsLowSurrogate(run[i]));
    if (stop) {
      clusterStart = i;
      out.flags[i] |= textview::kCaretStop;
      if (attributes[i].fWordStop) out.flags[i] |= textview::kWordStop;
    }
    out.advances[clusterStart] += std::max(0, widths_[i]);
  }
}

void ShapedCharWidths::ShapeLine(std::u16string_view line, int tabWidth, textview::LineShape& out) {
  const ScriptString shaped(dc_, line, 0, std::max(1, tabWidth));
  if (!shaped) {
    CharWidths::ShapeLine(line, tabWidth, out);
    return;
  }
  out.caretX.resize(line.size() + 1);
  for (std::size_t i = 0; i <= line.size(); ++i) out.caretX[i] = shaped.CaretX(i);
  out.width = shaped.Width();
}

}  // namespace huesway::win
