// A system EDIT of the same size as a control, on the same parent, for tests that compare
// the control with Wine's own edit in one run.
#pragma once

#include <windows.h>

namespace huesway::test {

// The edit stands at the control's left, 4 pixels from the parent's top, with the control's
// width and height; null where the system refuses to create it.
inline HWND CreateSystemEditBeside(HWND control, HWND parent, DWORD style, HMENU id = nullptr) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
  return CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", style, place.left, 4, place.right - place.left,
                         place.bottom - place.top, parent, id, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace huesway::test
