// Owning and borrowed menus, windows and kernel files, beside the GDI and icon kinds.
#pragma once

#include <windows.h>

#include "Borrowed.h"
#include "Owned.h"

namespace huesway::win {

struct DestroyMenuHandle {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct DestroyWindowHandle {
  void operator()(HWND window) const { DestroyWindow(window); }
};
struct CloseKernelHandle {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct CloseFileSearch {
  void operator()(HANDLE search) const { FindClose(search); }
};

// A menu bar or pop-up menu not yet given to a window or to another menu. A window destroys the
// menu bar it was created with, and a menu the pop-ups appended to it, so those are released to
// their new owner once it has them. (Menu is the toolkit's menu of a form.)
using MenuHandle = Owned<HMENU, DestroyMenuHandle>;
using MenuRef = Borrowed<HMENU>;

// A window this code destroys: a tool tip, a test's own window. The toolkit's forms and controls
// keep their windows themselves, since the system tells them when the window is gone.
using Window = Owned<HWND, DestroyWindowHandle>;
using WindowRef = Borrowed<HWND>;

// Kernel handles whose opening calls say "none" with INVALID_HANDLE_VALUE (CreateFileW,
// FindFirstFileW). That value is kept as null, so a failed open and an empty handle are one state.
template <typename Close>
class KernelHandle : public Owned<HANDLE, Close> {
 public:
  KernelHandle() = default;
  explicit KernelHandle(HANDLE handle)
      : Owned<HANDLE, Close>(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
};

// An open file, or any other handle that CloseHandle closes (a process, a thread).
using File = KernelHandle<CloseKernelHandle>;
// A handle that belongs to someone else, such as a standard stream from GetStdHandle.
using FileRef = Borrowed<HANDLE>;
// A search begun with FindFirstFileW.
using FileSearch = KernelHandle<CloseFileSearch>;

}  // namespace huesway::win
