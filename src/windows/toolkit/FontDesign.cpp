// Font creation and the case-blind lookup of installed face names.
#include "FontDesign.h"

#include <cmath>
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

int FontPixelHeight(float points) {
  return static_cast<int>(std::lround(static_cast<double>(points) * ScreenDpiY() / 72.0));
}

Font CreateFontFromDesign(const FontDesign& design) {
  LOGFONTW font{};
  // Negative: the size is the character height without internal leading, as a point size is.
  font.lfHeight = -FontPixelHeight(design.points);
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
  face.copy(font.lfFaceName, LF_FACESIZE - 1);
  return Font(CreateFontIndirectW(&font));
}

}  // namespace huesway::win
