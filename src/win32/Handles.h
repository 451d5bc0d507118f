// Owning and borrowed menus, windows, kernel files, registry keys and local memory, beside the GDI
// and icon kinds.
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
struct CloseRegistryKey {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
struct FreeLocalMemory {
  void operator()(void* memory) const { LocalFree(memory); }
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

// A registry key opened or created by this code (RegOpenKeyExW, RegCreateKeyExW).
using RegistryKey = Owned<HKEY, CloseRegistryKey>;

// Memory the system allocated for the caller to give back with LocalFree: FormatMessageW's
// FORMAT_MESSAGE_ALLOCATE_BUFFER text, CommandLineToArgvW's argument array.
template <typename Pointer>
using LocalMemory = Owned<Pointer, FreeLocalMemory>;

}  // namespace huesway::win
