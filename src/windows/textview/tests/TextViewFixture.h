// What the markup box's window suites share: a shown form with the box focused and the helpers
// that read it back, keys played through the message loop, and the texts they start from.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Button.h"
#include "ClipboardText.h"
#include "EventForm.h"
#include "Gdi.h"
#include "Keys.h"
#include "Menu.h"
#include "MessageLoop.h"
#include "TextBox.h"
#include "TextView.h"

// A named namespace, not a file's own, so that every file's cases share one fixture class.
namespace huesway::win::textview_tests {

using test::EventForm;
using test::PostKey;
using test::TestFormDesign;

inline void Pump() { DoEvents(); }

class ViewForm : public EventForm {
 public:
  ViewForm() : EventForm(TestFormDesign()) {
    about.onClick = [this] { ++abouts; };
    exit.onClick = [this] { ++exits; };
    button.onClick = [this] { ++defaultClicks; };
  }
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
  void SetUp() override {
    form.Show();
    Pump();
    box = form.view.Hwnd();
    SetFocus(box);
  }

  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(box, message, wParam, lParam);
  }
  void Start(std::u16string_view text, std::size_t anchor, std::size_t caret) {
    form.view.SetText(text);
    Send(EM_SETSEL, anchor, static_cast<LPARAM>(caret));
  }
  std::u16string Text() { return form.view.Text(); }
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
    const LRESULT packed = Send(EM_POSFROMCHAR, position);
    return {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed)) + LineHeight() / 2};
  }
  int LineHeight() {
    TEXTMETRICW metrics{};
    const WindowDc dc(box, WindowDc::Area::Client);
    const SelectScope font(dc.Get(), reinterpret_cast<HGDIOBJ>(Send(WM_GETFONT)));
    GetTextMetricsW(dc.Get(), &metrics);
    return metrics.tmHeight;
  }
  int VisibleLines() {
    RECT area{};
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    return (area.bottom - area.top) / LineHeight();
  }
  void Mouse(UINT message, WPARAM keys, POINT at) {
    PostMessageW(box, message, keys, MAKELPARAM(at.x, at.y));
  }
  // Each case's strokes played on its text and selection, its text and selection read back.
  void ExpectKeyCases(std::span<const KeyCase> cases);

  ViewForm form;
  HWND box = nullptr;
};

// Many short words, so that the text wraps over many lines.
inline std::u16string Words(std::size_t length) {
  std::u16string text;
  for (int i = 0; text.size() < length; ++i) text += i % 3 ? u"ab " : u"wxyz ";
  text.resize(length);
  return text;
}

inline void PutOnClipboard(HWND owner, std::u16string_view text) {
  ASSERT_TRUE(test::PutOnClipboard(text, owner));
}

inline std::u16string ClipboardText() { return test::ClipboardText().value_or(u"(nothing)"); }

// Keys

// A key with its modifiers, or characters typed.
struct Stroke {
  UINT key = 0;
  bool shift = false;
  bool control = false;
  std::wstring typed{};
};
inline Stroke Key(UINT key) { return {key}; }
inline Stroke Shift(UINT key) { return {key, true}; }
inline Stroke Ctrl(UINT key) { return {key, false, true}; }
inline Stroke CtrlShift(UINT key) { return {key, true, true}; }
inline Stroke Type(std::wstring text) { return {0, false, false, std::move(text)}; }

inline void Play(HWND box, const std::vector<Stroke>& strokes) {
  for (const Stroke& stroke : strokes) {
    if (!stroke.typed.empty()) {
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
    for (BYTE key : held) state[key] = 0x80;
    SetKeyboardState(state);
    PostKey(box, stroke.key);
    Pump();
    SetKeyboardState(saved);
  }
}

struct KeyCase {
  const char* what;
  std::u16string text;
  std::size_t anchor;
  std::size_t caret;
  std::vector<Stroke> strokes;
  std::u16string after;
  std::pair<DWORD, DWORD> selection;
};

inline void TextViewTest::ExpectKeyCases(std::span<const KeyCase> cases) {
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.text, c.anchor, c.caret);
    Play(box, c.strokes);
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(Selection(), c.selection);
  }
}

// A family (a man, a woman and a girl joined by U+200D), a flag, a thumb with a skin tone and
// a keycap, between letters and blanks.
inline constexpr char16_t kSequences[] =
    u"a\U0001F468\u200D\U0001F469\u200D\U0001F467b \U0001F1EB\U0001F1F7 "
    u"\U0001F44D\U0001F3FD 1\uFE0F\u20E3 z";

}  // namespace huesway::win::textview_tests
