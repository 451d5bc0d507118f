// Font creation at a DPI, the choice between a face's bitmap and outline forms, and the case-blind
// lookup of installed face names.
#include "FontDesign.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "Text.h"
#include "Units.h"

namespace huesway::win {
namespace {

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) {
  auto& faces = *reinterpret_cast<std::vector<std::wstring>*>(list);
  std::wstring name = font->lfFaceName;
  for (const auto& known : faces) {
    if (known == name) return 1;
  }
  faces.push_back(std::move(name));
  return 1;
}

// The families installed when the program started; the program installs no fonts itself.
const std::vector<std::wstring>& InstalledFaces() {
  static const std::vector<std::wstring> faces = [] {
    std::vector<std::wstring> list;
    WindowDc screen(nullptr, WindowDc::Area::Client);
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(screen.Get(), &query, CollectFace, reinterpret_cast<LPARAM>(&list), 0);
    return list;
  }();
  return faces;
}

// A bitmap face is listed once per size, an outline face once for all sizes.
int CALLBACK CollectForm(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM forms) {
  auto& found = *reinterpret_cast<InstalledForms*>(forms);
  if (type & RASTER_FONTTYPE) {
    const int height = metrics->tmHeight - metrics->tmInternalLeading;
    auto& heights = found.bitmapHeights;
    if (std::find(heights.begin(), heights.end(), height) == heights.end()) heights.push_back(height);
    found.family = static_cast<BYTE>(font->lfPitchAndFamily & 0xF0);
  } else {
    found.outline = true;
  }
  return 1;
}

}  // namespace

std::wstring InstalledFaceName(std::u16string_view face) {
  const std::wstring wanted = ToWide(face);
  for (const auto& known : InstalledFaces()) {
    if (CompareStringOrdinal(known.c_str(), static_cast<int>(known.size()), wanted.c_str(),
                             static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL) {
      return known;
    }
  }
  return wanted;
}

int FontPixelHeight(float points, int dpi) {
  return static_cast<int>(std::lround(static_cast<double>(points) * dpi / 72.0));
}

int FontPixelHeight(float points) { return FontPixelHeight(points, ScreenDpiY()); }

std::optional<int> BitmapHeightFor(const InstalledForms& forms, int height) {
  // One pixel either way is how the bitmap faces' sizes fall at 96 dpi ("Small Fonts" 6 pt asks
  // for 8 and has 9): the look they were chosen for stays.
  std::optional<int> nearest;
  for (int size : forms.bitmapHeights) {
    const int off = std::abs(size - height);
    if (off <= 1 && (!nearest || off < std::abs(*nearest - height))) nearest = size;
  }
  return nearest;
}

FaceForm ChooseFaceForm(const InstalledForms& forms, int height) {
  if (forms.bitmapHeights.empty() || BitmapHeightFor(forms, height)) return FaceForm::AsNamed;
  return forms.outline ? FaceForm::OutlineOfFace : FaceForm::OutlineOfFamily;
}

const InstalledForms& InstalledFormsOf(const std::wstring& face) {
  static std::map<std::wstring, InstalledForms> known;
  if (auto found = known.find(face); found != known.end()) return found->second;
  InstalledForms forms;
  if (!face.empty() && face.size() < LF_FACESIZE) {
    WindowDc screen(nullptr, WindowDc::Area::Client);
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    face.copy(query.lfFaceName, LF_FACESIZE - 1);
    EnumFontFamiliesExW(screen.Get(), &query, CollectForm, reinterpret_cast<LPARAM>(&forms), 0);
  }
  return known.emplace(face, std::move(forms)).first->second;
}

namespace {

// The font's logical record and whether it is an outline stand-in for a bitmap face.
struct FontRequest {
  LOGFONTW font{};
  bool standIn = false;
};

FontRequest RequestFromDesign(const FontDesign& design, int dpi) {
  FontRequest request;
  LOGFONTW& font = request.font;
  // Negative: the size is the character height without internal leading, as a point size is.
  const int height = FontPixelHeight(design.points, dpi);
  font.lfHeight = -height;
  font.lfWeight = design.bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = design.italic ? TRUE : FALSE;
  font.lfUnderline = design.underline ? TRUE : FALSE;
  font.lfStrikeOut = design.strikethru ? TRUE : FALSE;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  const std::wstring face = InstalledFaceName(design.face);
  const InstalledForms& forms = InstalledFormsOf(face);
  const FaceForm form = ChooseFaceForm(forms, height);
  request.standIn = form != FaceForm::AsNamed;
  if (form != FaceForm::AsNamed) {
    // Where the 96-dpi look is a bitmap a pixel off the size asked for ("Small Fonts" 6 pt asks
    // for 8 and shows 9), it is that look that grows with the layout.
    if (const std::optional<int> look = BitmapHeightFor(forms, FontPixelHeight(design.points, kDesignDpi))) {
      font.lfHeight = -static_cast<LONG>(std::lround(static_cast<double>(*look) * dpi / kDesignDpi));
    }
  }
  switch (form) {
    case FaceForm::AsNamed:
      face.copy(font.lfFaceName, LF_FACESIZE - 1);
      break;
    case FaceForm::OutlineOfFace:
      // The face has forms of both kinds under one name; this picks the outline one.
      face.copy(font.lfFaceName, LF_FACESIZE - 1);
      font.lfOutPrecision = OUT_TT_PRECIS;
      break;
    case FaceForm::OutlineOfFamily:
      // No name: the mapper picks by family among the outline faces alone.
      font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
      font.lfPitchAndFamily = static_cast<BYTE>(DEFAULT_PITCH | forms.family);
      break;
  }
  return request;
}

int TextWidth(HFONT font, std::u16string_view text) {
  WindowDc screen(nullptr, WindowDc::Area::Client);
  SelectScope selected(screen.Get(), font);
  SIZE extent{};
  GetTextExtentPoint32W(screen.Get(), WidePtr(text), static_cast<int>(text.size()), &extent);
  return extent.cx;
}

}  // namespace

Font CreateFontFromDesign(const FontDesign& design, int dpi) {
  const FontRequest request = RequestFromDesign(design, dpi);
  return Font(CreateFontIndirectW(&request.font));
}

Font CreateFontFromDesign(const FontDesign& design, int dpi, const TextFit& fit) {
  FontRequest request = RequestFromDesign(design, dpi);
  Font font(CreateFontIndirectW(&request.font));
  if (!request.standIn || fit.text.empty()) return font;
  // One pixel of height at a time: the stand-in is only a little wider, so a step or two is usual.
  while (request.font.lfHeight < -1 && font && TextWidth(font.Get(), fit.text) > fit.maxWidth) {
    ++request.font.lfHeight;
    font = Font(CreateFontIndirectW(&request.font));
  }
  return font;
}

}  // namespace huesway::win
