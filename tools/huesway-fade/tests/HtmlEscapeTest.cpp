// The HTML escape of UTF-8 bytes: both scans against a byte-by-byte copy, over every length and
// every place of the escaped bytes around the blocks' edges.
#include "HtmlEscape.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace huesway {
namespace {

// The rule itself, one byte at a time.
std::string Expected(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const char* entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : nullptr;
    out += entity != nullptr ? std::string(entity) : std::string(1, c);
  }
  return out;
}

// The escape of text by one scan, in a buffer of exactly the room promised, with a guard after
// it that must stay untouched.
std::string Escaped(std::string_view text, ByteScan scan) {
  const std::size_t room = text.size() * kLongestHtmlEscape + kHtmlEscapeSlack;
  constexpr std::size_t kGuard = 32;
  std::vector<char> buffer(room + kGuard, '\x5A');
  char* end = EscapeHtmlBytes(text, buffer.data(), scan);
  for (std::size_t k = room; k < buffer.size(); ++k) {
    if (buffer[k] != '\x5A') ADD_FAILURE() << "wrote past the room at " << k << " for length " << text.size();
  }
  return std::string(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

constexpr ByteScan kScans[] = {ByteScan::Portable, ByteScan::Fastest};

TEST(HtmlEscape, TableOfCases) {
  const struct {
    std::string text, html;
  } cases[] = {
      {"", ""},
      {"a", "a"},
      {"&", "&amp;"},
      {"<>", "&lt;&gt;"},
      {"Text To Fade... <&> Text To Fade... <&> Text To Fade... <&> ",
       "Text To Fade... &lt;&amp;&gt; Text To Fade... &lt;&amp;&gt; Text To Fade... &lt;&amp;&gt; "},
      {std::string(40, '&'),
       [] {
         std::string s;
         for (int k = 0; k < 40; ++k) s += "&amp;";
         return s;
       }()},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80 & \"quoted\" 'single' = ; # \x26\x3C",
       "caf\xC3\xA9 \xF0\x9F\x98\x80 &amp; \"quoted\" 'single' = ; # &amp;&lt;"},
  };
  for (const auto& c : cases) {
    for (const ByteScan scan : kScans) EXPECT_EQ(Escaped(c.text, scan), c.html) << c.text;
  }
}

// Every length up to a few blocks, with one escaped byte at every place, and the near neighbours
// of the three ("%", "'", ";", "=", "?") that a wrong comparison would take for them.
TEST(HtmlEscape, OneEscapeAtEveryPlace) {
  for (std::size_t n = 1; n <= 80; ++n) {
    for (std::size_t at = 0; at < n; ++at) {
      for (const char c : {'&', '<', '>', '%', '\'', ';', '=', '?', '\x80', '\xA6', '\xBC', '\xFF'}) {
        std::string text(n, 'x');
        text[at] = c;
        for (const ByteScan scan : kScans) ASSERT_EQ(Escaped(text, scan), Expected(text)) << n << " " << at;
      }
    }
  }
}

TEST(HtmlEscape, RandomBytesAgree) {
  std::mt19937 random(20270103);
  const std::string alphabet = std::string("&<>&<>ab \xC3\xA9\x7F", 13) + std::string(1, '\0');
  for (int round = 0; round < 3000; ++round) {
    const std::size_t n = random() % 300;
    std::string text(n, ' ');
    const bool dense = round % 2 == 0;
    for (char& c : text) {
      c = dense ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
    }
    const std::string expected = Expected(text);
    for (const ByteScan scan : kScans) ASSERT_EQ(Escaped(text, scan), expected) << round;
  }
}

TEST(HtmlEscape, BlocksOnX86) {
#if defined(__x86_64__) || defined(_M_X64)
  EXPECT_TRUE(kByteScanHasSse2);
#else
  GTEST_SKIP() << "no SSE2 on this architecture";
#endif
}

}  // namespace
}  // namespace huesway
