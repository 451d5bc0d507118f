// Whole-file reads and writes that replace the target in one step.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace huesway::win {

// The system's text for an error code, without the trailing line end.
std::u16string SystemErrorText(unsigned long code);

// Writes bytes to a temporary file beside path and then moves it over path in one step, so
// that the old file stays whole until the new one is complete. On failure nothing is left
// behind and the result is the system's reason.
std::optional<std::u16string> WriteFileReplacing(const std::u16string& path, std::string_view bytes);

// Reads the whole file into bytes; on failure the result is the system's reason.
std::optional<std::u16string> ReadWholeFile(const std::u16string& path, std::string& bytes);

}  // namespace huesway::win
