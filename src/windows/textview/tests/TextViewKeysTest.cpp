// The markup box under Wine, driven by the keyboard as an edit box is: typing and editing,
// caret moves over whole sequences and by words and pages, the key table, and the keys the
// form keeps (menu shortcuts, Tab, Esc, Enter).
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TextViewFixture.h"
#include "TextViewKeys.h"

namespace huesway::win::textview_tests {
namespace {

// Plays posted keys and characters into the focused box and checks what comes back; two cases call
// ActionForKey and CommandForChar directly, with no window. A KeyCase row goes through
// ExpectKeyCases, which sets the text and selection afresh, plays the strokes in order, then
// compares the text and the EM_GETSEL pair, so rows don't build on one another's text. Positions
// are UTF-16 units: CR LF and a surrogate pair count two each. EM_GETSEL gives the lower end
// first, so an expected pair doesn't tell which end holds the caret.
TEST_F(TextViewTest, KeysEditAndMoveAsInTheEditBox) {
  // A row reads: name, starting text, anchor, caret, strokes, text after, selection after. In
  // "Down and Up keep the column" the first line takes 6 units with its CR LF, so column 2 of the
  // second line is 6 + 2 = 8. In "Ctrl+Backspaces undo as one step" the presses delete from 13
  // back to 8 and then to 4; one Ctrl+Z restores both words and selects them, hence {4, 13}.
  const KeyCase cases[] = {
      {"typing replaces the selection", u"hello world", 0, 5, {Type(L"HEY")}, u"HEY world", {3, 3}},
      {"Enter breaks the line with CR LF", u"ab", 1, 1, {Key(VK_RETURN)}, u"a\r\nb", {3, 3}},
      {"Backspace then Delete", u"abcd", 2, 2, {Key(VK_BACK), Key(VK_DELETE)}, u"ad", {1, 1}},
      {"Backspace takes a CR LF whole", u"a\r\nb", 3, 3, {Key(VK_BACK)}, u"ab", {1, 1}},
      {"Delete takes the selection", u"abcdef", 1, 4, {Key(VK_DELETE)}, u"aef", {1, 1}},
      {"Shift+Right selects", u"abcdef", 1, 1, {Shift(VK_RIGHT), Shift(VK_RIGHT)}, u"abcdef", {1, 3}},
      {"Left collapses the selection", u"abcdef", 1, 4, {Key(VK_LEFT)}, u"abcdef", {1, 1}},
      {"Ctrl+Right goes by words",
       u"one two three",
       0,
       0,
       {Ctrl(VK_RIGHT), Ctrl(VK_RIGHT)},
       u"one two three",
       {8, 8}},
      {"Ctrl+Shift+Left selects the word before", u"one two", 7, 7, {CtrlShift(VK_LEFT)}, u"one two", {4, 7}},
      {"Home and End of a line", u"ab\r\ncdef", 5, 5, {Key(VK_HOME)}, u"ab\r\ncdef", {4, 4}},
      {"End stops before the CR LF", u"ab\r\ncdef", 1, 1, {Key(VK_END)}, u"ab\r\ncdef", {2, 2}},
      {"Ctrl+Shift+End selects to the end", u"ab\r\ncd", 4, 4, {CtrlShift(VK_END)}, u"ab\r\ncd", {4, 6}},
      {"Ctrl+Home", u"ab\r\ncd", 5, 5, {Ctrl(VK_HOME)}, u"ab\r\ncd", {0, 0}},
      {"Down and Up keep the column", u"abcd\r\nabcd", 2, 2, {Key(VK_DOWN)}, u"abcd\r\nabcd", {8, 8}},
      {"Shift+Up selects back a line", u"abcd\r\nabcd", 8, 8, {Shift(VK_UP)}, u"abcd\r\nabcd", {2, 8}},
      {"Ctrl+Z undoes the typing", u"abc", 3, 3, {Type(L"de"), Ctrl('Z')}, u"abc", {3, 3}},
      {"a second Ctrl+Z redoes it and selects it",
       u"abc",
       3,
       3,
       {Type(L"de"), Ctrl('Z'), Ctrl('Z')},
       u"abcde",
       {3, 5}},
      {"Ctrl+Tab types a tab", u"ab", 1, 1, {Ctrl(VK_TAB)}, u"a\tb", {2, 2}},
      {"characters beyond the basic plane", u"", 0, 0, {Type(L"\U0001F600x")}, u"\U0001F600x", {3, 3}},
      {"Left steps over a pair", u"a\U0001F600", 3, 3, {Key(VK_LEFT)}, u"a\U0001F600", {1, 1}},
      {"Ctrl+Backspace deletes back to the word's start",
       u"one two three",
       11,
       11,
       {Ctrl(VK_BACK)},
       u"one two ee",
       {8, 8}},
      {"Ctrl+Delete deletes on to the next word",
       u"one two three",
       4,
       4,
       {Ctrl(VK_DELETE)},
       u"one three",
       {4, 4}},
      {"Ctrl+Backspace takes the selection alone",
       u"one two three",
       4,
       7,
       {Ctrl(VK_BACK)},
       u"one  three",
       {4, 4}},
      {"Ctrl+Backspaces undo as one step",
       u"one two three",
       13,
       13,
       {Ctrl(VK_BACK), Ctrl(VK_BACK), Ctrl('Z')},
       u"one two three",
       {4, 13}},
  };
  ExpectKeyCases(cases);
}

// Backspace and Delete differ on combining marks: Backspace peels off the last mark and leaves the
// letter, while Delete removes the letter along with its marks. Joined emoji, flags, skin tones
// and keycaps go whole with one Backspace.
TEST_F(TextViewTest, KeysTakeAndStepOverWholeSequencesButOneMarkAtATime) {
  // Offsets into kSequences: the family takes 8 units (three pairs and two joiners) at 1 to 9, the
  // flag 4 at 11 to 15, the thumb with its tone 4 at 16 to 20, and the keycap 3 at 21 to 24.
  // Changing that string shifts the numbers here and in the word-move test.
  const KeyCase cases[] = {
      {"Backspace takes the last mark of a letter", u"e\u0301", 2, 2, {Key(VK_BACK)}, u"e", {1, 1}},
      {"and one mark a press", u"xa\u0301\u0323", 4, 4, {Key(VK_BACK), Key(VK_BACK)}, u"xa", {2, 2}},
      {"Backspace takes a family whole",
       u"a\U0001F468\u200D\U0001F469\u200D\U0001F467",
       9,
       9,
       {Key(VK_BACK)},
       u"a",
       {1, 1}},
      {"a flag", u"b\U0001F1EB\U0001F1F7", 5, 5, {Key(VK_BACK)}, u"b", {1, 1}},
      {"a keycap", u"c1\uFE0F\u20E3", 4, 4, {Key(VK_BACK)}, u"c", {1, 1}},
      {"a thumb with its skin tone", u"d\U0001F44D\U0001F3FD", 5, 5, {Key(VK_BACK)}, u"d", {1, 1}},
      {"Delete takes a letter with its marks", u"e\u0301\u0323x", 0, 0, {Key(VK_DELETE)}, u"x", {0, 0}},
      {"Delete takes a family",
       kSequences,
       1,
       1,
       {Key(VK_DELETE)},
       u"ab \U0001F1EB\U0001F1F7 \U0001F44D\U0001F3FD 1\uFE0F\u20E3 z",
       {1, 1}},
      {"Right steps over a family", kSequences, 1, 1, {Key(VK_RIGHT)}, kSequences, {9, 9}},
      {"Left steps back over it", kSequences, 9, 9, {Key(VK_LEFT)}, kSequences, {1, 1}},
      {"Shift+Right selects a flag", kSequences, 11, 11, {Shift(VK_RIGHT)}, kSequences, {11, 15}},
      {"Right over a keycap", kSequences, 21, 21, {Key(VK_RIGHT)}, kSequences, {24, 24}},
      {"Left over a skin tone", kSequences, 20, 20, {Key(VK_LEFT)}, kSequences, {16, 16}},
  };
  ExpectKeyCases(cases);
}

// Ctrl+Right from the start and Ctrl+Left from the end stop at the same places, never beside
// a joiner, each sequence a word of its own.
TEST_F(TextViewTest, WordMovesStopAtTheSamePlacesBothWays) {
  const std::u16string text = kSequences;
  // Collects the caret position after each Ctrl+arrow press until a press leaves it where it was.
  // The starting position isn't recorded, so the rightward list lacks 0 and the leftward one lacks
  // 26.
  const auto walk = [&](UINT key, DWORD from) {
    Start(text, from, from);
    std::vector<DWORD> stops;
    // The bound ends the walk even if the caret never settles; a stop is at least one unit from
    // the last, so text.size() presses are enough to cross the text.
    for (std::size_t i = 0; i < text.size(); ++i) {
      Play(box, {Ctrl(key)});
      // Without Shift the selection is empty, so either end of the pair is the caret.
      const DWORD caret = Selection().second;
      if (!stops.empty() && stops.back() == caret) break;
      stops.push_back(caret);
    }
    return stops;
  };
  // The stops are the starts of the family, b, the flag, the thumb, the keycap and z, then the end
  // of the text at 26.
  EXPECT_EQ(walk(VK_RIGHT, 0), (std::vector<DWORD>{1, 9, 11, 16, 21, 25, 26}));
  EXPECT_EQ(walk(VK_LEFT, 26), (std::vector<DWORD>{25, 21, 16, 11, 9, 1, 0}));
}

// The key table alone: the modifiers decide, and no key with any modifiers has two meanings.
TEST(TextViewKeys, ModifiersPickTheActionAndNoBindingsOverlap) {
  using textview::Motion;
  // An empty action means that the table doesn't claim the key, which leaves it to the form or to
  // the character that follows. Actions other than Move are given with no motion.
  const struct {
    const char* what;
    UINT key;
    bool control;
    bool shift;
    std::optional<KeyAction> action;
  } cases[] = {
      {"Left", VK_LEFT, false, false, KeyAction{KeyCommand::Move, Motion::Left, false}},
      {"Shift+Left extends", VK_LEFT, false, true, KeyAction{KeyCommand::Move, Motion::Left, true}},
      {"Ctrl+Left goes by words", VK_LEFT, true, false, KeyAction{KeyCommand::Move, Motion::WordLeft, false}},
      {"Ctrl+Shift+End", VK_END, true, true, KeyAction{KeyCommand::Move, Motion::TextEnd, true}},
      {"Ctrl+Up is Up", VK_UP, true, false, KeyAction{KeyCommand::Move, Motion::Up, false}},
      {"Page Down", VK_NEXT, false, false, KeyAction{KeyCommand::Move, Motion::PageDown, false}},
      {"Delete", VK_DELETE, false, false, KeyAction{KeyCommand::DeleteForward}},
      {"Shift+Delete cuts", VK_DELETE, false, true, KeyAction{KeyCommand::Cut}},
      {"Ctrl+Shift+Delete cuts", VK_DELETE, true, true, KeyAction{KeyCommand::Cut}},
      {"Shift+Insert pastes", VK_INSERT, false, true, KeyAction{KeyCommand::Paste}},
      {"Ctrl+Insert copies", VK_INSERT, true, false, KeyAction{KeyCommand::Copy}},
      {"Insert alone does nothing", VK_INSERT, false, false, std::nullopt},
      {"Ctrl+Tab types a tab", VK_TAB, true, false, KeyAction{KeyCommand::TypeTab}},
      {"Tab is the form's", VK_TAB, false, false, std::nullopt},
      {"Esc is the form's", VK_ESCAPE, false, false, std::nullopt},
      {"letters come as characters", 'A', true, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Control comes before shift, here and in the rows; both are bool, so swapping them would
    // still compile.
    EXPECT_EQ(ActionForKey(c.key, c.control, c.shift), c.action);
  }
  // For each bound key, tries the four Ctrl and Shift combinations and counts the bindings that
  // would answer. This catches a new binding that overlaps an old one even when no row above names
  // the key.
  for (const KeyBinding& binding : KeyBindings()) {
    for (const bool control : {false, true}) {
      for (const bool shift : {false, true}) {
        int matching = 0;
        for (const KeyBinding& other : KeyBindings()) {
          const auto holds = [](Held wanted, bool held) {
            // Either accepts both states. Otherwise the wanted state must equal the real one: Yes
            // with the key down compares true with true and matches, Yes with it up doesn't.
            return wanted == Held::Either || (wanted == Held::Yes) == held;
          };
          if (other.key == binding.key && holds(other.control, control) && holds(other.shift, shift))
            ++matching;
        }
        // The count includes the binding itself, so 2 means a clash. Zero is allowed, since a key
        // may be bound under some modifiers and not others, as Insert is.
        EXPECT_LE(matching, 1) << "key " << binding.key << " control " << control << " shift " << shift;
      }
    }
  }
}

// Tab and Backspace characters are ignored while Ctrl is down because the key itself does that
// work: Ctrl+Tab is already TypeTab in the key table, and acting on the character too would type a
// second tab.
TEST(TextViewKeys, CharactersTypeOrRunTheirCommand) {
  // Ctrl with a letter arrives as a control character: 0x01 for Ctrl+A, 0x1A for Ctrl+Z. 0xD83D is
  // half of a surrogate pair; WM_CHAR brings the halves one at a time, so a lone half has to count
  // as typing.
  const struct {
    wchar_t c;
    bool control;
    CharCommand command;
  } cases[] = {
      {L'a', false, CharCommand::Type},    {L'\t', false, CharCommand::Type},
      {L'\t', true, CharCommand::Ignore},  {L'\b', false, CharCommand::Backspace},
      {L'\b', true, CharCommand::Ignore},  {L'\r', false, CharCommand::NewLine},
      {L'\n', true, CharCommand::NewLine}, {0x01, true, CharCommand::SelectAll},
      {0x1A, true, CharCommand::Undo},     {0x7F, true, CharCommand::Ignore},
      {0x1B, false, CharCommand::Ignore},  {L'\u05D0', false, CharCommand::Type},
      {0xD83D, false, CharCommand::Type},
  };
  for (const auto& c : cases) {
    // Cast to int so that a failure shows the character's code, as several of these have no
    // visible form.
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(CommandForChar(c.c, c.control), c.command);
  }
}

TEST_F(TextViewTest, PageKeysMoveTheCaretAndTheViewByAPage) {
  std::u16string text;
  for (int line = 0; line < 200; ++line) text += u"line\r\n";
  Start(text, 1, 1);
  const int page = VisibleLines();
  ASSERT_GT(page, 2);
  Play(box, {Key(VK_NEXT)});
  EXPECT_EQ(CaretLine(), static_cast<std::size_t>(page));
  EXPECT_EQ(FirstVisibleLine(), page);
  EXPECT_EQ(Selection().first, static_cast<DWORD>(page * 6 + 1));
  Play(box, {Shift(VK_NEXT), Shift(VK_NEXT)});
  // Asks for the line of the selection's end, because CaretLine() gives the start's line while
  // there is a selection. The selection grew downwards, so its end is the caret.
  EXPECT_EQ(LineOf(Selection().second), static_cast<std::size_t>(3 * page));
  EXPECT_EQ(Selection().first, static_cast<DWORD>(page * 6 + 1)) << "Shift keeps the anchor";
  // Without Shift the move starts from the caret at 3 * page, not from the anchor, and drops the
  // selection.
  Play(box, {Key(VK_PRIOR)});
  EXPECT_EQ(CaretLine(), static_cast<std::size_t>(2 * page));
  EXPECT_EQ(FirstVisibleLine(), 2 * page);
}

TEST_F(TextViewTest, MenuShortcutsWinOverTheBox) {
  // A known clipboard text and a full selection make a cut visible: had Ctrl+X reached the box,
  // both the text and the clipboard would have changed.
  PutOnClipboard(form.Hwnd(), u"clip");
  Start(u"hello world", 0, 11);
  Play(box, {Ctrl('X')});
  EXPECT_EQ(form.exits, 1);
  EXPECT_EQ(Text(), u"hello world") << "Ctrl+X cut the text";
  EXPECT_EQ(ClipboardText(), u"clip");
  Play(box, {Ctrl('A')});
  EXPECT_EQ(form.abouts, 1);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 11}));
}

