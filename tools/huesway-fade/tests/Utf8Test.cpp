// UTF-8 <-> UTF-16 conversion at the encoding boundaries and on ill-formed input.
#include "Utf8.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace huesway {
namespace {

struct WellFormedCase {
  const char* what;
  std::string utf8;
  std::u16string utf16;
};

const WellFormedCase kWellFormed[] = {
    {"empty", "", u""},
    {"ASCII, NUL included", std::string("a\0~\x7F", 4), std::u16string(u"a\0~\x7F", 4)},
    {"two-byte bounds U+0080 U+07FF", "\xC2\x80\xDF\xBF", u"\u0080\u07FF"},
    {"three-byte bounds U+0800 U+FFFF", "\xE0\xA0\x80\xEF\xBF\xBF", u"\u0800\uFFFF"},
    {"around the surrogates U+D7FF U+E000", "\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},
    {"four-byte bounds U+10000 U+10FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF"},
    {"emoji between letters", "a\xF0\x9F\x98\x80z", u"a\U0001F600z"},
};

TEST(Utf8, WellFormedConvertsBothWays) {
  for (const WellFormedCase& c : kWellFormed) {
    SCOPED_TRACE(c.what);
    std::size_t invalidAt = 12345;
    EXPECT_EQ(Utf8ToUtf16(c.utf8, &invalidAt), c.utf16);
    EXPECT_EQ(invalidAt, 12345u) << "untouched on success";
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

struct IllFormedCase {
  const char* what;
  std::string utf8;
  std::size_t invalidAt;
};

const IllFormedCase kIllFormed[] = {
    {"lone continuation byte", "ab\x80", 2},
    {"C0 overlong slash", "\xC0\xAF", 0},
    {"C1 overlong", "\xC1\xBF", 0},
    {"three-byte overlong", "x\xE0\x80\xAF", 1},
    {"four-byte overlong", "\xF0\x8F\xBF\xBF", 0},
    {"encoded high surrogate", "\xED\xA0\x80", 0},
    {"encoded low surrogate", "ok\xED\xBF\xBF", 2},
    {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", 0},
    {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
    {"F5 lead", "\xF5\x80\x80\x80", 0},
    {"FF byte", "a\xFF", 1},
    {"truncated two-byte at the end", "abc\xC3", 3},
    {"truncated four-byte at the end", "a\xF0\x9F\x98", 1},
    {"truncated three-byte before ASCII", "\xE2\x82z", 0},
    {"second sequence bad after a good one", "\xC3\xA9\xC3", 2},
};

TEST(Utf8, IllFormedIsRefusedAtItsFirstByte) {
  for (const IllFormedCase& c : kIllFormed) {
    SCOPED_TRACE(c.what);
    std::size_t invalidAt = 12345;
    EXPECT_EQ(Utf8ToUtf16(c.utf8, &invalidAt), std::nullopt);
    EXPECT_EQ(invalidAt, c.invalidAt);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), std::nullopt) << "the offset is optional";
  }
}

TEST(Utf16ToUtf8, UnpairedSurrogatesAreRefused) {
  const std::u16string cases[] = {
      {u'a', char16_t{0xD83D}},                                // high at the end
      {char16_t{0xDE00}, u'a'},                                // low alone
      {char16_t{0xD83D}, u'a', char16_t{0xDE00}},              // high, then not a low
      {char16_t{0xDE00}, char16_t{0xD83D}},                    // pair in the wrong order
      {char16_t{0xD83D}, char16_t{0xD83D}, char16_t{0xDE00}},  // two highs
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Utf16ToUtf8(cases[i]), std::nullopt) << "case " << i;
  }
}

// The check that allocates nothing reads long input a piece at a time; it finds what the full
// conversion finds, wherever the pieces end.
TEST(Utf8, FindInvalidAgreesWithTheConversion) {
  std::mt19937 random(8);
  const char* pieces[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  const char* faults[] = {"\x80",         "\xC3",
                          "\xE2\x82",     "\xC0\xAF",
                          "\xED\xA0\x80", "\xF4\x90\x80\x80",
                          "\xFF",         "\x80\x80\x80\x80\x80"};
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    const std::size_t length = 400 + random() % 1400;  // across several pieces
    while (bytes.size() < length) bytes += pieces[random() % std::size(pieces)];
    if (round % 4 != 0) bytes.insert(random() % bytes.size(), faults[random() % std::size(faults)]);
    std::size_t invalidAt = 0;
    const bool wellFormed = Utf8ToUtf16(bytes, &invalidAt).has_value();
    for (const ByteScan scan : {ByteScan::Portable, ByteScan::Fastest}) {
      const std::optional<std::size_t> found = FindInvalidUtf8(bytes, scan);
      ASSERT_EQ(found.has_value(), !wellFormed) << round;
      if (found) {
        ASSERT_EQ(*found, invalidAt) << round;
      }
    }
  }
  for (const IllFormedCase& c : kIllFormed) {
    for (const ByteScan scan : {ByteScan::Portable, ByteScan::Fastest})
      EXPECT_EQ(FindInvalidUtf8(c.utf8, scan), c.invalidAt) << c.what;
  }
  EXPECT_EQ(FindInvalidUtf8(""), std::nullopt);
}

// Long runs of ASCII, which the scans skip a block or a word at a time, with a fault or a
// character of more bytes at every place around the blocks' edges.
TEST(Utf8, FindInvalidSkipsAsciiAlikeWithBothScans) {
  for (std::size_t n = 1; n <= 72; ++n) {
    for (std::size_t at = 0; at < n; ++at) {
      for (const char* inserted : {"\x80", "\xC3\xA9", "\xE2\x82", "\xFF", "\xF0\x9F\x98\x80"}) {
        std::string bytes(n, 'x');
        bytes.insert(at, inserted);
        std::size_t invalidAt = 0;
        const bool wellFormed = Utf8ToUtf16(bytes, &invalidAt).has_value();
        for (const ByteScan scan : {ByteScan::Portable, ByteScan::Fastest}) {
          const std::optional<std::size_t> found = FindInvalidUtf8(bytes, scan);
          ASSERT_EQ(found.has_value(), !wellFormed) << n << " " << at;
          if (found) {
            ASSERT_EQ(*found, invalidAt) << n << " " << at;
          }
        }
      }
    }
  }
}

// Both scans count the bytes that are not continuation bytes, at every length around the blocks
// and past the 255 blocks after which the vector's per-byte counters are summed.
TEST(Utf8, CodePointCountScansAgree) {
  std::mt19937 random(4080);
  const std::string pieces[] = {"a",    "\xC3\xA9",          "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                "\x7F", std::string(1, '\0')};
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 70; ++n) lengths.push_back(n);
  for (const std::size_t n : {4079u, 4080u, 4081u, 4096u, 8160u, 8161u, 20000u}) lengths.push_back(n);
  for (const std::size_t n : lengths) {
    for (int round = 0; round < 4; ++round) {
      std::string bytes;
      std::size_t codePoints = 0;
      while (bytes.size() < n) {
        bytes += pieces[random() % std::size(pieces)];
        ++codePoints;
      }
      // Any bytes at all: the count is of bytes outside 0x80..0xBF, well-formed or not.
      std::string any(n, ' ');
      std::size_t leads = 0;
      for (char& c : any) {
        c = static_cast<char>(random() % 256);
        leads += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
      }
      for (const ByteScan scan : {ByteScan::Portable, ByteScan::Fastest}) {
        ASSERT_EQ(CodePointCount(bytes, scan), codePoints) << n;
        ASSERT_EQ(CodePointCount(any, scan), leads) << n;
      }
    }
  }
}

}  // namespace
}  // namespace huesway
