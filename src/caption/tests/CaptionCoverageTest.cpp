// Every pixel of the rectangle the painter keeps from the window's own frame painting is painted
// by the painter, at every width and for both kinds of window the program hooks.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Gdi.h"
#include "Gradient.h"
#include "Pixels.h"
#include "TestWindows.h"

namespace huesway {
namespace {

using test::kMagenta;

// What the window showed before the paint; no band or caption colour is this.
constexpr COLORREF kBefore = RGB(1, 2, 3);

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
    test::RepaintFrameNow(window.Get());
    const test::Pixels pixels(window.Get(), test::Surface::Whole, test::ToRect(excluded));
    int wrong = 0;
    for (int y = excluded.top; y < excluded.bottom; ++y) {
      for (int x = excluded.left; x < excluded.right; ++x) {
        COLORREF expected = end;
        for (std::size_t i = 0; i < layout.bands.size() && i < colors.size(); ++i) {
          const Rect& band = layout.bands[i];
          if (x >= band.left && x < band.right && y >= band.top && y < band.bottom) expected = colors[i];
        }
        const COLORREF pixel = pixels.At(x, y);
        if (pixel != expected && wrong++ < 3) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x" << std::hex << pixel << ", not 0x"
                        << expected << (pixel == kBefore ? ": left as it was" : "");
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
