// Registration of this module's window classes, each once however many windows use it.
#pragma once

#include <windows.h>

namespace huesway::win {

struct WindowClassDesign {
  const wchar_t* name = nullptr;
  WNDPROC procedure = DefWindowProcW;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  // Class styles, such as CS_DBLCLKS for a window that takes double-clicks.
  UINT style = 0;
};

// Registers the class in this module unless a class of that name is registered there
// already; true when it is registered afterwards. Call it before every CreateWindowExW of
// the class: the first call registers, later ones only look.
bool RegisterClassOnce(const WindowClassDesign& design);

}  // namespace huesway::win
