// Colour spaces a fade can blend in, and their conversions from and to sRGB, in double precision.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace huesway {

enum class ColorSpace { Srgb, Linear, Oklab, Oklch, Hsl };

// Which way round the circle a hue runs between two stops (the four methods of CSS colour
// interpolation): the shorter or the longer arc, or always upwards or always downwards.
enum class HueMethod { Shorter, Longer, Increasing, Decreasing };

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
inline Components OklabToLinearSrgb(Components lab) {
  const double l = lab.x + 0.3963377774 * lab.y + 0.2158037573 * lab.z;
  const double m = lab.x - 0.1055613458 * lab.y - 0.0638541728 * lab.z;
  const double s = lab.x - 0.0894841775 * lab.y - 1.2914855480 * lab.z;
  const double l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
  return {4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3,
          -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3,
          -0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3};
}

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

// That table: thresholds[k] is the least linear value whose byte is above k (thresholds[255]
// lies above every clipped value); start[b] is the byte at linear b / kBuckets.
struct LinearByteTable {
  static constexpr int kBuckets = 4096;
  std::array<double, 256> thresholds{};
  std::array<std::uint8_t, kBuckets + 1> start{};
};
const LinearByteTable& LinearBytes();

// LinearToByte with the table in hand, for loops.
// A bucket spans less than one byte (the steepest part of the curve, 255 x 12.92 / kBuckets, is
// 0.8), so it holds at most one threshold and one comparison finds the byte.
inline int LinearToByte(double linear, const LinearByteTable& table) {
  const double x = std::min(std::max(linear, 0.0), 1.0);
  const int byte = table.start[static_cast<std::size_t>(x * LinearByteTable::kBuckets)];
  return byte + (x >= table.thresholds[static_cast<std::size_t>(byte)] ? 1 : 0);
}

// Method names as --hue takes them: shorter, longer, increasing, decreasing.
std::string_view HueMethodName(HueMethod method);
std::optional<HueMethod> FindHueMethod(std::string_view name);

// Space names as --space takes them: srgb, linear, oklab, oklch, hsl.
std::string_view ColorSpaceName(ColorSpace space);
std::optional<ColorSpace> FindColorSpace(std::string_view name);

}  // namespace huesway
