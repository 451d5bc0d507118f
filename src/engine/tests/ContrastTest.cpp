// Relative luminance and contrast ratio against WCAG 2's definitions and well-known pairs.
#include "Contrast.h"

#include <gtest/gtest.h>

namespace huesway {
namespace {

TEST(Contrast, LuminanceRunsFromBlackToWhite) {
  EXPECT_EQ(RelativeLuminance({0, 0, 0}), 0.0);
  EXPECT_NEAR(RelativeLuminance({255, 255, 255}), 1.0, 1e-12);
}

TEST(Contrast, EachPrimaryWeighsItsCoefficient) {
  EXPECT_NEAR(RelativeLuminance({255, 0, 0}), 0.2126, 1e-12);
  EXPECT_NEAR(RelativeLuminance({0, 255, 0}), 0.7152, 1e-12);
  EXPECT_NEAR(RelativeLuminance({0, 0, 255}), 0.0722, 1e-12);
}

TEST(Contrast, DarkChannelsAreLinearBelowTheKnee) {
  // 10/255 is below 0.03928, read as a straight line; 11/255 is above it, on the power curve.
  EXPECT_NEAR(RelativeLuminance({10, 10, 10}), 10 / 255.0 / 12.92, 1e-15);
  EXPECT_NEAR(RelativeLuminance({11, 11, 11}), 0.003346535763899161, 1e-12);
}

TEST(Contrast, BlackOnWhiteIsTwentyOne) {
  EXPECT_NEAR(ContrastRatio(RelativeLuminance({0, 0, 0}), RelativeLuminance({255, 255, 255})), 21.0, 1e-12);
}

TEST(Contrast, TheRatioIsTheSameInEitherOrder) {
  const double grey = RelativeLuminance({0x77, 0x77, 0x77});
  EXPECT_EQ(ContrastRatio(grey, 1.0), ContrastRatio(1.0, grey));
}

TEST(Contrast, GreysEitherSideOfFourAndAHalf) {
  // #767676 is the lightest grey that passes 4.5:1 on white; #777777 just fails.
  EXPECT_NEAR(ContrastRatio(RelativeLuminance({0x76, 0x76, 0x76}), 1.0), 4.542224959605253, 1e-12);
  EXPECT_NEAR(ContrastRatio(RelativeLuminance({0x77, 0x77, 0x77}), 1.0), 4.478089453577214, 1e-12);
}

TEST(Contrast, EqualColoursHaveRatioOne) {
  const double red = RelativeLuminance({255, 0, 0});
  EXPECT_EQ(ContrastRatio(red, red), 1.0);
}

}  // namespace
}  // namespace huesway
