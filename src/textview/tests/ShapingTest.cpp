// The core over a source that shapes: caret stops, deletes, line breaks, hit-testing and
// word stops follow its clusters and visual order, each distinct word is shaped once, and
// the partial relayout still equals a full one.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "FakeShaper.h"
#include "LineLayout.h"
#include "TextDocument.h"

namespace huesway::textview {
namespace {

using test::FakeShaper;

class Shaped : public ::testing::Test {
 protected:
  Shaped() : document(shaper) { document.SetLineWidth(1000); }

  // Every place Right reaches from the start, and Left from the end.
  std::vector<std::size_t> RightStops() {
    std::vector<std::size_t> stops;
    document.Select(0, 0);
    while (document.Caret() < document.Length()) {
      document.Move(Motion::Right, false);
      stops.push_back(document.Caret());
    }
    return stops;
  }
  std::vector<std::size_t> LeftStops() {
    std::vector<std::size_t> stops;
    document.Select(document.Length(), document.Length());
    while (document.Caret() > 0) {
      document.Move(Motion::Left, false);
      stops.push_back(document.Caret());
    }
    return stops;
  }

  FakeShaper shaper;
  TextDocument document;
};

TEST_F(Shaped, TheCaretNeverStandsInsideACluster) {
  const struct {
    const char* what;
    std::u16string text;
    std::vector<std::size_t> right;
    std::vector<std::size_t> left;
  } cases[] = {
      {"a letter with two marks", u"e\u0301\u0302x", {3, 4}, {3, 0}},
      {"a lam with its alef", u"a\u0644\u0627b", {1, 3, 4}, {3, 1, 0}},
      {"a mark with nothing to join", u"\u0301a", {1, 2}, {1, 0}},
      {"a mark on a blank", u"a \u0301", {1, 3}, {1, 0}},
      {"a lam before another letter", u"\u0644\u05D0", {1, 2}, {1, 0}},
      {"marks on a Hebrew letter", u"\u05D0\u0301\u05D1", {2, 3}, {2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    document.SetText(c.text);
    EXPECT_EQ(RightStops(), c.right);
    EXPECT_EQ(LeftStops(), c.left);
  }
  document.SetText(u"e\u0301\u0302x");
  document.Select(2, 1);
  EXPECT_EQ(document.Anchor(), 0u);
  EXPECT_EQ(document.Caret(), 0u);
}

TEST_F(Shaped, EditsTakeAndMakeWholeClusters) {
  // Backspace takes one code point of a cluster, as the system's edit box does; Delete the
  // whole cluster.
  document.SetText(u"e\u0301\u0302x");
  document.Select(3, 3);
  document.DeleteBackward();
  EXPECT_EQ(document.Text(), u"e\u0301x");
  EXPECT_EQ(document.Caret(), 2u);
  document.Undo();
  document.Select(0, 0);
  document.DeleteForward();
  EXPECT_EQ(document.Text(), u"x");

  document.SetText(u"a\u0644\u0627");
  document.Select(3, 3);
  document.DeleteBackward();
  EXPECT_EQ(document.Text(), u"a\u0644");

  // A letter typed before a lone mark joins it: the caret goes past the mark.
  document.SetText(u"\u0301b");
  document.ReplaceSelection(u"e", true);
  EXPECT_EQ(document.Text(), u"e\u0301b");
  EXPECT_EQ(document.Caret(), 2u);
  // An alef typed after a lam makes one cluster; the caret stands after it.
  document.SetText(u"\u0644");
  document.Move(Motion::TextEnd, false);
  document.ReplaceSelection(u"\u0627", true);
  EXPECT_EQ(document.Caret(), 2u);
  document.Move(Motion::Left, false);
  EXPECT_EQ(document.Caret(), 0u);
}

TEST(ShapedLayout, LinesBreakOnTheShapedAdvancesAndNeverInsideACluster) {
  const struct {
    const char* what;
    std::u16string text;
    int width;
    std::vector<std::size_t> starts;
  } cases[] = {
      {"Hebrew letters are three wide", u"\u05D0\u05D1 \u05D2", 6, {0, 3}},
      {"a zero-width mark stays with its letter at the edge", u"abcd\u0301e", 4, {0, 5}},
      {"marks are never cut from their letter", u"aaae\u0301\u0301b", 4, {0, 6}},
      {"a ligature moves to the next line whole", u"aaa\u0644\u0627", 4, {0, 3}},
      {"a cluster wider than the line gets a line of its own", u"\u0644\u0627\u0644\u0627", 1, {0, 2}},
      {"a lone Hebrew letter cluster per line", u"\u05D0\u0301\u05D1\u0301", 2, {0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeShaper shaper;
    WidthCache widths(shaper);
    GapBuffer text(c.text);
    LineLayout layout(text, widths);
    layout.SetLineWidth(c.width);
    std::vector<std::size_t> starts;
    for (std::size_t line = 0; line < layout.LineCount(); ++line) starts.push_back(layout.LineStart(line));
    EXPECT_EQ(starts, c.starts);
  }
}

TEST(ShapedLayout, CaretPlacesAndHitsFollowTheVisualOrder) {
  FakeShaper shaper;
  WidthCache widths(shaper);
  // Shown as "ab", then the Hebrew run from right to left (gimel, bet, alef), then "cd".
  GapBuffer text(u"ab\u05D0\u05D1\u05D2cd\r\nab");
  LineLayout layout(text, widths);
  layout.SetLineWidth(100);
  ASSERT_EQ(layout.LineCount(), 2u);
  EXPECT_FALSE(layout.IsSimpleLine(0));
  EXPECT_TRUE(layout.IsSimpleLine(1));

  const int caretX[] = {0, 1, 11, 8, 5, 11, 12, 13};
  for (std::size_t p = 0; p < std::size(caretX); ++p) EXPECT_EQ(layout.XOf(0, p), caretX[p]) << p;
  EXPECT_EQ(layout.XOf(0, 9), 13) << "past the end of what the line shows";

  const struct {
    int x;
    std::size_t position;
  } hits[] = {{0, 0}, {1, 1}, {5, 4}, {6, 4}, {8, 3}, {9, 3}, {12, 6}, {13, 7}, {40, 7}, {-5, 0}};
  for (const auto& hit : hits) EXPECT_EQ(layout.PositionAt(0, hit.x), hit.position) << "x " << hit.x;

  std::vector<int> advances;
  layout.Advances(0, 0, 7, advances);
  EXPECT_EQ(advances, (std::vector<int>{1, 1, 3, 3, 3, 1, 1})) << "in logical order";
  EXPECT_EQ(layout.XOf(1, 11), 2);
}

TEST_F(Shaped, WordsAlsoStartWhereTheShapingSays) {
  // Where a word boundary allows it: after the comma, not between Latin and Hebrew letters,
  // which are one word.
  document.SetText(u"a,\u05D0\u05D1 x abc\u05D2");
  std::vector<std::size_t> stops;
  for (document.Select(0, 0); document.Caret() < document.Length();) {
    document.Move(Motion::WordRight, false);
    stops.push_back(document.Caret());
  }
  EXPECT_EQ(stops, (std::vector<std::size_t>{2, 5, 7, 11}));
  document.SelectWordAt(3);
  EXPECT_EQ(document.SelectionStart(), 2u);
  EXPECT_EQ(document.SelectionEnd(), 4u);
}

TEST(ShapedLayout, EachDistinctWordIsShapedOnceAndEachUnitMeasuredOnce) {
  FakeShaper shaper;
  WidthCache widths(shaper);
  std::u16string words;
  while (words.size() < 60000) words += u"\u05D0\u05D1\u05D2 e\u0301 <b>text</b> ";
  GapBuffer text(words);
  LineLayout layout(text, widths);
  layout.SetLineWidth(40);
  layout.SetLineWidth(23);
  // The Hebrew word and "e" with its mark; "<b>text</b>" is all simple.
  EXPECT_EQ(shaper.shapedRuns, 2);
  EXPECT_EQ(widths.Shapings(), 2u);
  // Three letters, the mark, e, space, <, b, >, t, x, /: each measured once.
  EXPECT_EQ(widths.Measurements(), 12u);
  EXPECT_EQ(shaper.measured, 12 + 4) << "and the shaper measured its runs once";
}

// A source whose engine answers with the wrong number of entries is taken as one without an
// engine: each character measured by itself, a stop before each, the line left to right.
TEST(ShapedLayout, AShapeOfTheWrongSizeIsMeasuredPerCharacter) {
  class ShortShaper : public FakeShaper {
   public:
    void ShapeRun(std::u16string_view run, RunShape& out) override {
      FakeShaper::ShapeRun(run, out);
      out.advances.pop_back();
    }
    void ShapeLine(std::u16string_view line, int tabWidth, LineShape& out) override {
      FakeShaper::ShapeLine(line, tabWidth, out);
      out.caretX.resize(1);
    }
  };
  ShortShaper shaper;
  WidthCache widths(shaper);
  GapBuffer text(u"ab\u05D0\u0301\u05D1 cd");
  LineLayout layout(text, widths);
  layout.SetLineWidth(11);
  EXPECT_EQ(layout.LineCount(), 1u);
  const int caretX[] = {0, 1, 2, 5, 5, 8, 9, 10, 11};
  for (std::size_t p = 0; p < std::size(caretX); ++p) EXPECT_EQ(layout.XOf(0, p), caretX[p]) << p;
  EXPECT_TRUE(layout.Shaped().IsCaretStop(3)) << "the mark is a character of its own";
  layout.SetLineWidth(8);
  EXPECT_EQ(layout.LineCount(), 2u);
  EXPECT_EQ(layout.LineStart(1), 6u);
}

// Edits that make and break clusters, join words into ones longer than a run and split them,
// against a full pass after each.
TEST(ShapedLayout, RandomEditsAgreeWithAFullPass) {
  const std::u16string longWord(ShapedText::kRunLength + 300, u'\u05D0');
  const std::u16string pieces[] = {
      u"a",      u"bb ",    u"\u05D0\u05D1", u"\u0301",  u"\u0644",
      u"\u0627", u" ",      u"\r\n",         u"\r",      u"\n",
      u"\xD83D", u"\xDE00", u"\t",           u"e\u0301", u"\u05D2\u05D3\u05D4\u05D5 "};
  std::mt19937 random(7);
  FakeShaper shaper;
  WidthCache widths(shaper);
  GapBuffer text;
  LineLayout layout(text, widths);
  std::u16string start;
  for (int i = 0; i < 300; ++i) start += pieces[random() % std::size(pieces)];
  start.insert(start.size() / 2, longWord);
  for (int width : {1, 4, 9, 30}) {
    SCOPED_TRACE(::testing::Message() << "width " << width);
    text.Assign(start);
    layout.SetLineWidth(width);
    for (int step = 0; step < 300; ++step) {
      const std::size_t position = random() % (text.Size() + 1);
      const std::size_t removed = std::min<std::size_t>(random() % 4, text.Size() - position);
      std::u16string inserted;
      for (int n = static_cast<int>(random() % 3); n > 0; --n)
        inserted += pieces[random() % std::size(pieces)];
      if (step % 50 == 0) inserted += longWord;
      text.Replace(position, removed, inserted);
      layout.Update(position, removed, inserted.size());
      LineLayout fresh(text, widths);
      fresh.SetLineWidth(width);
      std::vector<std::size_t> expected;
      std::vector<std::size_t> actual;
      for (std::size_t line = 0; line < fresh.LineCount(); ++line) expected.push_back(fresh.LineStart(line));
      for (std::size_t line = 0; line < layout.LineCount(); ++line) actual.push_back(layout.LineStart(line));
      ASSERT_EQ(actual, expected) << "step " << step << " at " << position;
    }
  }
}

}  // namespace
}  // namespace huesway::textview
