// Colour spaces a fade can blend in, and their conversions from and to sRGB, in double precision.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace huesway {

enum class ColorSpace { Srgb, Linear, Oklab, Oklch, Hsl };

// Three components of a colour in some space: r, g, b (0..1) for sRGB and linear-light sRGB;
// L, a, b for OKLab; L, C, h (degrees) for OKLCh; h (degrees), s, l (0..1) for HSL.
struct Components {
  double x = 0, y = 0, z = 0;
};

// The sRGB transfer function, one channel 0..1 each way.
double SrgbToLinear(double encoded);
double LinearToSrgb(double linear);

// OKLab from CIE XYZ (D65) and from linear-light sRGB, and back to linear-light sRGB, with
// the published matrices.
Components XyzToOklab(Components xyz);
Components LinearSrgbToOklab(Components rgb);
Components OklabToLinearSrgb(Components lab);

// Polar form of OKLab: hue in degrees 0..360.
Components OklabToOklch(Components lab);
Components OklchToOklab(Components lch);

// HSL of (encoded) sRGB channels 0..1, hue in degrees 0..360, and back.
Components SrgbToHsl(Components rgb);
Components HslToSrgb(Components hsl);

// A stop colour (bytes) in the space: sRGB channels are byte / 255.
Components ToSpace(ColorSpace space, std::int16_t red, std::int16_t green, std::int16_t blue);

// The byte of an encoded sRGB channel: clipped to 0..1, times 255, rounded half-even.
int EncodedToByte(double encoded);

// The byte of a linear-light channel: the same after the transfer function, read from a table
// of the exact points where the byte changes, so that it costs no power function.
int LinearToByte(double linear);

// Space names as --space takes them: srgb, linear, oklab, oklch, hsl.
std::string_view ColorSpaceName(ColorSpace space);
std::optional<ColorSpace> FindColorSpace(std::string_view name);

}  // namespace huesway
