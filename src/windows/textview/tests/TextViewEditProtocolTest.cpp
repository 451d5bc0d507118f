// The text view's edit protocol under Wine, message for message against Wine's own multi-line
// EDIT: every expected value is the system edit's answer to the same message in the same state.
// After them, the edit messages on the box alone: the longest markup, selections past 16 bits,
// replacement and undo, the lines of the wrapping, and scrolling the caret into view.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ClipboardText.h"
#include "EventForm.h"
#include "FadeText.h"
#include "Handles.h"
#include "Keys.h"
#include "MessageLoop.h"
#include "SystemEditBeside.h"
#include "Text.h"
#include "TextView.h"
#include "TextViewFixture.h"

namespace huesway::win {
namespace {

using test::EventForm;
using test::TestFormDesign;

// Keys that a test posts take effect only when this runs; sent messages don't need it.
void Pump() { DoEvents(); }

class ProtocolForm : public EventForm {
 public:
  ProtocolForm() : EventForm(TestFormDesign()) {}
  TextView view{*this, {1080, 1620, 2775, 1300}};
};

// The notifications the form's window receives, by sender.
struct Notification {
  HWND from;
  WORD code;
};
// A window procedure has no way to the fixture, so SetUp points this at the fixture's list and
// TearDown clears it; while it is null nothing is recorded.
std::vector<Notification>* gHeard = nullptr;
// The procedure the form had before Listening took its place, called for every message and put
// back in TearDown.
WNDPROC gFormProcedure = nullptr;

// A control's WM_COMMAND carries its window in lParam and the notification code in the high word
// of wParam; a menu or accelerator command has lParam 0 and is left out. Every message goes on to
// the form's own procedure, so listening doesn't change what the form does.
LRESULT CALLBACK Listening(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam && gHeard)
    gHeard->push_back({reinterpret_cast<HWND>(lParam), HIWORD(wParam)});
  return CallWindowProcW(gFormProcedure, hwnd, message, wParam, lParam);
}

// Turns codes into names so that a failed comparison can be read. All codes not listed become
// "other", so two different unlisted ones compare as equal.
const char* CodeName(WORD code) {
  switch (code) {
    case EN_CHANGE:
      return "EN_CHANGE";
    case EN_UPDATE:
      return "EN_UPDATE";
    case EN_SETFOCUS:
      return "EN_SETFOCUS";
    case EN_KILLFOCUS:
      return "EN_KILLFOCUS";
    case EN_VSCROLL:
      return "EN_VSCROLL";
    case EN_HSCROLL:
      return "EN_HSCROLL";
    case EN_MAXTEXT:
      return "EN_MAXTEXT";
    default:
      return "other";
  }
}

// The box and a system EDIT of the same size and font on the same form; the form's window
// procedure listens to what both tell it.
class TextViewEditProtocolTest : public ::testing::Test {
 protected:
  // The form is shown first, then the edit is made from the box's place on it. Listening is
  // installed last, so notifications from creating the edit and setting its font are not recorded.
  void SetUp() override {
    form.Show();
    Pump();
    box = form.view.Hwnd();
    edit.Reset(test::CreateSystemEditBeside(
        box, form.Hwnd(), WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(4242))));
    ASSERT_TRUE(edit);
    // The same font makes lines break and pages count alike in both windows; the scrolling answers
    // could not be compared otherwise.
    SendMessageW(edit.Get(), WM_SETFONT, SendMessageW(box, WM_GETFONT, 0, 0), TRUE);
    gFormProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(form.Hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Listening)));
    gHeard = &heard;
  }
  void TearDown() override {
    // Recording ends before the edit is destroyed, and the form gets its own procedure back while
    // its window still exists.
    gHeard = nullptr;
    SetWindowLongPtrW(form.Hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gFormProcedure));
    edit.Reset();
  }

  // What the form heard from one window while action ran on it.
  std::vector<std::string> Heard(HWND window, const std::function<void(HWND)>& action) {
    // Notifications still due from earlier work are delivered here and then dropped, so that only
    // those caused by the action count. The second pump lets whatever the action posted arrive as
    // well.
    Pump();
    heard.clear();
    action(window);
    Pump();
    std::vector<std::string> codes;
    for (const Notification& n : heard) {
      // Both windows report to the same form, and moving the focus into one can make the other
      // speak.
      if (n.from == window) codes.push_back(CodeName(n.code));
    }
    return codes;
  }
  static std::u16string TextOf(HWND window) {
    // WM_GETTEXT's size includes the terminating null, hence one more than the length. The count
    // it returns leaves the null out, so the resize below drops it.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return FromWide(text);
  }
  // The read-only state and the limit belong to the window and outlast a new text, so a step that
  // sets them would spoil the next one if they were not undone here. A limit of 0 stands for the
  // largest. EM_SCROLLCARET follows EM_SETSEL because setting the selection alone leaves the view
  // where it was.
  static void Reset(HWND window, std::u16string_view text) {
    SendMessageW(window, EM_SETREADONLY, FALSE, 0);
    SendMessageW(window, EM_SETLIMITTEXT, 0, 0);
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(WidePtr(std::u16string(text))));
    SendMessageW(window, EM_SETSEL, 0, 0);
    SendMessageW(window, EM_SCROLLCARET, 0, 0);
  }

  ProtocolForm form;
  HWND box = nullptr;
  Window edit;
  std::vector<Notification> heard;
};

