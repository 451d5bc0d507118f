// WCAG 2's relative luminance and contrast ratio.
#include "Contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace huesway {

double RelativeLuminance(const Rgb& c) {
  const auto channel = [](std::int16_t byte) {
    const double v = byte / 255.0;
    // Dark bytes take the straight piece: byte 10 gives 0.0392 and is divided by 12.92, while byte
    // 11 gives 0.0431 and takes the power curve.
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
}

// The 0.05 on both sides keeps the divisor above zero when the darker luminance is 0.
double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

}  // namespace huesway
