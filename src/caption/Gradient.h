// The caption painter: its state record, the hook, its window procedure and the caption drawing.
#pragma once

#include <windows.h>

namespace huesway {

// All the painter knows. The window procedure has no per-window data, which is why only one window
// is hooked at a time. The per-paint fields (MemoryDC, WindowDC, ClipRegion, CaptionFont) are set
// only while a paint sequence runs and are 0 outside it.
struct CaptionPainterState {
  COLORREF StartColor;
  HWND HookedWindow;
  HICON CaptionIcon;    // borrowed from the window, never destroyed here
  WNDPROC PrevWndProc;  // non-zero exactly while a window is hooked
  HDC MemoryDC;
  HDC WindowDC;
  HRGN ClipRegion;
  HFONT CaptionFont;
  LOGFONTW CaptionLogFont;  // an lfHeight of 0 selects the window's own font
  // The hooked window's DPI, at which the metrics and the caption font are read: the system's
  // answer at the hook, then what each WM_DPICHANGED announces.
  UINT WindowDpi;
};

// Rows of the off-screen bitmap a caption paint draws into; it is as wide as the window.
inline constexpr int kCaptionBitmapRows = 50;

// The program's single record; all zero until the first hook. Tests read and adjust it.
CaptionPainterState& GetCaptionPainterState();

// What InstallCaptionPainter needs from a form. Asking for Hwnd() may load the form, and loading may
// itself hook the painter onto it.
struct CaptionHost {
  virtual ~CaptionHost() = default;
  virtual HWND Hwnd() = 0;
  virtual HICON CaptionIconHandle() = 0;  // 0 when the form has no icon
};

// Hooks the painter onto the window with the given start colour. Does nothing while a window is
// hooked. Nothing is repainted until the window's next activation change, size change or
// non-client paint. While it is hooked, the desktop window manager leaves the window's frame to
// the window (where there is one to ask), so that what the painter draws is what is shown.
void InstallCaptionPainter(CaptionHost& window, COLORREF color);
void InstallCaptionPainter(HWND window, HICON icon, COLORREF color);

// While high contrast is on (win::HighContrastOn), the title bars are left to the system:
// InstallCaptionPainter hooks nothing then, and keeps the wish instead. FollowHighContrast,
// called when the setting may have changed, unhooks the hooked window when high contrast has
// come on, and makes the kept hook when it has gone off; either way the frame is repainted.
void FollowHighContrast();

// Gives the hooked window its previous procedure back, and its frame to the desktop window manager;
// does nothing when no window is hooked. A hook kept back for high contrast is forgotten.
void RemoveCaptionPainter();

// Reads the system's small-caption font at WindowDpi into CaptionLogFont.
void LoadCaptionFont();

// The hooked window's procedure.
LRESULT CALLBACK CaptionWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Draws the gradient caption into MemoryDC, copies it to WindowDC and excludes it from WindowDC's
// clip region. Called inside a paint sequence only, once the per-paint fields are set.
void PaintCaption(COLORREF startColor, COLORREF endColor);

}  // namespace huesway
