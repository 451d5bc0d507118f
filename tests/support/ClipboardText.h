// The clipboard's text, read and set as a test needs it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace huesway::test {

// The Unicode text on the clipboard, if it holds any.
std::optional<std::u16string> ClipboardText();
// Replaces what the clipboard holds with `text`; whether it worked.
bool PutOnClipboard(std::u16string_view text, HWND owner = nullptr);

}  // namespace huesway::test
