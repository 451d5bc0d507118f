// The About window under Wine, opened from the real main window: its look, Enter, the link and
// its pointer, the groove, and how the two windows hand the caption painter to each other.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Form1.h"
#include "Form2.h"
#include "Gradient.h"
#include "Icons.h"
#include "Links.h"
#include "MainWindowFixture.h"
#include "MessageLoop.h"
#include "Pump.h"
#include "SchemeHandler.h"
#include "StandInBrowser.h"
#include "TempFolder.h"

namespace huesway::win::formtest {
namespace {

using test::PumpUntil;
using test::ReadBrowserRecord;
using test::SchemeHandler;
using test::SchemeOf;
using test::StandInBrowserCommand;
using test::TempFolder;

constexpr char16_t kAboutCaption[] = u"About Huesway";

WNDPROC CurrentProc(HWND hwnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)); }
// A form's own procedure is its class's, the toolkit's thunk: nothing but the caption painter
// subclasses a form.
WNDPROC ClassProc(HWND hwnd) { return reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC)); }

POINT CentreOnScreen(HWND hwnd) {
  RECT place{};
  GetWindowRect(hwnd, &place);
  return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

// Where a key typed now would go: the focused control, or the active window.
HWND KeyTarget() {
  if (HWND focus = GetFocus()) return focus;
  return GetActiveWindow();
}

// ---------------------------------------------------------------------------------------------
// The two windows as WinMain builds them.

class AboutWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    mainWindow = main.Hwnd();
  }

  void TearDown() override {
    // Closing the About window brings the main window back, then the main window goes: the
    // painter ends unhooked, ready for the next test.
    about.Unload();
    main.Unload();
    DoEvents();
    EXPECT_EQ(GetCaptionPainterState().PrevWndProc, nullptr)
        << "closing the main window left the painter hooked";
    RemoveCaptionPainter();
  }

  // A menu choice arrives as WM_COMMAND with the item's id from the menu.
  void Choose(MenuItem& item) {
    ASSERT_TRUE(main.IsLoaded());
    PostMessageW(main.Hwnd(), WM_COMMAND, MAKEWPARAM(item.Id(), 0), 0);
    DoEvents();
  }

  void OpenAbout() {
    Choose(main.about);
    ASSERT_TRUE(about.IsLoaded());
    aboutWindow = about.Hwnd();
  }

  // What the user does to get back to the minimised main window: its task-bar button.
  void RestoreMainFromTaskBar() {
    ShowWindow(main.Hwnd(), SW_RESTORE);
    DoEvents();
    ASSERT_FALSE(IsIconic(main.Hwnd()));
  }

  // The painter is on `window` exactly once, and on no other window of the program.
  void ExpectHookedOnlyTo(HWND window) {
    const CaptionPainterState& state = GetCaptionPainterState();
    EXPECT_EQ(state.HookedWindow, window);
    EXPECT_NE(state.PrevWndProc, &CaptionWndProc);
    EXPECT_EQ(state.PrevWndProc, ClassProc(window));
    EXPECT_EQ(CurrentProc(window), &CaptionWndProc);
    ExpectOthersUntouched(window);
  }

  void ExpectUnhooked() {
    const CaptionPainterState& state = GetCaptionPainterState();
    EXPECT_EQ(state.HookedWindow, nullptr);
    EXPECT_EQ(state.PrevWndProc, nullptr);
    ExpectOthersUntouched(nullptr);
  }

  void ExpectOthersUntouched(HWND hooked) {
    for (Form* form : {static_cast<Form*>(&main), static_cast<Form*>(&about)}) {
      if (!form->IsLoaded() || form->Hwnd() == hooked) continue;
      EXPECT_EQ(CurrentProc(form->Hwnd()), ClassProc(form->Hwnd()))
          << "a window the painter left is still subclassed";
    }
  }

  // The main window is back in use after the About window has gone.
  void ExpectMainBack(HWND aboutHandle) {
    EXPECT_FALSE(about.IsLoaded());
    EXPECT_FALSE(IsWindow(aboutHandle));
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_TRUE(IsWindowVisible(main.Hwnd()));
    EXPECT_FALSE(IsIconic(main.Hwnd()));
    ExpectHookedOnlyTo(main.Hwnd());
  }

  HWND mainWindow = nullptr;
  HWND aboutWindow = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Opening.

