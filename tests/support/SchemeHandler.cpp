// The registry override of a URL scheme's open command.
#include "SchemeHandler.h"

#include "Handles.h"
#include "Text.h"

namespace huesway::test {

using win::WidePtr;

SchemeHandler::SchemeHandler(const std::u16string& scheme, const std::u16string& command)
    : userKey_(u"Software\\Classes\\" + scheme),
      commandKey_(u"Software\\Classes\\" + scheme + u"\\shell\\open\\command"),
      classesKey_(scheme + u"\\shell\\open\\command"),
      command_(command) {
  HKEY existing = nullptr;
  userKeyExisted_ =
      RegOpenKeyExW(HKEY_CURRENT_USER, WidePtr(userKey_), 0, KEY_READ, &existing) == ERROR_SUCCESS;
  const win::RegistryKey opened(existing);
  userValue_ = Save(HKEY_CURRENT_USER);
  Set(HKEY_CURRENT_USER, command_);
  if (!userKeyExisted_)
    RegSetKeyValueW(HKEY_CURRENT_USER, WidePtr(userKey_), L"URL Protocol", REG_SZ, L"", sizeof(wchar_t));
  if (!Active()) {
    machineValue_ = Save(HKEY_LOCAL_MACHINE);
    Set(HKEY_LOCAL_MACHINE, command_);
  }
}

SchemeHandler::~SchemeHandler() {
  if (machineValue_) Restore(HKEY_LOCAL_MACHINE, *machineValue_);
  if (!userKeyExisted_) {
    RegDeleteTreeW(HKEY_CURRENT_USER, WidePtr(userKey_));
    RegDeleteKeyW(HKEY_CURRENT_USER, WidePtr(userKey_));
  } else if (userValue_) {
    Restore(HKEY_CURRENT_USER, *userValue_);
  }
}

std::u16string SchemeHandler::ClassesCommand() const {
  wchar_t buffer[2048] = {};
  DWORD size = sizeof(buffer);
  if (RegGetValueW(HKEY_CLASSES_ROOT, WidePtr(classesKey_), nullptr,
                   RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, buffer,
                   &size) != ERROR_SUCCESS) {
    return {};
  }
  return win::FromWide(buffer);
}

SchemeHandler::Value SchemeHandler::Save(HKEY root) const {
  Value value;
  DWORD size = 0;
  if (RegGetValueW(root, WidePtr(commandKey_), nullptr, RRF_RT_ANY | RRF_NOEXPAND, &value.type, nullptr,
                   &size) == ERROR_SUCCESS) {
    value.data.resize(size);
    value.existed = RegGetValueW(root, WidePtr(commandKey_), nullptr, RRF_RT_ANY | RRF_NOEXPAND, &value.type,
                                 value.data.data(), &size) == ERROR_SUCCESS;
    value.data.resize(size);
  }
  return value;
}

void SchemeHandler::Set(HKEY root, const std::u16string& text) const {
  RegSetKeyValueW(root, WidePtr(commandKey_), nullptr, REG_SZ, WidePtr(text),
                  static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

void SchemeHandler::Restore(HKEY root, const Value& value) const {
  if (value.existed) {
    RegSetKeyValueW(root, WidePtr(commandKey_), nullptr, value.type, value.data.data(),
                    static_cast<DWORD>(value.data.size()));
  } else {
    RegDeleteKeyValueW(root, WidePtr(commandKey_), nullptr);
  }
}

std::u16string SchemeOf(std::u16string_view address) {
  return std::u16string(address.substr(0, address.find(u':')));
}

}  // namespace huesway::test
