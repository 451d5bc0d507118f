// Fade file codec: the bytes of a record line, reading streams of fields, and malformed files.
#include "FadeFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace huesway {
namespace {

using Values = std::array<std::int16_t, kChannelCount>;

std::vector<Values> ValuesOf(const std::vector<FadeSettings>& records) {
  std::vector<Values> values;
  for (const FadeSettings& record : records) values.push_back(record.ToArray());
  return values;
}

// Shows control bytes in failure messages, where the cases are mostly about line ends.
std::string Visible(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

TEST(FormatFadeRecord, WritesPlainDecimalsCommasAndCrLf) {
  const struct {
    Values values;
    std::string_view bytes;
  } cases[] = {
      {kPresets[0].settings.ToArray(), "255,255,0,37,255,108,0,255,0\r\n"},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, "0,0,0,0,0,0,0,0,0\r\n"},
      {{255, 255, 255, 255, 255, 255, 255, 255, 255}, "255,255,255,255,255,255,255,255,255\r\n"},
      {{1, 10, 100, 9, 90, 200, 5, 50, 250}, "1,10,100,9,90,200,5,50,250\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFadeRecord(FadeSettings::FromArray(c.values)), c.bytes);
  }
  EXPECT_EQ(FormatFadeRecord(kPresets[0].settings).size(), 30u);
  EXPECT_EQ(FormatFadeRecord(FadeSettings{}).size(), 19u);
  EXPECT_EQ(FormatFadeRecord(FadeSettings::FromArray(cases[2].values)).size(), 37u);
}

TEST(FadeFileRoundTrip, EveryValueInEveryPositionComesBack) {
  std::string file;
  std::vector<Values> written;
  for (int v = 0; v < 256; ++v) {
    Values values{};
    for (std::size_t i = 0; i < kChannelCount; ++i) values[i] = static_cast<std::int16_t>((v + 37 * i) % 256);
    const FadeSettings settings = FadeSettings::FromArray(values);
    const FadeFileContents one = ReadFadeFile(FormatFadeRecord(settings));
    ASSERT_FALSE(one.error) << v;
    EXPECT_EQ(ValuesOf(one.records), std::vector<Values>{values}) << v;
    file += FormatFadeRecord(settings);
    written.push_back(values);
  }
  for (const Preset& preset : kPresets) {
    file += FormatFadeRecord(preset.settings);
    written.push_back(preset.settings.ToArray());
  }
  const FadeFileContents all = ReadFadeFile(file);
  ASSERT_FALSE(all.error);
  EXPECT_EQ(ValuesOf(all.records), written);
}

TEST(ReadFadeFile, TakesNineFieldsPerRecordWhereverLinesBreak) {
  const Values first{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const Values second{10, 11, 12, 13, 14, 15, 16, 17, 18};
  const struct {
    std::string_view bytes;
    std::vector<Values> records;
  } cases[] = {
      {"1,2,3,4,5,6,7,8,9\r\n", {first}},
      {"1,2,3,4,5,6,7,8,9", {first}},
      {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18\r\n", {first, second}},
      {"1,2,3,4,5\r\n6,7,8,9\r\n", {first}},
      {"1,2,3,4,5\n6,7,8,9\n", {first}},
      {"1,2,3,4,5\r6,7,8,9\r", {first}},
      {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n", {first}},
      {"1,2\r3,4\n5,6\r\n7,8\n\r9", {first}},
      {"1,2,3,4,5,6,7,8,9,10\r\n11,12,13,14,15,16,17,18\r\n", {first, second}},
      {" 1 ,\t2\t,  3,4  ,5,6,7,8, \t9 \t\r\n", {first}},
      {"\r\n  \r\n\t\n1,2,3,4,5,6,7,8,9\r\n \r\n\r\n10,11,12,13,14,15,16,17,18\r\n\r\n", {first, second}},
      {"1,2,3,4,5\r\n   \r\n\r\n6,7,8,9", {first}},
      {"1,2,3,4,5,6,7,8,9\r\n \t \r\n  \t", {first}},
      {"1,2,3,4,5,6,7,8,9   \t", {first}},
      {"1,2,3,4,5,6,7,8,9\r\r\n\n", {first}},
      {"", {}},
      {"\r\n", {}},
      {" \t \r\n\n\r  \n\t", {}},
  };
  for (const auto& c : cases) {
    const FadeFileContents contents = ReadFadeFile(c.bytes);
    EXPECT_FALSE(contents.error) << Visible(c.bytes) << ": " << DescribeFadeFileError(*contents.error);
    EXPECT_EQ(ValuesOf(contents.records), c.records) << Visible(c.bytes);
  }
}

// Each form is tried in every position of the record, the ninth included.
TEST(ReadFadeFile, ReadsGeneralDecimalsRoundedHalfEven) {
  // Too small for a double, although the exponent alone says otherwise.
  const std::string tinyWithPositiveExponent = "0." + std::string(400, '0') + "1e+5";
  const struct {
    std::string_view text;
    std::int16_t value;
  } cases[] = {
      // The program's own form, and the fields around it: more digits, blanks beside them.
      {"0", 0},
      {"255", 255},
      {"0255", 255},
      {"0000000000000000000000000000000000000000000000000000000000000000000000000000000042", 42},
      {" 9 ", 9},
      {"25\t", 25},
      {"12.5", 12},
      {"13.5", 14},
      {"255.4", 255},
      {"254.5", 254},
      {"0.5", 0},
      {"1.5", 2},
      {"12.50001", 13},
      {"+3", 3},
      {"-0.4", 0},
      {"-0.5", 0},
      {"-0", 0},
      {"007", 7},
      {"1e2", 100},
      {"1E2", 100},
      {"2.55e+2", 255},
      {"2550e-1", 255},
      {".5", 0},
      {".51", 1},
      {"5.", 5},
      {"+.5e1", 5},
      {"1e-400", 0},
      {"-1e-400", 0},
      {"0e99999999999999999999", 0},
      {"1e-99999999999999999999", 0},
      {tinyWithPositiveExponent, 0},
      {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
       0},
  };
  for (const auto& c : cases) {
    for (std::size_t position = 0; position < kChannelCount; ++position) {
      std::string file;
      Values expected{};
      for (std::size_t i = 0; i < kChannelCount; ++i) {
        if (i > 0) file += ',';
        file += i == position ? std::string(c.text) : std::to_string(i + 20);
        expected[i] = static_cast<std::int16_t>(i == position ? c.value : i + 20);
      }
      const FadeFileContents contents = ReadFadeFile(file);
      ASSERT_FALSE(contents.error) << file << ": " << DescribeFadeFileError(*contents.error);
      EXPECT_EQ(ValuesOf(contents.records), std::vector<Values>{expected}) << file;
    }
  }
}

TEST(ReadFadeFile, ReportsTheFirstMalformedFieldAndKeepsNoRecords) {
  using Kind = FadeFileError::Kind;
  const std::string tooLong(40, '7');
  const struct {
    std::string bytes;
    FadeFileError error;
    std::string_view description;
  } cases[] = {
      // Not a number.
      {"0,0,0,0,0,0,0,0,0\r\n1,2,abc,4,5,6,7,8,9\r\n",
       {Kind::NotANumber, 2, 3, 2, 3, "abc"},
       R"(line 2, value 3: "abc" is not a number)"},
      {"1,,3,4,5,6,7,8,9\r\n",
       {Kind::NotANumber, 1, 2, 1, 2, ""},
       "line 1, value 2: an empty field is not a number"},
      {"1,2,3,4,5,6,7,8,\r\n9\r\n",
       {Kind::NotANumber, 1, 9, 1, 9, ""},
       "line 1, value 9: an empty field is not a number"},
      {"1,2,3,4,5,6,7,8,9,\r\n",
       {Kind::NotANumber, 1, 10, 2, 1, ""},
       "line 1, value 10: an empty field is not a number"},
      {",1,2,3,4,5,6,7,8\r\n",
       {Kind::NotANumber, 1, 1, 1, 1, ""},
       "line 1, value 1: an empty field is not a number"},
      {"1,2,3, \t ,5,6,7,8,9\r\n",
       {Kind::NotANumber, 1, 4, 1, 4, ""},
       "line 1, value 4: an empty field is not a number"},
      {"1,2,3,4,5\r\n6,7,8, 1.2.3 \r\n",
       {Kind::NotANumber, 2, 4, 1, 9, "1.2.3"},
       R"(line 2, value 4: "1.2.3" is not a number)"},
      {"0x10,2,3,4,5,6,7,8,9\r\n",
       {Kind::NotANumber, 1, 1, 1, 1, "0x10"},
       R"(line 1, value 1: "0x10" is not a number)"},
      {"1,2,3,4,nan,6,7,8,9\r\n",
       {Kind::NotANumber, 1, 5, 1, 5, "nan"},
       R"(line 1, value 5: "nan" is not a number)"},
      {"1,2,3,4,5,inf,7,8,9\r\n",
       {Kind::NotANumber, 1, 6, 1, 6, "inf"},
       R"(line 1, value 6: "inf" is not a number)"},
      {"1,2,3,4,5,6,-,8,9\r\n",
       {Kind::NotANumber, 1, 7, 1, 7, "-"},
       R"(line 1, value 7: "-" is not a number)"},
      {"1,2,3,4,5,6,7,+,9\r\n",
       {Kind::NotANumber, 1, 8, 1, 8, "+"},
       R"(line 1, value 8: "+" is not a number)"},
      {"1e,2,3,4,5,6,7,8,9", {Kind::NotANumber, 1, 1, 1, 1, "1e"}, ""},
      {"e5,2,3,4,5,6,7,8,9", {Kind::NotANumber, 1, 1, 1, 1, "e5"}, ""},
      {".,2,3,4,5,6,7,8,9", {Kind::NotANumber, 1, 1, 1, 1, "."}, ""},
      {"1 2,2,3,4,5,6,7,8,9", {Kind::NotANumber, 1, 1, 1, 1, "1 2"}, ""},
      {"+-1,2,3,4,5,6,7,8,9", {Kind::NotANumber, 1, 1, 1, 1, "+-1"}, ""},
      {"12abc,2,3,4,5,6,7,8,9", {Kind::NotANumber, 1, 1, 1, 1, "12abc"}, ""},
      {"99 9,2,3,4,5,6,7,8,9", {Kind::NotANumber, 1, 1, 1, 1, "99 9"}, ""},
      {"1,2,3,4,5,6,7,8,9;", {Kind::NotANumber, 1, 9, 1, 9, "9;"}, ""},
      {"1,2,3,2555,5,6,7,8,9", {Kind::OutOfRange, 1, 4, 1, 4, "2555"}, ""},
      {"1,2,3,999,5,6,7,8,9", {Kind::OutOfRange, 1, 4, 1, 4, "999"}, ""},
      {"1e+,2,3,4,5,6,7,8,9", {Kind::NotANumber, 1, 1, 1, 1, "1e+"}, ""},
      {"\f1,2,3,4,5,6,7,8,9", {Kind::NotANumber, 1, 1, 1, 1, "\f1"}, ""},
      {std::string("1\0,2,3,4,5,6,7,8,9", 18),
       {Kind::NotANumber, 1, 1, 1, 1, std::string("1\0", 2)},
       R"(line 1, value 1: "1\x00" is not a number)"},
      // Out of range, after rounding.
      {"1,2,3,4,5,6,7,8,9\r\n0,0,0,0,0,0,0,0,256\r\n",
       {Kind::OutOfRange, 2, 9, 2, 9, "256"},
       R"(line 2, value 9: "256" is outside 0..255)"},
      {"255.5,2,3,4,5,6,7,8,9\r\n",
       {Kind::OutOfRange, 1, 1, 1, 1, "255.5"},
       R"(line 1, value 1: "255.5" is outside 0..255)"},
      {"1,2,3,4,5,6,7,8,9\r\n\r\n1,2,3\r\n-1,5,6,7,8,9\r\n",
       {Kind::OutOfRange, 4, 1, 2, 4, "-1"},
       R"(line 4, value 1: "-1" is outside 0..255)"},
      {"1,2,3,4, 1e9 ,6,7,8,9\r\n",
       {Kind::OutOfRange, 1, 5, 1, 5, "1e9"},
       R"(line 1, value 5: "1e9" is outside 0..255)"},
      {"1,2,3,4,5,6,7,8,1e400", {Kind::OutOfRange, 1, 9, 1, 9, "1e400"}, ""},
      {"-1e400,2,3,4,5,6,7,8,9", {Kind::OutOfRange, 1, 1, 1, 1, "-1e400"}, ""},
      {"-0.6,2,3,4,5,6,7,8,9", {Kind::OutOfRange, 1, 1, 1, 1, "-0.6"}, ""},
      {"1e99999999999999999999,2,3,4,5,6,7,8,9",
       {Kind::OutOfRange, 1, 1, 1, 1, "1e99999999999999999999"},
       ""},
      // Too large for a double, although the exponent alone says otherwise.
      {"1" + std::string(400, '0') + "e-10,2,3,4,5,6,7,8,9",
       {Kind::OutOfRange, 1, 1, 1, 1, "1" + std::string(31, '0') + "..."},
       ""},
      {"1,2,3,4,5,6,7,8,9\r1,2,3,4,5,6,7,8,255.5", {Kind::OutOfRange, 2, 9, 2, 9, "255.5"}, ""},
      // The first bad field decides, whatever follows it.
      {"x,300,2,3,4,5,6,7,8\r\n", {Kind::NotANumber, 1, 1, 1, 1, "x"}, ""},
      {"300,x,2,3,4,5,6,7,8\r\n", {Kind::OutOfRange, 1, 1, 1, 1, "300"}, ""},
      {"300,2,3\r\n", {Kind::OutOfRange, 1, 1, 1, 1, "300"}, ""},
      // Cut short by the end of the file.
      {"5", {Kind::CutShort, 1, 0, 1, 2, ""}, "line 1: record 1 ends after 1 of its 9 values"},
      {"1,2,3,4,5,6,7,8\r\n",
       {Kind::CutShort, 1, 0, 1, 9, ""},
       "line 1: record 1 ends after 8 of its 9 values"},
      {"1,2,3,4,5,6,7,8,9,10\r\n",
       {Kind::CutShort, 1, 0, 2, 2, ""},
       "line 1: record 2 ends after 1 of its 9 values"},
      {"1,2,3,4,5\r\n", {Kind::CutShort, 1, 0, 1, 6, ""}, "line 1: record 1 ends after 5 of its 9 values"},
      {"1,2,3,4,5,6,7,8,9\r\n1,2,3\r\n\r\n \r\n", {Kind::CutShort, 4, 0, 2, 4, ""}, ""},
      {"1,2,3,4,5,6,7,8,9\r\n1,2,3\r\n\t", {Kind::CutShort, 3, 0, 2, 4, ""}, ""},
      // What the message quotes: trimmed, cut when long, bytes it cannot show escaped.
      {"1,2,3,4,5,6,7,8,  " + tooLong + "x  ",
       {Kind::NotANumber, 1, 9, 1, 9, std::string(32, '7') + "..."},
       R"(line 1, value 9: "77777777777777777777777777777777..." is not a number)"},
      {std::string(31, 'a') + "\xC3\xA9zzz,2,3,4,5,6,7,8,9",
       {Kind::NotANumber, 1, 1, 1, 1, std::string(31, 'a') + "..."},
       ""},
      {"\xC3\xA9,2,3,4,5,6,7,8,9",
       {Kind::NotANumber, 1, 1, 1, 1, "\xC3\xA9"},
       "line 1, value 1: \"\xC3\xA9\" is not a number"},
      {"a\x01\x7F\xFF\xC3(\xC2\x85\xED\xA0\x80,2,3,4,5,6,7,8,9",
       {Kind::NotANumber, 1, 1, 1, 1, "a\x01\x7F\xFF\xC3(\xC2\x85\xED\xA0\x80"},
       R"(line 1, value 1: "a\x01\x7F\xFF\xC3(\xC2\x85\xED\xA0\x80" is not a number)"},
  };
  for (const auto& c : cases) {
    const FadeFileContents contents = ReadFadeFile(c.bytes);
    EXPECT_TRUE(contents.records.empty()) << Visible(c.bytes);
    ASSERT_TRUE(contents.error) << Visible(c.bytes);
    EXPECT_EQ(*contents.error, c.error) << Visible(c.bytes) << ": " << DescribeFadeFileError(*contents.error);
    if (!c.description.empty()) {
      EXPECT_EQ(DescribeFadeFileError(*contents.error), c.description);
    }
  }
}

// Editors that save UTF-8 with a signature put EF BB BF in front of the first line.
TEST(ReadFadeFile, SkipsOneLeadingByteOrderMark) {
  const Values first{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const struct {
    std::string_view bytes;
    std::vector<Values> records;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "1,2,3,4,5,6,7,8,9\r\n",
       {first}},
      {"\xEF\xBB\xBF"
       "1,2,3,4,5\r\n6,7,8,9",
       {first}},
      {"\xEF\xBB\xBF"
       "\r\n1,2,3,4,5,6,7,8,9\r\n",
       {first}},
      {"\xEF\xBB\xBF"
       " 1,2,3,4,5,6,7,8,9",
       {first}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF"
       "\r\n",
       {}},
  };
  for (const auto& c : cases) {
    const FadeFileContents contents = ReadFadeFile(c.bytes);
    EXPECT_FALSE(contents.error) << Visible(c.bytes) << ": " << DescribeFadeFileError(*contents.error);
    EXPECT_EQ(ValuesOf(contents.records), c.records) << Visible(c.bytes);
  }
}

// Only one mark, and only at the very start: anywhere else it is part of a field, and the
// message shows it, since it would be invisible as it is.
TEST(ReadFadeFile, RefusesAByteOrderMarkAnywhereElse) {
  using Kind = FadeFileError::Kind;
  const struct {
    std::string_view bytes;
    FadeFileError error;
    std::string_view description;
  } cases[] = {
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "255,2,3,4,5,6,7,8,9",
       {Kind::NotANumber, 1, 1, 1, 1,
        "\xEF\xBB\xBF"
        "255"},
       R"(line 1, value 1: "\xEF\xBB\xBF255" is not a number)"},
      {" \xEF\xBB\xBF"
       "255,2,3,4,5,6,7,8,9",
       {Kind::NotANumber, 1, 1, 1, 1,
        "\xEF\xBB\xBF"
        "255"},
       R"(line 1, value 1: "\xEF\xBB\xBF255" is not a number)"},
      {"1,2,3,4,5,6,7,8,9\r\n\xEF\xBB\xBF"
       "1,2,3,4,5,6,7,8,9",
       {Kind::NotANumber, 2, 1, 2, 1,
        "\xEF\xBB\xBF"
        "1"},
       R"(line 2, value 1: "\xEF\xBB\xBF1" is not a number)"},
      {"\xEF\xBB"
       "1,2,3,4,5,6,7,8,9",
       {Kind::NotANumber, 1, 1, 1, 1,
        "\xEF\xBB"
        "1"},
       R"(line 1, value 1: "\xEF\xBB1" is not a number)"},
  };
  for (const auto& c : cases) {
    const FadeFileContents contents = ReadFadeFile(c.bytes);
    ASSERT_TRUE(contents.error) << Visible(c.bytes);
    EXPECT_EQ(*contents.error, c.error) << Visible(c.bytes);
    EXPECT_EQ(DescribeFadeFileError(*contents.error), c.description);
  }
}

}  // namespace
}  // namespace huesway
