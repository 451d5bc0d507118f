// Bounded reads of a file and of standard input, and writes of the standard streams, through the
// system's own calls.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace huesway {

struct ReadResult {
  // At most the bytes asked for; when it holds exactly that many, more may have followed.
  std::string bytes;
  // Why reading failed, as one line of UTF-8; bytes is then empty.
  std::optional<std::string> error;
};

// The first maxBytes bytes of the file named by path (UTF-8), or fewer when it is shorter.
// Reading stops there, so an endless source such as a device costs no more than maxBytes.
ReadResult ReadFilePrefix(std::string_view path, std::size_t maxBytes);

// The same for standard input.
ReadResult ReadStandardInputPrefix(std::size_t maxBytes);

// Writes all of bytes to standard output or standard error; false when the system refuses.
bool WriteStandardOutput(std::string_view bytes);
bool WriteStandardError(std::string_view bytes);

}  // namespace huesway
