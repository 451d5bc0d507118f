// The program's UTF-16 text as the wide strings of the Win32 tests, and a window's text.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace huesway::test {

// On Windows wchar_t and char16_t are both UTF-16 code units.
std::wstring Wide(std::u16string_view text);
std::u16string U16(std::wstring_view text);
// For failure messages: ASCII as it is, anything else as '?'.
std::string Narrow(std::wstring_view text);
// File names compare without regard to case.
std::wstring Lower(std::wstring text);

std::wstring TextOf(HWND hwnd);

}  // namespace huesway::test
