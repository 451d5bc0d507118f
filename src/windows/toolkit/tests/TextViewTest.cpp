// The text view under Wine, driven as a user and as other programs drive an edit box: keys
// through the message loop, mouse messages, the clipboard, the context menu, undo, IME
// results, the scroll bar and the edit box's messages; what it draws, read back.
#include <windows.h>

#include <imm.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "ClipboardText.h"
#include "EventForm.h"
#include "FadeText.h"
#include "Gdi.h"
#include "Keys.h"
#include "OffscreenBitmap.h"
#include "Pixels.h"
#include "Pump.h"
#include "Text.h"
#include "toolkit/Button.h"
#include "toolkit/Menu.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/TextBox.h"
#include "toolkit/TextView.h"
#include "toolkit/TextViewKeys.h"

namespace huesway::win {
namespace {

using test::EventForm;
using test::Pixels;
using test::PostKey;
using test::RepaintNow;
using test::TestFormDesign;

// Posted keys and mouse messages take effect only once this has run, so a test posts, pumps and
// then checks. Messages that go through SendMessageW are handled before the call returns and need
// no pump.
void Pump() { DoEvents(); }

// The counters tell which part of the form took a key. Ctrl+A and Ctrl+X belong to the menu items,
// Enter would reach the default button, and a test that finds its counter unchanged knows the key
// went to the view instead.
class ViewForm : public EventForm {
 public:
  ViewForm() : EventForm(TestFormDesign()) {
    about.onClick = [this] { ++abouts; };
    exit.onClick = [this] { ++exits; };
    button.onClick = [this] { ++defaultClicks; };
  }
  // Members are constructed in the order written, so file has to stand before the two items that
  // are built on it. The counters come last, which is fine because the handlers run only once the
  // form is in use.
  Menu file{*this, u"&File"};
  MenuItem about{file, u"&About", 'A'};
  MenuItem exit{file, u"E&xit", 'X'};
  TextBox input{*this, {1080, 1320, 2775, 255}, {.text = u"input"}};
  TextView view{*this, {1080, 1620, 2775, 1300}};
  Button button{*this, {120, 1320, 855, 255}, {.caption = u"Close", .isDefault = true}};
  int abouts = 0;
  int exits = 0;
  int defaultClicks = 0;
};

struct KeyCase;

// The form shown, the view focused and holding text; the helpers read the view back.
class TextViewTest : public ::testing::Test {
 protected:
  // The view's handle is taken after the form is shown, and the focus is set last, so that a test
  // begins with the keyboard on the view. A test that needs the focus elsewhere moves it itself.
  void SetUp() override {
    form.Show();
    Pump();
    box = form.view.Hwnd();
    SetFocus(box);
  }

  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(box, message, wParam, lParam);
  }
  // The anchor goes first and the caret second, and the anchor may be the larger of the two.
  // Setting the text also drops the undo history, so the cases of a loop don't undo into each
  // other: the context menu cases rely on it when they expect Undo to be grayed.
  void Start(std::u16string_view text, std::size_t anchor, std::size_t caret) {
    form.view.SetText(text);
    Send(EM_SETSEL, anchor, static_cast<LPARAM>(caret));
  }
  std::u16string Text() { return form.view.Text(); }
  // Both ends come back through pointers as full 32-bit values, since the packed return value
  // holds just 16 bits for each. The lower end is first whichever way the selection was made, so
  // the pair does not tell at which end the caret stands.
  std::pair<DWORD, DWORD> Selection() {
    DWORD start = 0;
    DWORD end = 0;
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  // EM_LINEFROMCHAR with -1: the caret's line, or the selection start's when there is one.
  std::size_t CaretLine() { return static_cast<std::size_t>(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(-1))); }
  std::size_t LineOf(std::size_t position) {
    return static_cast<std::size_t>(Send(EM_LINEFROMCHAR, position));
  }
  int FirstVisibleLine() { return static_cast<int>(Send(EM_GETFIRSTVISIBLELINE)); }
  // The client point at the left edge of the character at position, halfway down its line.
  POINT PointOf(std::size_t position) {
    // Each half of the packed result is a signed 16-bit coordinate. The casts to short keep a
    // point above or left of the client area negative; without them -5 would read as 65531. Half a
    // line is added so that a click lands inside the line and not on the border to the one above.
    const LRESULT packed = Send(EM_POSFROMCHAR, position);
    return {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed)) + LineHeight() / 2};
  }
  // A client DC starts out with the system font, so the view's own font has to be selected before
  // measuring. The scope object for the font is declared after the one for the DC and is therefore
  // destroyed before it.
  int LineHeight() {
    TEXTMETRICW metrics{};
    const WindowDc dc(box, WindowDc::Area::Client);
    const SelectScope font(dc.Get(), reinterpret_cast<HGDIOBJ>(Send(WM_GETFONT)));
    GetTextMetricsW(dc.Get(), &metrics);
    return metrics.tmHeight;
  }
  // The division rounds down, so a line cut off by the lower edge does not count: an area 86
  // pixels high with lines of 13 gives 6. The paging, scrolling and drawing tests all build on
  // this count of whole lines.
  int VisibleLines() {
    RECT area{};
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    return (area.bottom - area.top) / LineHeight();
  }
  // Posted, so that the message waits in the queue behind earlier ones and is handled at the next
  // Pump. The buttons and modifiers travel in keys, so a Shift+click needs MK_SHIFT here and no
  // change to the keyboard state.
  void Mouse(UINT message, WPARAM keys, POINT at) {
    PostMessageW(box, message, keys, MAKELPARAM(at.x, at.y));
  }
  // Each case's strokes played on its text and selection, its text and selection read back.
  void ExpectKeyCases(std::span<const KeyCase> cases);

  // Google Test makes a new fixture object for each test, so the form, its counters and the view's
  // text start afresh every time. Within one test they carry over from case to case.
  ViewForm form;
  HWND box = nullptr;
};

// Many short words, so that the text wraps over many lines.
std::u16string Words(std::size_t length) {
  std::u16string text;
  // Every third word is the long one, giving "wxyz ab ab " over and over, 11 units a round. The
  // loop may overshoot and resize then cuts to the exact length, perhaps inside a word: Words(12)
  // is "wxyz ab ab w".
  for (int i = 0; text.size() < length; ++i) text += i % 3 ? u"ab " : u"wxyz ";
  text.resize(length);
  return text;
}

// ASSERT_TRUE needs a function that returns void. When it fails it leaves this helper alone; the
// failure is recorded and the calling test goes on.
void PutOnClipboard(HWND owner, std::u16string_view text) { ASSERT_TRUE(test::PutOnClipboard(text, owner)); }

// A clipboard without text reads as "(nothing)", so a comparison fails with a readable message and
// can't be mistaken for empty text.
std::u16string ClipboardText() { return test::ClipboardText().value_or(u"(nothing)"); }

// ---------------------------------------------------------------------------------------------
// Keys