// The letters start again after 26 lines, so the line at index 26 is "line a" once more. There is
// no break after the last line: Lines(2) is "line a", a break, "line b", and count is exactly the
// number of lines.
std::u16string Lines(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += u"\r\n";
    text += u"line " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
  }
  return text;
}

// One step on a box in a known state: what it answers is compared between the two boxes.
struct Step {
  const char* what;
  std::u16string text;
  std::function<LRESULT(HWND)> action;
};

LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageW(window, message, wParam, lParam);
}

// Sends the characters straight to the window, past the keyboard translation, so "\b" in the text
// acts as Backspace.
LRESULT Type(HWND window, std::u16string_view text) {
  for (char16_t c : text) Send(window, WM_CHAR, c, 1);
  return 0;
}

// EM_GETLINE into a buffer of `size` characters: the count and the characters copied.
std::function<LRESULT(HWND)> GetLine(WPARAM line, WORD size, std::u16string* copied) {
  return [=](HWND window) {
    // At least one unit is needed to hold the size word. The four extra units and the '#' filling
    // make a count larger than what was written show up as '#' in the copied text: a size of 3
    // gives 7 units.
    std::vector<wchar_t> buffer(std::max<std::size_t>(size, 1) + 4, L'#');
    // EM_GETLINE reads the buffer's capacity from its first word, which the copied line then
    // overwrites.
    std::memcpy(buffer.data(), &size, sizeof(size));
    // The message writes no terminating null, so the answer's count is the only thing that says
    // where the line ends.
    const LRESULT count = Send(window, EM_GETLINE, line, reinterpret_cast<LPARAM>(buffer.data()));
    *copied =
        FromWide(std::wstring_view(buffer.data(), static_cast<std::size_t>(std::max<LRESULT>(count, 0))));
    return count;
  };
}

