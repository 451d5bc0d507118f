// Faces that stand in for a font that lacks a character: which installed face has its glyph.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace huesway::win {

// True when the font selected into dc has a glyph for every character of text (a surrogate
// pair counts as the one character it is).
bool FontHasGlyphs(HDC dc, std::u16string_view text);

// The first installed outline face that has glyphs for all of text, common faces of wide
// coverage first; empty when none has. Each face is tried in a font of its own, never the
// one selected into dc.
std::u16string FallbackFaceFor(std::u16string_view text);

// Whether the installed faces and their coverage have been collected: they are when
// FallbackFaceFor is first asked, for the first character the chosen font lacks, and not before.
bool FallbackFacesLoaded();

}  // namespace huesway::win