// A key with its modifiers, or characters typed.
struct Stroke {
  // A stroke is one or the other: if typed is not empty, Play posts its characters and looks at
  // neither key nor the modifiers.
  UINT key = 0;
  bool shift = false;
  bool control = false;
  std::wstring typed{};
};
Stroke Key(UINT key) { return {key}; }
Stroke Shift(UINT key) { return {key, true}; }
Stroke Ctrl(UINT key) { return {key, false, true}; }
Stroke CtrlShift(UINT key) { return {key, true, true}; }
Stroke Type(std::wstring text) { return {0, false, false, std::move(text)}; }

// Each stroke is pumped to its end before the next one is posted, so a later stroke acts on the
// text and selection the earlier one left, and the modifiers of one stroke can't reach another.
void Play(HWND box, const std::vector<Stroke>& strokes) {
  for (const Stroke& stroke : strokes) {
    if (!stroke.typed.empty()) {
      // Characters are posted directly as WM_CHAR, past the translation from keys. wchar_t has 16
      // bits on Windows, so a character beyond the basic plane arrives as two messages, one for
      // each surrogate.
      for (wchar_t c : stroke.typed) PostMessageW(box, WM_CHAR, c, 1);
      Pump();
      continue;
    }
    std::vector<BYTE> held;
    if (stroke.shift) held.push_back(VK_SHIFT);
    if (stroke.control) held.push_back(VK_CONTROL);
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE state[256];
    std::memcpy(state, saved, sizeof state);
    // The high bit marks a key as held. The rest of the table is copied from the current state, so
    // other keys and toggles such as Caps Lock stay as they were.
    for (BYTE key : held) state[key] = 0x80;
    SetKeyboardState(state);
    // The key goes through the message loop, where the form's menu shortcuts and dialog keys can
    // take it before the view does. Several tests depend on that order.
    PostKey(box, stroke.key);
    Pump();
    // The state is put back only after the pump, because the modifiers are looked up while the
    // key's messages are being handled. Restoring it before would turn Ctrl+Right into plain
    // Right.
    SetKeyboardState(saved);
  }
}

// Positions count UTF-16 units, so a CR LF takes two and so does a character beyond the basic
// plane. The expected selection is given lower end first, as Selection() returns it, while anchor
// and caret keep their direction.
struct KeyCase {
  const char* what;
  std::u16string text;
  std::size_t anchor;
  std::size_t caret;
  std::vector<Stroke> strokes;
  std::u16string after;
  std::pair<DWORD, DWORD> selection;
};

// Defined down here because it needs the complete KeyCase, which the fixture only declares. The
// checks are EXPECTs, so one failing case does not hide those after it, and the trace names the
// case.
void TextViewTest::ExpectKeyCases(std::span<const KeyCase> cases) {
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.text, c.anchor, c.caret);
    Play(box, c.strokes);
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(Selection(), c.selection);
  }
}

// Undo works in steps, not strokes. In the last case Ctrl+Backspace from 13 takes "three" back to
// 8 and then "two " back to 4, and a single Ctrl+Z restores all nine units and selects them, hence
// {4, 13}. A second Ctrl+Z in a row is a redo.
TEST_F(TextViewTest, KeysEditAndMoveAsInTheEditBox) {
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

// The key table alone: the modifiers decide, and no key with any modifiers has two meanings.
// A family (a man, a woman and a girl joined by U+200D), a flag, a thumb with a skin tone and
// a keycap, between letters and blanks.
constexpr char16_t kSequences[] =
    u"a\U0001F468\u200D\U0001F469\u200D\U0001F467b \U0001F1EB\U0001F1F7 "
    u"\U0001F44D\U0001F3FD 1\uFE0F\u20E3 z";

// Backspace and Delete differ on purpose in what they take: Backspace peels one combining mark off
// a letter, Delete removes the letter with all its marks. Families, flags, keycaps and skin tones
// go whole in either direction, since a part of one would leave a different or broken character.
TEST_F(TextViewTest, KeysTakeAndStepOverWholeSequencesButOneMarkAtATime) {
  // The positions in kSequences are: a at 0, the family 1 to 9, b at 9, a blank, the flag 11 to
  // 15, a blank, the thumb 16 to 20, a blank, the keycap 21 to 24, a blank, z at 25 and the end at
  // 26. The family has eight units: three pairs and two joiners.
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
  // Built from the array as a null-terminated string, so the terminator is not part of it and
  // size() is 26, the position after z.
  const std::u16string text = kSequences;
  // Presses one key until the caret no longer moves and returns where it stopped. The starting
  // point is not among the stops, which is why 26 ends the first list and 0 the second while the
  // places between are the same.
  const auto walk = [&](UINT key, DWORD from) {
    Start(text, from, from);
    std::vector<DWORD> stops;
    // The bound ends the walk even if the caret kept moving: there can't be more useful stops than
    // units in the text.
    for (std::size_t i = 0; i < text.size(); ++i) {
      Play(box, {Ctrl(key)});
      // Without Shift the selection is empty after a move, so its second end is the caret.
      const DWORD caret = Selection().second;
      if (!stops.empty() && stops.back() == caret) break;
      stops.push_back(caret);
    }
    return stops;
  };
  // A stop lies at the start of a word, after the blanks that follow the word before. From 9 the
  // letter b and its blank are passed together to 11, whereas the step from 1 to 9 ends right
  // behind the family, with no blank between it and b.
  EXPECT_EQ(walk(VK_RIGHT, 0), (std::vector<DWORD>{1, 9, 11, 16, 21, 25, 26}));
  EXPECT_EQ(walk(VK_LEFT, 26), (std::vector<DWORD>{25, 21, 16, 11, 9, 1, 0}));
}

TEST(TextViewKeys, ModifiersPickTheActionAndNoBindingsOverlap) {
  using textview::Motion;
  // An empty action means that the view has no use for the key press itself. Tab and Esc are then
  // left to the form, and Ctrl with a letter is dealt with as the control character it produces.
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
    EXPECT_EQ(ActionForKey(c.key, c.control, c.shift), c.action);
  }
  // Each binding is tried under all four states of Ctrl and Shift, and every binding for the same
  // key that fits is counted, itself included. A count of 0 is fine, as the binding may want other
  // modifiers; 2 would make the result depend on the table's order.
  for (const KeyBinding& binding : KeyBindings()) {
    for (const bool control : {false, true}) {
      for (const bool shift : {false, true}) {
        int matching = 0;
        for (const KeyBinding& other : KeyBindings()) {
          // Either fits both states, Yes fits a held key and No a released one. For No with the
          // key up, the comparison with Yes is false, which equals held being false, so it holds.
          const auto holds = [](Held wanted, bool held) {
            return wanted == Held::Either || (wanted == Held::Yes) == held;
          };
          if (other.key == binding.key && holds(other.control, control) && holds(other.shift, shift))
            ++matching;
        }
        EXPECT_LE(matching, 1) << "key " << binding.key << " control " << control << " shift " << shift;
      }
    }
  }
}