// Each step runs first on the system edit, whose answer, copied line and remaining text become the
// expected values, then on the box from the same reset state. No expected number is written down,
// so a new row needs only a text and an action.
TEST_F(TextViewEditProtocolTest, MessagesAnswerAsTheSystemEditAnswers) {
  // Shared by all EM_GETLINE rows through its address, so it has to be declared before the steps.
  std::u16string line;
  const std::u16string threeLines = u"first\r\nsecond line\r\n\r\nlast";
  const Step steps[] = {
      {"EM_GETLINE of the first line", threeLines, GetLine(0, 64, &line)},
      {"EM_GETLINE of the second line", threeLines, GetLine(1, 64, &line)},
      {"EM_GETLINE of an empty line", threeLines, GetLine(2, 64, &line)},
      {"EM_GETLINE of the last line", threeLines, GetLine(3, 64, &line)},
      {"EM_GETLINE past the last line", threeLines, GetLine(4, 64, &line)},
      {"EM_GETLINE into a short buffer", threeLines, GetLine(1, 3, &line)},
      {"EM_GETLINE of an empty text", u"", GetLine(0, 64, &line)},
      {"EM_GETMODIFY of a new text", threeLines, [](HWND w) { return Send(w, EM_GETMODIFY); }},
      {"EM_GETMODIFY after typing", threeLines,
       [](HWND w) {
         Type(w, u"x");
         return Send(w, EM_GETMODIFY);
       }},
      {"EM_GETMODIFY after EM_REPLACESEL", threeLines,
       [](HWND w) {
         Send(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"yz"));
         return Send(w, EM_GETMODIFY);
       }},
      {"EM_GETMODIFY after EM_SETMODIFY", threeLines,
       [](HWND w) {
         Send(w, EM_SETMODIFY, TRUE);
         return Send(w, EM_GETMODIFY);
       }},
      {"EM_GETMODIFY after typing and EM_SETMODIFY FALSE", threeLines,
       [](HWND w) {
         Type(w, u"x");
         Send(w, EM_SETMODIFY, FALSE);
         return Send(w, EM_GETMODIFY);
       }},
      {"EM_GETMODIFY after a new text", threeLines,
       [](HWND w) {
         Type(w, u"x");
         Send(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"new"));
         return Send(w, EM_GETMODIFY);
       }},
      {"EM_SETLIMITTEXT then EM_GETLIMITTEXT", threeLines,
       [](HWND w) {
         Send(w, EM_SETLIMITTEXT, 40);
         return Send(w, EM_GETLIMITTEXT);
       }},
      {"EM_LIMITTEXT then EM_GETLIMITTEXT", threeLines,
       [](HWND w) {
         Send(w, EM_LIMITTEXT, 7);
         return Send(w, EM_GETLIMITTEXT);
       }},
      {"EM_SETLIMITTEXT 0 is the most there is", threeLines,
       [](HWND w) {
         Send(w, EM_SETLIMITTEXT, 5);
         // The limit of 5 is set first, so that 0 has to replace a real limit and not just leave
         // the one from Reset.
         Send(w, EM_SETLIMITTEXT, 0);
         return Send(w, EM_GETLIMITTEXT);
       }},
      {"typing past the limit", u"abc",
       [](HWND w) {
         Send(w, EM_SETLIMITTEXT, 5);
         Send(w, EM_SETSEL, 3, 3);
         // Three characters under a limit of 5 leave room for two of these four.
         Type(w, u"defg");
         return Send(w, WM_GETTEXTLENGTH);
       }},
      {"EM_REPLACESEL past the limit", u"abc",
       [](HWND w) {
         Send(w, EM_SETLIMITTEXT, 5);
         Send(w, EM_SETSEL, 1, 1);
         // There is room for two of the four characters; whether the text is cut or refused is for
         // the system edit to show.
         Send(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"wxyz"));
         return Send(w, WM_GETTEXTLENGTH);
       }},
      {"a new text is not limited", u"abc",
       [](HWND w) {
         Send(w, EM_SETLIMITTEXT, 2);
         Send(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"longer text"));
         return Send(w, WM_GETTEXTLENGTH);
       }},
      {"EM_SETREADONLY answers", threeLines, [](HWND w) { return Send(w, EM_SETREADONLY, TRUE); }},
      {"EM_SETREADONLY sets the style", threeLines,
       [](HWND w) {
         Send(w, EM_SETREADONLY, TRUE);
         return static_cast<LRESULT>(GetWindowLongW(w, GWL_STYLE) & ES_READONLY);
       }},
      {"EM_SETREADONLY FALSE clears the style", threeLines,
       [](HWND w) {
         Send(w, EM_SETREADONLY, TRUE);
         Send(w, EM_SETREADONLY, FALSE);
         return static_cast<LRESULT>(GetWindowLongW(w, GWL_STYLE) & ES_READONLY);
       }},
      {"a read-only box takes no typing", threeLines,
       [](HWND w) {
         Send(w, EM_SETREADONLY, TRUE);
         // If the box took these, the text would be one longer: two letters less one Backspace.
         Type(w, u"xy\b");
         return Send(w, WM_GETTEXTLENGTH);
       }},
      {"a read-only box takes no Delete", threeLines,
       [](HWND w) {
         Send(w, EM_SETREADONLY, TRUE);
         // Three characters are selected, so a Delete that got through would shorten the text.
         Send(w, EM_SETSEL, 0, 3);
         Send(w, WM_KEYDOWN, VK_DELETE, 1);
         return Send(w, WM_GETTEXTLENGTH);
       }},
      {"a read-only box takes no WM_CLEAR", threeLines,
       [](HWND w) {
         Send(w, EM_SETREADONLY, TRUE);
         Send(w, EM_SETSEL, 0, 3);
         Send(w, WM_CLEAR);
         return Send(w, WM_GETTEXTLENGTH);
       }},
      {"a read-only box takes EM_REPLACESEL", threeLines,
       [](HWND w) {
         Send(w, EM_SETREADONLY, TRUE);
         Send(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"ab"));
         return Send(w, WM_GETTEXTLENGTH);
       }},
      {"EM_SCROLL a line down", Lines(40), [](HWND w) { return Send(w, EM_SCROLL, SB_LINEDOWN); }},
      {"EM_SCROLL a page down", Lines(40), [](HWND w) { return Send(w, EM_SCROLL, SB_PAGEDOWN); }},
      {"EM_SCROLL a line up at the top", Lines(40), [](HWND w) { return Send(w, EM_SCROLL, SB_LINEUP); }},
      {"EM_SCROLL a page up", Lines(40),
       [](HWND w) {
         // Scrolled down first, because at the top a page up has nowhere to go.
         Send(w, EM_LINESCROLL, 0, 10);
         return Send(w, EM_SCROLL, SB_PAGEUP);
       }},
      {"EM_SCROLL moves the view", Lines(40),
       [](HWND w) {
         Send(w, EM_SCROLL, SB_PAGEDOWN);
         Send(w, EM_SCROLL, SB_LINEDOWN);
         // EM_SCROLL's own answer tells how far it moved; this reads the view itself, after both
         // moves together.
         return Send(w, EM_GETFIRSTVISIBLELINE);
       }},
      {"EM_SCROLL with another code", Lines(40), [](HWND w) { return Send(w, EM_SCROLL, SB_TOP); }},
      {"EM_SCROLL when everything shows", u"one line",
       [](HWND w) { return Send(w, EM_SCROLL, SB_LINEDOWN); }},
      {"EM_GETTHUMB at the top", Lines(40), [](HWND w) { return Send(w, EM_GETTHUMB); }},
      {"EM_GETTHUMB after scrolling", Lines(40),
       [](HWND w) {
         Send(w, EM_LINESCROLL, 0, 5);
         return Send(w, EM_GETTHUMB);
       }},
      {"a read-only box takes no Undo", threeLines,
       [](HWND w) {
         // Typed while the box is still writable, so there is something to undo when the read-only
         // state has to refuse it.
         Type(w, u"x");
         Send(w, EM_SETREADONLY, TRUE);
         Send(w, WM_UNDO);
         return Send(w, WM_GETTEXTLENGTH);
       }},
      {"Backspace after a letter with two marks takes the last mark", u"xe\u0301\u0323y",
       [](HWND w) {
         // Position 4 lies after x, e and both marks, and before y.
         Send(w, EM_SETSEL, 4, 4);
         Type(w, u"\b");
         return Send(w, WM_GETTEXTLENGTH);
       }},
      {"Backspace after a lam with its alef takes the alef", u"a\u0644\u0627",
       [](HWND w) {
         // The two letters join into one shape but are two units, so the step tells a Backspace
         // that takes one of them from one that takes the whole cluster.
         Send(w, EM_SETSEL, 3, 3);
         Type(w, u"\b");
         return Send(w, WM_GETTEXTLENGTH);
       }},
      {"a read-only box takes no paste", threeLines,
       [](HWND w) {
         // Without text on the clipboard the length would stay the same whether or not the paste
         // was refused.
         test::PutOnClipboard(u"clip", GetParent(w));
         Send(w, EM_SETREADONLY, TRUE);
         Send(w, WM_PASTE);
         return Send(w, WM_GETTEXTLENGTH);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Reset(edit.Get(), step.text);
    const LRESULT expected = step.action(edit.Get());
    // Copied now, because the run on the box writes into the same string.
    const std::u16string expectedLine = line;
    const std::u16string expectedText = TextOf(edit.Get());
    // A step that reads no line leaves this empty, so the string must already be empty when such a
    // step begins. The last EM_GETLINE row, on an empty text, sees to that; a row with a non-empty
    // line placed right before the others would make the comparison below fail.
    line.clear();
    Reset(box, step.text);
    EXPECT_EQ(step.action(box), expected);
    EXPECT_EQ(line, expectedLine);
    EXPECT_EQ(TextOf(box), expectedText);
  }
}

