// The drawn controls' window procedure and paint trio.
#include "CustomControl.h"

#include "Gdi.h"
#include "WindowClass.h"
#include "WindowThunk.h"

namespace huesway::win {

HWND CustomControl::CreateCustomWindow(const wchar_t* className, HCURSOR cursor, UINT classStyle, DWORD style,
                                       DWORD exStyle) {
  RegisterClassOnce({className, ThunkWindowProc<CustomControl>, cursor, nullptr, classStyle});
  return CreateControlWindow(className, u"", style, exStyle, static_cast<CustomControl*>(this));
}

LRESULT CustomControl::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::optional<LRESULT> result;
  switch (message) {
    case WM_ERASEBKGND:
      result = 1;
      break;
    case WM_PAINT:
      result = OnPaint(hwnd);
      break;
    case WM_PRINTCLIENT:
      result = OnPrintClient(reinterpret_cast<HDC>(wParam));
      break;
    default:
      result = Dispatch(hwnd, message, wParam, lParam);
      break;
  }
  return result ? *result : DefWindowProcW(hwnd, message, wParam, lParam);
}

std::optional<LRESULT> CustomControl::OnPaint(HWND hwnd) {
  PaintScope paint(hwnd);
  PaintContent(paint.Get());
  PaintOverlay(paint.Get());
  return 0;
}

std::optional<LRESULT> CustomControl::OnPrintClient(HDC dc) {
  if (dc) PaintContent(dc);
  return 0;
}

}  // namespace huesway::win
