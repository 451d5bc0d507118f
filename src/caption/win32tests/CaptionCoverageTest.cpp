// Every pixel of the rectangle the painter keeps from the window's own frame painting is painted
// by the painter, at every width and for both kinds of window the program hooks.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Gdi.h"
#include "Gradient.h"
#include "TestWindows.h"

namespace huesway {
namespace {

constexpr COLORREF kMagenta = 0x00FF00FF;
// What the window showed before the paint; no band or caption colour is this.
constexpr COLORREF kBefore = RGB(1, 2, 3);

// The pixels of area in the window, read in one block copy (a GetPixel each would take minutes
// over all the widths).
std::vector<COLORREF> Capture(HWND hwnd, const Rect& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const win::Bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  std::vector<COLORREF> pixels;
  if (!bitmap || !bits) return pixels;
  {
    const win::WindowDc window(hwnd, win::WindowDc::Area::Whole);
    const win::MemoryDc memory(window.Get());
    const win::SelectScope selection(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, window.Get(), area.left, area.top, SRCCOPY);
    GdiFlush();
  }
  const auto* rows = static_cast<const std::uint32_t*>(bits);
  pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int i = 0; i < width * height; ++i) {
    const std::uint32_t bgr = rows[i];
    pixels.push_back(RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF));
  }
  return pixels;
}

void FillWindow(HWND hwnd, COLORREF color) {
  const win::WindowDc dc(hwnd, win::WindowDc::Area::Whole);
  RECT all{};
  GetWindowRect(hwnd, &all);
  OffsetRect(&all, -all.left, -all.top);
  const win::Brush brush(CreateSolidBrush(color));
  FillRect(dc.Get(), &all, brush.Get());
}

// The system keeps a captioned window at least as wide as its buttons; this one may be narrower,
// as narrow as a program can make its window.
LRESULT CALLBACK AnyWidthProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETMINMAXINFO) {
    reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{1, 1};
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class CaptionCoverage : public testing::TestWithParam<DWORD> {
 protected:
  void TearDown() override { RemoveCaptionPainter(); }
};

// Without an icon and with an empty window text, the excluded rectangle holds only the bands and,
// where no band reaches (the bottom row, and right of a one-band caption), the end colour.
TEST_P(CaptionCoverage, ExcludedRectangleIsPaintedEverywhereAtEveryWidth) {
  test::TestWindow window(
      {.title = L"", .width = 400, .height = 120, .style = GetParam(), .proc = AnyWidthProc});
  InstallCaptionPainter(window.Get(), nullptr, kMagenta);
  ASSERT_TRUE(test::Activate(window.Get()));
  const COLORREF end = GetSysColor(COLOR_ACTIVECAPTION);
  ASSERT_NE(end, kBefore);

  int checked = 0;
  for (int width = 40; width <= 400; ++width) {
    SCOPED_TRACE(testing::Message() << "window width " << width);
    SetWindowPos(window.Get(), nullptr, 0, 0, width, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_EQ(test::WindowWidth(window.Get()), width);
    const CaptionLayout layout = test::LayoutOf(window.Get(), false);
    if (!layout.excluded || layout.excluded->right <= layout.excluded->left ||
        layout.excluded->bottom <= layout.excluded->top) {
      continue;  // no band: nothing is excluded, the window paints its own caption
    }
    const Rect& excluded = *layout.excluded;
    const std::vector<std::uint32_t> colors = test::ExpectedColors(layout, kMagenta, COLOR_ACTIVECAPTION);

    FillWindow(window.Get(), kBefore);
    test::Redraw(window.Get());
    const std::vector<COLORREF> pixels = Capture(window.Get(), excluded);
    ASSERT_EQ(pixels.size(),
              static_cast<std::size_t>((excluded.right - excluded.left) * (excluded.bottom - excluded.top)));
    int wrong = 0;
    std::size_t at = 0;
    for (int y = excluded.top; y < excluded.bottom; ++y) {
      for (int x = excluded.left; x < excluded.right; ++x, ++at) {
        COLORREF expected = end;
        for (std::size_t i = 0; i < layout.bands.size() && i < colors.size(); ++i) {
          const Rect& band = layout.bands[i];
          if (x >= band.left && x < band.right && y >= band.top && y < band.bottom) expected = colors[i];
        }
        if (pixels[at] != expected && wrong++ < 3) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x" << std::hex << pixels[at] << ", not 0x"
                        << expected << (pixels[at] == kBefore ? ": left as it was" : "");
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    ++checked;
  }
  EXPECT_GT(checked, 300);
}

// The main window's frame (fixed single, with a system menu and a minimise button) and the About
// window's (a dialog frame with neither).
INSTANTIATE_TEST_SUITE_P(BothWindows, CaptionCoverage,
                         testing::Values(DWORD{WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX},
                                         DWORD{WS_OVERLAPPED | WS_CAPTION | WS_DLGFRAME}));

}  // namespace
}  // namespace huesway
