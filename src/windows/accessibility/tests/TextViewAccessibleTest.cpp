// The text view as assistive technology reads it, in-process under Wine: its text object
// (role, value both ways, name, states, place), the caret object, the events, and the edit
// messages that the objects read the text through.
#include <windows.h>

#include <oleacc.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AccessibleNames.h"
#include "AccessibleTestSupport.h"
#include "EditWindow.h"
#include "EventForm.h"
#include "FadeText.h"
#include "MessageLoop.h"
#include "ScrollBar.h"
#include "Text.h"
#include "TextBox.h"
#include "TextView.h"

namespace huesway::win {
namespace {

using test::EventForm;
using test::ObjectOf;
using test::TestFormDesign;

class BoxForm : public EventForm {
 public:
  BoxForm() : EventForm(TestFormDesign()) {}
  TextBox input{*this, {1080, 1320, 2775, 255}, {.text = u"input"}};
  TextView view{*this, {1080, 1620, 2775, 1300}};
  ScrollBar bar{*this, {120, 645, 1095, 200}, {0, 255, 10, 7}};
};

// Many short words, so that the text wraps over many lines.
std::u16string Words(std::size_t length) {
  std::u16string text;
  for (int i = 0; text.size() < length; ++i) text += i % 3 ? u"ab " : u"wxyz ";
  text.resize(length);
  return text;
}

class TextViewAccessibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Show();
    DoEvents();
    box = form.view.Hwnd();
    SetFocus(box);
    DoEvents();
  }

  BoxForm form;
  HWND box = nullptr;
};

TEST_F(TextViewAccessibleTest, TheClientIsEditableTextWhoseValueIsTheWholeText) {
  struct Case {
    const char* what;
    std::u16string text;
  };
  const Case cases[] = {
      {"empty", u""},
      {"one word", u"Hey"},
      {"lines", u"one\r\ntwo\r\n\r\nthree"},
      {"wrapped, longest of a plain edit", Words(kMaxFadeTextUnits)},
      {"past 16 bits", Words(100003)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.view.SetText(c.text);
    const test::AccessibleRef object = ObjectOf(box);
    ASSERT_TRUE(object);
    EXPECT_EQ(test::RoleOf(object.Get()), ROLE_SYSTEM_TEXT);
    const std::optional<std::wstring> value = test::ValueOf(object.Get());
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->size(), c.text.size());
    EXPECT_TRUE(*value == ToWide(c.text));
  }
}

TEST_F(TextViewAccessibleTest, NameStatesPlaceAndNoShortcut) {
  SetAccessibleName(box, u"Markup");
  const test::AccessibleRef object = ObjectOf(box);
  ASSERT_TRUE(object);
  EXPECT_EQ(test::NameOf(object.Get()).value_or(L"(none)"), L"Markup");
  EXPECT_FALSE(test::ShortcutOf(object.Get()).has_value());
  EXPECT_EQ(test::StateOf(object.Get()), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);

  SetFocus(form.input.Hwnd());
  EXPECT_EQ(test::StateOf(object.Get()), STATE_SYSTEM_FOCUSABLE);
  // Taking the focus through the object, as a screen reader's command does.
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, test::Self()), S_OK);
  EXPECT_EQ(GetFocus(), box);

  RECT window{};
  GetWindowRect(box, &window);
  const RECT place = test::LocationOf(object.Get());
  EXPECT_TRUE(EqualRect(&place, &window))
      << place.left << "," << place.top << " " << place.right << "," << place.bottom;
}

TEST_F(TextViewAccessibleTest, AValueSetThroughTheObjectIsTheBoxsTextAndIsAnnounced) {
  form.view.SetText(u"old text");
  const test::AccessibleRef object = ObjectOf(box);
  ASSERT_TRUE(object);
  test::EventRecorder events;
  const std::wstring typed = L"<B>new</B>\r\nsecond line";
  BSTR value = SysAllocStringLen(typed.data(), static_cast<UINT>(typed.size()));
  EXPECT_EQ(object->put_accValue(test::Self(), value), S_OK);
  SysFreeString(value);
  EXPECT_EQ(form.view.Text(), FromWide(typed));
  DoEvents();
  EXPECT_TRUE(events.Saw(EVENT_OBJECT_VALUECHANGE, box, OBJID_CLIENT));
}

