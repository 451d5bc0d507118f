// WCAG 2's relative luminance of an sRGB colour and the contrast ratio of two luminances.
#pragma once

#include "FadeSettings.h"

namespace huesway {

// The luminance of a colour's bytes, 0 for black to 1 for white, by WCAG 2's formula.
double RelativeLuminance(const Rgb& c);

// (lighter + 0.05) / (darker + 0.05) of two relative luminances, in either order: 1 to 21.
double ContrastRatio(double a, double b);

}  // namespace huesway
