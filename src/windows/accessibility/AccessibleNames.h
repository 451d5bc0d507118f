// Names (and roles) that assistive technology reads for windows whose own text does not say
// what they are: the system's dynamic annotation where it is offered, otherwise an object
// over the system's own for the window that answers with the name.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace huesway::win {

// role 0 keeps the window's own role. The name lasts as long as the window; a second call
// replaces it. The window must belong to the calling thread.
void SetAccessibleName(HWND hwnd, std::u16string_view name, long role = 0);
// The name given to the window, empty when none was; its role, 0 when none was.
std::u16string AccessibleName(HWND hwnd);
long AccessibleRole(HWND hwnd);

}  // namespace huesway::win
