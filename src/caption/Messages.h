// Message, metric, colour-index and flag values that the caption painter passes to Win32.
#pragma once

#include <windows.h>

namespace huesway {

// Messages the painter watches or sends.
inline constexpr UINT kWmSize = 0x0005;
inline constexpr UINT kWmGetFont = 0x0031;
inline constexpr UINT kWmNcPaint = 0x0085;
inline constexpr UINT kWmNcActivate = 0x0086;
inline constexpr UINT kWmMdiActivate = 0x0222;
inline constexpr UINT kWmMdiGetActive = 0x0229;

// System metrics of the caption, in pixels.
inline constexpr int kSmCyCaption = 4;
inline constexpr int kSmCxDlgFrame = 7;
inline constexpr int kSmCxSize = 30;
inline constexpr int kSmCySize = 31;

// System colour indices of the caption's right-hand end.
inline constexpr int kColorActiveCaption = 2;
inline constexpr int kColorInactiveCaption = 3;

// Window procedure slot and the non-client metrics query.
inline constexpr int kGwlpWndProc = -4;
inline constexpr UINT kSpiGetNonClientMetrics = 0x0029;

// Drawing flags.
inline constexpr UINT kDiImage = 0x0002;
inline constexpr UINT kDtVCenter = 0x0004;
inline constexpr UINT kDtSingleLine = 0x0020;
inline constexpr UINT kDtEndEllipsis = 0x8000;
// One line, vertically centred, cut with an ellipsis: the caption text's format.
inline constexpr UINT kCaptionTextFormat = kDtEndEllipsis | kDtSingleLine | kDtVCenter;
inline constexpr int kTransparent = 1;
inline constexpr DWORD kSrcCopy = 0x00CC0020;
inline constexpr COLORREF kWhite = 0x00FFFFFF;

static_assert(kWmSize == WM_SIZE);
static_assert(kWmGetFont == WM_GETFONT);
static_assert(kWmNcPaint == WM_NCPAINT);
static_assert(kWmNcActivate == WM_NCACTIVATE);
static_assert(kWmMdiActivate == WM_MDIACTIVATE);
static_assert(kWmMdiGetActive == WM_MDIGETACTIVE);
static_assert(kSmCyCaption == SM_CYCAPTION);
static_assert(kSmCxDlgFrame == SM_CXDLGFRAME);
static_assert(kSmCxSize == SM_CXSIZE);
static_assert(kSmCySize == SM_CYSIZE);
static_assert(kColorActiveCaption == COLOR_ACTIVECAPTION);
static_assert(kColorInactiveCaption == COLOR_INACTIVECAPTION);
static_assert(kGwlpWndProc == GWLP_WNDPROC);
static_assert(kSpiGetNonClientMetrics == SPI_GETNONCLIENTMETRICS);
static_assert(kDiImage == DI_IMAGE);
static_assert(kDtVCenter == DT_VCENTER);
static_assert(kDtSingleLine == DT_SINGLELINE);
static_assert(kDtEndEllipsis == DT_END_ELLIPSIS);
static_assert(kCaptionTextFormat == 0x8024);
static_assert(kTransparent == TRANSPARENT);
static_assert(kSrcCopy == SRCCOPY);
static_assert(kWhite == RGB(255, 255, 255));

}  // namespace huesway