// The notifications a multi-line edit sends its parent, step by step, against the system edit.
TEST_F(TextViewEditProtocolTest, NotificationsReachTheParentAsFromTheSystemEdit) {
  // Every step starts again from the same 40 lines without the focus, so none relies on what an
  // earlier one did. Only the notifications sent by the window under test and its remaining text
  // are compared.
  const std::function<void(HWND)> steps[] = {
      [](HWND w) { SetFocus(w); },
      [](HWND w) {
        SetFocus(w);
        SetFocus(nullptr);
      },
      [](HWND w) { Type(w, u"a"); },
      [](HWND w) { Type(w, u"\b"); },
      [](HWND w) { Send(w, WM_KEYDOWN, VK_DELETE, 1); },
      [](HWND w) { Send(w, WM_KEYDOWN, VK_RIGHT, 1); },
      [](HWND w) { Send(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"new text")); },
      [](HWND w) { Send(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"more")); },
      [](HWND w) { Send(w, EM_SETSEL, 0, 3); },
      [](HWND w) {
        Send(w, EM_SETSEL, 0, 3);
        Send(w, WM_CUT);
      },
      [](HWND w) {
        test::PutOnClipboard(u"clip", GetParent(w));
        Send(w, WM_PASTE);
      },
      [](HWND w) {
        Type(w, u"xy");
        Send(w, WM_UNDO);
      },
      [](HWND w) { Send(w, WM_VSCROLL, SB_LINEDOWN); },
      [](HWND w) { Send(w, WM_VSCROLL, SB_PAGEDOWN); },
      [](HWND w) { Send(w, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA))); },
      [](HWND w) { Send(w, EM_SCROLL, SB_LINEDOWN); },
      [](HWND w) { Send(w, EM_LINESCROLL, 0, 2); },
      [](HWND w) {
        // One more than the present length: "a" still fits, and "b" and "c" run into the limit.
        Send(w, EM_SETLIMITTEXT, static_cast<WPARAM>(GetWindowTextLengthW(w) + 1));
        Type(w, u"abc");
      },
      [](HWND w) {
        // No room at all, so the replacement meets the limit with its first character.
        Send(w, EM_SETLIMITTEXT, static_cast<WPARAM>(GetWindowTextLengthW(w)));
        Send(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"xy"));
      },
      [](HWND w) {
        Send(w, EM_SETREADONLY, TRUE);
        Type(w, u"a");
      },
  };
  int index = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(index++);
    Reset(edit.Get(), Lines(40));
    // Done before Heard starts recording, so that a SetFocus step truly gains the focus and the
    // loss of an earlier one isn't counted.
    SetFocus(nullptr);
    const std::vector<std::string> expected = Heard(edit.Get(), step);
    const std::u16string expectedText = TextOf(edit.Get());
    Reset(box, Lines(40));
    SetFocus(nullptr);
    EXPECT_EQ(Heard(box, step), expected);
    EXPECT_EQ(TextOf(box), expectedText);
  }
}

