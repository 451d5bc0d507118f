// Caret moves, selection, word boundaries, edits and undo of the text view's document.
#include "TextDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableWidths.h"

namespace huesway::textview {
namespace {

using test::TableWidths;

class Document : public ::testing::Test {
 protected:
  Document() : document(widths) { document.SetLineWidth(1000); }

  TableWidths widths;
  TextDocument document;
};

struct MoveCase {
  const char* what;
  std::size_t anchor;
  std::size_t caret;
  Motion motion;
  bool extend;
  std::size_t expectedAnchor;
  std::size_t expectedCaret;
};

TEST_F(Document, KeyboardMovesOverWordsBreaksAndPairs) {
  // 0 one, 4 two, 9 three, 14 CR LF, 16 four, 20 blank, 21..22 pair, 23 end.
  document.SetText(u"one two  three\r\nfour \U0001F600");
  const MoveCase cases[] = {
      {"right", 0, 0, Motion::Right, false, 1, 1},
      {"left at the start stays", 0, 0, Motion::Left, false, 0, 0},
      {"right over a CR LF", 14, 14, Motion::Right, false, 16, 16},
      {"left over a CR LF", 16, 16, Motion::Left, false, 14, 14},
      {"right over a pair", 21, 21, Motion::Right, false, 23, 23},
      {"left over a pair", 23, 23, Motion::Left, false, 21, 21},
      {"shift+right extends", 2, 2, Motion::Right, true, 2, 3},
      {"shift+left shrinks", 2, 5, Motion::Left, true, 2, 4},
      {"left collapses a selection to its start", 2, 6, Motion::Left, false, 2, 2},
      {"right collapses a selection to its end", 6, 2, Motion::Right, false, 6, 6},
      {"ctrl+right to the next word", 0, 0, Motion::WordRight, false, 4, 4},
      {"ctrl+right over two blanks", 4, 4, Motion::WordRight, false, 9, 9},
      {"ctrl+right stops before a CR LF", 9, 9, Motion::WordRight, false, 14, 14},
      {"ctrl+right over a CR LF", 14, 14, Motion::WordRight, false, 16, 16},
      {"ctrl+left over a CR LF", 16, 16, Motion::WordLeft, false, 14, 14},
      {"ctrl+left to the word start", 14, 14, Motion::WordLeft, false, 9, 9},
      {"ctrl+left from inside a word", 6, 6, Motion::WordLeft, false, 4, 4},
      {"ctrl+shift+left selects a word", 7, 7, Motion::WordLeft, true, 7, 4},
      {"home", 18, 18, Motion::LineStart, false, 16, 16},
      {"end before the CR LF", 2, 2, Motion::LineEnd, false, 14, 14},
      {"end of the last line", 16, 16, Motion::LineEnd, false, 23, 23},
      {"shift+end", 16, 16, Motion::LineEnd, true, 16, 23},
      {"ctrl+home", 18, 18, Motion::TextStart, false, 0, 0},
      {"ctrl+shift+end", 3, 3, Motion::TextEnd, true, 3, 23},
      {"up keeps the column", 18, 18, Motion::Up, false, 2, 2},
      {"down keeps the column", 2, 2, Motion::Down, false, 18, 18},
      {"down from the column past the short line's end", 12, 12, Motion::Down, false, 23, 23},
      {"up on the first line stays", 3, 3, Motion::Up, false, 3, 3},
      {"down on the last line stays", 18, 18, Motion::Down, false, 18, 18},
      {"up on the first line collapses a selection", 1, 3, Motion::Up, false, 3, 3},
      {"down on the last line collapses a selection", 23, 18, Motion::Down, false, 18, 18},
      {"shift+up on the first line keeps the selection", 1, 3, Motion::Up, true, 1, 3},
      {"shift+down", 1, 1, Motion::Down, true, 1, 17},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    document.Select(c.anchor, c.caret);
    document.Move(c.motion, c.extend);
    EXPECT_EQ(document.Anchor(), c.expectedAnchor);
    EXPECT_EQ(document.Caret(), c.expectedCaret);
  }
}

TEST_F(Document, UpAndDownAimForTheColumnTheyStartedFrom) {
  document.SetText(u"abcdef\r\nab\r\nabcdef");
  document.Select(5, 5);
  document.Move(Motion::Down, false);
  EXPECT_EQ(document.Caret(), 10u);  // the end of the short line
  document.Move(Motion::Down, false);
  EXPECT_EQ(document.Caret(), 17u);  // back in column 5
  document.Move(Motion::Left, false);
  document.Move(Motion::Up, false);
  EXPECT_EQ(document.Caret(), 10u);
  document.Move(Motion::Up, false);
  EXPECT_EQ(document.Caret(), 4u) << "a sideways move sets a new column";
}

TEST_F(Document, PagesMoveByTheGivenNumberOfLines) {
  std::u16string text;
  for (int line = 0; line < 30; ++line) text += u"abc\r\n";
  document.SetText(text);
  document.Select(1, 1);
  document.Move(Motion::PageDown, false, 10);
  EXPECT_EQ(document.CaretLine(), 10u);
  EXPECT_EQ(document.Caret(), 51u);
  document.Move(Motion::PageDown, true, 25);
  EXPECT_EQ(document.CaretLine(), 30u);
  EXPECT_EQ(document.Anchor(), 51u);
  document.Move(Motion::PageUp, false, 100);
  EXPECT_EQ(document.Caret(), 1u) << "the column is kept";

  const std::size_t huge = static_cast<std::size_t>(-1);
  document.Select(6, 6);
  document.Move(Motion::PageDown, false, huge);
  EXPECT_EQ(document.CaretLine(), 30u) << "a page count past the end stops at the last line";
  document.Move(Motion::PageUp, false, huge - 1);
  EXPECT_EQ(document.CaretLine(), 0u);
  document.Move(Motion::PageDown, false, huge - 3);
  EXPECT_EQ(document.CaretLine(), 30u);
}

TEST_F(Document, TheCaretCanStandAtTheEndOfAWrappedLine) {
  document.SetLineWidth(4);
  document.SetText(u"aaa bbb ccc");  // "aaa ", "bbb ", "ccc"
  ASSERT_EQ(document.Layout().LineCount(), 3u);

  document.Move(Motion::LineEnd, false);
  EXPECT_EQ(document.Caret(), 4u);
  EXPECT_EQ(document.CaretLine(), 0u) << "End stays on the upper line";
  EXPECT_EQ(document.CaretX(), 4);
  document.Move(Motion::LineStart, false);
  EXPECT_EQ(document.Caret(), 0u);

  document.Select(3, 3);
  document.Move(Motion::Right, false);
  EXPECT_EQ(document.Caret(), 4u);
  EXPECT_EQ(document.CaretLine(), 1u) << "an arrow lands at the start of the lower line";
  EXPECT_EQ(document.CaretX(), 0);

  document.Select(9, 9);
  document.Move(Motion::Up, false);  // column 1 of "bbb " from column 1 of "ccc"
  EXPECT_EQ(document.Caret(), 5u);
  document.PlaceCaret(8, false, Affinity::Upstream);  // a click past the end of "bbb "
  EXPECT_EQ(document.CaretLine(), 1u);
  document.Move(Motion::Down, false);
  EXPECT_EQ(document.Caret(), 11u);
}

TEST_F(Document, SelectionsAreKeptOffTheInsideOfBreaksAndPairs) {
  document.SetText(u"ab\r\n\U0001F600c");
  document.Select(3, 5);
  EXPECT_EQ(document.Anchor(), 2u);
  EXPECT_EQ(document.Caret(), 4u);
  document.Select(99, 0);
  EXPECT_EQ(document.Anchor(), 7u);
  EXPECT_EQ(document.SelectedText(), u"ab\r\n\U0001F600c");
  document.SelectAll();
  EXPECT_EQ(document.SelectionStart(), 0u);
  EXPECT_EQ(document.SelectionEnd(), 7u);
}

TEST(WordBreak, DoubleClickSelectsTheWordOrTheBlanks) {
  TableWidths source;
  WidthCache widths(source);
  const GapBuffer buffer(u"<Font Color=#FF0000>a</font>   next\r\nline");
  const ShapedText shaped(buffer, widths);
  const TextStops text(shaped);
  const struct {
    std::size_t position;
    std::size_t begin;
    std::size_t end;
  } cases[] = {
      {0, 0, 5},                // "<Font"
      {3, 0, 5},    {5, 0, 5},  // just after a word: that word
      {6, 6, 23},               // "Color=#FF0000>a</"
      {25, 23, 28},             // "font>", a word after the slash
      {29, 28, 31},             // the three blanks
      {33, 31, 35},             // "next"
      {35, 31, 35},             // before the CR LF: the word it ends
      {36, 36, 36},             // inside the CR LF: nothing
      {37, 37, 41},             // "line"
      {41, 37, 41},             // the end of the text
  };
  for (const auto& c : cases) {
    const Range word = WordAt(text, c.position);
    EXPECT_EQ(word.begin, c.begin) << "at " << c.position;
    EXPECT_EQ(word.end, c.end) << "at " << c.position;
  }
  const GapBuffer empty;
  const ShapedText shapedEmpty(empty, widths);
  EXPECT_EQ(WordAt(TextStops(shapedEmpty), 0).end, 0u);
}

// Ctrl+Right from the start and Ctrl+Left from the end visit the same word starts, the ends of
// the text and the line breaks.
TEST(WordBreak, WordsStartAfterBlanksBreaksHyphensAndSlashes) {
  const struct {
    const char* what;
    std::u16string text;
    std::vector<std::size_t> rightStops;
    std::vector<std::size_t> leftStops;
  } cases[] = {
      {"markup", u"<Font Color=#000000>H</font><Font", {6, 23, 33}, {23, 6, 0}},
      {"hyphens", u"left-to-right", {5, 8, 13}, {8, 5, 0}},
      {"not before a digit", u"10/20 1-2", {6, 9}, {6, 0}},
      {"a run of hyphens is one piece", u"a--b", {3, 4}, {3, 0}},
      {"a run of slashes is one piece", u"a//b", {3, 4}, {3, 0}},
      {"a hyphen after a blank starts a word", u"a -b", {2, 3, 4}, {3, 2, 0}},
      {"a hyphen before a line break", u"x-\r\ny", {2, 4, 5}, {4, 2, 0}},
      {"lone breaks", u"a\rb\nc", {1, 2, 3, 4, 5}, {4, 3, 2, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TableWidths source;
    WidthCache widths(source);
    const GapBuffer buffer(c.text);
    const ShapedText shaped(buffer, widths);
    const TextStops text(shaped);
    std::vector<std::size_t> right;
    for (std::size_t p = 0; p < buffer.Size();) right.push_back(p = NextWordStart(text, p));
    EXPECT_EQ(right, c.rightStops);
    std::vector<std::size_t> left;
    for (std::size_t p = buffer.Size(); p > 0;) left.push_back(p = PreviousWordStart(text, p));
    EXPECT_EQ(left, c.leftStops);
  }
}

TEST_F(Document, DragAfterADoubleClickExtendsByWholeWords) {
  document.SetText(u"one two three four");
  const struct {
    std::size_t anchorPosition;
    std::size_t position;
    std::size_t anchor;
    std::size_t caret;
  } cases[] = {
      {5, 5, 4, 7},      // the word itself
      {5, 15, 4, 18},    // forward to the end of "four"
      {9, 1, 13, 0},     // backward: the anchor at the end of "three"
      {5, 3, 7, 0},      // back to just after "one": that word
      {5, 11, 4, 13},    // forward into "three"
      {16, 16, 14, 18},  // the last word
  };
  for (const auto& c : cases) {
    document.SelectWords(c.anchorPosition, c.position);
    EXPECT_EQ(document.Anchor(), c.anchor) << c.anchorPosition << " to " << c.position;
    EXPECT_EQ(document.Caret(), c.caret) << c.anchorPosition << " to " << c.position;
  }
}

TEST_F(Document, ARunOfBackspacesOrOfDeletesUndoesInOneStep) {
  document.SetText(u"base text");
  document.Move(Motion::TextEnd, false);
  for (char16_t c : std::u16string_view(u"hello"))
    document.ReplaceSelection(std::u16string_view(&c, 1), true);
  for (int i = 0; i < 3; ++i) document.DeleteBackward();
  EXPECT_EQ(document.Text(), u"base texthe");
  ASSERT_TRUE(document.Undo());
  EXPECT_EQ(document.Text(), u"base texthello");
  EXPECT_EQ(document.SelectionStart(), 11u);
  EXPECT_EQ(document.SelectionEnd(), 14u);
  ASSERT_TRUE(document.Undo());
  EXPECT_EQ(document.Text(), u"base texthe") << "a second undo redoes";

  document.SetText(u"abcdef");
  document.Select(1, 1);
  for (int i = 0; i < 3; ++i) document.DeleteForward();
  EXPECT_EQ(document.Text(), u"aef");
  document.Undo();
  EXPECT_EQ(document.Text(), u"abcdef");

  // Backspaces, then a Delete: two steps; so are Backspaces at two places.
  document.SetText(u"abcdef");
  document.Select(3, 3);
  document.DeleteBackward();
  document.DeleteBackward();
  document.DeleteForward();
  EXPECT_EQ(document.Text(), u"aef");
  document.Undo();
  EXPECT_EQ(document.Text(), u"adef");
  document.SetText(u"abcdef");
  document.Select(6, 6);
  document.DeleteBackward();
  document.Select(2, 2);
  document.DeleteBackward();
  document.Undo();
  EXPECT_EQ(document.Text(), u"abcde");
}

TEST_F(Document, CtrlBackspaceAndCtrlDeleteTakeWords) {
  const struct {
    const char* what;
    std::u16string text;
    std::size_t caret;
    bool backward;
    std::u16string after;
    std::size_t caretAfter;
  } cases[] = {
      {"back to the word start", u"one two three", 13, true, u"one two ", 8},
      {"from inside a word", u"one two three", 6, true, u"one o three", 4},
      {"the blanks with the word before", u"one two  ", 9, true, u"one ", 4},
      {"markup after a slash", u"<Font Color=#000000>H</font>", 28, true, u"<Font Color=#000000>H</", 23},
      {"a line break", u"ab\r\ncd", 4, true, u"abcd", 2},
      {"at the start nothing", u"ab", 0, true, u"ab", 0},
      {"on to the next word", u"one two three", 0, false, u"two three", 0},
      {"from inside a word forward", u"one two three", 5, false, u"one tthree", 5},
      {"a line break forward", u"ab\r\ncd", 2, false, u"abcd", 2},
      {"at the end nothing", u"ab", 2, false, u"ab", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    document.SetText(c.text);
    document.Select(c.caret, c.caret);
    if (c.backward) {
      document.DeleteWordBackward();
    } else {
      document.DeleteWordForward();
    }
    EXPECT_EQ(document.Text(), c.after);
    EXPECT_EQ(document.Caret(), c.caretAfter);
    if (c.after != c.text) {
      document.Undo();
      EXPECT_EQ(document.Text(), c.text);
    }
  }
  // Word by word back, undone at once.
  document.SetText(u"one two three");
  document.Move(Motion::TextEnd, false);
  document.DeleteWordBackward();
  document.DeleteWordBackward();
  document.DeleteBackward();
  EXPECT_EQ(document.Text(), u"one");
  document.Undo();
  EXPECT_EQ(document.Text(), u"one two three");
}

TEST_F(Document, TypingReplacesTheSelectionAndUndoesInOneStep) {
  document.SetText(u"Hello world");
  document.Select(6, 11);
  for (char16_t c : std::u16string_view(u"there"))
    document.ReplaceSelection(std::u16string_view(&c, 1), true);
  EXPECT_EQ(document.Text(), u"Hello there");
  EXPECT_EQ(document.Caret(), 11u);

  ASSERT_TRUE(document.Undo());
  EXPECT_EQ(document.Text(), u"Hello world");
  EXPECT_EQ(document.SelectionStart(), 6u);
  EXPECT_EQ(document.SelectionEnd(), 11u) << "the text put back is selected";
  ASSERT_TRUE(document.Undo());
  EXPECT_EQ(document.Text(), u"Hello there") << "a second undo redoes";

  // Typing somewhere else starts a new step.
  document.Select(0, 0);
  document.ReplaceSelection(u">", true);
  document.Select(12, 12);
  document.ReplaceSelection(u"!", true);
  EXPECT_EQ(document.Text(), u">Hello there!");
  document.Undo();
  EXPECT_EQ(document.Text(), u">Hello there");
}

TEST_F(Document, DeletesTakeBreaksAndPairsWholeAndUndo) {
  const struct {
    const char* what;
    std::u16string text;
    std::size_t anchor;
    std::size_t caret;
    bool backward;
    std::u16string after;
    std::size_t caretAfter;
  } cases[] = {
      {"backspace", u"abc", 2, 2, true, u"ac", 1},
      {"backspace at the start", u"abc", 0, 0, true, u"abc", 0},
      {"backspace over a CR LF", u"ab\r\ncd", 4, 4, true, u"abcd", 2},
      {"backspace over a pair", u"a\U0001F600b", 3, 3, true, u"ab", 1},
      {"delete", u"abc", 1, 1, false, u"ac", 1},
      {"delete at the end", u"abc", 3, 3, false, u"abc", 3},
      {"delete a CR LF", u"ab\r\ncd", 2, 2, false, u"abcd", 2},
      {"delete a pair", u"a\U0001F600b", 1, 1, false, u"ab", 1},
      {"backspace a selection", u"abcdef", 4, 1, true, u"aef", 1},
      {"delete a selection", u"abcdef", 1, 4, false, u"aef", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    document.SetText(c.text);
    document.Select(c.anchor, c.caret);
    if (c.backward) {
      document.DeleteBackward();
    } else {
      document.DeleteForward();
    }
    EXPECT_EQ(document.Text(), c.after);
    EXPECT_EQ(document.Caret(), c.caretAfter);
    EXPECT_EQ(document.CanUndo(), c.after != c.text);
    if (document.CanUndo()) {
      document.Undo();
      EXPECT_EQ(document.Text(), c.text);
    }
  }
}

// Edits that join the halves of a CR LF or a pair around the caret: the caret goes past what
// was typed, or back before what a deletion joined, and never stays between the halves.
TEST_F(Document, EditsNeverLeaveTheCaretInsideACharacter) {
  enum class Op { Type, Paste, Backspace, Delete, UndoRedo };
  const struct {
    const char* what;
    std::u16string text;
    std::size_t caret;
    Op op;
    std::u16string given;
    std::u16string after;
    std::size_t anchorAfter;
    std::size_t caretAfter;
  } cases[] = {
      {"a CR typed before a lone LF", u"a\nb", 1, Op::Type, u"\r", u"a\r\nb", 3, 3},
      {"a CR pasted before a lone LF", u"a\nb", 1, Op::Paste, u"xy\r", u"axy\r\nb", 5, 5},
      {"a high surrogate typed before a lone low one", u"a\xDE00", 1, Op::Type, u"\xD83D", u"a\U0001F600", 3,
       3},
      {"backspace between a lone CR and a lone LF", u"a\rX\nb", 3, Op::Backspace, u"", u"a\r\nb", 1, 1},
      {"delete between a lone CR and a lone LF", u"a\rX\nb", 2, Op::Delete, u"", u"a\r\nb", 1, 1},
      {"backspace between the halves of a pair",
       u"\xD83D"
       u"x\xDE00",
       2, Op::Backspace, u"", u"\U0001F600", 0, 0},
      {"delete between the halves of a pair",
       u"\xD83D"
       u"x\xDE00",
       1, Op::Delete, u"", u"\U0001F600", 0, 0},
      {"undo then redo of a CR typed before a LF", u"a\nb", 1, Op::UndoRedo, u"\r", u"a\r\nb", 1, 3},
      {"undo then redo of a surrogate typed before its partner", u"a\xDE00", 1, Op::UndoRedo, u"\xD83D",
       u"a\U0001F600", 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    document.SetText(c.text);
    document.Select(c.caret, c.caret);
    switch (c.op) {
      case Op::Type:
        document.ReplaceSelection(c.given, true);
        break;
      case Op::Paste:
        document.ReplaceSelection(c.given);
        break;
      case Op::Backspace:
        document.DeleteBackward();
        break;
      case Op::Delete:
        document.DeleteForward();
        break;
      case Op::UndoRedo:
        document.ReplaceSelection(c.given, true);
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(document.Text(), c.text);
        ASSERT_TRUE(document.Undo());
        break;
    }
    EXPECT_EQ(document.Text(), c.after);
    EXPECT_EQ(document.Anchor(), c.anchorAfter);
    EXPECT_EQ(document.Caret(), c.caretAfter);
  }
}

TEST_F(Document, ACrPastedBeforeALfThenTypingKeepsTheBreakWhole) {
  document.SetText(u"");
  document.ReplaceSelection(u"\n");
  document.Move(Motion::Left, false);
  document.ReplaceSelection(u"\r");
  document.ReplaceSelection(u"y", true);
  EXPECT_EQ(document.Text(), u"\r\ny");
}

TEST_F(Document, ANewTextHasNothingToUndoAndTheCaretAtItsStart) {
  document.SetText(u"abc");
  document.Select(3, 3);
  document.ReplaceSelection(u"d");
  ASSERT_TRUE(document.CanUndo());
  document.SetText(u"xyz");
  EXPECT_FALSE(document.CanUndo());
  EXPECT_FALSE(document.Undo());
  EXPECT_EQ(document.Caret(), 0u);
  EXPECT_EQ(document.Anchor(), 0u);
  document.ReplaceSelection(u"");  // nothing selected, nothing given: no edit
  EXPECT_FALSE(document.CanUndo());
}

TEST_F(Document, EditsKeepTheLinesInStepWithTheText) {
  document.SetLineWidth(10);
  std::u16string text;
  while (text.size() < 5000) text += u"word ";
  document.SetText(text);
  document.Select(2500, 2500);
  document.ReplaceSelection(u"\r\n");
  const std::size_t line = document.CaretLine();
  EXPECT_EQ(document.Layout().LineStart(line), 2502u);
  EXPECT_TRUE(document.Layout().EndsWithBreak(line - 1));
  document.Undo();
  EXPECT_FALSE(document.Layout().EndsWithBreak(document.Layout().LineOf(2500)));
  EXPECT_EQ(document.Layout().LineCount(), 500u);
}

TEST_F(Document, AdoptedTextStartsAfreshAsACopiedOne) {
  TableWidths otherWidths;
  TextDocument copied(otherWidths);
  copied.SetLineWidth(1000);
  for (TextDocument* d : {&document, &copied}) {
    d->SetText(u"old text");
    d->Select(1, 4);
    d->ReplaceSelection(u"X", true);
  }
  const std::u16string text = u"one\r\ntwo\r\nthree";
  document.SetText(std::u16string(text));
  copied.SetText(std::u16string_view(text));
  EXPECT_EQ(document.Text(), text);
  EXPECT_EQ(document.TextInPlace(), text);
  EXPECT_EQ(document.Layout().LineCount(), copied.Layout().LineCount());
  EXPECT_EQ(document.Layout().LineCount(), 3u);
  EXPECT_EQ(document.Caret(), 0u);
  EXPECT_EQ(document.Anchor(), 0u);
  EXPECT_FALSE(document.CanUndo());
  // Typing into the adopted text edits it as it does a copied one, and the view shows it.
  for (TextDocument* d : {&document, &copied}) {
    d->Select(5, 5);
    d->ReplaceSelection(u"!", true);
  }
  EXPECT_EQ(document.TextInPlace(), copied.Text());
  EXPECT_EQ(document.TextInPlace(), u"one\r\n!two\r\nthree");
}

}  // namespace
}  // namespace huesway::textview
