// Colour input: hexadecimal, the CSS named colours and the CSS functional forms, with the
// bytes worked out by hand (or, for OKLab and OKLCh, from the published matrices), and the list
// split around parentheses.
#include "ColorInput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace huesway {
namespace {

std::string Hex(const Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.red, c.green, c.blue);
  return text;
}

struct ColorCase {
  const char* text;
  const char* hex;
};

// clang-format off
const ColorCase kColors[] = {
    // Hexadecimal, as it always was.
    {"#FF8800", "FF8800"}, {"ff8800", "FF8800"}, {"#f80", "FF8800"}, {" \t#F80 ", "FF8800"},
    {"decade", "DECADE"},  // six hexadecimal letters stay a hexadecimal colour
    // Names in any case; the first and the last of the table, the aliases, the newest.
    {"red", "FF0000"}, {"RebeccaPurple", "663399"}, {"GREY", "808080"}, {"gray", "808080"},
    {"aliceblue", "F0F8FF"}, {"yellowgreen", "9ACD32"}, {"darkslategrey", "2F4F4F"},
    {"lightgoldenrodyellow", "FAFAD2"}, {" navy ", "000080"},
    // rgb(): modern and legacy, numbers, percentages (255 x p / 100), none, mixed.
    {"rgb(255 136 0)", "FF8800"}, {"rgb(255,136,0)", "FF8800"}, {"rgb( 255 , 136 , 0 )", "FF8800"},
    {"RGBA(100% 53.3333% 0% / 1)", "FF8800"}, {"rgb(50% 0 100%)", "8000FF"},
    {"rgb(0.5 1.5 2.5)", "000202"},          // halves round to even
    {"rgb(300 -20 255)", "FF00FF"},          // clamped to 0..255
    {"rgb(none 255 none)", "00FF00"},
    {"rgb(2.55e2 +1E1 .5e1)", "FF0A05"},     // exponents, signs, a leading point
    {"rgb(1-2-3)", "010000"},                // a sign starts a number, as CSS reads it: 1 -2 -3
    {"rgb(255, 0, 0, 100%)", "FF0000"}, {"rgb(10%, 20%, 30%, 1)", "1A334C"},  // 25.5 and 76.5 to the even 26 and 76
    {"rgb(0 0 255 / 2)", "0000FF"},          // an alpha above 1 is clamped to 1
    {"rgb(\n255\t0 0 )", "FF0000"}, {"rgb(255 0 0/1)", "FF0000"},
    // hsl(): the hue as a number or an angle; saturation and lightness as percentages, or as
    // numbers in the modern form.
    {"hsl(120 100% 25%)", "008000"},         // green channel 127.5 exactly, to the even 128
    {"hsl(120deg 100 25)", "008000"}, {"HSL(30 100% 50%)", "FF8000"},
    {"hsl(200grad 100% 50%)", "00FFFF"}, {"hsl(0.5TURN 100% 50%)", "00FFFF"},
    {"hsl(3.14159265rad 100% 50%)", "00FFFF"},
    {"hsla(-120, 100%, 50%, 1)", "0000FF"}, {"hsl(480 100% 50%)", "00FF00"},
    {"hsl(none 0% 50%)", "808080"}, {"hsl(0 -50% 50%)", "808080"},  // saturation below 0 is 0
    {"hsl(0 100% 150%)", "FFFFFF"},          // lightness is not clamped; the colour is clipped
    // oklab(): L as a number or a percentage (100% = 1), a and b (100% = 0.4).
    {"oklab(0.6 -0.1 0.1)", "599233"}, {"oklab(0.5 0 0)", "636363"}, {"OKLAB(100% 0 0)", "FFFFFF"},
    {"oklab(1.5 0 0)", "FFFFFF"}, {"oklab(-1 0 0)", "000000"},   // lightness clamped to 0..1
    {"oklab(50% 100% -100%)", "CD00FF"},     // outside sRGB: each linear channel clipped
    // oklch(): chroma 100% = 0.4, the hue as for hsl().
    {"oklch(0.62796 0.25768 29.2339)", "FF0000"}, {"oklch(0.7 0.1 90)", "B79C51"},
    {"oklch(70% 25% 90deg)", "B79C51"}, {"oklch(0.7 0.1 0.25turn)", "B79C51"},
    {"oklch(0.8 0.05 200)", "98C8CA"},
    {"oklch(50% -0.1 0)", "636363"},         // chroma below 0 is 0
    {"oklch(70% 100% 145)", "00D200"},       // far outside sRGB, clipped
    {"oklch(none none none)", "000000"},
};
// clang-format on