TEST(TextViewKeys, CharactersTypeOrRunTheirCommand) {
  // Ctrl with a letter arrives as a control character, 0x01 for A and 0x1A for Z. Ctrl+Tab and
  // Ctrl+Backspace already act as keys, so the characters that come with them are ignored;
  // otherwise a press would act twice. A lone surrogate counts as typing because its partner
  // follows in a message of its own.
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
    // Cast to a number, since many of these characters can't be printed in a trace.
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(CommandForChar(c.c, c.control), c.command);
  }
}

TEST_F(TextViewTest, PageKeysMoveTheCaretAndTheViewByAPage) {
  std::u16string text;
  // Every line has 6 units, so column 1 of line n is at 6n + 1. With a page of 7 lines, one Page
  // Down from position 1 leads to 43.
  for (int line = 0; line < 200; ++line) text += u"line\r\n";
  Start(text, 1, 1);
  const int page = VisibleLines();
  ASSERT_GT(page, 2);
  Play(box, {Key(VK_NEXT)});
  EXPECT_EQ(CaretLine(), static_cast<std::size_t>(page));
  EXPECT_EQ(FirstVisibleLine(), page);
  EXPECT_EQ(Selection().first, static_cast<DWORD>(page * 6 + 1));
  Play(box, {Shift(VK_NEXT), Shift(VK_NEXT)});
  EXPECT_EQ(LineOf(Selection().second), static_cast<std::size_t>(3 * page));
  EXPECT_EQ(Selection().first, static_cast<DWORD>(page * 6 + 1)) << "Shift keeps the anchor";
  Play(box, {Key(VK_PRIOR)});
  EXPECT_EQ(CaretLine(), static_cast<std::size_t>(2 * page));
  EXPECT_EQ(FirstVisibleLine(), 2 * page);
}

TEST_F(TextViewTest, ClipboardKeysCutCopyAndPaste) {
  const struct {
    const char* what;
    std::size_t anchor;
    std::size_t caret;
    std::vector<Stroke> strokes;
    std::u16string after;
    std::u16string clipboard;
  } cases[] = {
      {"Ctrl+C copies the selection", 0, 5, {Ctrl('C')}, u"hello world", u"hello"},
      {"Ctrl+Insert copies the selection", 6, 11, {Ctrl(VK_INSERT)}, u"hello world", u"world"},
      {"Ctrl+C without a selection leaves the clipboard", 3, 3, {Ctrl('C')}, u"hello world", u"clip"},
      {"Shift+Delete cuts", 5, 11, {Shift(VK_DELETE)}, u"hello", u" world"},
      {"Ctrl+V pastes over the selection", 0, 5, {Ctrl('V')}, u"clip world", u"clip"},
      {"Shift+Insert pastes at the caret", 11, 11, {Shift(VK_INSERT)}, u"hello worldclip", u"clip"},
      {"a cut can be undone", 0, 6, {Shift(VK_DELETE), Ctrl('Z')}, u"hello world", u"hello "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled again before every case, since a copy or cut in the case before has replaced it. A
    // case that expects "clip" afterwards thereby shows that the clipboard was left alone. Undoing
    // a cut brings back the text but does not touch the clipboard.
    PutOnClipboard(form.Hwnd(), u"clip");
    Start(u"hello world", c.anchor, c.caret);
    Play(box, c.strokes);
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(ClipboardText(), c.clipboard);
  }
}

TEST_F(TextViewTest, MenuShortcutsWinOverTheBox) {
  PutOnClipboard(form.Hwnd(), u"clip");
  Start(u"hello world", 0, 11);
  // Ctrl+X is both the Exit item's shortcut and the usual key for cutting. All the text is
  // selected, so a cut would empty the view and change the clipboard; both must be unchanged and
  // the item must have run once.
  Play(box, {Ctrl('X')});
  EXPECT_EQ(form.exits, 1);
  EXPECT_EQ(Text(), u"hello world") << "Ctrl+X cut the text";
  EXPECT_EQ(ClipboardText(), u"clip");
  Play(box, {Ctrl('A')});
  EXPECT_EQ(form.abouts, 1);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 11}));
}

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
  // Posted to the button, which has the focus at this point; the form's dialog keys then move the
  // focus back to the view. The text "a\r\nb" has 4 units, so {0, 4} is all of it.
  Play(form.button.Hwnd(), {Shift(VK_TAB)});
  EXPECT_EQ(GetFocus(), box);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 4}));

  // With WM_GETDLGCODE the dialog keys pass the message in question, and the answer may depend on
  // it. For Tab the view must not claim all keys, or the focus could never leave it by keyboard;
  // for a letter it does claim them.
  const MSG tab{box, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  const MSG letter{box, WM_KEYDOWN, 'A', 0, 0, {}};
  EXPECT_EQ(Send(WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)) & DLGC_WANTALLKEYS, 0);
  EXPECT_EQ(Send(WM_GETDLGCODE, 'A', reinterpret_cast<LPARAM>(&letter)),
            DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS);
}

// ---------------------------------------------------------------------------------------------
// Mouse

TEST_F(TextViewTest, ClicksDragsShiftClicksAndDoubleClicksSelect) {
  Start(u"one two three", 0, 0);
  // The focus is moved away first, so that the click itself has to bring it back.
  SetFocus(form.input.Hwnd());
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, PointOf(6));
  Mouse(WM_LBUTTONUP, 0, PointOf(6));
  Pump();
  EXPECT_EQ(GetFocus(), box) << "a click focuses the box";
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{6, 6}));

  // The anchor stays at 6 from the click before and the caret goes to 2, so the selection runs
  // backwards and reads {2, 6}.
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, PointOf(2));
  Mouse(WM_LBUTTONUP, MK_SHIFT, PointOf(2));
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 6}));

  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, PointOf(1));
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, PointOf(4));
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, PointOf(10));
  Mouse(WM_LBUTTONUP, 0, PointOf(10));
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{1, 10}));
  // A move without a button must not extend the selection any more. It would if the release had
  // left the view still tracking the mouse.
  Mouse(WM_MOUSEMOVE, 0, PointOf(12));
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{1, 10})) << "the selection ended with the button";

  // Posted presses are not combined into a double-click by the system, so the whole sequence is
  // spelled out: press, release, double-click, release. The word is selected without its trailing
  // blank, 4 to 7.
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, PointOf(5));
  Mouse(WM_LBUTTONUP, 0, PointOf(5));
  Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, PointOf(5));
  Mouse(WM_LBUTTONUP, 0, PointOf(5));
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{4, 7}));
}

