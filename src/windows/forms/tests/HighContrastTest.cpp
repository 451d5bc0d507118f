// High contrast, given by a stand-in for the system's answer (Wine cannot switch it on): the
// labels and the link take the user's colours, the swatches and the preview keep theirs, and
// the title bars are the system's until high contrast goes off again. A change of a setting
// repaints the window only when it changes what the window draws.
#include <windows.h>

#include <gtest/gtest.h>

#include "HighContrast.h"
#include "MainWindowFixture.h"

namespace huesway::win::formtest {
namespace {

bool highContrast = false;
bool AnswerHighContrast() { return highContrast; }

class HighContrast : public MainWindowTest {
 protected:
  void SetUp() override {
    highContrast = false;
    previous_ = SetHighContrastQuery(&AnswerHighContrast);
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    highContrast = false;
    MainWindowTest::TearDown();
    SetHighContrastQuery(previous_);
  }

  // The user switches high contrast on or off: every top-level window hears of it.
  void Switch(bool on) {
    highContrast = on;
    for (Form* form : {static_cast<Form*>(&main), static_cast<Form*>(&about)}) {
      if (!form->IsLoaded()) continue;
      SendMessageW(form->Hwnd(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
      SendMessageW(form->Hwnd(), WM_SYSCOLORCHANGE, 0, 0);
    }
    DoEvents();
  }

  // The title bar as the screen shows it, frame repainted.
  static Pixels Caption(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    RECT outer{};
    GetWindowRect(window, &outer);
    const RECT strip{0, 0, outer.right - outer.left,
                     GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFIXEDFRAME)};
    return Pixels(window, test::Surface::Whole, strip);
  }

  static Pixels LabelPixels(Label& label) { return OnScreen(label.Hwnd()); }

  HighContrastQuery previous_ = nullptr;
};

TEST_F(HighContrast, TheOnePlaceAsksTheSystemWithoutAStandIn) {
  SetHighContrastQuery(nullptr);
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof(contrast);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0));
  EXPECT_EQ(HighContrastOn(), (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0);
  SetHighContrastQuery(&AnswerHighContrast);
  highContrast = true;
  EXPECT_TRUE(HighContrastOn());
}

// The system's colour of button text made different from window text's for as long as it
// lives, as custom contrast themes have them; the suite runs alone, so no other program sees it.
class ButtonTextColour {
 public:
  explicit ButtonTextColour(COLORREF colour) : previous_(GetSysColor(COLOR_BTNTEXT)) { Set(colour); }
  ButtonTextColour(const ButtonTextColour&) = delete;
  ButtonTextColour& operator=(const ButtonTextColour&) = delete;
  ~ButtonTextColour() { Set(previous_); }

 private:
  static void Set(COLORREF colour) {
    const INT element = COLOR_BTNTEXT;
    SetSysColors(1, &element, &colour);
  }
  COLORREF previous_;
};

TEST_F(HighContrast, LabelsTakeTheUsersColoursWhileSwatchesAndPreviewKeepTheirs) {
  Choose(main.fade2);
  const COLORREF swatch = main.Picture1.BackColor();
  const Pixels previewBefore = OnScreen(main.Picture4.Hwnd());
  // The labels lie on the button face: their text is the button text's colour.
  const ButtonTextColour buttonText(RGB(0, 0, 128));
  ASSERT_EQ(GetSysColor(COLOR_BTNTEXT), RGB(0, 0, 128));
  ASSERT_NE(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 128));
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  const COLORREF channel[3] = {RGB(255, 0, 0), RGB(0, 192, 0), RGB(0, 0, 255)};
  for (std::size_t c = 0; c < 3; ++c) ASSERT_GT(LabelPixels(ValueLabel(c)).Count(channel[c]), 0);

  Switch(true);
  for (std::size_t c = 0; c < kChannelCount; ++c) {
    SCOPED_TRACE(c);
    const Pixels label = LabelPixels(ValueLabel(c));
    EXPECT_EQ(label.Count(channel[c % 3]), 0);
    EXPECT_GT(label.Count(text), 0);
  }
  EXPECT_EQ(main.Picture1.BackColor(), swatch);
  EXPECT_EQ(OnScreen(main.Picture1.Hwnd()).Centre(), swatch);
  EXPECT_TRUE(OnScreen(main.Picture4.Hwnd()) == previewBefore) << "the preview changed its colours";
  // A label written meanwhile keeps to the user's colours.
  main.red1.SetValue(77);
  EXPECT_EQ(LabelPixels(main.Label1[0]).Count(channel[0]), 0);

