// The test display itself: a real top-level window whose client and non-client areas are
// painted and read back.
#include <windows.h>

#include <gtest/gtest.h>

#include "Gdi.h"
#include "Handles.h"
#include "Pixels.h"

namespace {

using huesway::test::Pixels;
using huesway::test::Surface;
using huesway::win::Brush;
using huesway::win::PaintScope;
using huesway::win::Window;
using huesway::win::WindowDc;

constexpr COLORREF kClientColor = RGB(200, 30, 40);
constexpr COLORREF kFrameColor = RGB(20, 160, 90);
WNDPROC previousProc = nullptr;

LRESULT CALLBACK ClientProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    const PaintScope paint(hwnd);
    const Brush brush(CreateSolidBrush(kClientColor));
    FillRect(paint.Get(), &paint.Area(), brush.Get());
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Installed by subclassing: paints the whole non-client area after the default frame.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT result = CallWindowProcW(previousProc, hwnd, msg, wp, lp);
  if (msg == WM_NCPAINT) {
    const WindowDc dc(hwnd, WindowDc::Area::Whole);
    RECT window;
    GetWindowRect(hwnd, &window);
    RECT bar{0, 0, window.right - window.left, 12};
    const Brush brush(CreateSolidBrush(kFrameColor));
    FillRect(dc.Get(), &bar, brush.Get());
  }
  return result;
}

TEST(Harness, PaintsAndReadsBackClientAndNonClientAreas) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ClientProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"HueswayHarnessTest";
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  ASSERT_NE(RegisterClassW(&wc), 0);
  Window window(CreateWindowExW(0, wc.lpszClassName, L"Harness", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200,
                                nullptr, nullptr, wc.hInstance, nullptr));
  const HWND hwnd = window.Get();
  ASSERT_NE(hwnd, nullptr);
  previousProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc)));
  ASSERT_NE(previousProc, nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);

  EXPECT_EQ(Pixels(hwnd).Centre(), kClientColor);
  EXPECT_EQ(Pixels(hwnd, Surface::Whole, RECT{40, 5, 41, 6}).At(40, 5), kFrameColor);

  window.Reset();
  UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

}  // namespace
