// The markup box under Wine and the clipboard: the cut, copy and paste keys, and the context
// menu that offers the edit box's commands.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextViewFixture.h"

namespace huesway::win::textview_tests {
namespace {

// The clipboard is seeded with "clip" before each case, which tells a key that writes to it from
// one that doesn't: Ctrl+C at the empty selection 3..3 must still leave "clip". The paste rows
// insert the same seed, so replacing 0..5 of "hello world" gives "clip world".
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
    PutOnClipboard(form.Hwnd(), u"clip");
    Start(u"hello world", c.anchor, c.caret);
    Play(box, c.strokes);
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(ClipboardText(), c.clipboard);
  }
}

// Chooses an item of the context menu by its access key from inside the menu's own loop, and
// notes which items were enabled.
struct MenuChoice {
  wchar_t accessKey = 0;
  std::vector<std::wstring> items;
  // Filled together with items, so the same index means the same menu entry; separators are in
  // neither.
  std::vector<bool> enabled;
  // Stays false when no visible menu was met, which tells a menu that didn't open from one with
  // wrong items.
  bool seen = false;
};
// A timer procedure gets no user pointer, so the choice reaches it here. It points at a local of
// the test's loop and must be null again before that local ends.
MenuChoice* gChoice = nullptr;

void CALLBACK ChooseFromMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND menuWindow = FindWindowW(L"#32768", nullptr);
  // Returning without stopping the timer makes the next tick try again, until the menu is on
  // screen.
  if (!menuWindow || !IsWindowVisible(menuWindow) || !gChoice) return;
  // Stopped before anything is read, so that a later tick can't list the items twice or send a
  // second key.
  KillTimer(nullptr, timer);
  gChoice->seen = true;
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t caption[64]{};
    // A separator has no caption and gives a length of 0.
    if (GetMenuStringW(menu, static_cast<UINT>(i), caption, 64, MF_BYPOSITION) == 0) continue;
    gChoice->items.push_back(caption);
    gChoice->enabled.push_back((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) == 0);
  }
  // Posted rather than sent, so that this callback returns first and the menu's loop then takes
  // the key as typed.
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
    // Gives Undo something to take back: "hello" becomes "hello!", and the menu's Undo must
    // restore "hello". In the other rows nothing was typed, and Undo is expected greyed.
    if (c.typeFirst) Play(box, {Type(L"!")});
    MenuChoice choice;
    choice.accessKey = c.accessKey;
    gChoice = &choice;
    // With no window the system picks the timer's id, so the returned value is the one to kill.
    // Any message loop on this thread dispatches it, the menu's included.
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, ChooseFromMenu);
    const POINT at = PointOf(1);
    // The selection must outlive the right click: the Cut row still expects 0..6 to be taken.
    Mouse(WM_RBUTTONDOWN, MK_RBUTTON, at);
    Mouse(WM_RBUTTONUP, 0, at);
    Pump();
    // Needed when no menu opened, since only a tick that finds one stops the timer itself.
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

}  // namespace
}  // namespace huesway::win::textview_tests
