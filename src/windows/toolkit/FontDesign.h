// A font as the forms describe it (face, points, styles) and its creation with the real DPI.
#pragma once

#include <string>
#include <string_view>

#include "Gdi.h"

namespace huesway::win {

struct FontDesign {
  // An empty face means: the form's own font.
  std::u16string face;
  float points = 0.0f;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethru = false;

  bool operator==(const FontDesign&) const = default;
};

// The installed face whose name equals `face` without regard to case, spelled as the system
// spells it; `face` itself when none does (the font mapper then picks a substitute).
std::wstring InstalledFaceName(std::u16string_view face);

// Pixel height of the character cell of a font of this size on the screen.
int FontPixelHeight(float points);

Font CreateFontFromDesign(const FontDesign& design);

}  // namespace huesway::win