// A double-click anywhere on a sequence selects it whole, also on its right half, where the
// nearest caret stop is the word after it.
TEST_F(TextViewTest, ADoubleClickSelectsAWholeSequence) {
  Start(kSequences, 0, 0);
  const struct {
    const char* what;
    std::size_t begin;
    std::size_t end;
    int eighths;  // how far along the sequence the pointer is
  } cases[] = {
      {"the family's left part", 1, 9, 2}, {"the family's right part", 1, 9, 7},      {"the flag", 11, 15, 6},
      {"the keycap", 21, 24, 5},           {"the letter after the family", 9, 10, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const POINT left = PointOf(c.begin);
    const POINT right = PointOf(c.end);
    ASSERT_GT(right.x, left.x);
    // The point is taken as a fraction of the drawn width, so it does not depend on the font: at 7
    // eighths of a sequence 16 pixels wide it is 14 pixels in. There the nearest caret stop is the
    // sequence's end, which belongs to the next word.
    const POINT at{left.x + (right.x - left.x) * c.eighths / 8, left.y};
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Mouse(WM_LBUTTONUP, 0, at);
    Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    Mouse(WM_LBUTTONUP, 0, at);
    Pump();
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>(static_cast<DWORD>(c.begin), static_cast<DWORD>(c.end))));
  }
}

TEST_F(TextViewTest, AClickPastAWrappedLinesEndPutsTheCaretAtThatEnd) {
  Start(Words(400), 0, 0);
  ASSERT_GT(Send(EM_GETLINECOUNT), 3);
  // At a soft wrap one position has two places on screen: the end of the upper line and the start
  // of the lower one. The click must give the position second but keep the caret on the upper
  // line.
  const auto second = static_cast<std::size_t>(Send(EM_LINEINDEX, 1));
  RECT area{};
  Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  const POINT pastTheEnd{area.right - 1, PointOf(0).y};
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, pastTheEnd);
  Mouse(WM_LBUTTONUP, 0, pastTheEnd);
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>(second, second)));
  EXPECT_EQ(CaretLine(), 0u) << "the caret shows on the upper line";
  POINT caret{};
  GetCaretPos(&caret);
  // PointOf lies halfway down the line, so half a line is taken off again to get the line's top,
  // where the caret begins.
  EXPECT_EQ(caret.y, PointOf(0).y - LineHeight() / 2);
  EXPECT_GT(caret.x, area.right / 2);
}

TEST_F(TextViewTest, DraggingBelowTheBoxScrollsAndSelectsOn) {
  Start(Words(5000), 0, 0);
  RECT client{};
  GetClientRect(box, &client);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, PointOf(0));
  // Just one move is posted. The view has to keep scrolling by itself after that, because a
  // resting mouse sends no further messages.
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, {20, client.bottom + 30});
  Pump();
  // The drag goes on while the mouse rests below the box.
  for (int i = 0; i < 6; ++i) {
    Sleep(60);
    Pump();
  }
  Mouse(WM_LBUTTONUP, 0, {20, client.bottom + 30});
  Pump();
  EXPECT_GT(FirstVisibleLine(), 0);
  const auto selection = Selection();
  EXPECT_EQ(selection.first, 0u);
  // The selection must have kept up with the scrolling: its end is at least on the last whole line
  // in view, not where the pointer first left the box.
  EXPECT_GE(static_cast<int>(LineOf(selection.second)), FirstVisibleLine() + VisibleLines() - 1);
}

TEST_F(TextViewTest, ADoubleClickThenDragExtendsByWords) {
  Start(u"one two three four", 0, 0);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, PointOf(5));
  Mouse(WM_LBUTTONUP, 0, PointOf(5));
  Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, PointOf(5));
  // The double-clicked word "two", 4 to 7, stays selected in both directions. Dragging to 10 adds
  // all of "three" up to 13, and dragging back to 1 swaps that for "one", which gives {0, 7}.
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, PointOf(10));
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{4, 13}))
      << "forward to the end of the word under the pointer";
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, PointOf(1));
  Mouse(WM_LBUTTONUP, 0, PointOf(1));
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 7}))
      << "back to the start of the word under the pointer";
  Mouse(WM_MOUSEMOVE, 0, PointOf(16));
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 7})) << "the drag ended with the button";
}

// The speed rises in steps and is capped. With lines of 13 pixels, up to 26 pixels away gives one
// line a tick, 39 gives two, 78 gives three, and 5000 is still three. At distance 0 nothing
// scrolls.
TEST(TextViewAutoScroll, ALineATickNearTheEdgeAndAFewMoreOnlyFurtherAway) {
  const int lineHeight = 13;
  const struct {
    int distance;
    int lines;
  } cases[] = {{0, 0},   {1, 1}, {12, 1}, {2 * lineHeight, 1}, {3 * lineHeight, 2}, {6 * lineHeight, 3},
               {5000, 3}};
  for (const auto& c : cases) EXPECT_EQ(AutoScrollLines(c.distance, lineHeight), c.lines) << c.distance;
}

// Dispatches this thread's messages for `duration`, counting the box's timer ticks.
int PumpCountingTicks(HWND box, DWORD duration) {
  int ticks = 0;
  const DWORD start = GetTickCount();
  // The unsigned difference stays right even when the tick count wraps round to 0 between the two
  // readings.
  while (GetTickCount() - start < duration) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Counted by window and not by timer id, so the caller's sum works out only while the scroll
      // timer is the one timer that the box runs.
      if (msg.message == WM_TIMER && msg.hwnd == box) ++ticks;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  }
  return ticks;
}

