// A URL scheme's open command overridden for a test, and given back afterwards.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace huesway::test {

// Makes `command` the open command of a URL scheme for as long as it lives. The user's classes
// are where a handler belongs, but Wine's HKEY_CLASSES_ROOT does not merge them in; there the
// machine-wide entry is overridden instead and given back afterwards.
class SchemeHandler {
 public:
  SchemeHandler(const std::u16string& scheme, const std::u16string& command);
  SchemeHandler(const SchemeHandler&) = delete;
  SchemeHandler& operator=(const SchemeHandler&) = delete;
  ~SchemeHandler();

  // Whether the shell now finds the command for the scheme.
  bool Active() const { return ClassesCommand() == command_; }
  // The open command the shell finds for the scheme.
  std::u16string ClassesCommand() const;

 private:
  struct Value {
    bool existed = false;
    DWORD type = REG_SZ;
    std::vector<BYTE> data;
  };

  Value Save(HKEY root) const;
  void Set(HKEY root, const std::u16string& text) const;
  void Restore(HKEY root, const Value& value) const;

  std::u16string userKey_;
  std::u16string commandKey_;
  std::u16string classesKey_;
  std::u16string command_;
  bool userKeyExisted_ = false;
  std::optional<Value> userValue_;
  std::optional<Value> machineValue_;
};

// The scheme of an address: what comes before its first colon.
std::u16string SchemeOf(std::u16string_view address);

}  // namespace huesway::test