// Keys pressed with modifiers held, through the message loop's translation.
void Press(HWND window, UINT key, std::initializer_list<BYTE> held = {}) {
  // Must stay in scope until the pump has run: the key is only posted, and the modifiers have to
  // be down when it is handled.
  const test::HeldKeys holding(held);
  test::PostKey(window, key);
  Pump();
}

// Editing keys in both boxes from the same text and caret: the same text and selection after.
TEST_F(TextViewEditProtocolTest, EditingKeysLeaveWhatTheSystemEditLeaves) {
  const std::u16string markup = u"<Font Color=#000000>H</font><Font Color=#0A0B0C>i</font>";
  const struct {
    const char* what;
    std::u16string text;
    DWORD caret;
    std::function<void(HWND)> keys;
  } cases[] = {
      {"Backspaces then Ctrl+Z", u"base text", 9,
       [](HWND w) {
         // The typing is posted, so it is pumped through before the Backspaces. They take "llo"
         // from "hello"; how much one Ctrl+Z brings back is the system edit's answer.
         test::PostTyping(w, u"hello");
         Pump();
         for (int i = 0; i < 3; ++i) Press(w, VK_BACK);
         Press(w, 'Z', {VK_CONTROL});
       }},
      {"Deletes then Ctrl+Z", u"base text", 2,
       [](HWND w) {
         // From position 2 the three Deletes take "se " and leave "batext" for Ctrl+Z to work on.
         for (int i = 0; i < 3; ++i) Press(w, VK_DELETE);
         Press(w, 'Z', {VK_CONTROL});
       }},
      {"Ctrl+Right through markup", markup, 0,
       [](HWND w) {
         for (int i = 0; i < 3; ++i) Press(w, VK_RIGHT, {VK_CONTROL});
       }},
      {"Ctrl+Left through markup", markup, static_cast<DWORD>(markup.size()),
       [](HWND w) { Press(w, VK_LEFT, {VK_CONTROL}); }},
      {"Ctrl+Right over a path", u"see a/b/c-d now", 0,
       [](HWND w) {
         // Four moves are enough to show whether the slashes and the hyphen stop the caret or are
         // passed as part of one word.
         for (int i = 0; i < 4; ++i) Press(w, VK_RIGHT, {VK_CONTROL});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::pair<DWORD, DWORD> selections[2];
    std::u16string texts[2];
    // The system edit comes first, so index 0 holds the expected results and index 1 the box's.
    const HWND windows[2] = {edit.Get(), box};
    for (int i = 0; i < 2; ++i) {
      Reset(windows[i], c.text);
      SetFocus(windows[i]);
      Send(windows[i], EM_SETSEL, c.caret, static_cast<LPARAM>(c.caret));
      c.keys(windows[i]);
      // The pointers receive full 32-bit positions, unlike the packed return value.
      Send(windows[i], EM_GETSEL, reinterpret_cast<WPARAM>(&selections[i].first),
           reinterpret_cast<LPARAM>(&selections[i].second));
      texts[i] = TextOf(windows[i]);
    }
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(selections[1], selections[0]);
  }
}

}  // namespace
}  // namespace huesway::win

