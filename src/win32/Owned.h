// A handle that this code owns: destroyed at the end of its scope, movable, never copied.
#pragma once

#include <utility>

namespace huesway::win {

// The owning half of each owning/borrowed pair (Font and FontRef, Icon and IconRef...). Destroy
// is a function object that frees the handle the way its kind requires.
template <typename Handle, typename Destroy>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  ~Owned() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Hands the handle over to whoever takes it from here (a window that adopts a menu, a close
  // whose result matters) and forgets it.
  Handle Release() { return std::exchange(handle_, nullptr); }
  void Reset(Handle handle = nullptr) {
    if (handle_) Destroy{}(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

}  // namespace huesway::win
