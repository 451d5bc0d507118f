// Reading the colour digits of a tag: one hex digit, and a run of them as a number.
#pragma once

#include <cstdint>
#include <string_view>

namespace huesway {

// The value of text read as hexadecimal digits: of a text longer than 8 units only the last 8
// count; it is upper-cased; each digit's value times its power of 16 is added in double
// precision and the sum kept in single precision after every step, from the rightmost digit.
// Characters that are not hex digits count 0.
float HexToNumber(std::u16string_view text);

// "0" to "9" give 0 to 9 and "A" to "F" give 10 to 15; any other text gives 0 (lower-case
// letters, other characters, empty or longer text).
std::int16_t HexDigitValue(std::u16string_view text);

}  // namespace huesway
