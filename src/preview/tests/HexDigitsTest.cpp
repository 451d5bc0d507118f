// The colour-digit readers: HexDigitValue and HexToNumber.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HexDigits.h"
#include "TextCase.h"

namespace huesway {
namespace {

// Pins down the two number readers and the integer shortcut by comparing them with tables and with
// full sweeps. HexDigitValue takes one upper-case digit and gives 0 for everything else, while
// HexToNumber accepts both cases and sums in single precision, so its tables hold rounded results.
// The last test then uses HexToNumber as the reference for HexToInteger, so a wrong HexToNumber
// has to be caught by the tables before it.
TEST(HexDigitValue, Table) {
  struct Case {
    std::u16string_view text;
    int value;
  };
  const Case cases[] = {
      {u"0", 0}, {u"1", 1}, {u"9", 9}, {u"A", 10}, {u"B", 11}, {u"E", 14},     {u"F", 15},
      {u"a", 0}, {u"f", 0}, {u"G", 0}, {u"g", 0},  {u"", 0},   {u"AB", 0},     {u"10", 0},
      {u" ", 0}, {u"#", 0}, {u"/", 0}, {u":", 0},  {u"@", 0},  {u"\uFF21", 0}, {u"\u0660", 0},
  };
  for (const Case& c : cases) {
    // The message keeps only the low byte of each unit, so U+FF21 would show as "!"; the
    // comparison itself is unaffected.
    EXPECT_EQ(HexDigitValue(c.text), c.value) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(HexDigitValue, OnlyTheSixteenDigitsHaveValues) {
  int nonZero = 0;
  // The counter is wider than 16 bits because a char16_t would wrap to 0 and never reach the
  // bound.
  for (unsigned u = 0; u < 0x10000; ++u) {
    const auto c = static_cast<char16_t>(u);
    if (HexDigitValue(std::u16string_view(&c, 1)) != 0) ++nonZero;
  }
  EXPECT_EQ(nonZero, 15);  // 1-9 and A-F; "0" is worth 0
}

TEST(HexToNumber, Table) {
  struct Case {
    std::u16string_view text;
    float value;
  };
  // Sums run from the last digit to the first, and rounding depends on that order: "12345678" is
  // exactly 305419896, but adding 2^28 last lands between multiples of 32 and gives 305419904.
  const Case cases[] = {
      {u"", 0.0f},
      {u"0", 0.0f},
      {u"7", 7.0f},
      {u"ff", 255.0f},
      {u"FF", 255.0f},
      {u"Ff", 255.0f},
      {u"10", 16.0f},
      {u"80", 128.0f},
      {u"zz", 0.0f},
      {u"g1", 1.0f},  // a non-digit counts 0 and keeps its place
      {u"1g", 16.0f},
      {u"#F", 15.0f},
      {u"abcdef", 11259375.0f},
      {u"FFFFFF", 16777215.0f},     // six digits are exact
      {u"1000001", 16777216.0f},    // 16777217 is not a single-precision number; the tie goes even
      {u"1000000F", 268435456.0f},  // the 15 read first is lost when 2^28 is added to it
      {u"FFFFFFF", 268435456.0f},
      {u"12345678", 305419904.0f},
      {u"89ABCDEF", 2309737984.0f},
      {u"FFFFFFFF", 4294967296.0f},
      {u"23456789", 591751040.0f},
      {u"123456789", 591751040.0f},  // of nine characters only the last eight count
      {u"xxxxxxxxFF", 255.0f},
      {u"FFFFFFFFFFFF0000", 4294901760.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HexToNumber(c.text), c.value) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(HexToNumber, EveryTwoDigitPairInEitherCase) {
  const std::u16string_view upper = u"0123456789ABCDEF";
  const std::u16string_view lower = u"0123456789abcdef";
  for (int hi = 0; hi < 16; ++hi) {
    for (int lo = 0; lo < 16; ++lo) {
      const std::u16string a{upper[hi], upper[lo]};
      const std::u16string b{lower[hi], lower[lo]};
      const std::u16string mixed{lower[hi], upper[lo]};
      // With hi = 10 and lo = 15, "AF", "af" and "aF" must all give 175.
      const auto expected = static_cast<float>(hi * 16 + lo);
      EXPECT_EQ(HexToNumber(a), expected);
      EXPECT_EQ(HexToNumber(b), expected);
      EXPECT_EQ(HexToNumber(mixed), expected);
    }
  }
}

// HexToInteger stands in for HexToNumber up to six units, also where the colour tag reads
// its digits without lower-casing them first.
TEST(HexToInteger, AgreesWithHexToNumber) {
  std::vector<char16_t> units;
  for (char16_t c = 0; c < 0x80; ++c) units.push_back(c);
  // Beyond ASCII come units that resemble digits or letters, or whose lower-case form is ASCII,
  // such as U+0130, plus a lone surrogate.
  for (char16_t c : {u'\u00AA', u'\u0130', u'\u212A', u'\u0660', u'\uFF10', u'\uFF21', u'\uFF41',
                     static_cast<char16_t>(0xD83D)})
    units.push_back(c);
  for (char16_t a : units) {
    EXPECT_EQ(HexToInteger(std::u16string_view(&a, 1)), HexToNumber(std::u16string_view(&a, 1))) << int{a};
    for (char16_t b : units) {
      const char16_t pair[2] = {a, b};
      // ASSERT stops at the first bad pair, where EXPECT could report thousands. Values up to six
      // digits fit a float exactly, so equality is strict.
      ASSERT_EQ(HexToInteger(std::u16string_view(pair, 2)), HexToNumber(std::u16string_view(pair, 2)))
          << int{a} << " " << int{b};
    }
  }
  for (std::u16string_view digits : {u"", u"abc", u"FfEe01", u"123456", u"fFfFfF", u"0g0G0z", u"12345"})
    EXPECT_EQ(HexToInteger(digits), HexToNumber(digits)) << std::string(digits.begin(), digits.end());
  for (char32_t u = 0; u < 0x10000; ++u) {
    const auto c = static_cast<char16_t>(u);
    const char16_t lowered = LowerCaseUnit(c);
    // The integer reader gets the raw unit and the reference the lower-cased one, which shows that
    // skipping the lower-casing changes no value.
    ASSERT_EQ(HexToInteger(std::u16string_view(&c, 1)), HexToNumber(std::u16string_view(&lowered, 1)))
        << int{c};
  }
}

}  // namespace
}  // namespace huesway
