// Forms under Wine: loading, showing, the three ways of closing, sizes in twips, borders,
// window state, Line and the end of the message loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "EventForm.h"
#include "Gdi.h"
#include "Menu.h"
#include "MessageLoop.h"
#include "OffscreenBitmap.h"
#include "Pixels.h"
#include "Twips.h"
#include "Units.h"

namespace huesway::win {
namespace {

using test::EventForm;
using test::Pixels;
using test::PixelsAt;
using test::RepaintNow;
using test::TestFormDesign;

TEST(FormLifecycle, LoadRaisesFormLoadWithoutShowingAndShowIsModeless) {
  EventForm form(TestFormDesign());
  form.Load();
  EXPECT_EQ(form.loads, 1);
  ASSERT_TRUE(form.IsLoaded());
  EXPECT_FALSE(IsWindowVisible(form.Hwnd()));
  EXPECT_EQ(LoadedFormCount(), 1);

  // Show returns with the window on the screen and no loop of its own having run.
  form.Show();
  EXPECT_TRUE(IsWindowVisible(form.Hwnd()));
  EXPECT_EQ(form.loads, 1);
}

TEST(FormLifecycle, ShowLoadsAnUnloadedFormFirst) {
  EventForm form(TestFormDesign());
  form.Show();
  EXPECT_EQ(form.loads, 1);
  EXPECT_TRUE(IsWindowVisible(form.Hwnd()));
}

struct CloseCase {
  const char* name;
  void (*close)(EventForm&);
};

class FormClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(FormClose, RaisesQueryUnloadWhileTheWindowExistsThenDestroysIt) {
  EventForm form(TestFormDesign());
  form.Show();
  HWND hwnd = form.Hwnd();
  GetParam().close(form);
  DoEvents();
  EXPECT_EQ(form.queryUnloads, 1);
  EXPECT_TRUE(form.windowAliveInQueryUnload);
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(LoadedFormCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(ByCodeCloseBoxAndSystemMenu, FormClose,
                         ::testing::Values(CloseCase{"Unload", [](EventForm& form) { form.Unload(); }},
                                           CloseCase{"CloseBox",
                                                     [](EventForm& form) {
                                                       SendMessageW(form.Hwnd(), WM_CLOSE, 0, 0);
                                                     }},
                                           CloseCase{"SystemMenu",
                                                     [](EventForm& form) {
                                                       SendMessageW(form.Hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
                                                     }}),
                         [](const ::testing::TestParamInfo<CloseCase>& param) { return param.param.name; });

TEST(FormLifecycle, NamingAnUnloadedFormLoadsItAgainHidden) {
  EventForm form(TestFormDesign());
  form.Show();
  form.Unload();
  ASSERT_FALSE(form.IsLoaded());

  HWND hwnd = form.Hwnd();
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(form.loads, 2);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_EQ(LoadedFormCount(), 1);
}

TEST(FormState, MinimisesAndRestores) {
  EventForm form(TestFormDesign());
  form.Show();
  EXPECT_EQ(form.WindowState(), FormState::Normal);
  form.SetWindowState(FormState::Minimized);
  EXPECT_TRUE(IsIconic(form.Hwnd()));
  EXPECT_EQ(form.WindowState(), FormState::Minimized);
  form.SetWindowState(FormState::Normal);
  EXPECT_FALSE(IsIconic(form.Hwnd()));
  EXPECT_TRUE(IsWindowVisible(form.Hwnd()));
  EXPECT_EQ(form.WindowState(), FormState::Normal);
}

TEST(FormState, AHiddenFormKeepsTheStateUntilItIsShown) {
  EventForm form(TestFormDesign());
  form.SetWindowState(FormState::Minimized);
  EXPECT_FALSE(IsWindowVisible(form.Hwnd()));
  EXPECT_EQ(form.WindowState(), FormState::Minimized);
  form.Show();
  EXPECT_TRUE(IsIconic(form.Hwnd()));
}

struct SizeCase {
  const char* name;
  BorderStyle border;
  bool menu;
};

class FormSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FormSize, ClientAreaIsTheTwipsAtTheRealDpiAndTheFormIsCentred) {
  EventForm form(TestFormDesign(GetParam().border));
  std::optional<Menu> file;
  std::optional<MenuItem> exit;
  if (GetParam().menu) {
    file.emplace(form, u"&File");
    exit.emplace(*file, u"E&xit", 'X');
  }
  form.Show();
  RECT client{};
  GetClientRect(form.Hwnd(), &client);
  EXPECT_EQ(client.right, PixelsAt(3990, ScreenDpiX()));
  EXPECT_EQ(client.bottom, PixelsAt(3345, ScreenDpiY()));
  if (ScreenDpiX() == 96) {
    EXPECT_EQ(client.right, 266);
  }
  if (ScreenDpiY() == 96) {
    EXPECT_EQ(client.bottom, 223);
  }

  RECT frame{};
  GetWindowRect(form.Hwnd(), &frame);
  EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
  EXPECT_EQ(form.Width(), std::lround(PixelsToTwipsX(frame.right - frame.left)));
}

INSTANTIATE_TEST_SUITE_P(Borders, FormSize,
                         ::testing::Values(SizeCase{"FixedSingleWithMenu", BorderStyle::FixedSingle, true},
                                           SizeCase{"FixedSingle", BorderStyle::FixedSingle, false},
                                           SizeCase{"FixedDialog", BorderStyle::FixedDialog, false}),
                         [](const ::testing::TestParamInfo<SizeCase>& param) { return param.param.name; });

// A point on the frame's right edge, half-way down: where a sizing border would be.
LRESULT HitTestRightEdge(HWND hwnd) {
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(frame.right - 1, (frame.top + frame.bottom) / 2));
}

TEST(FormBorder, FixedSingleCanBeMinimisedButNotResizedOrMaximised) {
  EventForm form(TestFormDesign(BorderStyle::FixedSingle));
  form.Show();
  const LONG_PTR style = GetWindowLongPtrW(form.Hwnd(), GWL_STYLE);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_NE(HitTestRightEdge(form.Hwnd()), HTRIGHT);
  // The unowned main form is the one with a task-bar button.
  EXPECT_EQ(GetWindow(form.Hwnd(), GW_OWNER), nullptr);
}

TEST(FormBorder, FixedDialogHasNoControlBoxAndNoTaskBarButton) {
  EventForm form(TestFormDesign(BorderStyle::FixedDialog));
  form.Show();
  HWND hwnd = form.Hwnd();
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_FALSE(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_EQ(GetSystemMenu(hwnd, FALSE), nullptr);
  EXPECT_NE(HitTestRightEdge(hwnd), HTRIGHT);
  // The shell gives a button to an unowned window or one marked WS_EX_APPWINDOW.
  HWND owner = GetWindow(hwnd, GW_OWNER);
  EXPECT_NE(owner, nullptr);
  EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
  EXPECT_FALSE(IsWindowVisible(owner));
}

TEST(FormIcon, TheIconGoesToTheWindow) {
  FormDesign design = TestFormDesign();
  design.icon = LoadIconW(nullptr, IDI_APPLICATION);
  EventForm form(design);
  form.Load();
  EXPECT_EQ(form.Icon(), design.icon);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(form.Hwnd(), WM_GETICON, ICON_BIG, 0)), design.icon);
}

constexpr std::uint32_t kButtonShadow = 0x80000000u | COLOR_BTNSHADOW;
constexpr std::uint32_t kButtonHighlight = 0x80000000u | COLOR_BTNHIGHLIGHT;

TEST(FormLine, TheEtchedGrooveRunsAcrossTheTopTwoRows) {
  ASSERT_NE(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE));
  ASSERT_NE(GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNFACE));
  EventForm form(TestFormDesign());
  float xAfterFirstLine = 0;
  int paints = 0;
  form.paint = [&] {
    ++paints;
    const float width = static_cast<float>(form.Width());
    form.Line(0, 0, width, 0, kButtonShadow);
    xAfterFirstLine = form.CurrentX();
    form.Line(form.CurrentX() + 5, 20, -5, 20, kButtonHighlight);
  };
  form.Show();
  RepaintNow(form.Hwnd());
  ASSERT_GT(paints, 0);
  EXPECT_EQ(xAfterFirstLine, static_cast<float>(form.Width()));
  EXPECT_EQ(form.CurrentX(), -5.0f);
  EXPECT_EQ(form.CurrentY(), 20.0f);

