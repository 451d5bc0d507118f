// Looking up a face for characters the chosen font lacks.
#include "FontFallback.h"

#include <usp10.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Characters.h"
#include "Gdi.h"
#include "Text.h"

namespace huesway::win {
namespace {

// Faces of wide coverage, tried before the rest in the order the system lists them.
constexpr const char16_t* kPreferred[] = {
    u"Tahoma",         u"Microsoft Sans Serif", u"Arial Unicode MS", u"Segoe UI", u"Segoe UI Symbol",
    u"Segoe UI Emoji", u"DejaVu Sans",          u"Noto Sans",        u"SimSun",   u"MS Gothic",
    u"Malgun Gothic",
};

std::vector<std::u16string> CollectOutlineFaces() {
  std::vector<std::u16string> faces;
  const WindowDc screen(nullptr, WindowDc::Area::Client);
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(
      screen.Get(), &wanted,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM data) -> int {
        auto& found = *reinterpret_cast<std::vector<std::u16string>*>(data);
        const std::u16string face = FromWide(font->lfFaceName);
        // Vertical forms of East Asian faces start with '@'.
        if ((type & TRUETYPE_FONTTYPE) && !face.empty() && face[0] != u'@' &&
            std::find(found.begin(), found.end(), face) == found.end()) {
          found.push_back(face);
        }
        return 1;
      },
      reinterpret_cast<LPARAM>(&faces), 0);
  std::vector<std::u16string> ordered;
  for (const char16_t* preferred : kPreferred) {
    const auto at = std::find(faces.begin(), faces.end(), std::u16string(preferred));
    if (at == faces.end()) continue;
    ordered.push_back(*at);
    faces.erase(at);
  }
  ordered.insert(ordered.end(), faces.begin(), faces.end());
  return ordered;
}

const std::vector<std::u16string>& OutlineFaces() {
  static const std::vector<std::u16string> faces = CollectOutlineFaces();
  return faces;
}

}  // namespace

