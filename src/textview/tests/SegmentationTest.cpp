// Grapheme cluster and word boundaries against the conformance files of the Unicode Character
// Database, every line, read at test time; the box's stops, Backspace and word moves over the
// sequences that editors treat as one.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GapBuffer.h"
#include "Segmentation.h"
#include "TableWidths.h"
#include "TextDocument.h"
#include "UnicodeProperties.h"

namespace huesway::textview {
namespace {

std::string DataPath(const char* name) { return std::string(HUESWAY_UNICODE_DATA) + "/auxiliary/" + name; }

void AppendUtf16(std::u16string& text, char32_t c) {
  if (c >= 0x10000) {
    text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  } else {
    text.push_back(static_cast<char16_t>(c));
  }
}

// One line of a break test: the text, and at each code point boundary whether it breaks.
struct BreakCase {
  int line = 0;
  std::u16string text;
  std::vector<std::size_t> positions;
  std::vector<bool> breaks;
};

// Reads "÷ 0020 × 0308 ÷" lines; the version is the one the first line names.
std::vector<BreakCase> ReadBreakTest(const std::string& path, std::string& version) {
  std::ifstream file(path);
  std::vector<BreakCase> cases;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (number == 1) {
      const std::size_t at = line.find("-");
      const std::size_t end = line.find(".txt");
      if (at != std::string::npos && end != std::string::npos) version = line.substr(at + 1, end - at - 1);
    }
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::string field;
    BreakCase c{number, {}, {}, {}};
    while (fields >> field) {
      if (field == "\xC3\xB7" || field == "\xC3\x97") {  // ÷ and × in UTF-8
        c.positions.push_back(c.text.size());
        c.breaks.push_back(field == "\xC3\xB7");
      } else {
        AppendUtf16(c.text, static_cast<char32_t>(std::stoul(field, nullptr, 16)));
      }
    }
    if (!c.positions.empty()) cases.push_back(std::move(c));
  }
  return cases;
}

std::string Hex(const std::u16string& text) {
  std::string out;
  char unit[8];
  for (char16_t c : text) {
    std::snprintf(unit, sizeof unit, "%04X ", static_cast<unsigned>(c));
    out += unit;
  }
  return out;
}

// The table against the property files: the first and last code point of every range they
// list, and the pictographs and the default beyond the files.
TEST(Segmentation, TheTableHoldsThePropertyFilesValues) {
  const char* graphemeNames[] = {
      "Other",   "CR",          "LF", "Control", "Extend", "ZWJ", "Regional_Indicator",
      "Prepend", "SpacingMark", "L",  "V",       "T",      "LV",  "LVT"};
  const char* wordNames[] = {"Other",
                             "CR",
                             "LF",
                             "Newline",
                             "Extend",
                             "ZWJ",
                             "Regional_Indicator",
                             "Format",
                             "Katakana",
                             "Hebrew_Letter",
                             "ALetter",
                             "Single_Quote",
                             "Double_Quote",
                             "MidNumLet",
                             "MidLetter",
                             "MidNum",
                             "Numeric",
                             "ExtendNumLet",
                             "WSegSpace"};
  const auto check = [](const std::string& path, auto valueOf, const char* const* names, std::size_t count) {
    std::ifstream file(path);
    if (!file) GTEST_SKIP() << path << " is missing: install Debian's unicode-data package";
    std::string line;
    int ranges = 0;
    while (std::getline(file, line)) {
      line = line.substr(0, line.find('#'));
      const std::size_t semicolon = line.find(';');
      if (semicolon == std::string::npos) continue;
      std::istringstream value(line.substr(semicolon + 1));
      std::string name;
      value >> name;
      const std::string range = line.substr(0, semicolon);
      const std::size_t dots = range.find("..");
      const auto first = static_cast<char32_t>(std::stoul(range, nullptr, 16));
      const auto last = dots == std::string::npos
                            ? first
                            : static_cast<char32_t>(std::stoul(range.substr(dots + 2), nullptr, 16));
      for (const char32_t c : {first, last}) {
        const std::size_t index = static_cast<std::size_t>(valueOf(PropertiesOf(c)));
        ASSERT_LT(index, count);
        EXPECT_EQ(names[index], name) << std::hex << "U+" << static_cast<unsigned>(c);
      }
      ++ranges;
    }
    EXPECT_GT(ranges, 0) << "no ranges read from " << path;
  };
  const std::string folder = HUESWAY_UNICODE_DATA;
  check(
      folder + "/auxiliary/GraphemeBreakProperty.txt", [](UnicodeProperties p) { return p.grapheme; },
      graphemeNames, std::size(graphemeNames));
  check(
      folder + "/auxiliary/WordBreakProperty.txt", [](UnicodeProperties p) { return p.word; }, wordNames,
      std::size(wordNames));
  EXPECT_TRUE(PropertiesOf(0x1F468).extendedPictographic);
  EXPECT_TRUE(PropertiesOf(0x00A9).extendedPictographic);
  EXPECT_FALSE(PropertiesOf(0x1F3FD).extendedPictographic) << "a skin tone extends, it is no pictograph";
  EXPECT_EQ(PropertiesOf(0x10FFFF).grapheme, GraphemeBreak::Other);
  EXPECT_EQ(PropertiesOf(0x110000).grapheme, GraphemeBreak::Other);
}

// Every boundary of every line, three ways: each position alone, and walking forward and
// back with one memo, as the box walks, over a gap buffer whose gap stands inside the text.
template <typename Rule>
void CheckEveryLine(const char* name, Rule rule) {
  const std::string path = DataPath(name);
  if (!std::ifstream(path)) GTEST_SKIP() << path << " is missing: install Debian's unicode-data package";
  std::string version;
  const std::vector<BreakCase> cases = ReadBreakTest(path, version);
  ASSERT_FALSE(cases.empty()) << "no test lines read from " << path;
  std::printf("%zu lines of %s\n", cases.size(), path.c_str());
  ASSERT_EQ(version, kUnicodeVersion) << path << " is of another Unicode version than the tables: run "
                                      << "tools/unicode/make_segmentation_tables.py";
  int failures = 0;
  for (const BreakCase& c : cases) {
    GapBuffer buffer(c.text);
    buffer.Insert(c.text.size() / 2, u"\u00E9");
    buffer.Erase(c.text.size() / 2, 1);
    const UnitsView view(c.text);
    RegionalRunMemo forward;
    RegionalRunMemo backward;
    for (std::size_t i = 0; i < c.positions.size(); ++i) {
      const std::size_t back = c.positions.size() - 1 - i;
      const struct {
        const char* how;
        std::size_t index;
        bool got;
      } answers[] = {{"alone", i, rule(view, c.positions[i], nullptr)},
                     {"walking forward", i, rule(buffer, c.positions[i], &forward)},
                     {"walking back", back, rule(buffer, c.positions[back], &backward)}};
      for (const auto& answer : answers) {
        if (answer.got == c.breaks[answer.index]) continue;
        ADD_FAILURE() << name << " line " << c.line << ": " << Hex(c.text) << "at unit "
                      << c.positions[answer.index] << " (" << answer.how << ") the file says "
                      << (c.breaks[answer.index] ? "break" : "no break");
        if (++failures == 20) return;
      }
    }
    // Inside a surrogate pair there is never a boundary.
    for (std::size_t p = 1; p < c.text.size(); ++p) {
      if (IsHighSurrogate(c.text[p - 1]) && IsLowSurrogate(c.text[p])) {
        EXPECT_FALSE(rule(view, p, nullptr)) << name << " line " << c.line << " inside a pair";
      }
    }
  }
}

TEST(Segmentation, GraphemeBoundariesPassEveryLineOfTheConformanceFile) {
  CheckEveryLine("GraphemeBreakTest.txt", [](const auto& text, std::size_t p, RegionalRunMemo* memo) {
    return IsGraphemeBoundary(text, p, memo);
  });
}

TEST(Segmentation, WordBoundariesPassEveryLineOfTheConformanceFile) {
  CheckEveryLine("WordBreakTest.txt", [](const auto& text, std::size_t p, RegionalRunMemo* memo) {
    return IsWordBoundary(text, p, memo);
  });
}

// A run of flags far longer than any the files hold: every pair stays one cluster and one
// word, counted from the start of the run, both ways through it with one memo; an edit that
// clears the memo shifts the pairing.
TEST(Segmentation, ALongRunOfFlagsPairsFromItsStart) {
  std::u16string flags = u"x";
  for (int i = 0; i < 2000; ++i) flags += i % 2 ? u"\U0001F1F7" : u"\U0001F1EB";
  GapBuffer text(flags);
  RegionalRunMemo memo;
  // Indicators are two units each: a flag ends every fourth unit after the "x".
  const auto flagEnd = [](std::size_t p) { return (p - 1) % 4 == 0; };
  for (std::size_t p = 1; p <= flags.size(); p += 2) {
    EXPECT_EQ(IsGraphemeBoundary(text, p, &memo), flagEnd(p)) << p;
    EXPECT_EQ(IsWordBoundary(text, p, &memo), flagEnd(p)) << p;
  }
  for (std::size_t p = flags.size(); p > 1; p -= 2)
    EXPECT_EQ(IsGraphemeBoundary(text, p, &memo), flagEnd(p)) << p;
  text.Erase(0, 1);
  text.Insert(0, u"\U0001F1EB");
  memo.Clear();
  EXPECT_FALSE(IsGraphemeBoundary(text, 2, &memo)) << "the new indicator pairs with the next";
  EXPECT_TRUE(IsGraphemeBoundary(text, 4, &memo));
  EXPECT_FALSE(IsGraphemeBoundary(text, 6, &memo));
  EXPECT_TRUE(IsGraphemeBoundary(text, text.Size() - 2, &memo)) << "and the last stands alone";
}

// ---------------------------------------------------------------------------------------------
// The box's caret, Backspace and word moves

class Segmented : public ::testing::Test {
 protected:
  Segmented() : document(source) { document.SetLineWidth(100000); }