TEST_F(TextViewTest, DraggingPastTheEdgeScrollsByTheTimerAtASteadyRate) {
  const struct {
    const char* what;
    int below;
  } cases[] = {{"just below the lines", 2}, {"far below", 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(Words(20000), 0, 0);
    const int linesBottom = PointOf(0).y - LineHeight() / 2 + VisibleLines() * LineHeight();
    // The last pixel row of the lines is linesBottom - 1, so the pointer is exactly c.below pixels
    // away from it, the same distance that is passed to AutoScrollLines further down.
    const POINT at{20, linesBottom - 1 + c.below};
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, PointOf(0));
    // Many moves at one spot, as a shaking hand makes them. If moves scrolled too, the speed would
    // depend on how much the mouse is jiggled and not on the timer alone.
    for (int i = 0; i < 30; ++i) Mouse(WM_MOUSEMOVE, MK_LBUTTON, at);
    // The moves alone, without the timer's messages.
    MSG msg;
    while (PeekMessageW(&msg, box, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) DispatchMessageW(&msg);
    EXPECT_EQ(FirstVisibleLine(), 0) << "moving the pointer scrolled the view";
    const int ticks = PumpCountingTicks(box, 450);
    // Posted messages are taken from the queue before WM_TIMER, so the release ends the drag
    // before a further, uncounted tick could scroll the view. The exact product below needs this.
    Mouse(WM_LBUTTONUP, 0, at);
    Pump();
    ASSERT_GT(ticks, 0);
    EXPECT_EQ(FirstVisibleLine(), ticks * AutoScrollLines(c.below, LineHeight()));
    EXPECT_EQ(static_cast<int>(LineOf(Selection().second)), FirstVisibleLine() + VisibleLines() - 1)
        << "the selection reaches the last line in view";
  }
}

// ---------------------------------------------------------------------------------------------
// Scrolling

TEST_F(TextViewTest, ScrollBarArrowsPagesWheelAndEndsMoveTheViewNotTheCaret) {
  Start(Words(20000), 7, 7);
  const int page = VisibleLines();
  const int lines = static_cast<int>(Send(EM_GETLINECOUNT));
  // The number of lines for a wheel notch is a user setting, so the expected position is computed
  // from it. 3 stands in if the query fails.
  UINT wheelLines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &wheelLines, 0);
  // The steps build on each other: every expected line is counted from where the step before left
  // the view. They run past both ends as well, where the view has to stop at 0 and at lines -
  // page.
  const struct {
    const char* what;
    UINT message;
    WPARAM wParam;
    int firstVisible;
  } steps[] = {
      {"arrow down", WM_VSCROLL, SB_LINEDOWN, 1},
      {"page down", WM_VSCROLL, SB_PAGEDOWN, 1 + page},
      {"arrow up", WM_VSCROLL, SB_LINEUP, page},
      {"wheel down", WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
       page + static_cast<int>(wheelLines)},
      {"wheel up", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), page},
      {"page up", WM_VSCROLL, SB_PAGEUP, 0},
      {"arrow up at the top", WM_VSCROLL, SB_LINEUP, 0},
      {"bottom", WM_VSCROLL, SB_BOTTOM, lines - page},
      {"arrow down at the bottom", WM_VSCROLL, SB_LINEDOWN, lines - page},
      {"top", WM_VSCROLL, SB_TOP, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    PostMessageW(box, step.message, step.wParam, 0);
    Pump();
    EXPECT_EQ(FirstVisibleLine(), step.firstVisible);
    // The scroll bar's thumb has to agree with the view after every step, also after wheel turns,
    // which don't come from the bar.
    EXPECT_EQ(GetScrollPos(box, SB_VERT), step.firstVisible);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{7, 7}));
  }
}

// A thumb dragged with the mouse past line 65,535, where the scroll message's 16 bits end.
TEST_F(TextViewTest, TheThumbDragsToLinesBeyondSixteenBits) {
  std::u16string text;
  for (int line = 0; line < 70000; ++line) text += u"a\r\n";
  Start(text, 0, 0);
  const int lines = static_cast<int>(Send(EM_GETLINECOUNT));
  // Every break starts a new line, and the text ends with one, so there is an empty line after the
  // 70,000 others.
  ASSERT_EQ(lines, 70001);
  SCROLLBARINFO bar{};
  bar.cbSize = sizeof(bar);
  ASSERT_TRUE(GetScrollBarInfo(box, OBJID_VSCROLL, &bar));
  const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
  // The bar's rectangle is in screen coordinates, but the thumb's top and bottom are measured from
  // the bar's own top, so that is added. The result is the middle of the thumb, where the press
  // has to land.
  const int thumb = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
  // To the bottom of the bar, where the thumb stops at the end of its track.
  const int target = bar.rcScrollBar.bottom - 2;
  // The bar tracks the drag in a loop of its own that returns at the button's release, so a
  // second thread moves the mouse while this one is in it, as a hand would.
  const auto send = [](int px, int py, DWORD flags) {
    // Absolute mouse input spans 0 to 65535 over the screen, whatever its size. MulDiv multiplies
    // in 64 bits and rounds: on a screen 1024 pixels wide, x = 512 becomes 32800.
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(px, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(py, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    SendInput(1, &input, sizeof(INPUT));
  };
  send(x, thumb, 0);
  Pump();
  // Written by the second thread and read by this one, hence atomic. The thread uses this test's
  // locals by reference, so it has to be joined before they go out of scope.
  std::atomic<bool> released{false};
  std::thread hand([&] {
    send(x, thumb, MOUSEEVENTF_LEFTDOWN);
    // Six moves of equal length. Multiplying before dividing makes the last one land exactly on
    // target, with no rounding left over.
    for (int step = 1; step <= 6; ++step) {
      Sleep(50);
      send(x, thumb + (target - thumb) * step / 6, 0);
    }
    Sleep(100);
    send(x, target, MOUSEEVENTF_LEFTUP);
    released = true;
  });
  // The pump that meets the button press stays inside the bar's own loop until the release; the
  // other rounds just keep messages moving until the thread is done.
  while (!released) {
    Pump();
    Sleep(10);
  }
  hand.join();
  Pump();
  const int first = FirstVisibleLine();
  EXPECT_EQ(first, lines - VisibleLines());
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_POS;
  GetScrollInfo(box, SB_VERT, &info);
  EXPECT_EQ(info.nPos, first);
}

// ---------------------------------------------------------------------------------------------
// Context menu

// Chooses an item of the context menu by its access key from inside the menu's own loop, and
// notes which items were enabled.
struct MenuChoice {
  wchar_t accessKey = 0;
  std::vector<std::wstring> items;
  std::vector<bool> enabled;
  bool seen = false;
};
// A timer procedure gets no pointer of its own, so the current case is handed over in this global.
// It is set just for the time a menu may be open.
MenuChoice* gChoice = nullptr;

void CALLBACK ChooseFromMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND menuWindow = FindWindowW(L"#32768", nullptr);
  // Returning without stopping the timer means trying again at the next tick, until the menu is on
  // screen. Once it is found the timer is stopped, so that the choice is made a single time.
  if (!menuWindow || !IsWindowVisible(menuWindow) || !gChoice) return;
  KillTimer(nullptr, timer);
  gChoice->seen = true;
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t caption[64]{};
    // A separator has no caption and is skipped. Both lists are filled after this test, so they
    // stay in step with each other.
    if (GetMenuStringW(menu, static_cast<UINT>(i), caption, 64, MF_BYPOSITION) == 0) continue;
    gChoice->items.push_back(caption);
    gChoice->enabled.push_back((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) == 0);
  }
  // Posted and not sent, so that this procedure returns first and the menu's own loop then
  // receives the character as an access key.
  PostMessageW(menuWindow, WM_CHAR, gChoice->accessKey, 0);
}