struct OpenRoute {
  const char* name;
  void (*open)(Form1& main);
};

void PrintTo(const OpenRoute& route, std::ostream* out) { *out << route.name; }

class AboutOpening : public AboutWindowTest, public ::testing::WithParamInterface<OpenRoute> {};

TEST_P(AboutOpening, MinimisesTheMainWindowAndShowsTheAboutWindowCentredWithThePainterOnIt) {
  ExpectHookedOnlyTo(mainWindow);
  GetParam().open(main);
  DoEvents();

  ASSERT_TRUE(about.IsLoaded());
  const HWND window = about.Hwnd();
  EXPECT_TRUE(IsIconic(mainWindow));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(IsIconic(window)) << "minimising the main window took the About window with it";
  EXPECT_EQ(GetActiveWindow(), window);

  const POINT centre = CentreOnScreen(window);
  EXPECT_NEAR(centre.x, GetSystemMetrics(SM_CXSCREEN) / 2, 2);
  EXPECT_NEAR(centre.y, GetSystemMetrics(SM_CYSCREEN) / 2, 2);

  ExpectHookedOnlyTo(window);
}

INSTANTIATE_TEST_SUITE_P(FromFileMenuAndShortcut, AboutOpening,
                         ::testing::Values(OpenRoute{"FileAbout",
                                                     [](Form1& main) {
                                                       PostMessageW(main.Hwnd(), WM_COMMAND,
                                                                    MAKEWPARAM(main.about.Id(), 0), 0);
                                                       DoEvents();
                                                     }},
                                           OpenRoute{"CtrlA",
                                                     [](Form1& main) {
                                                       // Typed while the input box has the focus: the
                                                       // shortcut wins.
                                                       SetFocus(main.Text1.Hwnd());
                                                       HeldKeys ctrl{VK_CONTROL, VK_LCONTROL};
                                                       PostKey(KeyTarget(), 'A');
                                                       DoEvents();
                                                     }}),
                         [](const ::testing::TestParamInfo<OpenRoute>& param) { return param.param.name; });