  const Pixels pixels(form.Hwnd());
  const int shadowRow = 0;
  const int highlightRow = TwipsToPixelRow(20);
  ASSERT_NE(shadowRow, highlightRow);
  for (int x = 0; x < pixels.Width(); ++x) {
    ASSERT_EQ(pixels.At(x, shadowRow), GetSysColor(COLOR_BTNSHADOW)) << "column " << x;
    ASSERT_EQ(pixels.At(x, highlightRow), GetSysColor(COLOR_BTNHIGHLIGHT)) << "column " << x;
  }
  EXPECT_EQ(pixels.At(pixels.Width() / 2, highlightRow + 1), GetSysColor(COLOR_BTNFACE));
}

TEST(FormLine, OutsidePaintItDrawsOnTheWindowInAnRgbColor) {
  EventForm form(TestFormDesign());
  form.Show();
  RepaintNow(form.Hwnd());
  // A vertical line from 300 to 600 twips at x = 1500 twips.
  form.Line(1500, 300, 1500, 600, RGB(10, 200, 30));
  EXPECT_EQ(form.CurrentX(), 1500.0f);
  EXPECT_EQ(form.CurrentY(), 600.0f);
  const Pixels pixels(form.Hwnd());
  const int x = TwipsToPixelColumn(1500);
  EXPECT_EQ(pixels.At(x, TwipsToPixelRow(450)), RGB(10, 200, 30));
  EXPECT_NE(pixels.At(x, TwipsToPixelRow(700)), RGB(10, 200, 30));
  EXPECT_NE(pixels.At(x + 2, TwipsToPixelRow(450)), RGB(10, 200, 30));
}

