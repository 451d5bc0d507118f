// The etched groove both windows draw along the top of their client area.
#pragma once

#include <cstdint>

#include "toolkit/Form.h"

namespace huesway::win {

// A button-shadow row, then a highlight row below it, across the whole width. The second line
// starts from where the first one left the drawing position, as every repaint does.
inline void PaintGroove(Form& form) {
  constexpr std::uint32_t kButtonShadow = 0x80000000u | 16;
  constexpr std::uint32_t kButtonHighlight = 0x80000000u | 20;
  form.Line(0, 0, static_cast<float>(form.Width()), 0, kButtonShadow);
  const float x = form.CurrentX();
  form.Line(x + 5, 20, -5, 20, kButtonHighlight);
}

}  // namespace huesway::win
