// The system's open and save dialogs for fade files.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace huesway::win {

// "Desc|*.EXT|" -> "Desc\0*.EXT\0" (the string's own terminator closes the list).
std::u16string ConvertFilter(std::u16string_view filter);

// The chosen path, or "" when the user cancels or the dialog fails.
std::u16string ShowSaveDialog(HWND owner, std::u16string_view filter, std::u16string_view defaultExtension,
                              std::u16string_view title, std::u16string_view initialDirectory);
std::u16string ShowOpenDialog(HWND owner, std::u16string_view filter, std::u16string_view title,
                              std::u16string_view initialDirectory);

}  // namespace huesway::win
