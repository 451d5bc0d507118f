// Whole-file reads and writes that replace the target in one step.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace huesway::win {

// The system's text for an error code, without the trailing line end.
std::u16string SystemErrorText(unsigned long code);

// Writes bytes to a hidden temporary file beside the target and then puts it in the target's
// place in one step, so that the old file stays whole until the new one is complete. The
// target is the file path reaches through any links, so a link stays a link; an existing
// one is replaced with its attributes and security kept, a read-only one is refused. Paths
// may be longer than MAX_PATH. On failure nothing is left behind and the result is the reason.
std::optional<std::u16string> WriteFileReplacing(const std::u16string& path, std::string_view bytes);

// Reads the whole file into bytes; on failure the result is the system's reason.
std::optional<std::u16string> ReadWholeFile(const std::u16string& path, std::string& bytes);

}  // namespace huesway::win
