// Owning and borrowed icons and cursors.
#pragma once

#include <windows.h>

#include <utility>

#include "Borrowed.h"

namespace huesway::win {

// Owns an icon or cursor that was made or loaded without LR_SHARED, and destroys it with
// the function that matches its kind. Shared ones (LoadIconW, LoadCursorW, LR_SHARED) belong
// to the system and are only ever borrowed.
template <typename Handle, BOOL(WINAPI* Destroy)(Handle)>
class OwnedUserHandle {
 public:
  OwnedUserHandle() = default;
  explicit OwnedUserHandle(Handle handle) : handle_(handle) {}
  OwnedUserHandle(const OwnedUserHandle&) = delete;
  OwnedUserHandle& operator=(const OwnedUserHandle&) = delete;
  OwnedUserHandle(OwnedUserHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  OwnedUserHandle& operator=(OwnedUserHandle&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  ~OwnedUserHandle() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset(Handle handle = nullptr) {
    if (handle_) Destroy(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

using Icon = OwnedUserHandle<HICON, DestroyIcon>;
using Cursor = OwnedUserHandle<HCURSOR, DestroyCursor>;
// HCURSOR is HICON to the system, so the two borrowed kinds are one type.
using IconRef = Borrowed<HICON>;
using CursorRef = Borrowed<HCURSOR>;

// An icon or cursor of this module's resources at its default size, owned by the caller.
inline Icon LoadIconResource(int id) {
  return Icon(static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
}
inline Cursor LoadCursorResource(int id) {
  return Cursor(static_cast<HCURSOR>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE)));
}

}  // namespace huesway::win
