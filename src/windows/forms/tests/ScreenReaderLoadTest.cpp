// With a screen reader running, Copy and Clear are announced although no client has asked the
// program anything: the first announcement loads the UI Automation library. A program of its
// own, so that no earlier test has loaded the library.
#include <windows.h>

#include <gtest/gtest.h>

#include "Automation.h"
#include "MainWindowFixture.h"

namespace huesway::win::formtest {
namespace {

// The system's flag that a screen reader runs, set for as long as it lives.
class ScreenReaderRunning {
 public:
  ScreenReaderRunning() {
    SystemParametersInfoW(SPI_GETSCREENREADER, 0, &previous_, 0);
    set_ = SystemParametersInfoW(SPI_SETSCREENREADER, TRUE, nullptr, SPIF_SENDCHANGE) != FALSE;
  }
  ScreenReaderRunning(const ScreenReaderRunning&) = delete;
  ScreenReaderRunning& operator=(const ScreenReaderRunning&) = delete;
  ~ScreenReaderRunning() { SystemParametersInfoW(SPI_SETSCREENREADER, previous_, nullptr, SPIF_SENDCHANGE); }
  bool Set() const { return set_; }

 private:
  BOOL previous_ = FALSE;
  bool set_ = false;
};

TEST(ScreenReaderLoad, TheFirstAnnouncementLoadsTheLibraryWhileAScreenReaderRuns) {
  ASSERT_EQ(GetModuleHandleW(L"uiautomationcore.dll"), nullptr) << "loaded before the program started";
  Form1 main;
  Form2 about{main};
  ShowMainWindow(main, about);
  ASSERT_TRUE(main.IsLoaded());
  {
    const ScreenReaderRunning screenReader;
    ASSERT_TRUE(screenReader.Set());
    SendMessageW(main.Command3.Hwnd(), BM_CLICK, 0, 0);
    DoEvents();
  }
  EXPECT_TRUE(AutomationLoaded());
  EXPECT_NE(GetModuleHandleW(L"uiautomationcore.dll"), nullptr);
  main.Unload();
  DoEvents();
  RemoveCaptionPainter();
}

}  // namespace
}  // namespace huesway::win::formtest
