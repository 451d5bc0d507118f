// Twips as pixels, reckoned by the tests on their own: 1440 twips to the inch, rounded to the
// nearest pixel, so that the toolkit's conversions are held to an independent sum.
#pragma once

#include <windows.h>

#include <cmath>

namespace huesway::test {

inline int PixelsAt(double twips, int dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }

// A control's place in twips as pixels at `dpi`: left and top, width and height, each rounded.
inline RECT PixelsAt(int left, int top, int width, int height, int dpi) {
  const int x = PixelsAt(left, dpi);
  const int y = PixelsAt(top, dpi);
  return RECT{x, y, x + PixelsAt(width, dpi), y + PixelsAt(height, dpi)};
}

}  // namespace huesway::test
