// Copying UTF-8 text into HTML with "&", "<" and ">" written as their entities, at memory speed.
#pragma once

#include <cstddef>
#include <string_view>

#include "ByteScan.h"

namespace huesway {

// The bytes one byte of text may take at most ("&amp;"), and the room past them that a copy may
// scribble on, since it stores whole blocks of 16 bytes and entities of 8.
inline constexpr std::size_t kLongestHtmlEscape = 5;
inline constexpr std::size_t kHtmlEscapeSlack = 16;

// Writes text to out with the three escaped, every other byte as it is, and returns the end.
// out has room for kLongestHtmlEscape bytes per byte of text and kHtmlEscapeSlack more. Both
// scans write the same bytes.
char* EscapeHtmlBytes(std::string_view text, char* out, ByteScan scan = ByteScan::Fastest);

}  // namespace huesway
