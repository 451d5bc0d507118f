// The markup box under Wine, driven by the mouse: clicks, drags, Shift+clicks and double-clicks
// select, by characters, whole sequences and words.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "TextViewFixture.h"

namespace huesway::win::textview_tests {
namespace {

// Plays mouse messages into the box at points taken from character offsets, then reads back the
// selection, the caret or the scroll position. Each test first loads its text with Start and calls
// Pump before it checks, so that pending messages are handled. Selections are compared as a start
// and an exclusive end, lower offset first, whichever way the mouse went.
TEST_F(TextViewTest, ClicksDragsShiftClicksAndDoubleClicksSelect) {
  Start(u"one two three", 0, 0);
  // The focus starts on the other control; otherwise the check after the click would pass without
  // the click moving it.
  SetFocus(form.input.Hwnd());
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, PointOf(6));
  Mouse(WM_LBUTTONUP, 0, PointOf(6));
  Pump();
  EXPECT_EQ(GetFocus(), box) << "a click focuses the box";
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{6, 6}));

  // The anchor stays at 6 from the click before, so Shift+click at 2 gives 2 to 6.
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
  Mouse(WM_MOUSEMOVE, 0, PointOf(12));
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{1, 10})) << "the selection ended with the button";

  // The second press of a double-click arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN.
  // Offset 5 lies in "two", which spans 4 to 7 without the space after it.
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
    // Multiplying before dividing keeps the fraction in integers: a sequence 16 pixels wide at 7
    // eighths is hit 14 pixels from its left edge.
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
  // This offset is both the end of the first line and the start of the second, so the selection
  // alone cannot tell where the caret shows; the line and the pixel position must be checked too.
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
  // PointOf gives a point half a line below the line's top, while the caret position is its top.
  EXPECT_EQ(caret.y, PointOf(0).y - LineHeight() / 2);
  EXPECT_GT(caret.x, area.right / 2);
}

TEST_F(TextViewTest, DraggingBelowTheBoxScrollsAndSelectsOn) {
  Start(Words(5000), 0, 0);
  RECT client{};
  GetClientRect(box, &client);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, PointOf(0));
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, {20, client.bottom + 30});
  Pump();
  // The drag goes on while the mouse rests below the box.
  for (int i = 0; i < 6; ++i) {
    // No further mouse message is sent here, so whatever scrolls on must come from the box itself
    // while Pump runs.
    Sleep(60);
    Pump();
  }
  Mouse(WM_LBUTTONUP, 0, {20, client.bottom + 30});
  Pump();
  EXPECT_GT(FirstVisibleLine(), 0);
  const auto selection = Selection();
  EXPECT_EQ(selection.first, 0u);
  EXPECT_GE(static_cast<int>(LineOf(selection.second)), FirstVisibleLine() + VisibleLines() - 1);
}

TEST_F(TextViewTest, ADoubleClickThenDragExtendsByWords) {
  Start(u"one two three four", 0, 0);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, PointOf(5));
  Mouse(WM_LBUTTONUP, 0, PointOf(5));
  Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, PointOf(5));
  // No button-up follows the double-click, so this move extends by words: offset 10 is in "three",
  // which ends at 13.
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, PointOf(10));
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{4, 13}))
      << "forward to the end of the word under the pointer";
  // The word first double-clicked stays selected when the drag turns back, so the end is 7, not 4.
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, PointOf(1));
  Mouse(WM_LBUTTONUP, 0, PointOf(1));
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 7}))
      << "back to the start of the word under the pointer";
  Mouse(WM_MOUSEMOVE, 0, PointOf(16));
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 7})) << "the drag ended with the button";
}

}  // namespace
}  // namespace huesway::win::textview_tests
