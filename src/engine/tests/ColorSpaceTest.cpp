// The colour spaces against published values, the byte table against the transfer function,
// and round trips of stop colours through every space.
#include "ColorSpace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace huesway {
namespace {

void ExpectNear(Components got, Components want, double tolerance) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// The test colours published with OKLab: XYZ (D65) and their L, a, b to three decimals.
TEST(ColorSpace, OklabOfThePublishedTestColours) {
  const struct {
    Components xyz, lab;
  } cases[] = {
      {{0.950, 1.000, 1.089}, {1.000, 0.000, 0.000}},
      {{1.000, 0.000, 0.000}, {0.450, 1.236, -0.019}},
      {{0.000, 1.000, 0.000}, {0.922, -0.671, 0.263}},
      {{0.000, 0.000, 1.000}, {0.153, -1.415, -0.449}},
  };
  for (const auto& c : cases) ExpectNear(XyzToOklab(c.xyz), c.lab, 0.0005 + 1e-12);
}

// sRGB primaries in OKLCh as CSS Color 4 lists them, through the linear-sRGB matrix.
TEST(ColorSpace, OklchOfTheSrgbPrimaries) {
  const struct {
    int r, g, b;
    Components lch;
  } cases[] = {
      {255, 0, 0, {0.62796, 0.25768, 29.2339}},
      {0, 255, 0, {0.86644, 0.29483, 142.4953}},
      {0, 0, 255, {0.45201, 0.31321, 264.052}},
  };
  for (const auto& c : cases) {
    const Components lch = ToSpace(ColorSpace::Oklch, static_cast<std::int16_t>(c.r),
                                   static_cast<std::int16_t>(c.g), static_cast<std::int16_t>(c.b));
    EXPECT_NEAR(lch.x, c.lch.x, 1e-4);
    EXPECT_NEAR(lch.y, c.lch.y, 1e-4);
    EXPECT_NEAR(lch.z, c.lch.z, 1e-2);
  }
  const Components white = ToSpace(ColorSpace::Oklab, 255, 255, 255);
  ExpectNear(white, {1.0, 0.0, 0.0}, 1e-4);
}

// The two pieces of the transfer function meet at the break point 0.04045 / 0.0031308.
TEST(ColorSpace, SrgbTransferAtItsBreakPoint) {
  EXPECT_NEAR(SrgbToLinear(0.04045), 0.0031308, 1e-7);
  EXPECT_NEAR(std::pow((0.04045 + 0.055) / 1.055, 2.4), SrgbToLinear(0.04045), 1e-8);
  EXPECT_NEAR(LinearToSrgb(0.0031308), 0.04045, 1e-6);
  // The published constants are rounded: the two pieces differ by about 3e-8 there.
  EXPECT_NEAR(LinearToSrgb(std::nextafter(0.0031308, 1.0)), LinearToSrgb(0.0031308), 1e-7);
  EXPECT_DOUBLE_EQ(SrgbToLinear(0.0), 0.0);
  EXPECT_DOUBLE_EQ(SrgbToLinear(1.0), 1.0);
  EXPECT_NEAR(SrgbToLinear(0.5), 0.214041140, 1e-9);
  EXPECT_NEAR(LinearToSrgb(0.5), 0.735356983, 1e-9);
}

TEST(ColorSpace, HslOfKnownColours) {
  const struct {
    int r, g, b;
    Components hsl;
  } cases[] = {
      {255, 0, 0, {0, 1, 0.5}},           {0, 255, 0, {120, 1, 0.5}},
      {0, 0, 255, {240, 1, 0.5}},         {255, 255, 0, {60, 1, 0.5}},
      {255, 0, 255, {300, 1, 0.5}},       {128, 128, 128, {0, 0, 128 / 255.0}},
      {255, 128, 0, {30.117647, 1, 0.5}}, {51, 102, 153, {210, 0.5, 0.4}},
  };
  for (const auto& c : cases) {
    ExpectNear(ToSpace(ColorSpace::Hsl, static_cast<std::int16_t>(c.r), static_cast<std::int16_t>(c.g),
                       static_cast<std::int16_t>(c.b)),
               c.hsl, 1e-6);
  }
}

// The table gives what the power function and half-even rounding give, at every point where
// the byte changes and in between.
TEST(ColorSpace, LinearToByteAgreesWithTheTransferFunction) {
  const auto direct = [](double x) {
    const double c = x < 0 ? 0 : (x > 1 ? 1 : x);
    const double e = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<int>(std::nearbyint(255 * e));
  };
  for (int k = 0; k < 255; ++k) {
    const double t = SrgbToLinear((k + 0.5) / 255.0);
    double x = t;
    for (int step = 0; step < 8; ++step) x = std::nextafter(x, -1.0);
    for (int step = 0; step < 16; ++step, x = std::nextafter(x, 2.0)) {
      ASSERT_EQ(LinearToByte(x), direct(x)) << k << " " << x;
    }
  }
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> value(-0.1, 1.1);
  for (int n = 0; n < 100000; ++n) {
    const double x = value(random);
    ASSERT_EQ(LinearToByte(x), direct(x)) << x;
  }
  EXPECT_EQ(LinearToByte(0.5), 188);
  EXPECT_EQ(LinearToByte(1.0), 255);
  EXPECT_EQ(LinearToByte(-3.0), 0);
  EXPECT_EQ(EncodedToByte(0.5), 128);  // 127.5, the tie, goes to the even 128
  EXPECT_EQ(EncodedToByte(2.5 / 255), 2);
  EXPECT_EQ(EncodedToByte(1.7), 255);
}

// Byte colours through a space and back come out as they went in.
TEST(ColorSpace, StopColoursRoundTripThroughEverySpace) {
  const auto back = [](ColorSpace space, Components c) {
    switch (space) {
      case ColorSpace::Hsl:
        c = HslToSrgb(c);
        return Components{double(EncodedToByte(c.x)), double(EncodedToByte(c.y)), double(EncodedToByte(c.z))};
      case ColorSpace::Srgb:
        return Components{double(EncodedToByte(c.x)), double(EncodedToByte(c.y)), double(EncodedToByte(c.z))};
      case ColorSpace::Oklch:
        c = OklchToOklab(c);
        [[fallthrough]];
      case ColorSpace::Oklab:
        c = OklabToLinearSrgb(c);
        break;
      default:
        break;
    }
    return Components{double(LinearToByte(c.x)), double(LinearToByte(c.y)), double(LinearToByte(c.z))};
  };
  for (const ColorSpace space :
       {ColorSpace::Srgb, ColorSpace::Linear, ColorSpace::Oklab, ColorSpace::Oklch, ColorSpace::Hsl}) {
    SCOPED_TRACE(std::string(ColorSpaceName(space)));
    for (int r = 0; r < 256; r += 15) {
      for (int g = 0; g < 256; g += 5) {
        for (int b = 0; b < 256; b += 3) {
          const Components c = ToSpace(space, static_cast<std::int16_t>(r), static_cast<std::int16_t>(g),
                                       static_cast<std::int16_t>(b));
          const Components bytes = back(space, c);
          ASSERT_LE(std::fabs(bytes.x - r) + std::fabs(bytes.y - g) + std::fabs(bytes.z - b), 0.0)
              << r << "," << g << "," << b;
        }
      }
    }
  }
}

TEST(ColorSpace, NamesAreExact) {
  EXPECT_EQ(FindColorSpace("oklch"), ColorSpace::Oklch);
  EXPECT_EQ(FindColorSpace("linear"), ColorSpace::Linear);
  EXPECT_EQ(FindColorSpace("hsl"), ColorSpace::Hsl);
  EXPECT_EQ(FindColorSpace("srgb"), ColorSpace::Srgb);
  EXPECT_EQ(FindColorSpace("oklab"), ColorSpace::Oklab);
  EXPECT_EQ(FindColorSpace("OKLab"), std::nullopt);
  EXPECT_EQ(FindColorSpace("hsv"), std::nullopt);
  EXPECT_EQ(FindColorSpace(""), std::nullopt);
}

}  // namespace
}  // namespace huesway
