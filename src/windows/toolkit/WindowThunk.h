// The one window procedure of the toolkit's own window classes: it finds the C++ object of
// a window and hands every message to its HandleMessage.
#pragma once

#include <windows.h>

namespace huesway::win {

// Owner must have `LRESULT HandleMessage(HWND, UINT, WPARAM, LPARAM)` (it may be private
// with this function a friend) and pass `this` as the creation parameter. The pointer lives in
// GWLP_USERDATA from WM_NCCREATE to WM_NCDESTROY; messages before and after go to
// DefWindowProcW.
template <typename Owner>
LRESULT CALLBACK ThunkWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Owner* owner = nullptr;
  if (message == WM_NCCREATE) {
    owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  } else {
    owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (!owner) return DefWindowProcW(hwnd, message, wParam, lParam);
  const LRESULT result = owner->HandleMessage(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  return result;
}

}  // namespace huesway::win
