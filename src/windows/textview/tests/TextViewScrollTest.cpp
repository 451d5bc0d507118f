// The markup box under Wine scrolling: the drag timer's steady rate past the edge, and the
// scroll bar's arrows, pages, wheel, ends and thumb, which move the view and not the caret.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TextViewFixture.h"

namespace huesway::win::textview_tests {
namespace {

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
  while (GetTickCount() - start < duration) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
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
    const POINT at{20, linesBottom - 1 + c.below};
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, PointOf(0));
    for (int i = 0; i < 30; ++i) Mouse(WM_MOUSEMOVE, MK_LBUTTON, at);
    // The moves alone, without the timer's messages.
    MSG msg;
    while (PeekMessageW(&msg, box, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) DispatchMessageW(&msg);
    EXPECT_EQ(FirstVisibleLine(), 0) << "moving the pointer scrolled the view";
    const int ticks = PumpCountingTicks(box, 450);
    Mouse(WM_LBUTTONUP, 0, at);
    Pump();
    ASSERT_GT(ticks, 0);
    EXPECT_EQ(FirstVisibleLine(), ticks * AutoScrollLines(c.below, LineHeight()));
    EXPECT_EQ(static_cast<int>(LineOf(Selection().second)), FirstVisibleLine() + VisibleLines() - 1)
        << "the selection reaches the last line in view";
  }
}

TEST_F(TextViewTest, ScrollBarArrowsPagesWheelAndEndsMoveTheViewNotTheCaret) {
  Start(Words(20000), 7, 7);
  const int page = VisibleLines();
  const int lines = static_cast<int>(Send(EM_GETLINECOUNT));
  UINT wheelLines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &wheelLines, 0);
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
  ASSERT_EQ(lines, 70001);
  SCROLLBARINFO bar{};
  bar.cbSize = sizeof(bar);
  ASSERT_TRUE(GetScrollBarInfo(box, OBJID_VSCROLL, &bar));
  const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
  const int thumb = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
  // To the bottom of the bar, where the thumb stops at the end of its track.
  const int target = bar.rcScrollBar.bottom - 2;
  // The bar tracks the drag in a loop of its own that returns at the button's release, so a
  // second thread moves the mouse while this one is in it, as a hand would.
  const auto send = [](int px, int py, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(px, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(py, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    SendInput(1, &input, sizeof(INPUT));
  };
  send(x, thumb, 0);
  Pump();
  std::atomic<bool> released{false};
  std::thread hand([&] {
    send(x, thumb, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 6; ++step) {
      Sleep(50);
      send(x, thumb + (target - thumb) * step / 6, 0);
    }
    Sleep(100);
    send(x, target, MOUSEEVENTF_LEFTUP);
    released = true;
  });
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

}  // namespace
}  // namespace huesway::win::textview_tests
