// Reading the colour digits of a tag.
#include "HexDigits.h"

#include <cstddef>

namespace huesway {

float HexToNumber(std::u16string_view text) {
  if (text.size() > 8) text = text.substr(text.size() - 8);
  float value = 0.0f;
  double power = 1.0;  // 16^(length - i), exact for up to eight digits
  for (std::size_t i = text.size(); i >= 1; --i) {
    // Upper-casing: a to f become A to F. No other unit has a simple upper-case form among
    // the hex digits, and everything else counts 0 either way.
    char16_t c = text[i - 1];
    if (c >= u'a' && c <= u'f') c = static_cast<char16_t>(c - 32);
    value =
        static_cast<float>(static_cast<double>(value) + power * HexDigitValue(std::u16string_view(&c, 1)));
    power *= 16.0;
  }
  return value;
}

std::int16_t HexDigitValue(std::u16string_view text) {
  if (text.size() != 1) return 0;
  const char16_t c = text[0];
  if (c >= u'0' && c <= u'9') return static_cast<std::int16_t>(c - u'0');
  if (c >= u'A' && c <= u'F') return static_cast<std::int16_t>(c - u'A' + 10);
  return 0;
}

}  // namespace huesway
