// Reading accessible objects in the tests: the object of a window, its answers as plain values,
// and the events a client would be sent.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AccessibleBase.h"

namespace huesway::test {

// A COM object's reference that releases itself.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  explicit ComRef(T* object) : object_(object) {}
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ComRef(ComRef&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  ComRef& operator=(ComRef&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComRef() {
    if (object_) object_->Release();
  }
  T* operator->() const { return object_; }
  T* Get() const { return object_; }
  T** Out() { return &object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

using AccessibleRef = ComRef<IAccessible>;

// What AccessibleObjectFromWindow gives for the window's object.
AccessibleRef ObjectOf(HWND hwnd, LONG objectId = OBJID_CLIENT);

using win::Self;
// The text answers: none when the object gives no text (S_FALSE, failure or null).
std::optional<std::wstring> NameOf(IAccessible* object);
std::optional<std::wstring> ValueOf(IAccessible* object);
std::optional<std::wstring> ShortcutOf(IAccessible* object);
long RoleOf(IAccessible* object);
long StateOf(IAccessible* object);
// accLocation as a rectangle in screen coordinates; empty on failure.
RECT LocationOf(IAccessible* object);

// Records the events of this process while it lives; the messages must be pumped for them
// to arrive.
class EventRecorder {
 public:
  struct Event {
    DWORD event;
    HWND hwnd;
    LONG objectId;
  };
  EventRecorder();
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;
  ~EventRecorder();

  bool Saw(DWORD event, HWND hwnd, LONG objectId) const;
  void Clear();

 private:
  static void CALLBACK Callback(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG objectId, LONG, DWORD, DWORD);
  HWINEVENTHOOK hook_ = nullptr;
};

}  // namespace huesway::test