TEST_F(TextViewTest, TheContextMenuOffersTheEditBoxsCommands) {
  const struct {
    const char* what;
    std::u16string text;
    std::size_t anchor;
    std::size_t caret;
    bool typeFirst;
    wchar_t accessKey;
    std::u16string after;
    std::u16string clipboard;
    std::pair<DWORD, DWORD> selection;
    std::vector<bool> enabled;  // Undo, Cut, Copy, Paste, Delete, Select All
  } cases[] = {
      {"Select All",
       u"hello world",
       3,
       3,
       false,
       L'a',
       u"hello world",
       u"clip",
       {0, 11},
       {false, false, false, true, false, true}},
      {"Copy",
       u"hello world",
       0,
       5,
       false,
       L'c',
       u"hello world",
       u"hello",
       {0, 5},
       {false, true, true, true, true, true}},
      {"Cut",
       u"hello world",
       0,
       6,
       false,
       L't',
       u"world",
       u"hello ",
       {0, 0},
       {false, true, true, true, true, true}},
      {"Paste",
       u"hello world",
       6,
       11,
       false,
       L'p',
       u"hello clip",
       u"clip",
       {10, 10},
       {false, true, true, true, true, true}},
      {"Delete",
       u"hello world",
       5,
       11,
       false,
       L'd',
       u"hello",
       u"clip",
       {5, 5},
       {false, true, true, true, true, true}},
      {"Undo",
       u"hello",
       5,
       5,
       true,
       L'u',
       u"hello",
       u"clip",
       {5, 5},
       {true, false, false, true, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PutOnClipboard(form.Hwnd(), u"clip");
    Start(c.text, c.anchor, c.caret);
    // Typing gives the menu something to undo. Undo then takes the "!" away again, so the text
    // after it is the text before it.
    if (c.typeFirst) Play(box, {Type(L"!")});
    MenuChoice choice;
    choice.accessKey = c.accessKey;
    gChoice = &choice;
    // Started before the click, because the Pump below does not return while the menu is open. The
    // timer fires inside the menu's loop and is the only thing here that can close it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, ChooseFromMenu);
    // The right click is at position 1, yet the commands must act on the selection made before:
    // Paste replaces 6 to 11, so the click may not move the caret.
    const POINT at = PointOf(1);
    Mouse(WM_RBUTTONDOWN, MK_RBUTTON, at);
    Mouse(WM_RBUTTONUP, 0, at);
    Pump();
    // Needed when no menu appeared; after a choice the timer is already gone and the call does
    // nothing. Both lines of cleanup stand before the ASSERT, which may leave the test while
    // gChoice still points to the local choice.
    KillTimer(nullptr, timer);
    gChoice = nullptr;
    ASSERT_TRUE(choice.seen) << "no context menu opened";
    EXPECT_EQ(choice.items, (std::vector<std::wstring>{L"&Undo", L"Cu&t", L"&Copy", L"&Paste", L"&Delete",
                                                       L"Select &All"}));
    EXPECT_EQ(choice.enabled, c.enabled);
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(ClipboardText(), c.clipboard);
    EXPECT_EQ(Selection(), c.selection);
  }
}

// ---------------------------------------------------------------------------------------------
// IME

TEST_F(TextViewTest, TheImesResultIsTypedIn) {
  Start(u"ab", 1, 1);
  // WM_IME_CHAR carries a finished character, so it goes in at the caret as if typed, and the
  // caret moves from 1 to 2.
  PostMessageW(box, WM_IME_CHAR, L'\u4E16', 1);
  Pump();
  EXPECT_EQ(Text(), u"a\u4E16b");

  // A composition finished in the input context arrives as its result string.
  HIMC context = ImmGetContext(box);
  ASSERT_NE(context, nullptr);
  const std::wstring result = L"\u4E16\u754C";
  // The length is given in bytes, not characters: two characters make 4. Completing the
  // composition afterwards turns it into the result that the view is told about.
  ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(result.c_str()),
                           static_cast<DWORD>(result.size() * sizeof(wchar_t)), nullptr, 0);
  ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
  ImmReleaseContext(box, context);
  Pump();
  EXPECT_EQ(Text(), u"a\u4E16\u4E16\u754Cb");
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{4, 4}));
  Play(box, {Ctrl('Z')});
  EXPECT_EQ(Text(), u"ab") << "the IME's characters undo as typing does";
}

// ---------------------------------------------------------------------------------------------
// The edit box's messages

TEST_F(TextViewTest, TextMessagesHoldTheLongestMarkup) {
  std::u16string markup;
  while (markup.size() < kMaxFadeMarkupLength) markup += u"<Font Color=#12AB34>x</font>";
  markup.resize(kMaxFadeMarkupLength);
  EXPECT_TRUE(SetWindowTextW(box, WidePtr(markup)));
  EXPECT_EQ(GetWindowTextLengthW(box), static_cast<int>(kMaxFadeMarkupLength));
  // Compared inside EXPECT_TRUE, so that a failure does not print both of these very long texts.
  EXPECT_TRUE(form.view.Text() == markup);
  // One unit more than the text, as the size given to GetWindowTextW includes the terminator while
  // the length it returns does not. The short buffer below shows the same: with room for 6 it gets
  // 5 characters and the terminator.
  std::wstring read(kMaxFadeMarkupLength + 1, L'\0');
  EXPECT_EQ(GetWindowTextW(box, read.data(), static_cast<int>(read.size())),
            static_cast<int>(kMaxFadeMarkupLength));
  EXPECT_TRUE(FromWide(std::wstring_view(read).substr(0, kMaxFadeMarkupLength)) == markup);
  wchar_t small[6]{};
  EXPECT_EQ(Send(WM_GETTEXT, 6, reinterpret_cast<LPARAM>(small)), 5);
  EXPECT_STREQ(small, L"<Font");
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 0})) << "a new text puts the caret at the start";
  EXPECT_EQ(Send(EM_CANUNDO), FALSE);
}

TEST_F(TextViewTest, SelectionMessages) {
  form.view.SetText(Words(100000));
  const struct {
    const char* what;
    WPARAM start;
    LPARAM end;
    std::pair<DWORD, DWORD> selection;
    // The return value packs both ends into 16 bits each, so it is -1 as soon as one of them does
    // not fit. Selection() reads the same selection through the pointers and gets the true ends.
    LRESULT packed;
  } cases[] = {
      {"a range", 2, 5, {2, 5}, MAKELONG(2, 5)},
      {"backwards", 9, 4, {4, 9}, MAKELONG(4, 9)},
      {"0, -1 selects all", 0, -1, {0, 100000}, -1},
      {"-1 only drops the selection", static_cast<WPARAM>(-1), 0, {100000, 100000}, -1},
      {"past the end is the end", 99990, 200000, {99990, 100000}, -1},
      {"past 16 bits", 70000, 70010, {70000, 70010}, -1},
  };
  // The text is set once, so each case begins with the selection of the one before. The -1 case
  // follows the one that selects everything, and dropping that selection leaves the caret at its
  // end, 100000.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Send(EM_SETSEL, c.start, c.end);
    EXPECT_EQ(Selection(), c.selection);
    EXPECT_EQ(Send(EM_GETSEL), c.packed);
  }
  // The caret stands at the end given last, whichever way round.
  Send(EM_SETSEL, 9, 4);
  // The selection reads the same for 9, 4 and 4, 9, so only a move shows where the caret is. It is
  // at 4, and Shift+Right brings it to 5 with the anchor still at 9.
  Play(box, {Shift(VK_RIGHT)});
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{5, 9}));
}