TEST(FormLine, PaintContentDrawsIntoAMemoryDc) {
  EventForm form(TestFormDesign());
  form.paint = [&] { form.Line(0, 150, 1500, 150, RGB(255, 0, 0)); };
  form.Load();
  const WindowDc screen(nullptr, WindowDc::Area::Client);
  const OffscreenBitmap memory(screen.Get(), 200, 20);
  ASSERT_TRUE(memory);
  RECT all{0, 0, 200, 20};
  FillRect(memory.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  form.PaintContent(memory.Dc());
  const int row = TwipsToPixelRow(150);
  EXPECT_EQ(GetPixel(memory.Dc(), 0, row), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(memory.Dc(), TwipsToPixelColumn(1500) - 1, row), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(memory.Dc(), TwipsToPixelColumn(1500) + 1, row), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(memory.Dc(), 0, row + 1), RGB(255, 255, 255));
}

// Ends the loop from outside should it fail to end by itself.
bool loopRanAway = false;
void CALLBACK StopRunawayLoop(HWND, UINT, UINT_PTR, DWORD) {
  loopRanAway = true;
  PostQuitMessage(0);
}

TEST(MessageLoop, RunsUntilTheLastFormIsUnloaded) {
  EventForm first(TestFormDesign());
  EventForm second(TestFormDesign(BorderStyle::FixedDialog));
  first.Show();
  second.Show();
  static EventForm* later = nullptr;
  later = &second;
  PostMessageW(first.Hwnd(), WM_CLOSE, 0, 0);
  // The second form closes a little later, from inside the loop.
  const UINT_PTR closer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    later->Unload();
  });
  loopRanAway = false;
  const UINT_PTR guard = SetTimer(nullptr, 0, 10000, StopRunawayLoop);
  RunMessageLoop();
  KillTimer(nullptr, guard);
  KillTimer(nullptr, closer);
  MSG quit;
  PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);

  EXPECT_FALSE(loopRanAway);
  EXPECT_EQ(first.queryUnloads, 1);
  EXPECT_EQ(second.queryUnloads, 1);
  EXPECT_EQ(LoadedFormCount(), 0);
}

TEST(MessageLoop, DoEventsHandlesWhatIsPendingAndReturns) {
  EventForm form(TestFormDesign());
  form.Show();
  PostMessageW(form.Hwnd(), WM_CLOSE, 0, 0);
  DoEvents();
  EXPECT_EQ(form.queryUnloads, 1);
  EXPECT_FALSE(form.IsLoaded());
  MSG left;
  EXPECT_FALSE(PeekMessageW(&left, nullptr, 0, 0, PM_NOREMOVE));
}

}  // namespace
}  // namespace huesway::win
