// Conversions between sRGB and the spaces a fade blends in.
#include "ColorSpace.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace huesway {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Clip(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// Nearest integer, ties to even, of a value in 0..2^51: adding and taking away 2^52 rounds it in
// the default rounding mode, which is ties-to-even.
double RoundSmall(double v) {
  constexpr double kShift = 4503599627370496.0;
  return (v + kShift) - kShift;
}

Components Multiply(const double m[3][3], Components v) {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// The OKLab matrices as published: XYZ or linear sRGB to cone response, and the cube roots of
// the cone response to L, a, b (their inverses are in the header).
constexpr double kXyzToLms[3][3] = {{0.8189330101, 0.3618667424, -0.1288597137},
                                    {0.0329845436, 0.9293118715, 0.0361456387},
                                    {0.0482003018, 0.2643662691, 0.6338517070}};
constexpr double kSrgbToLms[3][3] = {{0.4122214708, 0.5363325363, 0.0514459929},
                                     {0.2119034982, 0.6806995451, 0.1073969566},
                                     {0.0883024619, 0.2817188376, 0.6299787005}};
constexpr double kLmsToLab[3][3] = {{0.2104542553, 0.7936177850, -0.0040720468},
                                    {1.9779984951, -2.4285922050, 0.4505937099},
                                    {0.0259040371, 0.7827717662, -0.8086757660}};
Components LmsToLab(Components lms) {
  return Multiply(kLmsToLab, {std::cbrt(lms.x), std::cbrt(lms.y), std::cbrt(lms.z)});
}

// The byte of an encoded channel without the clip, for the table below.
int DirectByte(double linear) { return static_cast<int>(RoundSmall(255.0 * Clip(LinearToSrgb(linear)))); }

// Builds the byte table: each threshold from the inverse transfer function, then moved by
// single units in the last place until the direct computation agrees on both sides of it.
LinearByteTable MakeLinearBytes() {
  LinearByteTable table;
  for (int k = 0; k < 255; ++k) {
    double t = SrgbToLinear((k + 0.5) / 255.0);
    while (DirectByte(t) > k) t = std::nextafter(t, -1.0);
    while (DirectByte(t) <= k) t = std::nextafter(t, 2.0);
    table.thresholds[static_cast<std::size_t>(k)] = t;
  }
  table.thresholds[255] = 2.0;
  int byte = 0;
  for (int b = 0; b <= LinearByteTable::kBuckets; ++b) {
    const double x = static_cast<double>(b) / LinearByteTable::kBuckets;
    while (x >= table.thresholds[static_cast<std::size_t>(byte)]) ++byte;
    table.start[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(byte);
  }
  return table;
}

}  // namespace

double SrgbToLinear(double encoded) {
  const double a = std::fabs(encoded);
  const double linear = a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4);
  return encoded < 0 ? -linear : linear;
}

double LinearToSrgb(double linear) {
  const double a = std::fabs(linear);
  const double encoded = a <= 0.0031308 ? a * 12.92 : 1.055 * std::pow(a, 1.0 / 2.4) - 0.055;
  return linear < 0 ? -encoded : encoded;
}

Components XyzToOklab(Components xyz) { return LmsToLab(Multiply(kXyzToLms, xyz)); }
Components LinearSrgbToOklab(Components rgb) { return LmsToLab(Multiply(kSrgbToLms, rgb)); }

Components OklabToOklch(Components lab) {
  double h = std::atan2(lab.z, lab.y) * 180.0 / kPi;
  if (h < 0) h += 360.0;
  return {lab.x, std::hypot(lab.y, lab.z), h};
}

Components OklchToOklab(Components lch) {
  const double h = lch.z * kPi / 180.0;
  return {lch.x, lch.y * std::cos(h), lch.y * std::sin(h)};
}

Components SrgbToHsl(Components rgb) {
  const double max = std::max({rgb.x, rgb.y, rgb.z});
  const double min = std::min({rgb.x, rgb.y, rgb.z});
  const double l = (max + min) / 2.0;
  const double d = max - min;
  double h = 0, s = 0;
  if (d != 0) {
    s = (l == 0 || l == 1) ? 0 : (max - l) / std::min(l, 1 - l);
    if (max == rgb.x) {
      h = (rgb.y - rgb.z) / d + (rgb.y < rgb.z ? 6 : 0);
    } else if (max == rgb.y) {
      h = (rgb.z - rgb.x) / d + 2;
    } else {
      h = (rgb.x - rgb.y) / d + 4;
    }
    h *= 60.0;
  }
  return {h, s, l};
}

Components HslToSrgb(Components hsl) {
  double h = std::fmod(hsl.x, 360.0);
  if (h < 0) h += 360.0;
  const double a = hsl.y * std::min(hsl.z, 1 - hsl.z);
  const auto f = [&](double n) {
    const double k = std::fmod(n + h / 30.0, 12.0);
    return hsl.z - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
  };
  return {f(0), f(8), f(4)};
}

Components ToSpace(ColorSpace space, std::int16_t red, std::int16_t green, std::int16_t blue) {
  const Components rgb{red / 255.0, green / 255.0, blue / 255.0};
  if (space == ColorSpace::Srgb) return rgb;
  if (space == ColorSpace::Hsl) return SrgbToHsl(rgb);
  const Components linear{SrgbToLinear(rgb.x), SrgbToLinear(rgb.y), SrgbToLinear(rgb.z)};
  if (space == ColorSpace::Linear) return linear;
  const Components lab = LinearSrgbToOklab(linear);
  return space == ColorSpace::Oklab ? lab : OklabToOklch(lab);
}

int EncodedToByte(double encoded) { return static_cast<int>(RoundSmall(255.0 * Clip(encoded))); }

const LinearByteTable& LinearBytes() {
  static const LinearByteTable table = MakeLinearBytes();
  return table;
}

int LinearToByte(double linear) { return LinearToByte(linear, LinearBytes()); }

std::string_view ColorSpaceName(ColorSpace space) {
  switch (space) {
    case ColorSpace::Linear:
      return "linear";
    case ColorSpace::Oklab:
      return "oklab";
    case ColorSpace::Oklch:
      return "oklch";
    case ColorSpace::Hsl:
      return "hsl";
    default:
      return "srgb";
  }
}

std::string_view HueMethodName(HueMethod method) {
  switch (method) {
    case HueMethod::Longer:
      return "longer";
    case HueMethod::Increasing:
      return "increasing";
    case HueMethod::Decreasing:
      return "decreasing";
    default:
      return "shorter";
  }
}

std::optional<HueMethod> FindHueMethod(std::string_view name) {
  for (const HueMethod method :
       {HueMethod::Shorter, HueMethod::Longer, HueMethod::Increasing, HueMethod::Decreasing}) {
    if (HueMethodName(method) == name) return method;
  }
  return std::nullopt;
}

std::optional<ColorSpace> FindColorSpace(std::string_view name) {
  for (const ColorSpace space :
       {ColorSpace::Srgb, ColorSpace::Linear, ColorSpace::Oklab, ColorSpace::Oklch, ColorSpace::Hsl}) {
    if (ColorSpaceName(space) == name) return space;
  }
  return std::nullopt;
}

}  // namespace huesway
