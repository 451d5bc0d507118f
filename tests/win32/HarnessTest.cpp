// The test display itself: a real top-level window whose client and non-client areas are
// painted and read back.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kClientColor = RGB(200, 30, 40);
constexpr COLORREF kFrameColor = RGB(20, 160, 90);
WNDPROC previousProc = nullptr;

LRESULT CALLBACK ClientProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(kClientColor);
    FillRect(dc, &ps.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Installed by subclassing: paints the whole non-client area after the default frame.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT result = CallWindowProcW(previousProc, hwnd, msg, wp, lp);
  if (msg == WM_NCPAINT) {
    HDC dc = GetWindowDC(hwnd);
    RECT window;
    GetWindowRect(hwnd, &window);
    RECT bar{0, 0, window.right - window.left, 12};
    HBRUSH brush = CreateSolidBrush(kFrameColor);
    FillRect(dc, &bar, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
  }
  return result;
}

COLORREF PixelAt(HDC dc, int x, int y) { return GetPixel(dc, x, y); }

TEST(Harness, PaintsAndReadsBackClientAndNonClientAreas) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ClientProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"HueswayHarnessTest";
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  ASSERT_NE(RegisterClassW(&wc), 0);
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Harness", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr,
                              nullptr, wc.hInstance, nullptr);
  ASSERT_NE(hwnd, nullptr);
  previousProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc)));
  ASSERT_NE(previousProc, nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);

  HDC client = GetDC(hwnd);
  RECT rc;
  GetClientRect(hwnd, &rc);
  EXPECT_EQ(PixelAt(client, rc.right / 2, rc.bottom / 2), kClientColor);
  ReleaseDC(hwnd, client);

  HDC window = GetWindowDC(hwnd);
  EXPECT_EQ(PixelAt(window, 40, 5), kFrameColor);
  ReleaseDC(hwnd, window);

  DestroyWindow(hwnd);
  UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

}  // namespace
