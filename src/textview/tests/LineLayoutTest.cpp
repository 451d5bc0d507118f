// Line breaking: the wrap rules as tables of text, width and lines, and the partial relayout
// after an edit against a full one.
#include "LineLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "TableWidths.h"

namespace huesway::textview {
namespace {

using test::TableWidths;

// The text of each line, its CR LF included.
std::vector<std::u16string> Lines(const GapBuffer& text, const LineLayout& layout) {
  std::vector<std::u16string> lines;
  for (std::size_t line = 0; line < layout.LineCount(); ++line) {
    const std::size_t start = layout.LineStart(line);
    lines.push_back(text.Substring(start, layout.LineLimit(line) - start));
  }
  return lines;
}

std::vector<std::size_t> Starts(const LineLayout& layout) {
  std::vector<std::size_t> starts;
  for (std::size_t line = 0; line < layout.LineCount(); ++line) starts.push_back(layout.LineStart(line));
  return starts;
}

struct WrapCase {
  const char* what;
  std::u16string text;
  int width;
  std::vector<std::u16string> lines;
};

// One pixel per code unit, except: W is 3 wide, each surrogate alone 1 and the pair 2.
TableWidths Widths() { return TableWidths({{u"W", 3}, {u"\U0001F600", 2}}); }

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, BreaksAsTheMultiLineEditDoes) {
  const WrapCase& c = GetParam();
  TableWidths source = Widths();
  WidthCache widths(source);
  GapBuffer text(c.text);
  LineLayout layout(text, widths);
  layout.SetTabWidth(4);
  layout.SetLineWidth(c.width);
  EXPECT_EQ(Lines(text, layout), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Wrap,
    ::testing::Values(
        WrapCase{"EmptyTextIsOneEmptyLine", u"", 5, {u""}},
        WrapCase{"ShortTextIsOneLine", u"ab cd", 10, {u"ab cd"}},
        WrapCase{"BreaksAfterTheSpaces", u"aaa bbb", 5, {u"aaa ", u"bbb"}},
        WrapCase{"ARunOfSpacesHangsPastTheEdge", u"aa      bb", 4, {u"aa      ", u"bb"}},
        WrapCase{"SeveralWordsPerLine", u"a b c d e f", 4, {u"a b ", u"c d ", u"e f"}},
        WrapCase{"AWordWiderThanTheLineBreaksAtTheEdge", u"abcdefghij", 4, {u"abcd", u"efgh", u"ij"}},
        WrapCase{"ALongWordMovesToItsOwnLineFirst", u"ab cdefghij", 4, {u"ab ", u"cdef", u"ghij"}},
        WrapCase{"LeadingSpacesThenALongWord", u"   abcdefg", 4, {u"   ", u"abcd", u"efg"}},
        WrapCase{"AWordEndingExactlyAtTheEdgeStays", u"abcd efgh", 4, {u"abcd ", u"efgh"}},
        WrapCase{"OneCodeUnitPastTheEdgeBreaks", u"abcde", 4, {u"abcd", u"e"}},
        WrapCase{"ExactFitThenSpaceThenWord", u"ab cd", 5, {u"ab cd"}},
        WrapCase{"CrLfStartsANewLine", u"ab\r\ncd", 10, {u"ab\r\n", u"cd"}},
        WrapCase{"CrLfAtTheEndLeavesAnEmptyLastLine", u"ab\r\n", 10, {u"ab\r\n", u""}},
        WrapCase{"EmptyLinesBetweenBreaks", u"\r\n\r\nx", 10, {u"\r\n", u"\r\n", u"x"}},
        WrapCase{"SpacesBeforeACrLfStayOnItsLine", u"ab   \r\ncd", 3, {u"ab   \r\n", u"cd"}},
        WrapCase{"ACrLfCrossingTheEdgeStillEndsTheLine", u"abcd\r\nef", 4, {u"abcd\r\n", u"ef"}},
        WrapCase{"ALoneCrAndALoneLfEachEndALine", u"a\rb\nc", 10, {u"a\r", u"b\n", u"c"}},
        WrapCase{"LfThenCrAreTwoBreaks", u"a\n\rb", 10, {u"a\n", u"\r", u"b"}},
        WrapCase{"CrThenCrLfAreTwoBreaks", u"\r\r\n", 10, {u"\r", u"\r\n", u""}},
        WrapCase{"ALoneLfAtTheEndLeavesAnEmptyLastLine", u"ab\n", 10, {u"ab\n", u""}},
        WrapCase{"ALoneCrCrossingTheEdgeStillEndsTheLine", u"abc\rd", 3, {u"abc\r", u"d"}},
        WrapCase{"APairIsNeverSplit", u"ab\U0001F600", 3, {u"ab", u"\U0001F600"}},
        WrapCase{"APairFitsExactly", u"a\U0001F600b", 3, {u"a\U0001F600", u"b"}},
        WrapCase{"PairsInALongWord",
                 u"\U0001F600\U0001F600\U0001F600",
                 5,
                 {u"\U0001F600\U0001F600", u"\U0001F600"}},
        WrapCase{"ALoneSurrogateIsOneCharacter",
                 u"a\xD83D"
                 u"bc",
                 3,
                 {u"a\xD83D"
                  u"b",
                  u"c"}},
        WrapCase{"ABoxNarrowerThanACharacterStillShowsOnePerLine", u"WWW", 2, {u"W", u"W", u"W"}},
        WrapCase{"WideCharactersFillTheLine", u"WW W", 6, {u"WW ", u"W"}},
        WrapCase{"TabsAdvanceToTheNextStopAndBreakLikeSpaces", u"a\tbcd", 6, {u"a\t", u"bcd"}},
        WrapCase{"TabsAfterText", u"ab\tc", 5, {u"ab\tc"}}),
    [](const ::testing::TestParamInfo<WrapCase>& param) { return param.param.what; });

TEST(LineLayout, PositionsMapToLinesAndPixelsBothWays) {
  TableWidths source = Widths();
  WidthCache widths(source);
  GapBuffer text(u"aW b\U0001F600\r\ncd ef");
  LineLayout layout(text, widths);
  layout.SetLineWidth(8);
  // Lines: "aW b😀\r\n" (0..8), "cd ef" (8..13).
  ASSERT_EQ(Lines(text, layout), (std::vector<std::u16string>{u"aW b\U0001F600\r\n", u"cd ef"}));
  EXPECT_EQ(layout.LineEnd(0), 6u);
  EXPECT_TRUE(layout.EndsWithBreak(0));
  EXPECT_FALSE(layout.EndsWithBreak(1));
  EXPECT_EQ(layout.LineOf(0), 0u);
  EXPECT_EQ(layout.LineOf(7), 0u);
  EXPECT_EQ(layout.LineOf(8), 1u);
  EXPECT_EQ(layout.LineOf(100), 1u);

  const struct {
    std::size_t position;
    int x;
  } points[] = {{0, 0}, {1, 1}, {2, 4}, {3, 5}, {4, 6}, {6, 8}};
  for (const auto& point : points) EXPECT_EQ(layout.XOf(0, point.position), point.x) << point.position;

  const struct {
    int x;
    std::size_t position;
  } hits[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {6, 4}, {7, 6}, {50, 6}, {-3, 0}};
  for (const auto& hit : hits) EXPECT_EQ(layout.PositionAt(0, hit.x), hit.position) << "x " << hit.x;

  std::vector<int> advances;
  layout.Advances(0, 1, 6, advances);
  EXPECT_EQ(advances, (std::vector<int>{3, 1, 1, 2, 0}));
}

TEST(LineLayout, EveryKindOfBreakEndsWhatTheLineShows) {
  TableWidths source;
  WidthCache widths(source);
  GapBuffer text(u"ab\r\ncd\ref\ngh ij");
  LineLayout layout(text, widths);
  layout.SetLineWidth(3);
  // "ab\r\n", "cd\r", "ef\n", "gh ", "ij"
  ASSERT_EQ(Starts(layout), (std::vector<std::size_t>{0, 4, 7, 10, 13}));
  const struct {
    std::size_t end;
    bool breaks;
    bool wraps;
  } lines[] = {{2, true, false}, {6, true, false}, {9, true, false}, {13, false, true}, {15, false, false}};
  for (std::size_t line = 0; line < std::size(lines); ++line) {
    EXPECT_EQ(layout.LineEnd(line), lines[line].end) << line;
    EXPECT_EQ(layout.EndsWithBreak(line), lines[line].breaks) << line;
    EXPECT_EQ(layout.Wraps(line), lines[line].wraps) << line;
  }
  EXPECT_EQ(layout.AffinityOn(3, 13), Affinity::Upstream);
  EXPECT_EQ(layout.AffinityOn(4, 13), Affinity::Downstream);
  EXPECT_EQ(layout.AffinityOn(1, 6), Affinity::Downstream) << "before a line break is no wrap";
  EXPECT_EQ(layout.LineOf(13, Affinity::Upstream), 3u);
  EXPECT_EQ(layout.LineOf(13, Affinity::Downstream), 4u);
  EXPECT_EQ(layout.LineOf(7, Affinity::Upstream), 2u) << "after a lone CR the caret is on the next line";
}

TEST(LineLayout, PastTheEndOfAWrappedLineIsTheNextLinesStart) {
  TableWidths source;
  WidthCache widths(source);
  GapBuffer text(u"ab cd");
  LineLayout layout(text, widths);
  layout.SetLineWidth(3);
  ASSERT_EQ(layout.LineCount(), 2u);
  EXPECT_EQ(layout.LineEnd(0), 3u);
  EXPECT_EQ(layout.PositionAt(0, 99), 3u);
  EXPECT_EQ(layout.LineOf(3), 1u);
}

TEST(LineLayout, MeasuresEachCharacterOnceWhateverTheLength) {
  TableWidths source = Widths();
  WidthCache widths(source);
  std::u16string markup;
  while (markup.size() < 200000) markup += u"<Font Color=#FF00AA>W</font>\U0001F600 ";
  GapBuffer text(markup);
  LineLayout layout(text, widths);
  layout.SetLineWidth(170);
  layout.SetLineWidth(171);
  // <, F, o, n, t, space, C, l, r, =, #, 0, A, >, W, /, f, the pair.
  EXPECT_EQ(source.calls, 18);
  EXPECT_EQ(widths.Measurements(), 18u);
  widths.Clear();
  layout.Reflow();
  EXPECT_EQ(source.calls, 36) << "a new font is measured again";
}

// A pass reads the text on both sides of the buffer's gap: wherever the gap stands, also
// between a CR and its LF, inside a pair, a run of blanks or a word that did not fit, the
// lines are those of the text with the gap at its end.
TEST(LineLayout, TheGapDoesNotMoveABreak) {
  struct Case {
    std::u16string text;
    int width;
  };
  const Case cases[] = {
      {u"<Font Color=#FF00AA>W</font><Font Color=#00FF00>i</font>", 9},
      {u"ab  cd\tef\r\ngh\rij\nkl WWWWWWWWWW mn", 5},
      {u"\U0001F600\U0001F600 \U0001F600x\U0001F600 y", 3},
      {u"one two\t\tthree    four", 6},
  };
  TableWidths source = Widths();
  WidthCache widths(source);
  for (const Case& c : cases) {
    GapBuffer whole(c.text);
    LineLayout expected(whole, widths);
    expected.SetTabWidth(4);
    expected.SetLineWidth(c.width);
    for (std::size_t gap = 0; gap <= c.text.size(); ++gap) {
      GapBuffer text(c.text);
      text.Replace(gap, 0, {});  // the gap moves to gap
      ASSERT_EQ(text.Front().size(), gap);
      LineLayout layout(text, widths);
      layout.SetTabWidth(4);
      layout.SetLineWidth(c.width);
      EXPECT_EQ(Starts(layout), Starts(expected)) << "gap at " << gap << " in case of width " << c.width;
    }
  }
}

// After an edit, the lines laid out from the change must be those a full pass gives, and the
// pass must start near the change and stop soon after it.
class Relayout : public ::testing::Test {
 protected:
  Relayout() : widths_(source_), layout_(text_, widths_) {}

  void SetUpText(std::u16string text, int width) {
    text_.Assign(text);
    layout_.SetLineWidth(width);
  }

  void Edit(std::size_t position, std::size_t removed, std::u16string_view inserted) {
    text_.Replace(position, removed, inserted);
    layout_.Update(position, removed, inserted.size());
  }

  std::vector<std::size_t> FullLayout() {
    LineLayout fresh(text_, widths_);
    fresh.SetTabWidth(32);
    fresh.SetLineWidth(layout_.LineWidth());
    return Starts(fresh);
  }

  TableWidths source_ = Widths();
  WidthCache widths_;
  GapBuffer text_;
  LineLayout layout_;
};

// Words of uneven length, as in prose or markup with colours of uneven widths: the lines
// after a change soon break where they did before.
std::u16string UnevenWords(std::size_t length, bool paragraphs) {
  std::mt19937 random(3);
  std::u16string text;
  for (int word = 1; text.size() < length; ++word) {
    text.append(1 + random() % 9, static_cast<char16_t>(u'a' + word % 26));
    text += paragraphs && word % 20 == 0 ? u"\r\n" : u" ";
  }
  return text;
}

struct MiddleEdit {
  const char* what;
  std::size_t removed;
  std::u16string inserted;
};

const MiddleEdit kMiddleEdits[] = {
    {"a letter typed", 0, u"x"},
    {"a space typed", 0, u" "},
    {"a letter deleted", 1, u""},
    {"a line break entered", 0, u"\r\n"},
    {"a word pasted over a selection", 5, u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
};

TEST_F(Relayout, AnEditInTheMiddleLaysOutOnlyFromItsLine) {
  SetUpText(UnevenWords(90000, false), 40);
  ASSERT_GT(layout_.LineCount(), 2000u);
  for (const MiddleEdit& c : kMiddleEdits) {
    SCOPED_TRACE(c.what);
    const std::size_t position = text_.Size() / 2 + 3;
    const std::size_t line = layout_.LineOf(position);
    Edit(position, c.removed, c.inserted);
    EXPECT_EQ(Starts(layout_), FullLayout());
    EXPECT_GE(layout_.LastPass().firstLine + 2, line);
    EXPECT_LE(layout_.LastPass().firstLine, line);
    // Where the lines meet the old ones again depends on the words; it is far from the end.
    EXPECT_LT(layout_.LastPass().linesLaid * 20, layout_.LineCount());
  }
}

TEST_F(Relayout, AnEditDoesNotReachPastTheEndOfItsParagraph) {
  SetUpText(UnevenWords(90000, true), 40);
  for (const MiddleEdit& c : kMiddleEdits) {
    SCOPED_TRACE(c.what);
    const std::size_t position = text_.Size() / 2 + 3;
    std::size_t paragraphEnd = position;
    while (!(text_.At(paragraphEnd) == u'\r' && text_.At(paragraphEnd + 1) == u'\n')) ++paragraphEnd;
    const std::size_t lastLine = layout_.LineOf(paragraphEnd);
    const std::size_t line = layout_.LineOf(position);
    Edit(position, c.removed, c.inserted);
    EXPECT_EQ(Starts(layout_), FullLayout());
    EXPECT_GE(layout_.LastPass().firstLine + 2, line);
    // The lines up to the paragraph's end, the ones the edit added, and the next one, where
    // the old lines are met again.
    EXPECT_LE(layout_.LastPass().firstLine + layout_.LastPass().linesLaid, lastLine + 5);
  }
}

TEST_F(Relayout, TypingAtTheEndLaysOutTheLastLinesOnly) {
  std::u16string words;
  while (words.size() < 90000) words += u"<Font Color=#00FF00>a</font>";
  SetUpText(words, 100);
  for (char16_t c : std::u16string_view(u"typed at the end")) {
    Edit(text_.Size(), 0, std::u16string_view(&c, 1));
    EXPECT_GE(layout_.LastPass().firstLine + 3, layout_.LineCount());
  }
  EXPECT_EQ(Starts(layout_), FullLayout());
}

TEST_F(Relayout, RandomEditsAgreeWithAFullPass) {
  // Short words, long words, breaks, pairs and tabs, so that edits join and split them.
  const std::u16string pieces[] = {u"a",   u"bb ",        u"  ",     u"\r\n",   u"\r", u"\n",
                                   u"WWW", u"\U0001F600", u"\xD83D", u"\xDE00", u"\t", u"cdefghijklmnop",
                                   u" "};
  std::mt19937 random(12);
  std::u16string start;
  for (int i = 0; i < 400; ++i) start += pieces[random() % std::size(pieces)];
  for (int width : {1, 5, 9, 23}) {
    SCOPED_TRACE(::testing::Message() << "width " << width);
    SetUpText(start, width);
    for (int step = 0; step < 400; ++step) {
      const std::size_t position = random() % (text_.Size() + 1);
      const std::size_t removed = std::min<std::size_t>(random() % 4, text_.Size() - position);
      std::u16string inserted;
      for (int n = static_cast<int>(random() % 3); n > 0; --n)
        inserted += pieces[random() % std::size(pieces)];
      Edit(position, removed, inserted);
      ASSERT_EQ(Starts(layout_), FullLayout()) << "step " << step << " at " << position;
    }
  }
}

// A character that fitted neither after "a " nor on the next line starts the third line or,
// when the one after it does not fit either, a line of its own; made narrow by an edit, the
// word fits after "a " again, two lines above the edit or three.
TEST(LineLayout, AnEditCanPullAWordBackSeveralLines) {
  const struct {
    const char* what;
    std::map<std::u16string, int> widths;
    std::u16string text;
    std::vector<std::u16string> before;
    std::size_t position;
    std::size_t removed;
    std::u16string inserted;
  } cases[] = {
      {"a wide pair cut to a narrow lone surrogate",
       {{u"\U0001F600", 5}},
       u"a aaa\U0001F600",
       {u"a ", u"aaa", u"\U0001F600"},
       6,
       1,
       u""},
      {"a wide lone surrogate made a narrow pair",
       {{u"\xD83D", 5}, {u"\U0001F600", 1}, {u"W", 3}},
       u"a aaa\xD83DW",
       {u"a ", u"aaa", u"\xD83D", u"W"},
       6,
       1,
       u"\xDE00 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TableWidths source(c.widths);
    WidthCache widths(source);
    GapBuffer text(c.text);
    LineLayout layout(text, widths);
    layout.SetLineWidth(6);
    ASSERT_EQ(Lines(text, layout), c.before);
    text.Replace(c.position, c.removed, c.inserted);
    layout.Update(c.position, c.removed, c.inserted.size());
    EXPECT_EQ(Starts(layout), (std::vector<std::size_t>{0}));
  }
}

TEST_F(Relayout, EditsThatEmptyTheTextOrMakeItFromNothing) {
  SetUpText(u"", 10);
  Edit(0, 0, u"abc def ghi\r\n");
  EXPECT_EQ(Starts(layout_), FullLayout());
  Edit(0, text_.Size(), u"");
  EXPECT_EQ(Starts(layout_), (std::vector<std::size_t>{0}));
}

}  // namespace
}  // namespace huesway::textview