TEST_F(TextViewTest, ReplaceSelAndUndoMessages) {
  Start(u"hello world", 6, 11);
  Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"there"));
  EXPECT_EQ(Text(), u"hello there");
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{11, 11}));
  EXPECT_EQ(Send(EM_CANUNDO), TRUE);
  EXPECT_EQ(Send(EM_UNDO), TRUE);
  EXPECT_EQ(Text(), u"hello world");
  Send(EM_SETSEL, 0, 5);
  // FALSE asks for a replacement that can't be undone. The earlier history goes with it, since its
  // positions and texts would no longer match the text.
  Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"HELLO"));
  EXPECT_EQ(Text(), u"HELLO world");
  EXPECT_EQ(Send(EM_CANUNDO), FALSE) << "a replacement made without undo";
  EXPECT_EQ(Send(WM_UNDO), FALSE);
  // Deleting with WM_CLEAR can be undone again, which the last check needs. In the key message
  // below, bit 29 of lParam is the flag that says Alt is held.
  Send(EM_SETSEL, 0, 6);
  Send(WM_CLEAR);
  EXPECT_EQ(Text(), u"world");
  // Alt+Backspace undoes, as Ctrl+Z does.
  PostMessageW(box, WM_SYSKEYDOWN, VK_BACK, LPARAM{1} << 29);
  Pump();
  EXPECT_EQ(Text(), u"HELLO world");
}

TEST_F(TextViewTest, LineMessagesFollowTheWrapping) {
  const std::u16string text = Words(3000) + u"\r\n\r\nlast";
  form.view.SetText(text);
  const auto lines = static_cast<std::size_t>(Send(EM_GETLINECOUNT));
  ASSERT_GT(lines, 10u);
  std::size_t previous = 0;
  for (std::size_t line = 0; line < lines; ++line) {
    const auto start = static_cast<std::size_t>(Send(EM_LINEINDEX, line));
    if (line > 0) {
      EXPECT_GT(start, previous);
    }
    // The start of a wrapped line is also the end of the line above; asked by position, the view
    // must answer with the lower line.
    EXPECT_EQ(static_cast<std::size_t>(Send(EM_LINEFROMCHAR, start)), line);
    previous = start;
  }
  // A line number one past the last has no position, and the answer is -1, not the end of the
  // text.
  EXPECT_EQ(Send(EM_LINEINDEX, lines), -1);
  EXPECT_EQ(static_cast<std::size_t>(Send(EM_LINEINDEX, lines - 1)), text.size() - 4);
  EXPECT_EQ(static_cast<std::size_t>(Send(EM_LINEINDEX, lines - 2)), text.size() - 6) << "the empty line";
  // EM_LINELENGTH takes a character position and answers for the line it lies in, so the empty
  // line and "last" are named by positions inside them. Line breaks are not counted.
  EXPECT_EQ(Send(EM_LINELENGTH, text.size() - 6), 0);
  EXPECT_EQ(Send(EM_LINELENGTH, text.size() - 1), 4);

  // Every wrapped line is as wide as the box allows: the next word would not have fitted.
  RECT area{};
  Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  // Starts at 1 because each line is compared with the one above. It stops before the last three
  // lines: the end of the words, which may be a cut-off word, the empty line and "last".
  for (std::size_t line = 1; line + 3 < lines; ++line) {
    const auto start = static_cast<std::size_t>(Send(EM_LINEINDEX, line));
    const std::size_t wordEnd = text.find(u' ', start);
    const std::size_t previousStart = static_cast<std::size_t>(Send(EM_LINEINDEX, line - 1));
    SIZE size{};
    {
      const WindowDc dc(box, WindowDc::Area::Client);
      const SelectScope font(dc.Get(), reinterpret_cast<HGDIOBJ>(Send(WM_GETFONT)));
      // Measures from the start of the line above to the end of this line's first word, without
      // the blank after it. That must be wider than the area, or the word should have stayed on
      // the line above.
      GetTextExtentPoint32W(dc.Get(), WidePtr(text) + previousStart,
                            static_cast<int>(wordEnd - previousStart), &size);
    }
    EXPECT_GT(size.cx, area.right - area.left) << "line " << line << " could have taken its first word";
    const std::u16string_view before(text.data() + previousStart, start - previousStart);
    EXPECT_EQ(before.back(), u' ') << "line " << line - 1 << " does not end after a blank";
  }
}

TEST_F(TextViewTest, ScrollCaretBringsTheCaretIntoView) {
  form.view.SetText(Words(20000));
  Send(EM_SETSEL, 15000, 15000);
  EXPECT_EQ(FirstVisibleLine(), 0) << "EM_SETSEL leaves the view";
  EXPECT_EQ(Send(EM_SCROLLCARET), TRUE);
  const int first = FirstVisibleLine();
  const auto line = static_cast<int>(Send(EM_LINEFROMCHAR, 15000));
  EXPECT_LE(first, line);
  // Together with the check before it, the caret's line is among the whole lines in view; the
  // half-open range leaves out the line just below them.
  EXPECT_GT(first + VisibleLines(), line);
  Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x"));
  // Moves the caret to the start while the view stays where it was scrolled to, so the typing that
  // follows is what has to bring the view back.
  Send(EM_SETSEL, 0, 0);
  Play(box, {Type(L"y")});
  EXPECT_EQ(FirstVisibleLine(), 0) << "typing brings the caret back";
}

// ---------------------------------------------------------------------------------------------
// Drawing

// Pixels in the text colour, per line of the box.
std::vector<int> GlyphPixelsPerLine(const Pixels& pixels, int lineHeight, int lines, COLORREF color) {
  std::vector<int> counts;
  for (int line = 0; line < lines; ++line) {
    // Line n covers the pixel rows from n * lineHeight up to, but not including, the next
    // multiple, since the view draws its first line at the top of the client area.
    counts.push_back(
        pixels.Count(color, RECT{0, line * lineHeight, pixels.Width(), (line + 1) * lineHeight}));
  }
  return counts;
}

