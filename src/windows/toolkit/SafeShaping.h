// Whether a text may go to Uniscribe's shaping and placement without faulting it.
#pragma once

#include <string_view>

namespace huesway::win {

// False when some item of text, as Uniscribe cuts it into runs of one script and direction,
// would start with a mark-like character: Wine's mark positioning (GPOS mark-to-mark) reads the
// glyph before a mark even when the mark is the first glyph of its item, an index of -1 as an
// unsigned number, and the process ends in a page fault (a lone Thai vowel mark, or U+02BB in
// DejaVu Sans). rightToLeft is the text's base direction (SSA_RTL). Such a text is drawn
// unshaped, character by character, instead.
bool UniscribeCanShape(std::u16string_view text, bool rightToLeft = false);

}  // namespace huesway::win
