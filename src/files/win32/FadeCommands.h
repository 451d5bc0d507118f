// Saving the current fade to a file and loading fade files, with their messages.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "FadeSettings.h"

namespace huesway::win {

inline constexpr std::u16string_view kSaveFilter = u"Huesway File (*.HSW)|*.HSW";
inline constexpr std::u16string_view kSaveExtension = u"HSW";
inline constexpr std::u16string_view kSaveTitle = u"Save Fade As...";
inline constexpr std::u16string_view kLoadFilter = u"Huesway Files (*.HSW)|*.HSW";
inline constexpr std::u16string_view kLoadTitle = u"Load Huesway...";

// A path as a message of the program shows it: whole when it takes at most half the width of
// the work area of owner's monitor in the message font, otherwise shortened in its middle to
// that width ("C:\Fades\...\blue.hsw"), so that a message box never grows past the screen.
std::u16string ShownPath(HWND owner, std::u16string_view path);

// Writes one record to path, replacing any old file only once the new one is complete.
// A failure is shown to the user with the path and the system's reason; returns success.
bool SaveFadeTo(HWND owner, const std::u16string& path, const FadeSettings& settings);

// Reads and checks the whole file. A file that cannot be read or holds a bad field is shown
// to the user with the path and what is wrong, and gives no value; otherwise the records in
// file order (none for an empty file).
std::optional<std::vector<FadeSettings>> LoadFadeFrom(HWND owner, const std::u16string& path);

}  // namespace huesway::win
