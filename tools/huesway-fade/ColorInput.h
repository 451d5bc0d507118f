// Colours as huesway-fade's options take them: hexadecimal, the CSS named colours and the CSS
// functional forms rgb(), hsl(), oklab() and oklch().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FadeSettings.h"
#include "Result.h"

namespace huesway {

// A colour's bytes, or why the text names none: a clause that follows the quoted text in a
// message ("a colour is #RRGGBB, ...").
using ColorReading = Result<Rgb, std::string>;

// The colour that text writes, blanks around it allowed:
// - #RRGGBB, RRGGBB or #RGB (each digit doubled);
// - one of the 148 named colours of CSS Color 4, in any case;
// - rgb() (also rgba()), hsl() (also hsla()), oklab() or oklch() in the syntax of CSS Color 4:
//   components separated by white space with an optional "/ alpha", or for rgb() and hsl() the
//   legacy form with commas; numbers, percentages, "none" (0) and, for a hue, the angle units
//   deg, grad, rad and turn; names, units and "none" in any case.
// Components are clamped where CSS clamps them when it parses them. A colour outside sRGB is
// clipped the way the fade's spaces clip: OKLab and OKLCh per channel in linear light, HSL per
// encoded channel. Each byte is rounded to the nearest integer, ties to even. The output has no
// transparency, so an alpha below 1 (100%) is refused, never silently dropped.
ColorReading ReadColor(std::string_view text);

// The colours of a comma-separated list: split at the commas that stand outside parentheses, since
// those inside belong to a functional form. An empty list has no colours.
std::vector<std::string_view> SplitColorList(std::string_view list);

}  // namespace huesway