// The edit box's messages on the box alone, on the markup box suites' fixture.
namespace huesway::win::textview_tests {
namespace {

TEST_F(TextViewTest, TextMessagesHoldTheLongestMarkup) {
  std::u16string markup;
  while (markup.size() < kMaxFadeMarkupLength) markup += u"<Font Color=#12AB34>x</font>";
  // The loop adds whole pieces of 28 units and can pass the limit by up to 27, so the text is cut
  // to exactly the longest allowed, perhaps in the middle of a tag.
  markup.resize(kMaxFadeMarkupLength);
  EXPECT_TRUE(SetWindowTextW(box, WidePtr(markup)));
  EXPECT_EQ(GetWindowTextLengthW(box), static_cast<int>(kMaxFadeMarkupLength));
  // Compared inside EXPECT_TRUE, so a failure doesn't print the whole markup.
  EXPECT_TRUE(form.view.Text() == markup);
  std::wstring read(kMaxFadeMarkupLength + 1, L'\0');
  EXPECT_EQ(GetWindowTextW(box, read.data(), static_cast<int>(read.size())),
            static_cast<int>(kMaxFadeMarkupLength));
  // The buffer has one more unit for the terminating null, which must stay out of the comparison.
  EXPECT_TRUE(FromWide(std::wstring_view(read).substr(0, kMaxFadeMarkupLength)) == markup);
  wchar_t small[6]{};
  // The size of 6 counts the terminating null, which leaves room for the five characters of
  // "<Font".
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
    // EM_GETSEL's return value has 16 bits for each end and is -1 when an end doesn't fit: 2..5
    // packs, while 99990..100000 doesn't, although the selection itself is right.
    LRESULT packed;
  } cases[] = {
      {"a range", 2, 5, {2, 5}, MAKELONG(2, 5)},
      {"backwards", 9, 4, {4, 9}, MAKELONG(4, 9)},
      {"0, -1 selects all", 0, -1, {0, 100000}, -1},
      {"-1 only drops the selection", static_cast<WPARAM>(-1), 0, {100000, 100000}, -1},
      {"past the end is the end", 99990, 200000, {99990, 100000}, -1},
      {"past 16 bits", 70000, 70010, {70000, 70010}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Send(EM_SETSEL, c.start, c.end);
    EXPECT_EQ(Selection(), c.selection);
    EXPECT_EQ(Send(EM_GETSEL), c.packed);
  }
  // The caret stands at the end given last, whichever way round.
  Send(EM_SETSEL, 9, 4);
  // After 9, 4 the caret is at 4 and the anchor at 9, so one step right gives 5..9. With the caret
  // at 9 it would have been 4..10.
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
  // FALSE asks for a replacement that can't be undone. It must leave no older step either, since
  // both EM_CANUNDO and WM_UNDO are expected to answer FALSE.
  Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"HELLO"));
  EXPECT_EQ(Text(), u"HELLO world");
  EXPECT_EQ(Send(EM_CANUNDO), FALSE) << "a replacement made without undo";
  EXPECT_EQ(Send(WM_UNDO), FALSE);
  // Takes "HELLO " with its blank. Unlike the replacement before it, this deletion is recorded,
  // and the Alt+Backspace below has to bring it back.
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
  // An assertion that ends the test, because the code below subtracts from the unsigned line count
  // and needs several wrapped lines to compare.
  ASSERT_GT(lines, 10u);
  std::size_t previous = 0;
  for (std::size_t line = 0; line < lines; ++line) {
    const auto start = static_cast<std::size_t>(Send(EM_LINEINDEX, line));
    if (line > 0) {
      EXPECT_GT(start, previous);
    }
    // EM_LINEFROMCHAR must undo EM_LINEINDEX: the first character of a wrapped line belongs to
    // that line and not to the end of the one before.
    EXPECT_EQ(static_cast<std::size_t>(Send(EM_LINEFROMCHAR, start)), line);
    previous = start;
  }
  EXPECT_EQ(Send(EM_LINEINDEX, lines), -1);
  // The text ends in "last", four units, with a two-unit line break before it. The last line
  // therefore starts at size - 4 and the empty line at size - 6.
  EXPECT_EQ(static_cast<std::size_t>(Send(EM_LINEINDEX, lines - 1)), text.size() - 4);
  EXPECT_EQ(static_cast<std::size_t>(Send(EM_LINEINDEX, lines - 2)), text.size() - 6) << "the empty line";
  // EM_LINELENGTH takes a character position, not a line number: size - 1 lies within "last" and
  // gives 4.
  EXPECT_EQ(Send(EM_LINELENGTH, text.size() - 6), 0);
  EXPECT_EQ(Send(EM_LINELENGTH, text.size() - 1), 4);

