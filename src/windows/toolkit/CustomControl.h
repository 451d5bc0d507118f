// The base of the toolkit's own drawn controls: one window procedure per object and the paint
// trio (WM_ERASEBKGND, WM_PAINT, WM_PRINTCLIENT) over one PaintContent.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "Control.h"

namespace huesway::win {

// A control with a window class of the toolkit's own. Every repaint and every WM_PRINTCLIENT
// draws through PaintContent, so that a test paints the control into a memory DC and sees what
// the screen shows; the background is never erased apart, since PaintContent covers every pixel.
class CustomControl : public Control {
 public:
  // Draws what the control shows onto dc, covering the whole client area.
  virtual void PaintContent(HDC dc) = 0;
  // Drawn over PaintContent on the screen only, not into a WM_PRINTCLIENT DC: what shows the
  // focus, which a printed copy of the control leaves out.
  virtual void PaintOverlay(HDC /*dc*/) {}

 protected:
  using Control::Control;

  // Registers the class once (with the toolkit's window procedure) and creates the window.
  HWND CreateCustomWindow(const wchar_t* className, HCURSOR cursor, UINT classStyle, DWORD style,
                          DWORD exStyle);
  // The control's own answer to a message other than the paint trio; no answer sends it on to
  // DefWindowProcW.
  virtual std::optional<LRESULT> Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;

 private:
  template <typename Owner>
  friend LRESULT CALLBACK ThunkWindowProc(HWND, UINT, WPARAM, LPARAM);

  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> OnPaint(HWND hwnd);
  std::optional<LRESULT> OnPrintClient(HDC dc);
};

}  // namespace huesway::win