TEST_F(AboutWindowTest, IsAFixedDialogWithoutControlBoxOrTaskBarButton) {
  OpenAbout();
  EXPECT_EQ(TextOf(aboutWindow), kAboutCaption);

  RECT client{};
  GetClientRect(aboutWindow, &client);
  EXPECT_EQ(client.right, TwipsToPixels(4815, LOGPIXELSX));
  EXPECT_EQ(client.bottom, TwipsToPixels(2355, LOGPIXELSY));

  const LONG_PTR style = GetWindowLongPtrW(aboutWindow, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrW(aboutWindow, GWL_EXSTYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_EQ(style & WS_SYSMENU, 0) << "system menu and close box";
  EXPECT_EQ(style & WS_MINIMIZEBOX, 0);
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_EQ(GetSystemMenu(aboutWindow, FALSE), nullptr);

  // The shell gives a task-bar button to unowned windows and to WS_EX_APPWINDOW ones, never to
  // tool windows.
  const HWND owner = GetWindow(aboutWindow, GW_OWNER);
  const bool offTaskBar =
      (exStyle & WS_EX_TOOLWINDOW) != 0 || (owner != nullptr && (exStyle & WS_EX_APPWINDOW) == 0);
  EXPECT_TRUE(offTaskBar) << "owner " << owner << ", extended style " << std::hex << exStyle;
  EXPECT_NE(owner, mainWindow) << "an About window owned by the main window would be minimised with it";

  // The frame offers no edge or corner to drag.
  RECT frame{};
  GetWindowRect(aboutWindow, &frame);
  const POINT edges[] = {{frame.right - 1, frame.bottom - 1},
                         {frame.left, (frame.top + frame.bottom) / 2},
                         {(frame.left + frame.right) / 2, frame.bottom - 1}};
  for (const POINT edge : edges) {
    const LRESULT hit = SendMessageW(aboutWindow, WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y));
    EXPECT_TRUE(hit < HTSIZEFIRST || hit > HTSIZELAST)
        << "hit-test " << hit << " at " << edge.x << "," << edge.y;
  }
}

TEST_F(AboutWindowTest, ParagraphBeginsWithTheTwoSentencesExactly) {
  OpenAbout();
  const std::u16string expected =
      u"This program allows you to easily \"fade\" text colors in HTML documents for added effect.  "
      u"Simply select the RGB colors  you would like to fade with the scrollbars, then use the buttons below "
      u"to generate the HTML so you can copy it into your web page.";
  const std::u16string shown = TextOf(about.Label1.Hwnd());
  ASSERT_GE(shown.size(), expected.size());
  EXPECT_EQ(shown.substr(0, expected.size()), expected);
  // Three more sentences follow after two blanks, one of them with the contact address.
  EXPECT_EQ(shown.substr(expected.size(), 2), u"  ");
  EXPECT_NE(shown.find(kContactAddress, expected.size()), std::u16string::npos);
}

// ---------------------------------------------------------------------------------------------
// Closing with Enter.

TEST_F(AboutWindowTest, EnterPressesCloseAboutDialogAndTheMainWindowComesBack) {
  OpenAbout();
  ASSERT_EQ(GetActiveWindow(), aboutWindow);
  const HWND target = KeyTarget();
  ASSERT_TRUE(target == aboutWindow || IsChild(aboutWindow, target));

  PostKey(target, VK_RETURN);
  DoEvents();

  ExpectMainBack(aboutWindow);
}

// ---------------------------------------------------------------------------------------------
// Closing with Esc, which does what the button does, wherever the focus is.

TEST_F(AboutWindowTest, EscClosesTheWindowFromTheButtonAndFromTheLink) {
  for (const bool onLink : {false, true}) {
    SCOPED_TRACE(onLink ? "focus on the link" : "focus on the button");
    OpenAbout();
    if (onLink) {
      PostKey(KeyTarget(), VK_TAB);
      DoEvents();
      ASSERT_EQ(GetFocus(), about.Label2.Hwnd());
    }
    PostKey(KeyTarget(), VK_ESCAPE);
    DoEvents();
    ExpectMainBack(aboutWindow);
  }
}

TEST_F(AboutWindowTest, EscInTheMainWindowLeavesItAsItWas) {
  Choose(main.fade2);
  const std::u16string markup = main.Text2.Text();
  for (HWND focus : {main.red1.Hwnd(), main.Text1.Hwnd(), main.Text2.Hwnd(), main.Command2.Hwnd()}) {
    SetFocus(focus);
    PostKey(focus, VK_ESCAPE);
    DoEvents();
    EXPECT_TRUE(main.IsLoaded());
    EXPECT_TRUE(IsWindowVisible(main.Hwnd()));
    EXPECT_FALSE(about.IsLoaded());
    EXPECT_EQ(GetFocus(), focus);
    EXPECT_EQ(main.Text2.Text(), markup);
    EXPECT_EQ(main.Text1.Text(), u"Text To Fade...");
  }
}

// ---------------------------------------------------------------------------------------------
// The link.

class AboutLinkTest : public AboutWindowTest {
 protected:
  // A left click where the user would put it, on the window that the point's hit-test names.
  void ClickLink() {
    RECT link{};
    GetWindowRect(about.Label2.Hwnd(), &link);
    const POINT centre{(link.left + link.right) / 2, (link.top + link.bottom) / 2};
    const HWND target = WindowFromPoint(centre);
    ASSERT_EQ(target, about.Label2.Hwnd()) << "a click on the link does not reach it";
    POINT inTarget = centre;
    ScreenToClient(target, &inTarget);
    const LPARAM at = MAKELPARAM(inTarget.x, inTarget.y);
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(target, WM_LBUTTONUP, 0, at);
    DoEvents();
  }

  std::u16string RecorderCommand() const { return StandInBrowserCommand(record_); }

  TempFolder folder_;
  std::u16string record_ = folder_ / u"home-page.txt";
};

TEST_F(AboutLinkTest, ClickOpensTheHomePageInAShownWindowAndClosesTheAboutWindow) {
  SchemeHandler handler(SchemeOf(kHomePageAddress), RecorderCommand());
  ASSERT_TRUE(handler.Active()) << "the shell would start " << Narrow(handler.ClassesCommand());
  OpenAbout();

  // The message box the link shows when the home page cannot be opened is answered, so that
  // the test thread never sits in it for good.
  DialogDriver messages;
  messages.On(kAboutCaption, test::PressOk);
  messages.Start();
  ClickLink();
  // The About window goes at once; the browser is not waited for.
  ExpectMainBack(aboutWindow);

  std::optional<std::u16string> recorded;
  EXPECT_TRUE(PumpUntil([&] { return (recorded = ReadBrowserRecord(record_)).has_value(); },
                        std::chrono::seconds(30), DoEvents))
      << "the URL handler was never started";
  const auto seen = messages.Stop();
  EXPECT_TRUE(seen.empty()) << "the link reported a failure: " << Narrow(seen.empty() ? u"" : seen[0].text);
  ASSERT_TRUE(recorded);

  const std::size_t newline = recorded->find(u'\n');
  ASSERT_NE(newline, std::u16string::npos) << "record: " << Narrow(*recorded);
  EXPECT_EQ(recorded->substr(0, newline), std::u16string(kHomePageAddress));
  // A browser started cold takes its first window's show style from here: hidden would
  // leave it invisible.
  EXPECT_EQ(recorded->substr(newline + 1), u"show " + Decimal(SW_SHOWNORMAL))
      << "the browser was not started shown";
}

// How many pixels of the link's colour lie on the edge of the link's rectangle, where its focus
// rectangle runs and its text reaches only here and there.
int LinkEdgePixels(HWND link) {
  RedrawWindow(GetParent(link), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  const Pixels pixels(link);
  const COLORREF blue = RGB(0, 0, 255);
  const int width = pixels.Width();
  const int height = pixels.Height();
  return pixels.Count(blue, RECT{0, 0, width, 1}) + pixels.Count(blue, RECT{0, height - 1, width, height}) +
         pixels.Count(blue, RECT{0, 0, 1, height}) + pixels.Count(blue, RECT{width - 1, 0, width, height});
}

class AboutLinkKeys : public AboutLinkTest, public ::testing::WithParamInterface<UINT> {};

TEST_P(AboutLinkKeys, TabReachesTheLinkWhichShowsItsFocusAndTheKeyOpensIt) {
  SchemeHandler handler(SchemeOf(kHomePageAddress), RecorderCommand());
  ASSERT_TRUE(handler.Active());
  OpenAbout();
  const HWND link = about.Label2.Hwnd();
  ASSERT_EQ(GetFocus(), about.Command1.Hwnd());
  const int unfocused = LinkEdgePixels(link);

  PostKey(KeyTarget(), VK_TAB);
  DoEvents();
  ASSERT_EQ(GetFocus(), link) << "Tab does not reach the link";
  EXPECT_GT(LinkEdgePixels(link), unfocused + 8) << "no focus rectangle around the link";

  PostKey(link, GetParam());
  DoEvents();
  ExpectMainBack(aboutWindow);
  EXPECT_TRUE(
      PumpUntil([&] { return ReadBrowserRecord(record_).has_value(); }, std::chrono::seconds(30), DoEvents))
      << "the URL handler was never started";
  EXPECT_EQ(ReadBrowserRecord(record_).value_or(u"").substr(0, kHomePageAddress.size()),
            std::u16string(kHomePageAddress));
}

INSTANTIATE_TEST_SUITE_P(EnterAndSpace, AboutLinkKeys, ::testing::Values(UINT{VK_RETURN}, UINT{VK_SPACE}),
                         [](const ::testing::TestParamInfo<UINT>& param) {
                           return std::string(param.param == VK_RETURN ? "Enter" : "Space");
                         });

TEST_F(AboutLinkTest, EnterOnTheButtonClosesTheWindowWithoutOpeningTheLink) {
  SchemeHandler handler(SchemeOf(kHomePageAddress), RecorderCommand());
  OpenAbout();
  // To the link and back: the button has the focus again.
  PostKey(KeyTarget(), VK_TAB);
  DoEvents();
  PostKey(KeyTarget(), VK_TAB);
  DoEvents();
  ASSERT_EQ(GetFocus(), about.Command1.Hwnd());
  PostKey(KeyTarget(), VK_RETURN);
  DoEvents();
  ExpectMainBack(aboutWindow);
  EXPECT_FALSE(ReadBrowserRecord(record_).has_value()) << "Enter on the button opened the link";
}

TEST_F(AboutLinkTest, WhenTheHomePageCannotBeOpenedTheAddressIsShownAndTheAboutWindowStillCloses) {
  SchemeHandler handler(SchemeOf(kHomePageAddress),
                        u"\"C:\\huesway-no-such-folder\\no-such-browser.exe\" \"%1\"");
  ASSERT_TRUE(handler.Active());
  OpenAbout();

  DialogDriver messages;
  messages.On(kAboutCaption, test::PressOk);
  const auto seen = messages.Drive([&] { ClickLink(); });

  ASSERT_EQ(DialogDriver::Titles(seen), std::vector<std::u16string>{kAboutCaption})
      << "no message about the failed start";
  EXPECT_NE(seen[0].text.find(kHomePageAddress), std::u16string::npos) << Narrow(seen[0].text);
  ExpectMainBack(aboutWindow);
}

// ---------------------------------------------------------------------------------------------
// The link pointer.

// Moves the pointer to `at` and pumps until `shows` holds. Under load Wine now and then loses the
// motion of a pointer warp, and the window never hears of the move; so the pointer is moved
// again, a pixel off and back, every 200 ms until the window has seen it.
bool PointAt(POINT at, const std::function<bool()>& shows) {
  SetCursorPos(at.x, at.y);
  int polls = 0;
  return PumpUntil(
      [&] {
        if (shows()) return true;
        if (++polls % 10 == 0) {
          SetCursorPos(at.x + 1, at.y);
          DoEvents();
          SetCursorPos(at.x, at.y);
        }
        return false;
      },
      std::chrono::seconds(10), DoEvents);
}

TEST_F(AboutWindowTest, PointerOverTheLinkIsTheArrowWithItsHotSpotAtTheTip) {
  OpenAbout();
  RECT link{};
  GetWindowRect(about.Label2.Hwnd(), &link);
  RECT button{};
  GetWindowRect(about.Command1.Hwnd(), &button);

  ASSERT_TRUE(PointAt({(link.left + link.right) / 2, (link.top + link.bottom) / 2}, [] {
    const std::optional<IconInfo> cursor = IconInfo::Of(GetCursor());
    return cursor && cursor->info.xHotspot == 10 && cursor->info.yHotspot == 6;
  })) << "the link pointer never showed";

  const std::optional<IconInfo> cursor = IconInfo::Of(GetCursor());
  ASSERT_TRUE(cursor);
  EXPECT_FALSE(cursor->info.fIcon);
  BITMAP image{};
  if (cursor->color) {
    GetObjectW(cursor->color.Get(), sizeof(image), &image);
    EXPECT_EQ(image.bmWidth, 32);
    EXPECT_EQ(image.bmHeight, 32);
  } else {
    // A monochrome cursor's mask holds the AND and the XOR image one above the other.
    GetObjectW(cursor->mask.Get(), sizeof(image), &image);
    EXPECT_EQ(image.bmWidth, 32);
    EXPECT_EQ(image.bmHeight, 64);
  }

  // Elsewhere on the window, here over the groove above the paragraph, the pointer is the
  // ordinary arrow again.
  RECT frame{};
  GetClientRect(aboutWindow, &frame);
  POINT plain{frame.right / 2, 3};
  ClientToScreen(aboutWindow, &plain);
  EXPECT_TRUE(PointAt(plain, [] { return GetCursor() == LoadCursorW(nullptr, IDC_ARROW); }))
      << "the link pointer stayed outside the link";
  SetCursorPos(0, 0);
  DoEvents();
}

// ---------------------------------------------------------------------------------------------
// The groove under the title bar.

struct Uncover {
  const char* name;
  // The uncovered strip of the client area, from its width and height.
  RECT (*area)(int width, int height);
};

void PrintTo(const Uncover& area, std::ostream* out) { *out << area.name; }

class AboutGroove : public AboutWindowTest, public ::testing::WithParamInterface<Uncover> {};

TEST_P(AboutGroove, EveryRepaintDrawsTheShadowRowAndTheHighlightRowBelowIt) {
  OpenAbout();
  RECT client{};
  GetClientRect(aboutWindow, &client);
  const RECT uncovered = GetParam().area(client.right, client.bottom);

  // Twice, so that the second paint starts from where the first left the drawing position.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(::testing::Message() << "repaint " << round + 1);
    ExpectGrooveRepainted(aboutWindow, uncovered);
  }
}

INSTANTIATE_TEST_SUITE_P(WholeAndPart, AboutGroove,
                         ::testing::Values(Uncover{"WholeClientArea",
                                                   [](int width, int height) {
                                                     return RECT{0, 0, width, height};
                                                   }},
                                           Uncover{"LeftEdge",
                                                   [](int width, int) {
                                                     return RECT{0, 0, width / 4, 10};
                                                   }},
                                           Uncover{"MiddleStrip",
                                                   [](int width, int) {
                                                     return RECT{width / 3, 0, 2 * width / 3, 10};
                                                   }},
                                           Uncover{"RightEdge",
                                                   [](int width, int) {
                                                     return RECT{3 * width / 4, 0, width, 10};
                                                   }}),
                         [](const ::testing::TestParamInfo<Uncover>& param) { return param.param.name; });

// ---------------------------------------------------------------------------------------------
// The caption painter between the two windows.

TEST_F(AboutWindowTest, PainterMovesToTheAboutWindowAndBackRoundAfterRound) {
  // The second round opens a freshly loaded About window, whose load hooks it again.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    ExpectHookedOnlyTo(mainWindow);
    OpenAbout();
    EXPECT_TRUE(IsWindowVisible(aboutWindow));
    ExpectHookedOnlyTo(aboutWindow);
    about.Command1.SetValue(true);
    DoEvents();
    ExpectMainBack(aboutWindow);
  }
}

