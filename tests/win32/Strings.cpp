// Failure-message text, lower case and window text.
#include "Strings.h"

#include <cwctype>

#include "Text.h"

namespace huesway::test {

std::string Narrow(std::wstring_view text) {
  std::string narrow;
  for (const wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

std::wstring TextOf(HWND hwnd) { return win::ToWide(win::WindowText(hwnd)); }

}  // namespace huesway::test