  std::vector<std::size_t> Walk(Motion motion) {
    const bool right = motion == Motion::Right || motion == Motion::WordRight;
    std::vector<std::size_t> stops;
    const std::size_t end = right ? document.Length() : 0;
    document.Select(document.Length() - end, document.Length() - end);
    while (document.Caret() != end) {
      document.Move(motion, false);
      stops.push_back(document.Caret());
    }
    return stops;
  }

  test::TableWidths source;
  TextDocument document;
};

// The sequences of the box's table: a family, a flag, a thumb with a skin tone, a keycap.
constexpr char16_t kSequences[] =
    u"a\U0001F468\u200D\U0001F469\u200D\U0001F467b \U0001F1EB\U0001F1F7 "
    u"\U0001F44D\U0001F3FD 1\uFE0F\u20E3 z";

TEST_F(Segmented, ArrowsAndWordMovesStepOverWholeSequences) {
  document.SetText(kSequences);
  EXPECT_EQ(Walk(Motion::Right), (std::vector<std::size_t>{1, 9, 10, 11, 15, 16, 20, 21, 24, 25, 26}));
  EXPECT_EQ(Walk(Motion::Left), (std::vector<std::size_t>{25, 24, 21, 20, 16, 15, 11, 10, 9, 1, 0}));
  EXPECT_EQ(Walk(Motion::WordRight), (std::vector<std::size_t>{1, 9, 11, 16, 21, 25, 26}))
      << "never beside a joiner, each sequence a word of its own";
  EXPECT_EQ(Walk(Motion::WordLeft), (std::vector<std::size_t>{25, 21, 16, 11, 9, 1, 0}))
      << "the same stops as the other way";
}

TEST_F(Segmented, DoubleClickSelectsTheWordOrTheWholeSequence) {
  document.SetText(kSequences);
  const struct {
    std::size_t position;
    std::size_t begin;
    std::size_t end;
  } cases[] = {{0, 0, 1}, {1, 1, 9}, {4, 1, 9}, {7, 1, 9}, {12, 11, 15}, {18, 16, 20}, {22, 21, 24}};
  for (const auto& c : cases) {
    document.SelectWordAt(c.position);
    EXPECT_EQ(document.SelectionStart(), c.begin) << c.position;
    EXPECT_EQ(document.SelectionEnd(), c.end) << c.position;
  }
  // A pixel a unit: the family spans x 1 to 9. On its right half the nearest stop is the "b"
  // after it, yet the pointer is on the family; on a blank, the nearest stop decides.
  const struct {
    int x;
    std::size_t position;
  } pointers[] = {{2, 1}, {7, 1}, {8, 1}, {9, 9}, {10, 10}, {11, 11}, {0, 0}};
  for (const auto& p : pointers) EXPECT_EQ(document.PositionUnder(0, p.x), p.position) << "x " << p.x;
}

// A text, a delete at one of its ends, and the text left.
struct ClusterEdit {
  const char* what;
  std::u16string text;
  std::u16string after;
};

TEST_F(Segmented, BackspaceTakesOneMarkButAWholeSequence) {
  const ClusterEdit cases[] = {
      {"the last mark of a letter", u"e\u0301", u"e"},
      {"then the letter", u"e", u""},
      {"one of two marks", u"xa\u0301\u0323", u"xa\u0301"},
      {"a Hangul syllable's last jamo", u"\u1100\u1161\u11A8", u"\u1100\u1161"},
      {"a family", u"a\U0001F468\u200D\U0001F469\u200D\U0001F467", u"a"},
      {"a flag", u"b\U0001F1EB\U0001F1F7", u"b"},
      {"only the second of two flags", u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", u"\U0001F1EB\U0001F1F7"},
      {"a keycap", u"c1\uFE0F\u20E3", u"c"},
      {"a thumb with its skin tone", u"d\U0001F44D\U0001F3FD", u"d"},
      {"a heart with its emoji selector", u"e\u2764\uFE0F", u"e"},
      {"a CR LF", u"f\r\n", u"f"},
      {"a character beyond the basic plane", u"g\U00020000", u"g"},
  };
  for (const auto& c : cases) {
    document.SetText(c.text);
    document.Move(Motion::TextEnd, false);
    document.DeleteBackward();
    EXPECT_EQ(document.Text(), c.after) << c.what;
    EXPECT_EQ(document.Caret(), c.after.size()) << c.what;
  }
}

TEST_F(Segmented, DeleteTakesTheWholeClusterAfterTheCaret) {
  const ClusterEdit cases[] = {
      {"a letter with its marks", u"e\u0301\u0323x", u"x"},
      {"a family", u"\U0001F468\u200D\U0001F469\u200D\U0001F467b", u"b"},
      {"the first of two flags", u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", u"\U0001F1E9\U0001F1EA"},
      {"a keycap", u"1\uFE0F\u20E3z", u"z"},
  };
  for (const auto& c : cases) {
    document.SetText(c.text);
    document.DeleteForward();
    EXPECT_EQ(document.Text(), c.after) << c.what;
  }
}

// Whatever an edit leaves, the caret stands at a cluster boundary: a joiner typed between two
// pictographs joins them, a regional indicator typed before a flag pairs anew.
TEST_F(Segmented, EditsThatJoinOrSplitSequencesKeepTheCaretOnABoundary) {
  document.SetText(u"\U0001F468\U0001F469");
  document.Select(2, 2);
  document.ReplaceSelection(u"\u200D", true);
  EXPECT_EQ(document.Caret(), 5u) << "past the sequence the joiner made";
  EXPECT_EQ(Walk(Motion::Right), (std::vector<std::size_t>{5}));
  document.SetText(u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA");
  EXPECT_EQ(Walk(Motion::Right), (std::vector<std::size_t>{4, 8}));
  document.Select(0, 0);
  document.ReplaceSelection(u"\U0001F1FA", false);
  EXPECT_EQ(Walk(Motion::Right), (std::vector<std::size_t>{4, 8, 10})) << "the pairs shift by one";
  document.Select(0, 0);
  document.DeleteForward();
  EXPECT_EQ(Walk(Motion::Right), (std::vector<std::size_t>{4, 6}));
}

}  // namespace
}  // namespace huesway::textview