  // Every wrapped line is as wide as the box allows: the next word would not have fitted.
  RECT area{};
  Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  // Stops before the last three lines: the last wrapped line, whose first word may have no blank
  // after it for the search to find, the empty line and "last".
  for (std::size_t line = 1; line + 3 < lines; ++line) {
    const auto start = static_cast<std::size_t>(Send(EM_LINEINDEX, line));
    const std::size_t wordEnd = text.find(u' ', start);
    const std::size_t previousStart = static_cast<std::size_t>(Send(EM_LINEINDEX, line - 1));
    SIZE size{};
    {
      const WindowDc dc(box, WindowDc::Area::Client);
      // Declared after the DC, so the old font is selected again before the DC is released.
      const SelectScope font(dc.Get(), reinterpret_cast<HGDIOBJ>(Send(WM_GETFONT)));
      // Measures the previous line together with this line's first word, without the blank after
      // it, as if the word had stayed up there. That must be wider than the box's text area.
      GetTextExtentPoint32W(dc.Get(), WidePtr(text) + previousStart,
                            static_cast<int>(wordEnd - previousStart), &size);
    }
    EXPECT_GT(size.cx, area.right - area.left) << "line " << line << " could have taken its first word";
    const std::u16string_view before(text.data() + previousStart, start - previousStart);
    // The blank at a wrap stays with the line above, so each of these lines starts with a word.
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
  // The caret's line must lie from first up to, but not including, first + VisibleLines().
  EXPECT_LE(first, line);
  EXPECT_GT(first + VisibleLines(), line);
  Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x"));
  Send(EM_SETSEL, 0, 0);
  Play(box, {Type(L"y")});
  EXPECT_EQ(FirstVisibleLine(), 0) << "typing brings the caret back";
}

}  // namespace
}  // namespace huesway::win::textview_tests
