// Uniscribe under the markup box's text core.
#include "TextViewShaping.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

#include "Characters.h"
#include "FontFallback.h"
#include "MarkLike.h"
#include "OffscreenBitmap.h"
#include "SafeShaping.h"
#include "Text.h"

namespace huesway::win {
namespace {

// The format controls and the soft hyphen: no width of their own that the box could measure
// alone, and no fallback face is sought for them.
bool IsFormatControlOrSoftHyphen(char16_t unit) { return IsFormatControl(unit) || unit == 0x00AD; }

bool RightToLeft(std::u16string_view text) {
  SCRIPT_ITEM items[3]{};
  int count = 0;
  // Given a control and a state, so that the direction is worked out.
  SCRIPT_CONTROL control{};
  SCRIPT_STATE state{};
  return SUCCEEDED(ScriptItemize(WidePtr(text), static_cast<int>(text.size()), 2, &control, &state, items,
                                 &count)) &&
         items[0].a.fRTL;
}

// Uniscribe takes a font without outlines to have every character (it shapes the code points
// themselves), so the font is also asked per code unit, as IsSimple asks it.
bool BoxFontHas(HDC dc, std::u16string_view text) {
  std::vector<WORD> glyphs(text.size());
  if (GetGlyphIndicesW(dc, WidePtr(text), static_cast<int>(text.size()), glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool half = textview::IsHighSurrogate(text[i]) || textview::IsLowSurrogate(text[i]);
    if (!half && glyphs[i] == 0xFFFF) return false;
  }
  return FontHasGlyphs(dc, text);
}

}  // namespace

void ShapedCharWidths::SetDc(HDC dc) {
  dc_ = dc;
  FontChanged();
}

void ShapedCharWidths::FontChanged() {
  std::fill(simple_.begin(), simple_.end(), 0);
  std::fill(fallbackOfUnit_.begin(), fallbackOfUnit_.end(), kUnknown);
  fallbackOfText_.clear();
  fallbacks_.clear();
  missingMarks_.clear();
  inkSurface_.reset();
}

int ShapedCharWidths::Measure(std::u16string_view character) {
  SIZE size{};
  if (!dc_ || !GetTextExtentPoint32W(dc_, WidePtr(character), static_cast<int>(character.size()), &size))
    return 0;
  return size.cx;
}

bool ShapedCharWidths::IsSimple(char16_t unit) {
  std::uint8_t& known = simple_[unit];
  if (known == 0) {
    bool simple = !textview::IsHighSurrogate(unit) && !textview::IsLowSurrogate(unit) &&
                  !IsFormatControlOrSoftHyphen(unit);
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
  if (LayOutFontRuns(dc_, run, 0, layout_)) {
    layout_.LogicalWidths(widths_);
    ShapeRunFrom(run, layout_.Attributes().data(), out);
    return;
  }
  const ScriptString shaped(dc_, run, UniscribeFallback::On, SSA_BREAK);
  const SCRIPT_LOGATTR* attributes = shaped ? ScriptString_pLogAttr(shaped.Get()) : nullptr;
  widths_.assign(run.size(), 0);
  if (!attributes || FAILED(ScriptStringGetLogicalWidths(shaped.Get(), widths_.data()))) {
    CharWidths::ShapeRun(run, out);
    return;
  }
  ShapeRunFrom(run, attributes, out);
}

void ShapedCharWidths::ShapeRunFrom(std::u16string_view run, const SCRIPT_LOGATTR* attributes,
                                    textview::RunShape& out) {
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
  if (LayOutFontRuns(dc_, line, std::max(1, tabWidth), layout_)) {
    out.caretX.resize(line.size() + 1);
    for (std::size_t i = 0; i <= line.size(); ++i) out.caretX[i] = layout_.CaretX(i);
    out.width = layout_.Width();
    return;
  }
  const ScriptString shaped(dc_, line, UniscribeFallback::On, 0, std::max(1, tabWidth));
  if (!shaped) {
    CharWidths::ShapeLine(line, tabWidth, out);
    return;
  }
  out.caretX.resize(line.size() + 1);
  for (std::size_t i = 0; i <= line.size(); ++i) out.caretX[i] = shaped.CaretX(i);
  out.width = shaped.Width();
}

int ShapedCharWidths::FallbackFor(std::u16string_view text) {
  if (text.size() == 1) {
    std::int16_t& known = fallbackOfUnit_[text[0]];
    if (known == kUnknown) known = static_cast<std::int16_t>(FindFallback(text));
    return known;
  }
  const auto known = fallbackOfText_.find(std::u16string(text));
  if (known != fallbackOfText_.end()) return known->second;
  const int found = FindFallback(text);
  fallbackOfText_.emplace(std::u16string(text), static_cast<std::int16_t>(found));
  return found;
}

int ShapedCharWidths::ClusterFaceFor(std::u16string_view cluster) {
  const auto known = fallbackOfText_.find(std::u16string(cluster));
  if (known != fallbackOfText_.end()) return known->second;
  const int found = dc_ ? FaceFor(cluster) : kNoFallback;
  fallbackOfText_.emplace(std::u16string(cluster), static_cast<std::int16_t>(found));
  return found;
}

int ShapedCharWidths::FindFallback(std::u16string_view character) {
  // Right-to-left scripts are left to Uniscribe's fallback, which shapes and orders them as the
  // system's edit box does; so is whatever it shows with a glyph.
  if (!dc_ || IsFormatControlOrSoftHyphen(character[0]) || RightToLeft(character) ||
      BoxFontHas(dc_, character) || !ShowsAsMissing(character)) {
    return kNoFallback;
  }
  return FaceFor(character);
}

bool ShapedCharWidths::ShowsAsMissing(std::u16string_view character) {
  // Uniscribe draws a character that neither the font nor its fallback has as a missing-glyph
  // mark: the same mark as a private-use character, or the same as its neighbours'.
  const std::vector<std::uint8_t> ink = InkOf(character);
  if (ink.empty()) return true;
  if (missingMarks_.empty()) missingMarks_.push_back(InkOf(u"\uE000"));
  // Marks seen once are known: most characters of a script the fonts lack show the same one.
  if (std::find(missingMarks_.begin(), missingMarks_.end(), ink) != missingMarks_.end()) return true;
  const char32_t code = character.size() == 2
                            ? 0x10000 + ((character[0] - 0xD800) << 10) + (character[1] - 0xDC00)
                            : character[0];
  for (const char32_t neighbour : {code - 1, code + 1}) {
    std::u16string text;
    if (neighbour >= 0x10000) {
      text = {static_cast<char16_t>(0xD800 + ((neighbour - 0x10000) >> 10)),
              static_cast<char16_t>(0xDC00 + ((neighbour - 0x10000) & 0x3FF))};
    } else {
      text = {static_cast<char16_t>(neighbour)};
    }
    if (textview::IsHighSurrogate(text[0]) != (character.size() == 2)) continue;
    if (textview::IsLowSurrogate(text[0])) continue;
    if (InkOf(text) == ink) {
      if (missingMarks_.size() < kMostMarks) missingMarks_.push_back(ink);
      return true;
    }
  }
  return false;
}

std::vector<std::uint8_t> ShapedCharWidths::InkOf(std::u16string_view text) {
  std::vector<std::uint8_t> ink;
  if (!inkSurface_) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    auto surface = std::make_unique<InkSurface>(dc_);
    surface->height = std::max<int>(1, metrics.tmHeight);
    surface->width = surface->height * 6;
    // Black on white in a bitmap whose pixels are read in place: ink is whatever is not white.
    surface->bitmap.Reset(CreateTopDownDib(dc_, surface->width, surface->height, &surface->bits));
    if (!surface->bitmap || !surface->bits || !surface->dc.Get()) return ink;
    surface->selected.emplace(surface->dc.Get(), surface->bitmap.Get());
    inkSurface_ = std::move(surface);
  }
  const int width = inkSurface_->width;
  const int height = inkSurface_->height;
  const HDC surface = inkSurface_->dc.Get();
  const SelectScope font(surface, GetCurrentObject(dc_, OBJ_FONT));
  const RECT all{0, 0, width, height};
  FillRect(surface, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(surface, RGB(0, 0, 0));
  SetBkColor(surface, RGB(255, 255, 255));
  {
    const ScriptString shaped(surface, text, UniscribeFallback::On);
    if (shaped) ScriptStringOut(shaped.Get(), 2, 0, ETO_CLIPPED, &all, 0, 0, FALSE);
  }
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(inkSurface_->bits);
  const auto inked = [&](int x, int y) {
    return (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] &
            0xFFFFFF) != 0xFFFFFF;
  };
  int left = width, right = 0, top = height, bottom = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!inked(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (right <= left) return ink;
  ink.push_back(static_cast<std::uint8_t>(right - left));
  ink.push_back(static_cast<std::uint8_t>(bottom - top));
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) ink.push_back(inked(x, y) ? 1 : 0);
  }
  return ink;
}

int ShapedCharWidths::FaceFor(std::u16string_view text) {
  // The face the preview also takes for these characters.
  const std::u16string face = FallbackFaceFor(text);
  if (face.empty()) return kNoFallback;
  for (std::size_t i = 0; i < fallbacks_.size(); ++i) {
    if (fallbacks_[i].face == face) return static_cast<int>(i);
  }
  if (fallbacks_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
    return kNoFallback;
  // The box's font with the other face: its height, weight and style.
  LOGFONTW design{};
  if (!GetObjectW(GetCurrentObject(dc_, OBJ_FONT), sizeof(design), &design)) return kNoFallback;
  design.lfCharSet = DEFAULT_CHARSET;
  std::fill(std::begin(design.lfFaceName), std::end(design.lfFaceName), L'\0');
  ToWide(face).copy(design.lfFaceName, LF_FACESIZE - 1);
  TEXTMETRICW box{};
  GetTextMetricsW(dc_, &box);
  // Beside a bitmap face, whose strokes are whole pixels of the text colour, a smoothed outline
  // face reads pale grey at the box's size: it is drawn without smoothing there too.
  if (!(box.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE))) design.lfQuality = NONANTIALIASED_QUALITY;
  FallbackFont fallback{face, Font(CreateFontIndirectW(&design))};
  if (!fallback.font) return kNoFallback;
  TEXTMETRICW other{};
  {
    const SelectScope selected(dc_, fallback.font.Get());
    GetTextMetricsW(dc_, &other);
  }
  fallback.shift = static_cast<int>(box.tmAscent - other.tmAscent);
  fallbacks_.push_back(std::move(fallback));
  return static_cast<int>(fallbacks_.size() - 1);
}

bool ShapedCharWidths::LayOutFontRuns(HDC dc, std::u16string_view text, int tabWidth, FontRunLayout& out) {
  if (!dc || !dc_ || text.empty()) return false;
  bool any = false;
  for (std::size_t i = 0; i < text.size() && !any; i += CharacterUnits(text, i)) {
    if (text[i] < 0x80 || IsSimple(text[i])) continue;
    any = FallbackFor(text.substr(i, CharacterUnits(text, i))) >= 0;
  }
  // Text that Uniscribe must not shape whole is laid out in runs, each shaped where it can be.
  if (!any && UniscribeCanShape(text)) return false;

  const std::size_t length = text.size();
  const int count = static_cast<int>(length);
  std::vector<SCRIPT_ITEM> items(length + 1);
  int itemCount = 0;
  // A left-to-right paragraph, as ScriptStringAnalyse takes the line; given, so that the
  // bidirectional levels are worked out.
  SCRIPT_CONTROL control{};
  SCRIPT_STATE state{};
  if (FAILED(ScriptItemize(WidePtr(text), count, count + 1, &control, &state, items.data(), &itemCount)))
    return false;
  out.attributes_.assign(length, SCRIPT_LOGATTR{});
  std::vector<BYTE> levels(length, 0);
  for (int k = 0; k < itemCount; ++k) {
    const int start = items[static_cast<std::size_t>(k)].iCharPos;
    const int end = items[static_cast<std::size_t>(k) + 1].iCharPos;
    ScriptBreak(WidePtr(text) + start, end - start, &items[static_cast<std::size_t>(k)].a,
                out.attributes_.data() + start);
    std::fill(levels.begin() + start, levels.begin() + end,
              static_cast<BYTE>(items[static_cast<std::size_t>(k)].a.s.uBidiLevel));
  }

  // Each cluster shows in the box's font or, when some character of it is missing there, in
  // one fallback face that has the whole cluster.
  std::vector<int> fonts(length, kNoFallback);
  for (std::size_t start = 0; start < length;) {
    std::size_t end = start + CharacterUnits(text, start);
    while (end < length && !(out.attributes_[end].fCharStop && !textview::IsLowSurrogate(text[end]))) ++end;
    int font = kNoFallback;
    for (std::size_t i = start; i < end && font < 0; i += CharacterUnits(text, i)) {
      if (text[i] >= 0x80 && !IsSimple(text[i])) font = FallbackFor(text.substr(i, CharacterUnits(text, i)));
    }
    if (font >= 0 && end - start > CharacterUnits(text, start)) {
      // A face that has the whole cluster, so that its marks stand on its letter; else the one
      // that has the missing character.
      const int whole = ClusterFaceFor(text.substr(start, end - start));
      if (whole >= 0) font = whole;
    }
    std::fill(fonts.begin() + static_cast<std::ptrdiff_t>(start),
              fonts.begin() + static_cast<std::ptrdiff_t>(end), font);
    start = end;
  }

  // Runs of one font and one direction; a tab stands alone, as it advances to a stop.
  std::vector<FontRunLayout::Run> logical;
  std::vector<BYTE> runLevels;
  for (std::size_t i = 0; i < length;) {
    const bool tab = tabWidth > 0 && text[i] == u'\t';
    std::size_t end = i + 1;
    while (!tab && end < length && fonts[end] == fonts[i] && levels[end] == levels[i] &&
           !(tabWidth > 0 && text[end] == u'\t')) {
      ++end;
    }
    FontRunLayout::Run run;
    run.from = i;
    run.to = end;
    run.tab = tab;
    if (fonts[i] >= 0) {
      const FallbackFont& fallback = fallbacks_[static_cast<std::size_t>(fonts[i])];
      run.font = fallback.font.Get();
      run.shift = fallback.shift;
    }
    logical.push_back(std::move(run));
    runLevels.push_back(tab ? 0 : levels[i]);
    i = end;
  }
  std::vector<int> visualToLogical(logical.size());
  if (FAILED(
          ScriptLayout(static_cast<int>(logical.size()), runLevels.data(), visualToLogical.data(), nullptr)))
    return false;

  out.runs_.clear();
  out.length_ = length;
  out.text_.assign(text);
  int x = 0;
  for (const int index : visualToLogical) {
    FontRunLayout::Run run = std::move(logical[static_cast<std::size_t>(index)]);
    run.x = x;
    if (run.tab) {
      run.width = tabWidth - x % tabWidth;
    } else {
      const SelectScope selected(dc, run.font);
      const std::u16string_view piece = text.substr(run.from, run.to - run.from);
      run.shaped = std::make_unique<ScriptString>(
          dc, piece, UniscribeFallback::On,
          (runLevels[static_cast<std::size_t>(index)] & 1) ? static_cast<DWORD>(SSA_RTL) : 0);
      if (*run.shaped) {
        run.width = run.shaped->Width();
      } else {
        // Drawn unshaped, one character after the other in the run's font, so that nothing of
        // the text is lost where Uniscribe cannot or must not shape it.
        run.shaped.reset();
        run.advances.assign(piece.size(), 0);
        run.edges.assign(piece.size(), 0);
        run.baseless.assign(piece.size(), false);
        for (std::size_t i = 0; i < piece.size(); ++i) {
          SIZE size{};
          const std::size_t units = textview::IsLowSurrogate(piece[i]) ? 0 : CharacterUnits(piece, i);
          const std::size_t at = run.from + i;
          // A mark with no letter before it in the line stands on a dotted circle, as shaping
          // engines show it, so that it is seen at all.
          run.baseless[i] = units > 0 && textview::IsMarkLike(CodePointAt(text, at)) &&
                            (at == 0 || text[at - 1] == u' ' || text[at - 1] == u'\t');
          std::u16string drawn = run.baseless[i] ? u"\u25CC" : u"";
          drawn.append(piece.substr(i, units));
          if (units > 0 && GetTextExtentPoint32W(dc, WidePtr(drawn), static_cast<int>(drawn.size()), &size))
            run.advances[i] = static_cast<int>(size.cx);
          run.width += run.advances[i];
          run.edges[i] = run.width;
        }
      }
    }
    x += run.width;
    out.runs_.push_back(std::move(run));
  }
  out.width_ = x;
  return true;
}

int FontRunLayout::CaretX(std::size_t position) const {
  if (position == 0 || length_ == 0) return 0;
  const std::size_t before = std::min(position, length_) - 1;
  for (const Run& run : runs_) {
    if (before < run.from || before >= run.to) continue;
    if (run.tab) return run.x + run.width;
    if (!run.shaped) return run.x + run.edges[before - run.from];
    return run.x + run.shaped->CaretX(before - run.from + 1);
  }
  return 0;
}

void FontRunLayout::LogicalWidths(std::vector<int>& out) const {
  out.assign(length_, 0);
  for (const Run& run : runs_) {
    if (!run.tab && !run.shaped) {
      std::copy(run.advances.begin(), run.advances.end(),
                out.begin() + static_cast<std::ptrdiff_t>(run.from));
      continue;
    }
    if (run.tab || !*run.shaped) {
      if (run.from < length_) out[run.from] = run.width;
      continue;
    }
    ScriptStringGetLogicalWidths(run.shaped->Get(), out.data() + run.from);
  }
}

void FontRunLayout::DrawUnshaped(HDC dc, const Run& run, int x, int y, const RECT& clip, std::size_t from,
                                 std::size_t to) const {
  const SelectScope selected(dc, run.font);
  std::u16string text;
  std::vector<int> advances;
  for (std::size_t i = 0; i < run.to - run.from; ++i) {
    if (run.baseless[i]) {
      text += u'\u25CC';
      advances.push_back(run.advances[i]);
      advances.push_back(0);
    } else {
      advances.push_back(run.advances[i]);
    }
    text += text_[run.from + i];
  }
  const auto count = static_cast<UINT>(text.size());
  const int left = x + run.x;
  const int top = y + run.shift;
  // Transparent, so that a mark with no advance of its own keeps the letter it stands on.
  const int mode = SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, left, top, ETO_CLIPPED, &clip, WidePtr(text), count, advances.data());
  if (to > from) {
    RECT box{left + (from > 0 ? run.edges[from - 1] : 0), clip.top, left + run.edges[to - 1], clip.bottom};
    if (IntersectRect(&box, &box, &clip)) {
      const COLORREF textColor = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
      ExtTextOutW(dc, left, top, ETO_CLIPPED, &box, WidePtr(text), count, advances.data());
      SetTextColor(dc, textColor);
    }
  }
  SetBkMode(dc, mode);
}

void FontRunLayout::Draw(HDC dc, int x, int y, const RECT& clip, std::size_t selectedFrom,
                         std::size_t selectedTo) const {
  for (const Run& run : runs_) {
    const std::size_t from = std::clamp(selectedFrom, run.from, run.to) - run.from;
    const std::size_t to = std::clamp(selectedTo, run.from, run.to) - run.from;
    if (!run.tab && !run.shaped) {
      DrawUnshaped(dc, run, x, y, clip, from, to);
      continue;
    }
    if (run.tab || !*run.shaped) {
      RECT blank{x + run.x, clip.top, x + run.x + run.width, clip.bottom};
      if (to > from && IntersectRect(&blank, &blank, &clip))
        FillRect(dc, &blank, GetSysColorBrush(COLOR_HIGHLIGHT));
      continue;
    }
    const SelectScope selected(dc, run.font);
    ScriptStringOut(run.shaped->Get(), x + run.x, y + run.shift, ETO_CLIPPED, &clip, static_cast<int>(from),
                    static_cast<int>(to), FALSE);
  }
}

}  // namespace huesway::win