  Switch(false);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_GT(LabelPixels(ValueLabel(c)).Count(channel[c]), 0);
}

// Whether the window or any of its controls waits to be painted.
bool AnythingToPaint(HWND window) {
  if (GetUpdateRect(window, nullptr, FALSE)) return true;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetUpdateRect(child, nullptr, FALSE)) return true;
  }
  return false;
}

TEST_F(HighContrast, ASettingChangeRepaintsOnlyWhenItChangesWhatIsDrawn) {
  struct Case {
    const char* what;
    UINT action;
    const wchar_t* section;
    bool repaints;
  };
  const Case cases[] = {
      {"high contrast", SPI_SETHIGHCONTRAST, nullptr, true},
      {"window metrics", SPI_SETNONCLIENTMETRICS, nullptr, true},
      {"font smoothing", SPI_SETFONTSMOOTHING, nullptr, true},
      {"focus cues", SPI_SETKEYBOARDCUES, nullptr, true},
      {"metrics by the registry", 0, L"WindowMetrics", true},
      {"mouse speed", SPI_SETMOUSESPEED, nullptr, false},
      {"wallpaper", SPI_SETDESKWALLPAPER, nullptr, false},
      {"work area", SPI_SETWORKAREA, nullptr, false},
      {"environment", 0, L"Environment", false},
      {"policy", 0, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RedrawWindow(main.Hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ASSERT_FALSE(AnythingToPaint(main.Hwnd()));
    SendMessageW(main.Hwnd(), WM_SETTINGCHANGE, c.action, reinterpret_cast<LPARAM>(c.section));
    EXPECT_EQ(AnythingToPaint(main.Hwnd()), c.repaints);
  }
  // A change of the colours always repaints.
  RedrawWindow(main.Hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  SendMessageW(main.Hwnd(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_TRUE(AnythingToPaint(main.Hwnd()));
}

TEST_F(HighContrast, TheTitleBarIsTheSystemsWhileHighContrastIsOn) {
  const HWND window = main.Hwnd();
  ASSERT_EQ(GetCaptionPainterState().HookedWindow, window);
  const Pixels painted = Caption(window);

  Switch(true);
  EXPECT_EQ(GetCaptionPainterState().PrevWndProc, nullptr);
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), GetClassLongPtrW(window, GCLP_WNDPROC));
  EXPECT_FALSE(Caption(window) == painted) << "the gradient is still shown";

  Switch(false);
  EXPECT_EQ(GetCaptionPainterState().HookedWindow, window);
  EXPECT_NE(GetCaptionPainterState().PrevWndProc, nullptr);
  EXPECT_TRUE(Caption(window) == painted);
}

TEST_F(HighContrast, TheAboutWindowOpenedAndClosedMeanwhileHooksNothingUntilItGoesOff) {
  const Pixels painted = Caption(main.Hwnd());
  Switch(true);
  Choose(main.about);
  ASSERT_TRUE(about.IsLoaded());
  EXPECT_EQ(GetCaptionPainterState().PrevWndProc, nullptr);
  const Pixels link = OnScreen(about.Label2.Hwnd());
  EXPECT_GT(link.Count(GetSysColor(COLOR_HOTLIGHT)), 0);
  EXPECT_EQ(link.Count(RGB(0, 0, 255)) > 0, GetSysColor(COLOR_HOTLIGHT) == RGB(0, 0, 255));

  about.Unload();
  DoEvents();
  ASSERT_TRUE(IsWindowVisible(main.Hwnd()));
  EXPECT_EQ(GetCaptionPainterState().PrevWndProc, nullptr);

  EXPECT_FALSE(Caption(main.Hwnd()) == painted);
  Switch(false);
  EXPECT_EQ(GetCaptionPainterState().HookedWindow, main.Hwnd());
  EXPECT_TRUE(Caption(main.Hwnd()) == painted);
}

}  // namespace
}  // namespace huesway::win::formtest