TEST(ColorInput, ReadsEveryForm) {
  for (const ColorCase& c : kColors) {
    SCOPED_TRACE(c.text);
    const ColorReading reading = ReadColor(c.text);
    ASSERT_TRUE(reading) << *reading.error;
    EXPECT_EQ(Hex(reading.value), c.hex);
  }
}

struct RefusalCase {
  const char* text;
  std::string reason;
};

const std::string kForms =
    "a colour is #RRGGBB, RRGGBB, #RGB, a CSS colour name, or rgb(), hsl(), oklab() or oklch()";
const std::string kRgb = "rgb() takes R G B [/ alpha] or R, G, B[, alpha]";
const std::string kHsl = "hsl() takes H S L [/ alpha] or H, S%, L%[, alpha]";
const std::string kOklab = "oklab() takes L a b [/ alpha]";
const std::string kOklch = "oklch() takes L C H [/ alpha]";
const std::string kOpaque = "the output has no transparency, so an alpha must be 1 (100%)";
const std::string kFunctions = "the functions are rgb(), hsl(), oklab() and oklch()";

// clang-format off
const RefusalCase kRefusals[] = {
    {"", kForms}, {"#FF000", kForms}, {"F00", kForms}, {"#FF00FF00", kForms}, {"red1", kForms},
    {"rgb (255 0 0)", kForms},               // no blank between a function's name and "("
    {"grean", "no CSS colour has that name"},
    {"currentcolor", "no CSS colour has that name"},
    {"Transparent", "the output has no transparency"},
    {"rgb(255 0 0 / 0.5)", kOpaque}, {"rgb(255 0 0 / 99%)", kOpaque}, {"rgb(255 0 0 / none)", kOpaque},
    {"rgba(0,0,0,0)", kOpaque}, {"hsl(120 100% 50% / 0)", kOpaque}, {"oklch(0.5 0.1 0 / .5)", kOpaque},
    {"rgb(255, 0%, 0)", kRgb},               // legacy: all numbers or all percentages
    {"rgb(none, 0, 0)", kRgb},               // legacy: no none
    {"rgb(255 0 0, 1)", kRgb}, {"rgb(255, 0, 0 / 1)", kRgb}, {"rgb(255,0,0,)", kRgb},
    {"rgb(255 0)", kRgb}, {"rgb(255 0 0 0)", kRgb}, {"rgb(255 0 0 /)", kRgb}, {"rgb()", kRgb},
    {"rgb(255deg 0 0)", kRgb}, {"rgb(calc(255) 0 0)", kRgb}, {"rgb(5. 0 0)", kRgb},
    {"rgb(1e999 0 0)", kRgb}, {"rgb(red 0 0)", kRgb}, {"rgb(1,,2,3)", kRgb},
    {"rgb(255 0 0", "rgb() must end with \")\""}, {"rgb(255 0 0)x", "rgb() must end with \")\""},
    {"hsl(120, 100, 50%)", kHsl},            // legacy: percentages only
    {"hsl(120%, 100%, 50%)", kHsl}, {"hsl(none, 100%, 50%)", kHsl}, {"hsl(120 100% 50px)", kHsl},
    {"hsla(1e308turn 100% 50%)", "hsla() takes H S L [/ alpha] or H, S%, L%[, alpha]"},
    {"oklab(0.5, 0, 0)", kOklab},            // no legacy form
    {"oklab(0.5 0 0deg)", kOklab}, {"oklch(0.5 0.1 10%)", kOklch},
    {"oklab(0.5 1e300 -1e300)", kOklab},     // nothing finite in sRGB
    {"lab(50% 0 0)", kFunctions}, {"color(srgb 1 0 0)", kFunctions},
};
// clang-format on

TEST(ColorInput, RefusesWithTheReason) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.text);
    const ColorReading reading = ReadColor(c.text);
    ASSERT_FALSE(reading);
    EXPECT_EQ(*reading.error, c.reason);
  }
}

TEST(ColorInput, ListsSplitAtCommasOutsideParentheses) {
  const struct {
    const char* list;
    std::vector<std::string_view> colors;
  } cases[] = {
      {"", {}},
      {"red", {"red"}},
      {"red,#00F", {"red", "#00F"}},
      {"rgb(255, 0, 0),hsl(240,100%,50%), blue", {"rgb(255, 0, 0)", "hsl(240,100%,50%)", " blue"}},
      {"red,,blue", {"red", "", "blue"}},
      {"red,", {"red", ""}},
      {"rgb(1,2,3", {"rgb(1,2,3"}},  // an open parenthesis keeps the rest
      {"a),b", {"a)", "b"}},         // a stray ")" opens nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(SplitColorList(c.list), c.colors);
  }
}

}  // namespace
}  // namespace huesway