// Enter goes to the box, not to the default button; Esc leaves both form and text alone; Tab moves
// the focus on without typing a tab.
TEST_F(TextViewTest, TabEscAndEnterAreLeftToTheFormAsForAMultiLineEdit) {
  Start(u"ab", 1, 1);
  Play(box, {Key(VK_RETURN)});
  EXPECT_EQ(Text(), u"a\r\nb");
  EXPECT_EQ(form.defaultClicks, 0) << "Enter pressed the default button";
  Play(box, {Key(VK_ESCAPE)});
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_EQ(Text(), u"a\r\nb");
  Play(box, {Key(VK_TAB)});
  EXPECT_EQ(GetFocus(), form.button.Hwnd());
  EXPECT_EQ(Text(), u"a\r\nb");
  // Coming back with Shift+Tab selects the whole text, as the dialog keys do for an edit box.
  SetFocus(form.button.Hwnd());
  // Played to the button, since the focus is there and the keystroke has to start from the focused
  // window.
  Play(form.button.Hwnd(), {Shift(VK_TAB)});
  EXPECT_EQ(GetFocus(), box);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 4}));

  // WM_GETDLGCODE carries the pending message in lParam, so the box can answer key by key: it
  // declines Tab, leaving it to dialog navigation, and claims a letter.
  const MSG tab{box, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  const MSG letter{box, WM_KEYDOWN, 'A', 0, 0, {}};
  EXPECT_EQ(Send(WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)) & DLGC_WANTALLKEYS, 0);
  // Compared whole, unlike the masked Tab reply above, so adding or dropping a flag in the box's
  // answer fails here.
  EXPECT_EQ(Send(WM_GETDLGCODE, 'A', reinterpret_cast<LPARAM>(&letter)),
            DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS);
}

}  // namespace
}  // namespace huesway::win::textview_tests
