// Moving a window to a screen of another DPI as the system announces it, and reading back where
// its controls are and what their text is drawn in.
#pragma once

#include <windows.h>

#include <cmath>
#include <string>

#include "Gdi.h"
#include "Text.h"
#include "Twips.h"

namespace huesway::test {

// What the system sends a per-monitor aware window that has moved to a screen of `dpi`.
inline void SendDpiChange(HWND window, int dpi, const RECT& suggested) {
  RECT copy = suggested;
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&copy));
}

// The place the system would suggest: the same top left, the outer size scaled by the DPIs' ratio.
inline RECT ScaledWindowRect(HWND window, int fromDpi, int toDpi) {
  RECT now{};
  GetWindowRect(window, &now);
  const auto scale = [&](LONG length) {
    return static_cast<LONG>(std::lround(length * toDpi / double(fromDpi)));
  };
  return RECT{now.left, now.top, now.left + scale(now.right - now.left),
              now.top + scale(now.bottom - now.top)};
}

// A child window's rectangle in its parent's client coordinates.
inline RECT PlaceInParent(HWND child) {
  RECT place{};
  GetWindowRect(child, &place);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

inline SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return SIZE{client.right, client.bottom};
}

// What a window draws its text in, as it asked for it and as the font mapper gave it.
struct TextFont {
  LONG requestedHeight = 0;  // lfHeight of the window's font
  int characterHeight = 0;   // realised: cell height less internal leading
  int cellHeight = 0;
  std::u16string face;  // realised
  bool outline = false;
};

inline TextFont TextFontOf(HWND window) {
  TextFont result;
  const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  LOGFONTW logical{};
  if (font && GetObjectW(font, sizeof(logical), &logical)) result.requestedHeight = logical.lfHeight;
  TEXTMETRICW metrics{};
  wchar_t face[LF_FACESIZE]{};
  {
    const win::WindowDc dc(window, win::WindowDc::Area::Client);
    const win::SelectScope selected(dc.Get(),
                                    font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    GetTextMetricsW(dc.Get(), &metrics);
    GetTextFaceW(dc.Get(), LF_FACESIZE, face);
  }
  result.characterHeight = metrics.tmHeight - metrics.tmInternalLeading;
  result.cellHeight = metrics.tmHeight;
  result.face = win::FromWide(face);
  result.outline = (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
  return result;
}

}  // namespace huesway::test