TEST_F(AboutWindowTest, FileAboutWhileTheAboutWindowIsOpenUnhooksItUntilItCloses) {
  OpenAbout();
  RestoreMainFromTaskBar();
  Choose(main.about);

  EXPECT_TRUE(IsIconic(mainWindow));
  ASSERT_TRUE(about.IsLoaded());
  EXPECT_EQ(about.Hwnd(), aboutWindow) << "the open About window is not loaded again";
  EXPECT_TRUE(IsWindowVisible(aboutWindow));
  ExpectUnhooked();

  PostMessageW(about.Command1.Hwnd(), BM_CLICK, 0, 0);
  DoEvents();
  ExpectMainBack(aboutWindow);
}

TEST_F(AboutWindowTest, ExitWhileTheAboutWindowIsOpenThenClosingItBringsTheMainWindowBackLoaded) {
  OpenAbout();
  RestoreMainFromTaskBar();
  Choose(main.exit);

  EXPECT_FALSE(main.IsLoaded());
  EXPECT_FALSE(IsWindow(mainWindow));
  EXPECT_EQ(LoadedFormCount(), 1);
  ASSERT_TRUE(about.IsLoaded());
  EXPECT_TRUE(IsWindowVisible(aboutWindow));
  // The main window's closing removes whatever window is hooked: the About window.
  ExpectUnhooked();

  PostMessageW(about.Command1.Hwnd(), BM_CLICK, 0, 0);
  DoEvents();

  // The main window was loaded afresh (its Form_Load hooked it), is shown and restored, and
  // the program runs on with it.
  EXPECT_EQ(LoadedFormCount(), 1);
  ExpectMainBack(aboutWindow);
  if (main.IsLoaded()) {
    EXPECT_NE(main.Hwnd(), mainWindow);
    EXPECT_EQ(TextOf(main.Hwnd()), u"Huesway 2.0 - Velmar");
  }
}

}  // namespace
}  // namespace huesway::win::formtest

// gtest_main's main is replaced by this one, which also lets the executable stand in for the
// browser.
int main(int argc, char** argv) {
  if (const std::optional<int> browser = huesway::test::RunAsStandInBrowser()) return *browser;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
