// Lower-casing of tag texts, one UTF-16 code unit at a time.
#pragma once

#include <string>
#include <string_view>

namespace huesway {

// The Unicode simple lower-case mapping (Unicode 14.0, Basic Multilingual Plane) of one
// code unit: "A" gives "a", "Ä" gives "ä", "Σ" gives "σ", "İ" (U+0130) gives "i". Code units
// without a lower-case form, surrogates among them, come back unchanged. One unit in, one
// out, as the platform's lower-casing does it, so lower-casing never moves a position.
// Tag texts are mostly ASCII, so that case is inline.
char16_t LowerCaseBeyondAscii(char16_t c);
inline char16_t LowerCaseUnit(char16_t c) {
  if (c >= 0x80) return LowerCaseBeyondAscii(c);
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// Replaces the contents of out with text lower-cased unit by unit.
void LowerCaseInto(std::u16string_view text, std::u16string& out);

}  // namespace huesway
