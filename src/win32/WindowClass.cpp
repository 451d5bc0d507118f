// Window class registration that tolerates being asked again.
#include "WindowClass.h"

namespace huesway::win {

bool RegisterClassOnce(const WindowClassDesign& design) {
  const HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(module, design.name, &existing)) return true;

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = design.style;
  wc.lpfnWndProc = design.procedure;
  wc.hInstance = module;
  wc.hCursor = design.cursor;
  wc.hbrBackground = design.background;
  wc.lpszClassName = design.name;
  // Another thread may have registered it in the meantime, which is as good.
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace huesway::win
