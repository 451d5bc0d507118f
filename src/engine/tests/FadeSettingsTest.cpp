// Fade settings: canonical order, colour layout, rounding and the presets.
#include "FadeSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace huesway {
namespace {

TEST(FadeSettings, NamedAndIndexedAccessShareTheCanonicalOrder) {
  FadeSettings s = FadeSettings::FromArray({1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(s.red1, 1);
  EXPECT_EQ(s.green1, 2);
  EXPECT_EQ(s.blue1, 3);
  EXPECT_EQ(s.red2, 4);
  EXPECT_EQ(s.blue3, 9);
  EXPECT_EQ(s[Channel::Green3], 8);
  s[Channel::Blue2] = 60;
  EXPECT_EQ(s.blue2, 60);
  EXPECT_EQ(s.Stop(1), (Rgb{4, 5, 60}));
  EXPECT_EQ(s.ToArray()[5], 60);
}

TEST(FadeSettings, ColorValueIsBlueGreenRed) {
  EXPECT_EQ(ColorValue(255, 0, 0), 0x0000FFu);
  EXPECT_EQ(ColorValue(0, 255, 0), 0x00FF00u);
  EXPECT_EQ(ColorValue(1, 2, 3), 0x030201u);
  EXPECT_EQ(RedOf(0x030201u), 1);
  EXPECT_EQ(GreenOf(0x030201u), 2);
  EXPECT_EQ(BlueOf(0x030201u), 3);
}

TEST(Rounding, TiesGoToEven) {
  const struct {
    double in;
    double out;
  } cases[] = {{2.5, 2},     {3.5, 4},     {12.5, 12}, {13.5, 14},
               {255.4, 255}, {-0.5, -0.0}, {-1.5, -2}, {0.49999999999999994, 0},
               {254.5, 254}, {255.5, 256}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Rounding, ChannelConversionAcceptsOnly0To255AfterRounding) {
  EXPECT_EQ(ChannelFromNumber(12.5), 12);
  EXPECT_EQ(ChannelFromNumber(255.4), 255);
  EXPECT_EQ(ChannelFromNumber(-0.5), 0);              // rounds to zero
  EXPECT_EQ(ChannelFromNumber(255.5), std::nullopt);  // rounds to 256
  EXPECT_EQ(ChannelFromNumber(-0.6), std::nullopt);
  EXPECT_EQ(ChannelFromNumber(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
  EXPECT_EQ(ChannelFromNumber(std::numeric_limits<double>::infinity()), std::nullopt);
}

TEST(Presets, CaptionsAndValuesInMenuOrder) {
  ASSERT_EQ(kPresets.size(), 4u);
  EXPECT_EQ(kPresets[0].caption, u"Yellow-Green");
  EXPECT_EQ(kPresets[0].settings.ToArray(),
            (std::array<std::int16_t, 9>{255, 255, 0, 37, 255, 108, 0, 255, 0}));
  EXPECT_EQ(kPresets[1].caption, u"Blue-White");
  EXPECT_EQ(kPresets[1].settings.ToArray(),
            (std::array<std::int16_t, 9>{0, 0, 178, 0, 100, 255, 0, 186, 255}));
  EXPECT_EQ(kPresets[2].caption, u"Orange-Yellow-Red");
  EXPECT_EQ(kPresets[2].settings.ToArray(),
            (std::array<std::int16_t, 9>{255, 108, 0, 255, 201, 0, 255, 62, 0}));
  EXPECT_EQ(kPresets[3].caption, u"Blue-Violet-Blue");
  EXPECT_EQ(kPresets[3].settings.ToArray(),
            (std::array<std::int16_t, 9>{62, 0, 255, 255, 0, 255, 62, 108, 255}));
}

TEST(Presets, LookupIsExact) {
  ASSERT_NE(FindPreset(u"Blue-White"), nullptr);
  EXPECT_EQ(FindPreset(u"Blue-White")->settings.blue3, 255);
  EXPECT_EQ(FindPreset(u"blue-white"), nullptr);
  EXPECT_EQ(FindPreset(u"Blue-White "), nullptr);
  EXPECT_EQ(FindPreset(u""), nullptr);
}

}  // namespace
}  // namespace huesway
