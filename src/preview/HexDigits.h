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

namespace detail {
// The value HexToNumber gives one unit below 0x80: upper-cased, then read as a digit.
struct HexUnitValues {
  std::int8_t of[0x80] = {};
  constexpr HexUnitValues() {
    for (int k = 0; k < 10; ++k) of['0' + k] = static_cast<std::int8_t>(k);
    for (int k = 0; k < 6; ++k) of['A' + k] = of['a' + k] = static_cast<std::int8_t>(10 + k);
  }
};
inline constexpr HexUnitValues kHexUnitValues{};
}  // namespace detail

// HexToNumber of the one unit c: upper-cased (a to f), then read as a digit.
inline std::int32_t HexUnitValue(char16_t c) { return c < 0x80 ? detail::kHexUnitValues.of[c] : 0; }

// HexToNumber of a text of at most six units, which is a whole number below 2^24 and so exact
// in single precision, worked out in integers: the colour tag's channels, read 98,301 times in
// the longest markup. Longer texts are not for it.
inline std::int32_t HexToInteger(std::u16string_view text) {
  std::int32_t value = 0;
  for (const char16_t c : text) value = value * 16 + HexUnitValue(c);
  return value;
}

// "0" to "9" give 0 to 9 and "A" to "F" give 10 to 15; any other text gives 0 (lower-case
// letters, other characters, empty or longer text).
std::int16_t HexDigitValue(std::u16string_view text);

}  // namespace huesway