namespace {

// Whether the font selected into dc has every character of text; cache is the font's own.
bool HasGlyphs(HDC dc, SCRIPT_CACHE* cache, std::u16string_view text) {
  if (!dc || text.empty()) return true;
  // Uniscribe shapes the code points themselves in a face without outlines, as if it had them
  // all; such a face has nothing past the 16-bit range.
  TEXTMETRICW metrics{};
  if (GetTextMetricsW(dc, &metrics) && !(metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) &&
      std::any_of(text.begin(), text.end(), [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; })) {
    return false;
  }
  const int length = static_cast<int>(text.size());
  std::vector<SCRIPT_ITEM> items(text.size() + 1);
  int itemCount = 0;
  if (FAILED(ScriptItemize(WidePtr(text), length, static_cast<int>(items.size()), nullptr, nullptr,
                           items.data(), &itemCount))) {
    return false;
  }
  // Shaped rather than looked up per code unit, so that a pair is found as the one character
  // it is: a glyph the font lacks comes back as its default glyph.
  SCRIPT_FONTPROPERTIES properties{};
  properties.cBytes = sizeof(properties);
  bool all = SUCCEEDED(ScriptGetFontProperties(dc, cache, &properties));
  std::vector<WORD> glyphs(text.size() * 3 / 2 + 16);
  std::vector<WORD> clusters(text.size());
  std::vector<SCRIPT_VISATTR> attributes(glyphs.size());
  for (int i = 0; all && i < itemCount; ++i) {
    const int start = items[static_cast<std::size_t>(i)].iCharPos;
    const int count = items[static_cast<std::size_t>(i) + 1].iCharPos - start;
    int shaped = 0;
    const HRESULT result = ScriptShape(dc, cache, WidePtr(text) + start, count,
                                       static_cast<int>(glyphs.size()), &items[static_cast<std::size_t>(i)].a,
                                       glyphs.data(), clusters.data(), attributes.data(), &shaped);
    all = SUCCEEDED(result) && std::none_of(glyphs.begin(), glyphs.begin() + shaped,
                                            [&](WORD glyph) { return glyph == properties.wgDefault; });
  }
  return all;
}

// One font per installed outline face, made once and kept with its Uniscribe cache, so that
// asking which face has a character costs a shaping per face and nothing more.
struct FaceProbe {
  std::u16string face;
  Font font;
  SCRIPT_CACHE cache = nullptr;
  // The face's 16-bit characters (GetFontUnicodeRanges), sorted; empty when unknown.
  std::vector<WCRANGE> ranges;
};

// The ranges sorted and merged where they meet or overlap, so that a search finds the one
// range a character can lie in: the ranges cut to 16 bits overlap the real ones.
std::vector<WCRANGE> DisjointRanges(std::vector<WCRANGE> ranges) {
  std::sort(ranges.begin(), ranges.end(),
            [](const WCRANGE& a, const WCRANGE& b) { return a.wcLow < b.wcLow; });
  std::vector<WCRANGE> merged;
  for (const WCRANGE& range : ranges) {
    const std::uint32_t end = std::uint32_t{range.wcLow} + range.cGlyphs;
    if (!merged.empty() && range.wcLow <= std::uint32_t{merged.back().wcLow} + merged.back().cGlyphs) {
      WCRANGE& last = merged.back();
      const std::uint32_t reach = std::max<std::uint32_t>(end, std::uint32_t{last.wcLow} + last.cGlyphs);
      last.cGlyphs = static_cast<USHORT>(std::min<std::uint32_t>(reach - last.wcLow, 0xFFFF));
    } else {
      merged.push_back(range);
    }
  }
  return merged;
}

bool InRanges(const std::vector<WCRANGE>& ranges, char16_t unit) {
  const auto after = std::upper_bound(
      ranges.begin(), ranges.end(), unit,
      [](char16_t value, const WCRANGE& range) { return value < static_cast<char16_t>(range.wcLow); });
  if (after == ranges.begin()) return false;
  const WCRANGE& range = *(after - 1);
  return unit - static_cast<char16_t>(range.wcLow) < range.cGlyphs;
}

// Whether the probe's face has every character of text. Its ranges rule a face out for 16-bit
// characters without selecting its font (which is what costs); a face they keep is shaped in
// dc, because Wine cuts the face's characters past the 16-bit range to 16 bits in its ranges
// (DejaVu Sans's U+1D552 shows as U+D552, a Hangul syllable it lacks).
bool FaceHas(HDC dc, FaceProbe& probe, std::u16string_view text) {
  const bool pairs = std::any_of(text.begin(), text.end(), [](char16_t unit) { return IsSurrogate(unit); });
  if (!pairs && !probe.ranges.empty() &&
      !std::all_of(text.begin(), text.end(), [&](char16_t unit) { return InRanges(probe.ranges, unit); })) {
    return false;
  }
  const SelectScope selected(dc, probe.font.Get());
  return HasGlyphs(dc, &probe.cache, text);
}

bool facesLoaded = false;

std::vector<FaceProbe>& FaceProbes() {
  static std::vector<FaceProbe> probes = [] {
    facesLoaded = true;
    std::vector<FaceProbe> made;
    for (const std::u16string& face : OutlineFaces()) {
      LOGFONTW design{};
      design.lfHeight = -16;
      design.lfCharSet = DEFAULT_CHARSET;
      ToWide(face).copy(design.lfFaceName, LF_FACESIZE - 1);
      FaceProbe probe{face, Font(CreateFontIndirectW(&design)), nullptr, {}};
      const MemoryDc dc(nullptr);
      const SelectScope selected(dc.Get(), probe.font.Get());
      if (const DWORD size = probe.font ? GetFontUnicodeRanges(dc.Get(), nullptr) : 0;
          size >= sizeof(GLYPHSET)) {
        std::vector<std::uint8_t> storage(size);
        auto* set = reinterpret_cast<GLYPHSET*>(storage.data());
        set->cbThis = size;
        if (GetFontUnicodeRanges(dc.Get(), set)) probe.ranges.assign(set->ranges, set->ranges + set->cRanges);
        probe.ranges = DisjointRanges(std::move(probe.ranges));
      }
      made.push_back(std::move(probe));
    }
    return made;
  }();
  return probes;
}

}  // namespace

bool FontHasGlyphs(HDC dc, std::u16string_view text) {
  SCRIPT_CACHE cache = nullptr;
  const bool all = HasGlyphs(dc, &cache, text);
  ScriptFreeCache(&cache);
  return all;
}

bool FallbackFacesLoaded() { return facesLoaded; }

std::u16string FallbackFaceFor(std::u16string_view text) {
  static MemoryDc dc(nullptr);
  for (FaceProbe& probe : FaceProbes()) {
    if (probe.font && FaceHas(dc.Get(), probe, text)) return probe.face;
  }
  return {};
}

}  // namespace huesway::win
