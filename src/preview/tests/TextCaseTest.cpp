// Lower-casing of tag texts, unit by unit.
#include "TextCase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace huesway {
namespace {

// The letters' ends and their neighbours on both sides of each case.
TEST(LowerCaseUnit, Ascii) {
  struct Case {
    char16_t unit;
    char16_t lower;
  };
  const Case cases[] = {
      {u'A', u'a'}, {u'B', u'b'}, {u'M', u'm'}, {u'Y', u'y'},   {u'Z', u'z'},
      {u'@', u'@'}, {u'[', u'['}, {u'`', u'`'}, {u'{', u'{'},   {u'a', u'a'},
      {u'z', u'z'}, {u'0', u'0'}, {u'9', u'9'}, {u' ', u' '},   {u'#', u'#'},
      {u'"', u'"'}, {u'/', u'/'}, {u'~', u'~'}, {u'\0', u'\0'}, {u'\x7F', u'\x7F'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LowerCaseUnit(c.unit), c.lower) << static_cast<int>(c.unit);
  }
}

TEST(LowerCaseUnit, BeyondAscii) {
  EXPECT_EQ(LowerCaseUnit(u'\u00C4'), u'\u00E4');  // Ä
  EXPECT_EQ(LowerCaseUnit(u'\u00D7'), u'\u00D7');  // × has no case
  EXPECT_EQ(LowerCaseUnit(u'\u00DE'), u'\u00FE');  // Þ
  EXPECT_EQ(LowerCaseUnit(u'\u0100'), u'\u0101');  // Ā, a stride-2 run
  EXPECT_EQ(LowerCaseUnit(u'\u0101'), u'\u0101');
  EXPECT_EQ(LowerCaseUnit(u'\u0130'), u'i');                     // İ, simple mapping
  EXPECT_EQ(LowerCaseUnit(u'\u0178'), u'\u00FF');                // Ÿ
  EXPECT_EQ(LowerCaseUnit(u'\u03A3'), u'\u03C3');                // Σ
  EXPECT_EQ(LowerCaseUnit(u'\u0410'), u'\u0430');                // А
  EXPECT_EQ(LowerCaseUnit(u'\u212A'), u'k');                     // Kelvin sign
  EXPECT_EQ(LowerCaseUnit(u'\uFF21'), u'\uFF41');                // fullwidth A
  EXPECT_EQ(LowerCaseUnit(char16_t{0xD83D}), char16_t{0xD83D});  // surrogates stay
  EXPECT_EQ(LowerCaseUnit(char16_t{0xDE00}), char16_t{0xDE00});
  EXPECT_EQ(LowerCaseUnit(u'\uFFFF'), u'\uFFFF');
}

// The whole table against Python's unicodedata 14.0.0 (str.lower() of each unit where it is
// one unit, U+0130 -> U+0069): 1173 units change, and a checksum of the whole mapping.
TEST(LowerCaseUnit, WholeBasicPlane) {
  int changed = 0;
  std::uint32_t sum = 0;
  for (std::uint32_t u = 0; u < 0x10000; ++u) {
    const char16_t lower = LowerCaseUnit(static_cast<char16_t>(u));
    if (lower != u) ++changed;
    sum += (u + 1) * static_cast<std::uint32_t>(lower);
  }
  EXPECT_EQ(changed, 1173);
  EXPECT_EQ(sum, 3652903065u);
}

TEST(LowerCaseInto, KeepsTheLength) {
  std::u16string out = u"left over";
  LowerCaseInto(u"FONT FACE=\"\u00C4RIAL\"", out);
  EXPECT_EQ(out, u"font face=\"\u00E4rial\"");
  LowerCaseInto(u"", out);
  EXPECT_EQ(out, u"");
}

}  // namespace
}  // namespace huesway
