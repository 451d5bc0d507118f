// Characters that a font may treat as marks, which attach to the glyph before them.
#pragma once

namespace huesway::textview {

// True for the combining marks (general categories Mn, Mc, Me), the modifier letters and
// symbols from U+02B0 on (Lm, Sk: fonts place several of them as marks, U+02BB among them),
// and the Thai and Lao SARA AM, which shaping splits into a mark and a vowel. A shaping
// engine handed a string that starts with one may look for a glyph before the first.
bool IsMarkLike(char32_t code);

}  // namespace huesway::textview
