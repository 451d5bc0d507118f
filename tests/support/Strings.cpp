// Failure-message text, lower case and window text.
#include "Strings.h"

#include <cwctype>

#include "Text.h"

namespace huesway::test {

std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (const char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text) c = static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

std::u16string TextOf(HWND hwnd) { return win::WindowText(hwnd); }

}  // namespace huesway::test
