// ReplaceAll against a naive loop that rebuilds the text for every replacement.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ReplaceAll.h"

namespace huesway {
namespace {

struct Outcome {
  std::u16string text;
  int pumps = 0;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// The behaviour at its plainest: search from the start, yield, replace the first occurrence.
// Gives up (no value) after a step limit, for rewritings that would run too long.
std::optional<Outcome> NaiveReplaceAll(std::u16string_view text, std::u16string_view find,
                                       std::u16string_view replacement, int limit = 10000) {
  Outcome out{std::u16string(text), 0};
  for (std::size_t pos = out.text.find(find); pos != std::u16string::npos; pos = out.text.find(find)) {
    if (++out.pumps > limit) return std::nullopt;
    out.text = out.text.substr(0, pos) + std::u16string(replacement) + out.text.substr(pos + find.size());
  }
  return out;
}

Outcome Replace(std::u16string_view text, std::u16string_view find, std::u16string_view replacement) {
  Outcome out;
  out.text = ReplaceAll(text, find, replacement, [&] { ++out.pumps; });
  return out;
}

std::string Narrow(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out.push_back(c == u'\r' ? '~' : static_cast<char>(c));
  return out;
}

TEST(ReplaceAll, Table) {
  struct Case {
    std::u16string_view text, find, replacement, expected;
    int pumps;
  };
  const Case cases[] = {
      {u"a\rb\r", u"\r", u"+chr13+", u"a+chr13+b+chr13+", 2},
      {u"\r\n", u"\r", u"+chr13+", u"+chr13+\n", 1},
      {u"\r\r\r", u"\r", u"+chr13+", u"+chr13++chr13++chr13+", 3},
      {u"no breaks", u"\r", u"+chr13+", u"no breaks", 0},
      {u"", u"\r", u"+chr13+", u"", 0},
      {u"hello", u"l", u"L", u"heLLo", 2},
      {u"hello", u"l", u"", u"heo", 2},
      // A replacement forms a new occurrence with the text before it ...
      {u"aab", u"ab", u"b", u"b", 2},
      {u"xaaby", u"ab", u"b", u"xby", 2},
      // ... with the text after it ...
      {u"abb", u"ab", u"a", u"a", 2},
      // ... and with both.
      {u"aabb", u"ab", u"", u"", 2},
      {u"aaa", u"aa", u"b", u"ba", 1},
      {u"abab", u"ab", u"ba", u"bbaa", 3},
      {u"aabab", u"ab", u"bba", u"bbbbbbbbbbbbaaa", 10},
      {u"abcabc", u"abc", u"ab", u"abab", 2},
      {u"ababc", u"abc", u"ab", u"abab", 1},
  };
  for (const Case& c : cases) {
    const Outcome got = Replace(c.text, c.find, c.replacement);
    EXPECT_EQ(got.text, c.expected) << Narrow(c.text) << " / " << Narrow(c.find);
    EXPECT_EQ(got.pumps, c.pumps) << Narrow(c.text) << " / " << Narrow(c.find);
    EXPECT_EQ(NaiveReplaceAll(c.text, c.find, c.replacement), (Outcome{std::u16string(c.expected), c.pumps}));
  }
}

std::vector<std::u16string> Words(std::u16string_view alphabet, std::size_t minLength,
                                  std::size_t maxLength) {
  std::vector<std::u16string> out;
  std::vector<std::u16string> level{u""};
  for (std::size_t n = 0; n <= maxLength; ++n) {
    if (n >= minLength) out.insert(out.end(), level.begin(), level.end());
    std::vector<std::u16string> next;
    for (const auto& w : level) {
      for (char16_t c : alphabet) next.push_back(w + c);
    }
    level = std::move(next);
  }
  return out;
}

// Every find of 1-3 letters over {a, b}, every replacement of 0-3 letters over {a, b, c}
// that meets the contract, every text of 0-7 letters over {a, b}: 121,380 cases, all of
// which end (the naive loop gives up on none of them).
TEST(ReplaceAll, MatchesTheNaiveLoopOnAnEnumeration) {
  int cases = 0;
  int gaveUp = 0;
  for (const auto& find : Words(u"ab", 1, 3)) {
    for (const auto& replacement : Words(u"abc", 0, 3)) {
      if (replacement.find(find) != std::u16string::npos) continue;
      for (const auto& text : Words(u"ab", 0, 7)) {
        const std::optional<Outcome> expected = NaiveReplaceAll(text, find, replacement);
        if (!expected) {
          ++gaveUp;
          continue;
        }
        ++cases;
        const Outcome got = Replace(text, find, replacement);
        ASSERT_EQ(got, *expected) << Narrow(text) << " / " << Narrow(find) << " -> " << Narrow(replacement);
      }
    }
  }
  EXPECT_EQ(cases, 121380);
  EXPECT_EQ(gaveUp, 0);
}

TEST(ReplaceAll, NoPumpWhenAbsent) {
  const Outcome got = Replace(u"plain text", u"\r", u"+chr13+");
  EXPECT_EQ(got.text, u"plain text");
  EXPECT_EQ(got.pumps, 0);
}

TEST(ReplaceAll, EmptyPumpIsNotCalled) {
  EXPECT_EQ(ReplaceAll(u"a\rb", u"\r", u"+chr13+", EventPump{}), u"a+chr13+b");
  EXPECT_EQ(ReplaceAll(u"aab", u"ab", u"b", EventPump{}), u"b");
}

// Where replacing would never end, the text comes back unchanged and nothing yields.
TEST(ReplaceAll, BrokenContractReturnsTheTextUnchanged) {
  EXPECT_EQ(Replace(u"abc", u"", u"x"), (Outcome{u"abc", 0}));
  EXPECT_EQ(Replace(u"", u"", u"x"), (Outcome{u"", 0}));
  EXPECT_EQ(Replace(u"a\rb", u"\r", u"<\r>"), (Outcome{u"a\rb", 0}));
  EXPECT_EQ(Replace(u"xaby", u"ab", u"cabc"), (Outcome{u"xaby", 0}));
  // find in replacement but not in text: nothing to replace, the same result either way.
  EXPECT_EQ(Replace(u"xy", u"ab", u"ab"), (Outcome{u"xy", 0}));
}

// The pump may change the buffer that the text view looks at; the text as passed is used.
TEST(ReplaceAll, PumpMayChangeTheCallersBuffer) {
  std::u16string buffer = u"a\rb\rc";
  const std::u16string_view view = buffer;
  const std::u16string result = ReplaceAll(view, u"\r", u"+chr13+", [&] { buffer[4] = u'X'; });
  EXPECT_EQ(result, u"a+chr13+b+chr13+c");

  std::u16string buffer2 = u"aabab";
  const std::u16string result2 = ReplaceAll(buffer2, u"ab", u"bba", [&] { buffer2.assign(u"zzzzz"); });
  EXPECT_EQ(result2, u"bbbbbbbbbbbbaaa");
}

// Sizes at which a search from the start and a copy per replacement would take minutes. How
// the time grows with the size is measured by BM_ReplaceAll and BM_ReplaceAllChain.
TEST(ReplaceAll, LargeInputs) {
  std::u16string text;
  for (int k = 0; k < 1'000'000; ++k) text.push_back(k % 100 == 99 ? u'\r' : u'x');
  const Outcome breaks = Replace(text, u"\r", u"+chr13+");
  EXPECT_EQ(breaks.pumps, 10'000);
  EXPECT_EQ(breaks.text.size(), 1'000'000u + 6u * 10'000u);
  EXPECT_EQ(breaks.text.substr(99, 8), u"+chr13+x");

  // Every replacement forms the next occurrence with the text before it: "a...ab" -> "b".
  const std::u16string chain = std::u16string(200'000, u'a') + u"b";
  const Outcome collapsed = Replace(chain, u"ab", u"b");
  EXPECT_EQ(collapsed.text, u"b");
  EXPECT_EQ(collapsed.pumps, 200'000);
}

}  // namespace
}  // namespace huesway
