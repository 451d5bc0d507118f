// Reading accessible objects in the tests: the object of a window, its answers as plain values,
// and the events a client would be sent.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <optional>
#include <string>
#include <vector>

namespace huesway::test {

// An IAccessible that releases itself.
class AccessibleRef {
 public:
  AccessibleRef() = default;
  explicit AccessibleRef(IAccessible* object) : object_(object) {}
  AccessibleRef(const AccessibleRef&) = delete;
  AccessibleRef& operator=(const AccessibleRef&) = delete;
  AccessibleRef(AccessibleRef&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  ~AccessibleRef() {
    if (object_) object_->Release();
  }
  IAccessible* operator->() const { return object_; }
  IAccessible* Get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  IAccessible* object_ = nullptr;
};

// What AccessibleObjectFromWindow gives for the window's object.
AccessibleRef ObjectOf(HWND hwnd, LONG objectId = OBJID_CLIENT);

VARIANT Self();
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
