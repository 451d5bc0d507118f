// Text helpers of the Win32 tests: messages, case-blind file names, a window's text.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace huesway::test {

// For failure messages: ASCII as it is, anything else as '?'.
std::string Narrow(std::u16string_view text);
// File names compare without regard to case.
std::u16string Lower(std::u16string text);

std::u16string TextOf(HWND hwnd);

}  // namespace huesway::test
