// The etched groove both windows draw along the top of their client area.
#pragma once

#include <cstdint>

#include "Form.h"
#include "Units.h"

namespace huesway::win {

// A button-shadow row, then a highlight row below it, across the whole width. The second line
// starts from where the first one left the drawing position, as every repaint does.
inline void PaintGroove(Form& form) {
  form.Line(0, 0, static_cast<float>(form.Width()), 0, SystemColor(COLOR_BTNSHADOW));
  const float x = form.CurrentX();
  form.Line(x + 5, 20, -5, 20, SystemColor(COLOR_BTNHIGHLIGHT));
}

}  // namespace huesway::win
