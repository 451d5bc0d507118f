// The values huesway-fade's options take, read from their text, and values echoed back in messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StopFade.h"

namespace huesway::cli {

// s in double quotes, with control characters and bytes that are no UTF-8 escaped, so that an
// echoed value can neither break the one-line message nor hide what was typed.
std::string Quoted(std::string_view s, bool withQuotes = true);

// A file name as the user typed it, on one line: control characters and bytes that are no UTF-8
// escaped, nothing else (a Windows path keeps its single backslashes).
std::string FileName(std::string_view s);

// A decimal integer 0..255, blanks around it allowed ("255, 0, 0" reads naturally).
std::optional<std::int16_t> ParseChannel(std::string_view field);

// The fields of s between commas; none when s is empty.
std::vector<std::string_view> SplitCommas(std::string_view s);

inline constexpr int kMaxPositionDigits = 9;

// A decimal 0..1 with at most kMaxPositionDigits places, kept exact: "0", "1", "0.25", ".5", "1.0".
std::optional<StopPosition> ParsePosition(std::string_view field);

inline constexpr std::size_t kMaxCount = 1000000000;

// A whole number 1..kMaxCount, or nothing.
std::optional<std::size_t> ParseCount(std::string_view value);

// A contrast ratio 1..21 written as a decimal with at most two whole digits and six places.
std::optional<double> ParseContrastRatio(std::string_view value);

}  // namespace huesway::cli