TEST_F(TextViewAccessibleTest, TypingAndMovingTheCaretAreAnnounced) {
  form.view.SetText(u"abc def");
  DoEvents();
  test::EventRecorder events;
  SendMessageW(box, WM_CHAR, L'x', 0);
  DoEvents();
  EXPECT_TRUE(events.Saw(EVENT_OBJECT_VALUECHANGE, box, OBJID_CLIENT));
  events.Clear();
  SendMessageW(box, EM_SETSEL, 2, 5);
  DoEvents();
  EXPECT_TRUE(events.Saw(EVENT_OBJECT_TEXTSELECTIONCHANGED, box, OBJID_CLIENT));
  EXPECT_TRUE(events.Saw(EVENT_OBJECT_LOCATIONCHANGE, box, OBJID_CARET));
  EXPECT_FALSE(events.Saw(EVENT_OBJECT_VALUECHANGE, box, OBJID_CLIENT));
  events.Clear();
  SetFocus(form.input.Hwnd());
  SetFocus(box);
  DoEvents();
  EXPECT_TRUE(events.Saw(EVENT_OBJECT_FOCUS, box, OBJID_CLIENT));
}

TEST_F(TextViewAccessibleTest, TheCaretObjectStandsWhereTheCaretIsInsideTheBox) {
  form.view.SetText(u"abcdef\r\nsecond");
  RECT window{};
  GetWindowRect(box, &window);
  const test::AccessibleRef caret = ObjectOf(box, OBJID_CARET);
  ASSERT_TRUE(caret);
  EXPECT_EQ(test::RoleOf(caret.Get()), ROLE_SYSTEM_CARET);
  SendMessageW(box, EM_SETSEL, 0, 0);
  const RECT atStart = test::LocationOf(caret.Get());
  SendMessageW(box, EM_SETSEL, 6, 6);
  const RECT atEnd = test::LocationOf(caret.Get());
  SendMessageW(box, EM_SETSEL, 8, 8);
  const RECT below = test::LocationOf(caret.Get());
  for (const RECT& place : {atStart, atEnd, below}) {
    EXPECT_FALSE(IsRectEmpty(&place));
    RECT inside{};
    IntersectRect(&inside, &place, &window);
    EXPECT_TRUE(EqualRect(&inside, &place)) << place.left << "," << place.top;
  }
  EXPECT_GT(atEnd.left, atStart.left);
  EXPECT_EQ(atEnd.top, atStart.top);
  EXPECT_GT(below.top, atStart.top);
  EXPECT_EQ(below.left, atStart.left);

  // Without the focus the box has no caret.
  SetFocus(form.input.Hwnd());
  EXPECT_TRUE(test::StateOf(caret.Get()) & STATE_SYSTEM_INVISIBLE);
}

// The messages the objects read through, at positions past what 16 bits hold.
TEST_F(TextViewAccessibleTest, RangesAndPointsReadThroughTheMessagesAreExact) {
  const std::u16string text = Words(70000) + u"\r\nlast\r\n" + Words(500);
  form.view.SetText(text);
  const EditWindow edit(box);
  EXPECT_EQ(edit.Length(), text.size());
  struct Range {
    std::size_t start;
    std::size_t end;
  };
  const Range ranges[] = {{0, 0},
                          {0, 5},
                          {3, 4},
                          {10, 400},
                          {69990, 70003},
                          {70001, 70002},
                          {70000, 70006},
                          {65530, 65545},
                          {text.size() - 3, text.size()},
                          {text.size() - 3, text.size() + 10}};
  for (const Range& r : ranges) {
    SCOPED_TRACE(std::to_string(r.start) + ".." + std::to_string(r.end));
    const std::size_t end = std::min(r.end, text.size());
    EXPECT_EQ(edit.Range(r.start, r.end), text.substr(r.start, end - r.start));
  }

  // Scrolled far down, a point on a visible line gives its full position back.
  const std::size_t target = 69000;
  SendMessageW(box, EM_SETSEL, target, target);
  SendMessageW(box, EM_SCROLLCARET, 0, 0);
  const std::optional<POINT> point = edit.PosFromChar(target);
  ASSERT_TRUE(point.has_value());
  const POINT middle{point->x + 1, point->y + edit.LineHeight() / 2};
  EXPECT_EQ(edit.CharFromPos(middle), target);
  // The text's start is far above the view.
  const std::optional<POINT> start = edit.PosFromChar(0);
  if (start) {
    EXPECT_LT(start->y, 0);
  }
}

