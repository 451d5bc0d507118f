// Real windows, icons and caption read-back shared by the caption painter's Wine tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CaptionGeometry.h"
#include "Handles.h"
#include "Icons.h"
#include "Pixels.h"

namespace huesway::test {

// The start colour both windows hook the painter with, and the solid test icon's colour, which no
// band or caption colour is.
inline constexpr COLORREF kMagenta = 0x00FF00FF;
inline constexpr COLORREF kIconColor = RGB(10, 200, 30);

// An icon whose image is one solid colour and whose AND mask is all ones: drawn with its mask the
// colour would be combined with what lies beneath, drawn as image only it shows unchanged.
win::Icon SolidIcon(COLORREF color, int size = 32);

struct WindowOptions {
  std::wstring title;
  int x = 60;
  int y = 60;
  int width = 400;
  int height = 200;
  DWORD style = WS_OVERLAPPEDWINDOW;
  HWND parent = nullptr;
  WNDPROC proc = nullptr;  // the window's own procedure; DefWindowProcW when null
  HICON icon = nullptr;    // given to the window with WM_SETICON, big and small
};

// A visible window, destroyed (and unhooked first, as the program's forms do) at the end of scope.
class TestWindow {
 public:
  explicit TestWindow(const WindowOptions& options);
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  ~TestWindow();
  HWND Get() const { return window_.Get(); }
  // The procedure the window had before any painter touched it.
  WNDPROC OwnProc() const { return ownProc_; }
  WNDPROC CurrentProc() const;

 private:
  win::Window window_;
  WNDPROC ownProc_ = nullptr;
};

// Makes the window the active one; returns whether it is.
bool Activate(HWND hwnd);

CaptionMetrics SystemCaptionMetrics();
int WindowWidth(HWND hwnd);
// The layout the painter executes for this window at its current width.
CaptionLayout LayoutOf(HWND hwnd, bool hasIcon);
// The colours of the drawn bands (element n of the ramp is never drawn) for the caption colour of
// the given system colour index.
std::vector<std::uint32_t> ExpectedColors(const CaptionLayout& layout, COLORREF start, int colorIndex);

// The caption's geometry as a Win32 rectangle.
inline RECT ToRect(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The rows of the window above its client area, frame and caption, read through its window DC.
Pixels TitleBar(HWND hwnd);

// Each band's colour at its centre column, read at its top and at its bottom row; a band whose two
// rows differ reads as kMixedBand, so that it matches no colour.
inline constexpr std::uint32_t kMixedBand = 0xFFFFFFFFu;
std::vector<std::uint32_t> ReadBands(HWND hwnd, const CaptionLayout& layout);

}  // namespace huesway::test
