// Characters that a font may treat as marks, which attach to the glyph before them.
#pragma once

#include <cstddef>
#include <string_view>

#include "Characters.h"

namespace huesway::textview {

// The code point of the character at i: a pair's, or the unit's own.
constexpr char32_t CodePointAt(std::u16string_view text, std::size_t i) {
  if (CharacterUnits(text, i) == 2)
    return 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  return text[i];
}

// True for the combining marks (general categories Mn, Mc, Me), the modifier letters and
// symbols from U+02B0 on (Lm, Sk: fonts place several of them as marks, U+02BB among them),
// and the Thai and Lao SARA AM, which shaping splits into a mark and a vowel. A shaping
// engine handed a string that starts with one may look for a glyph before the first.
bool IsMarkLike(char32_t code);

}  // namespace huesway::textview
