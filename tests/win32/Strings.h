// Text helpers of the Win32 tests: messages, case-blind file names, a window's text.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace huesway::test {

// For failure messages: ASCII as it is, anything else as '?'.
std::string Narrow(std::wstring_view text);
// File names compare without regard to case.
std::wstring Lower(std::wstring text);

std::wstring TextOf(HWND hwnd);

}  // namespace huesway::test