TEST_F(TextViewTest, EveryVisibleLineShowsGlyphsAndTheSelectionOnlyWithTheFocus) {
  std::u16string markup;
  while (markup.size() < kMaxFadeMarkupLength) markup += u"<Font Color=#12AB34>x</font>";
  form.view.SetText(markup);
  // A position very deep in a text of the greatest length, so that drawing is tested far beyond
  // what 16 bits can address.
  Send(EM_SETSEL, 917400, 917400);
  Send(EM_SCROLLCARET);
  RepaintNow(box);
  const int lineHeight = LineHeight();
  const int visible = VisibleLines();
  const Pixels shown(box);
  for (int count : GlyphPixelsPerLine(shown, lineHeight, visible, GetSysColor(COLOR_WINDOWTEXT)))
    EXPECT_GT(count, 20);
  // Whole lines only: below the last one there is nothing but the background.
  EXPECT_EQ(shown.Count(GetSysColor(COLOR_WINDOWTEXT),
                        RECT{0, visible * lineHeight, shown.Width(), shown.Height()}),
            0);
  EXPECT_EQ(shown.Count(GetSysColor(COLOR_HIGHLIGHT), RECT{0, 0, shown.Width(), shown.Height()}), 0);

  // Selects from the first line in view to the end of the text, so all the lines shown are inside
  // the selection. The highlight must then cover more than one full line's area, even with the
  // glyphs taken out of it.
  Send(EM_SETSEL, static_cast<WPARAM>(Send(EM_LINEINDEX, FirstVisibleLine())),
       static_cast<int>(kMaxFadeMarkupLength));
  RepaintNow(box);
  const Pixels selected(box);
  EXPECT_GT(selected.Count(GetSysColor(COLOR_HIGHLIGHT), RECT{0, 0, selected.Width(), selected.Height()}),
            selected.Width() * lineHeight);
  // Without the focus the highlight has to vanish. There is no caret now either, so this picture
  // does not change with its blinking and can be compared with the printed one pixel by pixel.
  SetFocus(form.input.Hwnd());
  RepaintNow(box);
  const Pixels unfocused(box);
  EXPECT_EQ(unfocused.Count(GetSysColor(COLOR_HIGHLIGHT), RECT{0, 0, unfocused.Width(), unfocused.Height()}),
            0);

  // WM_PRINTCLIENT draws the same into another DC.
  int same = 0;
  {
    const WindowDc screen(box, WindowDc::Area::Client);
    const OffscreenBitmap memory(screen.Get(), unfocused.Width(), unfocused.Height());
    Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.Dc()), PRF_CLIENT);
    for (int y = 0; y < unfocused.Height(); ++y) {
      for (int x = 0; x < unfocused.Width(); ++x)
        same += GetPixel(memory.Dc(), x, y) == unfocused.At(x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(same, unfocused.Width() * unfocused.Height());
}

// Whether anything but the background shows in strip over a few phases of the caret's blink.
bool InkSeenWhileBlinking(HWND box, const RECT& strip) {
  // A little more than half the time between two flips of the caret, 270 ms for 500. Three looks
  // that far apart span 540 ms, longer than one phase, so at least one of them meets the caret
  // while it is visible.
  const UINT half = std::max<UINT>(GetCaretBlinkTime(), 100) / 2 + 20;
  for (int phase = 0; phase < 3; ++phase) {
    // The condition is never true, so the wait lasts its full time while messages go on being
    // handled.
    test::PumpUntil([] { return false; }, std::chrono::milliseconds(half));
    const Pixels shown(box);
    // Anything that is not the window colour counts as ink: the strip's area is compared with the
    // number of its background pixels.
    if (shown.Count(GetSysColor(COLOR_WINDOW), strip) <
        (strip.right - strip.left) * (strip.bottom - strip.top))
      return true;
  }
  return false;
}

TEST_F(TextViewTest, NoCaretShowsOffTheLinesInView) {
  std::u16string text;
  for (int line = 0; line < 40; ++line) text += u"line\r\n";
  Start(text, 0, 0);
  const int visible = VisibleLines();
  const int lineHeight = LineHeight();
  RECT client{};
  GetClientRect(box, &client);
  // On the last whole line, after its text: the caret blinks in its own column.
  const auto lastEnd = static_cast<WPARAM>(Send(EM_LINEINDEX, static_cast<WPARAM>(visible - 1)) + 4);
  Send(EM_SETSEL, lastEnd, static_cast<LPARAM>(lastEnd));
  POINT caret{};
  GetCaretPos(&caret);
  // One pixel wide, at the caret itself. The text ends to the left of it, so the caret is the only
  // thing that can show there.
  EXPECT_TRUE(InkSeenWhileBlinking(box, RECT{caret.x, caret.y, caret.x + 1, caret.y + lineHeight}))
      << "no caret on the last line in view";
  // On the first line below them: nothing in the strip under the last whole line.
  const auto below = static_cast<WPARAM>(Send(EM_LINEINDEX, static_cast<WPARAM>(visible)));
  Send(EM_SETSEL, below, static_cast<LPARAM>(below));
  EXPECT_EQ(FirstVisibleLine(), 0) << "EM_SETSEL moved the view";
  const RECT strip{0, visible * lineHeight, client.right, client.bottom};
  // The test needs a rest of space under the last whole line. If the box were an exact number of
  // lines high, the strip would be empty and prove nothing.
  ASSERT_GT(strip.bottom, strip.top);
  EXPECT_FALSE(InkSeenWhileBlinking(box, strip)) << "a caret shows under the last whole line";
}

// Lone line feeds and carriage returns break the line on screen as CR LF does, drawing nothing
// of their own.
TEST_F(TextViewTest, LoneLineFeedsAndReturnsBreakTheLine) {
  // Takes the focus away so that no blinking caret gets into the pictures that are compared.
  SetFocus(form.input.Hwnd());
  const int lineHeight = LineHeight();
  // Returns the pixels of one line, row by row, with the given text freshly set and drawn. Two
  // such lists are equal only if the lines look exactly the same.
  const auto lineImage = [&](std::u16string_view text, int line) {
    form.view.SetText(text);
    RepaintNow(box);
    const Pixels shown(box);
    std::vector<COLORREF> row;
    for (int y = line * lineHeight; y < (line + 1) * lineHeight; ++y)
      for (int x = 0; x < shown.Width(); ++x) row.push_back(shown.At(x, y));
    return row;
  };
  // The two halves are drawn alone as patterns, each on the first line. In the joined text the
  // second must look the same one line further down, so a box or blank drawn for the break would
  // show up.
  const auto first = lineImage(u"ab", 0);
  const auto second = lineImage(u"cd", 0);
  for (const std::u16string breaks : {u"\n", u"\r", u"\r\n"}) {
    // Makes a number that tells the cases apart, as the breaks can't be printed: 110 for LF, 113
    // for CR and 213 for CR LF.
    SCOPED_TRACE(static_cast<int>(breaks.size()) * 100 + breaks[0]);
    const std::u16string text = u"ab" + breaks + u"cd";
    EXPECT_EQ(lineImage(text, 0), first);
    EXPECT_EQ(lineImage(text, 1), second);
    EXPECT_EQ(Send(EM_GETLINECOUNT), 2);
    EXPECT_EQ(Text(), text) << "the text keeps its breaks as they are";
  }
}

TEST_F(TextViewTest, TheCaretFollowsTheKeys) {
  Start(u"abc\r\ndef", 0, 0);
  POINT start{};
  GetCaretPos(&start);
  // Down goes from 0 to the start of the second line at 5, and End from there to 8, the end of the
  // text. The caret on screen must then be one line lower and at the x of position 8.
  Play(box, {Key(VK_DOWN), Key(VK_END)});
  POINT moved{};
  GetCaretPos(&moved);
  EXPECT_EQ(moved.y, start.y + LineHeight());
  EXPECT_EQ(moved.x, PointOf(8).x);
}

}  // namespace
}  // namespace huesway::win
