// A handle that belongs to someone else: the type says that this code never destroys it.
#pragma once

namespace huesway::win {

// The borrowed half of each owning/borrowed pair (Font and FontRef, Icon and IconRef...). It
// converts from the raw handle implicitly, so that any handle can be lent, and compares
// with another borrowed handle (or a raw one) by value.
template <typename Handle>
class Borrowed {
 public:
  Borrowed() = default;
  Borrowed(Handle handle) : handle_(handle) {}

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  friend bool operator==(Borrowed a, Borrowed b) { return a.handle_ == b.handle_; }

 private:
  Handle handle_ = nullptr;
};

}  // namespace huesway::win
