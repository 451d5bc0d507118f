// Strict conversion between UTF-8 bytes and UTF-16 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ByteScan.h"

namespace huesway {

// The UTF-16 form of well-formed UTF-8. Overlong forms, encoded surrogates, code points past
// U+10FFFF and truncated sequences are ill-formed; for them the result is empty and, when
// invalidAt is given, it receives the byte offset at which the first ill-formed sequence starts.
std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes, std::size_t* invalidAt = nullptr);

// The byte offset of the first ill-formed sequence of bytes, as Utf8ToUtf16 reports it, or
// nothing when they are well-formed; allocates nothing.
std::optional<std::size_t> FindInvalidUtf8(std::string_view bytes, ByteScan scan = ByteScan::Fastest);

// The same, adding the code points of bytes to `characters` when they are well-formed: one look
// at bytes that are mostly ASCII instead of two.
std::optional<std::size_t> FindInvalidUtf8(std::string_view bytes, std::size_t& characters);

// How many of bytes' first bytes end between two characters: all of them, unless they end in
// the start of a sequence that more bytes could complete.
std::size_t WholeCharacterBytes(std::string_view bytes);

// The message for `what` (standard input, an argument) whose first ill-formed sequence starts at
// byte offset `at`: "... is not valid UTF-8 (byte N)", counting bytes from 1.
std::string NotUtf8Message(std::string_view what, std::uint64_t at);

// The line end that text ends with: CR LF, LF, or none.
constexpr std::string_view FinalLineEnd(std::string_view text) {
  return text.ends_with("\r\n") ? "\r\n" : text.ends_with('\n') ? "\n" : "";
}

// The code points of well-formed UTF-8: its bytes that are not continuation bytes.
std::size_t CodePointCount(std::string_view bytes, ByteScan scan = ByteScan::Fastest);

// The UTF-8 form of well-formed UTF-16; empty when the text holds an unpaired surrogate.
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);

}  // namespace huesway