// A box that answers EM_GETLINE, as the edit box does: its lines are read one by one, and the
// text before them is never copied. The answer comes from the text the test gave the box.
struct LineAnswers {
  WNDPROC previous = nullptr;
  std::u16string text;
  int wholeTextReads = 0;
};
LineAnswers* gLines = nullptr;

LRESULT CALLBACK AnsweringLines(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LineAnswers& lines = *gLines;
  if (message == WM_GETTEXT) ++lines.wholeTextReads;
  if (message == EM_GETLINE) {
    const auto start =
        static_cast<std::size_t>(CallWindowProcW(lines.previous, hwnd, EM_LINEINDEX, wParam, 0));
    const auto length = static_cast<std::size_t>(
        CallWindowProcW(lines.previous, hwnd, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    auto* buffer = reinterpret_cast<char16_t*>(lParam);
    const std::size_t room = *reinterpret_cast<const WORD*>(buffer);
    const std::size_t copied = std::min(room, length);
    lines.text.copy(buffer, copied, start);
    return static_cast<LRESULT>(copied);
  }
  return CallWindowProcW(lines.previous, hwnd, message, wParam, lParam);
}

TEST_F(TextViewAccessibleTest, ABoxThatAnswersGetLineIsReadLineByLine) {
  LineAnswers lines;
  lines.text = Words(200000);
  form.view.SetText(lines.text);
  gLines = &lines;
  lines.previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnsweringLines)));
  const EditWindow edit(box);
  const std::size_t line = edit.LineFromChar(150000);
  const std::size_t start = edit.LineStart(line);
  const std::size_t end = edit.LineStart(line + 2) + 3;
  const std::u16string read = edit.Range(start + 1, end);
  SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(lines.previous));
  gLines = nullptr;
  EXPECT_EQ(read, lines.text.substr(start + 1, end - start - 1));
  EXPECT_EQ(lines.wholeTextReads, 0);
}

// ---------------------------------------------------------------------------------------------
// Names for the system's own controls

// Wine's object for a scroll bar control is a plain client without value: the named object
// gives the role and the position.
TEST_F(TextViewAccessibleTest, ANamedStandardControlKeepsItsRoleAndValue) {
  struct Case {
    const char* what;
    HWND hwnd;
    std::u16string name;
    long role;
    std::wstring value;
  };
  const Case cases[] = {
      {"edit box", form.input.Hwnd(), u"Text to fade", ROLE_SYSTEM_TEXT, L"input"},
      {"scroll bar", form.bar.Hwnd(), u"Start colour, red", ROLE_SYSTEM_SCROLLBAR, L"7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      const test::AccessibleRef before = ObjectOf(c.hwnd);
      ASSERT_TRUE(before);
      EXPECT_NE(test::NameOf(before.Get()).value_or(L""), ToWide(c.name));
    }
    SetAccessibleName(c.hwnd, c.name, c.role);
    const test::AccessibleRef object = ObjectOf(c.hwnd);
    ASSERT_TRUE(object);
    EXPECT_EQ(test::NameOf(object.Get()).value_or(L"(none)"), ToWide(c.name));
    EXPECT_EQ(test::RoleOf(object.Get()), c.role);
    EXPECT_EQ(test::ValueOf(object.Get()).value_or(L"(none)"), c.value);
  }
}

TEST_F(TextViewAccessibleTest, ARoleGivenWithTheNameReplacesTheControlsOwn) {
  SetAccessibleName(form.input.Hwnd(), u"Link", ROLE_SYSTEM_LINK);
  const test::AccessibleRef object = ObjectOf(form.input.Hwnd());
  ASSERT_TRUE(object);
  EXPECT_EQ(test::RoleOf(object.Get()), ROLE_SYSTEM_LINK);
  // A second call replaces the name.
  SetAccessibleName(form.input.Hwnd(), u"Other");
  const test::AccessibleRef again = ObjectOf(form.input.Hwnd());
  EXPECT_EQ(test::NameOf(again.Get()).value_or(L"(none)"), L"Other");
  EXPECT_EQ(test::RoleOf(again.Get()), ROLE_SYSTEM_TEXT);
}

}  // namespace
}  // namespace huesway::win
