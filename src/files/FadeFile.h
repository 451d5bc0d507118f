// The fade file codec: writing one record line and reading a file's bytes back into records.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FadeSettings.h"

namespace huesway {

// The largest fade file any reader takes. A fade file is one short line; anything near this
// size is not one, and reading stops here instead of following an endless source.
inline constexpr std::size_t kMaxFadeFileBytes = 16 * 1024 * 1024;

// A field longer than this is shown cut, with "..." after it.
inline constexpr std::size_t kMaxShownFieldBytes = 32;

struct FadeFileError {
  enum class Kind {
    NotANumber,  // the field is empty or is not a decimal number
    OutOfRange,  // the number, rounded half-even, lies outside 0..255
    CutShort,    // the file ends inside a record
  };
  Kind kind = Kind::NotANumber;
  // 1-based line of the offending field; for CutShort the last line of the file, where a final
  // line end does not start a new line.
  int line = 0;
  // 1-based place of the field in its line, counted over every field the line holds whatever
  // record it belongs to; 0 for CutShort, whose missing field has no place.
  int value = 0;
  // 1-based number of the record the field belongs to, counted from the file's start; for CutShort
  // the record that the file cuts short.
  int record = 0;
  // 1-based position in its record, 1..9; for CutShort the first missing field.
  int field = 0;
  // The field as written, without the blanks around it and cut after kMaxShownFieldBytes bytes
  // with "..." appended; empty for CutShort. These are the file's raw bytes, not checked UTF-8.
  std::string text;

  friend bool operator==(const FadeFileError&, const FadeFileError&) = default;
};

struct FadeFileContents {
  // Empty whenever error is set: a file is taken whole or not at all.
  std::vector<FadeSettings> records;
  std::optional<FadeFileError> error;
};

// One record line: the nine values in canonical order as plain decimal integers, separated by
// commas, ended by CR LF. The values must lie in 0..255.
std::string FormatFadeRecord(const FadeSettings& settings);

// Reads a whole fade file. One UTF-8 byte-order mark at the very start is skipped, as editors
// write it in front of text saved as UTF-8. Fields are separated by commas and line ends (CR LF, LF or CR),
// nine to a record wherever the lines break; blank lines hold no field. Each field is a decimal number,
// blanks around it allowed, rounded half-even to a channel value 0..255.
FadeFileContents ReadFadeFile(std::string_view bytes);

// One English line (UTF-8, no line break) saying where the error is and what is wrong, to be
// put after the file's name: the field by its line and its place there ("line 1, value 10"), a
// record cut short by its number. Bytes of the field that are not printable UTF-8 appear as \xNN.
std::string DescribeFadeFileError(const FadeFileError& error);

}  // namespace huesway
