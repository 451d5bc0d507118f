// The start as WinMain makes it: every window painted once, the form's background never drawn
// over a control that paints itself, and the fallback faces left unloaded until a character
// first needs one.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "FontFallback.h"
#include "Form1.h"
#include "Form2.h"
#include "Gdi.h"
#include "GdiHandleCount.h"
#include "MessageLoop.h"
#include "Pixels.h"
#include "Text.h"

namespace huesway::win::formtest {
namespace {

using test::Pixels;

// What one window went through during the start.
struct Watched {
  HWND hwnd = nullptr;
  int paints = 0;
  // What the form's erase left where this child lies, and what was there just before.
  std::optional<Pixels> beforeFormErase;
  std::optional<Pixels> afterFormErase;
};

class StartTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const Watched& window : watched_) RemoveWindowSubclass(window.hwnd, Watch, 1);
    about.Unload();
    main.Unload();
    DoEvents();
    RemoveCaptionPainter();
  }

  // Starts the program's windows as WinMain does, counting each window's paints from the
  // moment the main window is shown until it is painted and idle.
  void Start() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    main.SetAboutWindow(about);
    // Loaded, not shown: the windows are there and nothing is painted yet.
    WatchWindow(main.Hwnd());
    EnumChildWindows(
        main.Hwnd(),
        [](HWND child, LPARAM test) -> BOOL {
          reinterpret_cast<StartTest*>(test)->WatchWindow(child);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
    main.Show();
    main.OpenFadeFiles(FilesOnCommandLine(L"huesway.exe"));
    PaintedAndIdle();
  }

  // Runs the loop until no window waits to be painted and no message is left, as the benchmark
  // of the start waits for it.
  void PaintedAndIdle() {
    for (int round = 0; round < 1000; ++round) {
      DoEvents();
      bool pending = GetQueueStatus(QS_ALLINPUT) != 0;
      for (const Watched& window : watched_) pending = pending || GetUpdateRect(window.hwnd, nullptr, FALSE);
      if (!pending) return;
    }
    ADD_FAILURE() << "the window is still not painted";
  }

  static std::string NameOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return Narrow(FromWide(name)) + " " + std::to_string(GetDlgCtrlID(hwnd));
  }

  Form1 main;
  Form2 about{main};
  std::vector<Watched> watched_;
  // The form's client area as its first erase left it.
  std::optional<Pixels> formAfterErase_;

 private:
  void WatchWindow(HWND hwnd) {
    watched_.push_back({hwnd, 0, std::nullopt, std::nullopt});
    SetWindowSubclass(hwnd, Watch, 1, reinterpret_cast<DWORD_PTR>(this));
  }

  static std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

  static LRESULT CALLBACK Watch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR data) {
    auto& test = *reinterpret_cast<StartTest*>(data);
    if (message == WM_PAINT) {
      for (Watched& window : test.watched_) window.paints += window.hwnd == hwnd ? 1 : 0;
    }
    if (message != WM_ERASEBKGND || hwnd != test.main.Hwnd())
      return DefSubclassProc(hwnd, message, wParam, lParam);
    for (Watched& child : test.watched_) {
      if (child.hwnd != hwnd && !child.afterFormErase) child.beforeFormErase.emplace(child.hwnd);
    }
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    if (!test.formAfterErase_) test.formAfterErase_.emplace(hwnd);
    for (Watched& child : test.watched_) {
      if (child.hwnd != hwnd && !child.afterFormErase) child.afterFormErase.emplace(child.hwnd);
    }
    return result;
  }
};

TEST_F(StartTest, EveryWindowIsPaintedOnce) {
  Start();
  for (const Watched& window : watched_) {
    EXPECT_EQ(window.paints, 1) << NameOf(window.hwnd);
  }
}

// What the user sees first is the painted window: the form's erase draws its final background,
// and nothing where a control paints all of its place (the labels show the form through them).
TEST_F(StartTest, TheFormsEraseDrawsOnlyItsOwnFinalBackground) {
  Start();
  ASSERT_TRUE(formAfterErase_) << "the form was not erased";
  const Pixels final(main.Hwnd());
  std::vector<RECT> places;
  for (const Watched& child : watched_) {
    if (child.hwnd == main.Hwnd()) continue;
    ASSERT_TRUE(child.beforeFormErase && child.afterFormErase) << NameOf(child.hwnd);
    ASSERT_NE(child.afterFormErase->Centre(), CLR_INVALID) << NameOf(child.hwnd) << " could not be read";
    RECT place{};
    GetWindowRect(child.hwnd, &place);
    MapWindowPoints(HWND_DESKTOP, main.Hwnd(), reinterpret_cast<POINT*>(&place), 2);
    places.push_back(place);
    wchar_t name[16] = {};
    GetClassNameW(child.hwnd, name, 16);
    if (std::wstring(name) == L"Static") continue;
    EXPECT_TRUE(*child.beforeFormErase == *child.afterFormErase)
        << NameOf(child.hwnd) << ": the form's background was drawn over it";
  }
  // The groove along the top is the form's paint, after its erase.
  int differ = 0;
  for (int y = 2; y < final.Height(); ++y) {
    for (int x = 0; x < final.Width(); ++x) {
      const POINT at{x, y};
      if (std::none_of(places.begin(), places.end(),
                       [&](const RECT& place) { return PtInRect(&place, at); }) &&
          formAfterErase_->At(x, y) != final.At(x, y)) {
        ++differ;
      }
    }
  }
  EXPECT_EQ(differ, 0) << "pixels of the form's own background changed after its erase";
}

// The lists of which installed face has which characters are long and slow to make: they wait
// for the first character that the box's font lacks, and the fonts they hold come with them.
TEST_F(StartTest, FallbackFacesWaitForTheFirstCharacterThatNeedsOne) {
  Start();
  EXPECT_FALSE(FallbackFacesLoaded()) << "the start loaded them";
  const Font sample(CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                L"Tahoma"));
  const int fonts = test::LiveGdiHandleCountLike(sample.Get());
  ASSERT_GT(fonts, 0);

  // A snowman: "Small Fonts" has none.
  main.Text2.SetText(u"\u2603");
  PaintedAndIdle();
  EXPECT_TRUE(FallbackFacesLoaded());
  // One font per installed outline face, where the start had none of them.
  EXPECT_GT(test::LiveGdiHandleCountLike(sample.Get()), fonts + 2);
}

// A swatch never shows text at the start: it makes the DC it measures text in, and its font, when
// text is first measured in it.
TEST_F(StartTest, ASwatchMakesItsMeasuringDcWhenItFirstMeasuresText) {
  Start();
  const MemoryDc sampleDc(nullptr);
  const Font sampleFont(CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                    L"Tahoma"));
  const int dcs = test::LiveGdiHandleCountLike(sampleDc.Get());
  const int fonts = test::LiveGdiHandleCountLike(sampleFont.Get());
  ASSERT_GT(dcs, 0);
  ASSERT_GT(main.Picture1.TextWidth(u"Red"), 0.0f);
  EXPECT_EQ(test::LiveGdiHandleCountLike(sampleDc.Get()), dcs + 1);
  EXPECT_EQ(test::LiveGdiHandleCountLike(sampleFont.Get()), fonts + 1);
  // Made once.
  main.Picture1.TextWidth(u"Green");
  EXPECT_EQ(test::LiveGdiHandleCountLike(sampleDc.Get()), dcs + 1);
}

}  // namespace
}  // namespace huesway::win::formtest
