// Whole-file reads and writes that replace the target in one step.
#pragma once

#include <string>
#include <string_view>

#include "Result.h"

namespace huesway::win {

// A failure's reason is the system's text for it, or a sentence of this program's.
template <typename Value>
using FileResult = Result<Value, std::u16string>;

// Writes bytes to a hidden temporary file beside the target and then puts it in the target's
// place in one step, so that the old file stays whole until the new one is complete. The
// target is the file path reaches through any links, so a link stays a link; an existing
// one is replaced with its attributes and security kept, a read-only one is refused. Paths
// may be longer than MAX_PATH. On failure nothing is left behind.
FileResult<void> WriteFileReplacing(const std::u16string& path, std::string_view bytes);

// The whole file's bytes.
FileResult<std::string> ReadWholeFile(const std::u16string& path);

}  // namespace huesway::win
