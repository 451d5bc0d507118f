// HSL fades in exact rational arithmetic, for the bytes that double precision leaves a hair's
// breadth from a half: from the stops' bytes every step of an HSL fade is a ratio of integers,
// so whether a channel lies below, above or exactly at a half can be decided exactly.
#pragma once

#include <cstddef>

#include "ColorSpace.h"
#include "FadeSettings.h"

namespace huesway {

// The byte of one channel (0 red, 1 green, 2 blue) of the i-th of `length` steps from `from` to
// `to` in HSL (the hue fixed up by `hue`, an achromatic stop taking the other's hue), with 255 x
// the channel rounded to the nearest integer, ties to even. `below` is the integer just below the
// channel's value, which the caller knows from double precision: the answer is below or below + 1.
int ExactHslByte(const Rgb& from, const Rgb& to, std::size_t i, std::size_t length, HueMethod hue,
                 int channel, int below);

// Which hue of an HSL segment the method raises by a turn, decided exactly: 0 neither, 1 the
// first, 2 the second (an achromatic stop having taken the other's hue).
int HslHueToRaise(const Rgb& from, const Rgb& to, HueMethod hue);

}  // namespace huesway
