// What the program asks of the system's accessibility libraries before any client asks it
// anything: the UI Automation library is not loaded and no name is annotated until the first
// request. A program of its own, so that no earlier test has loaded the library.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccessibleNames.h"
#include "AccessibleTestSupport.h"
#include "Automation.h"
#include "AutomationInterfaces.h"
#include "MainWindowFixture.h"

namespace huesway::win::formtest {
namespace {

std::vector<std::u16string> annotated;
bool RecordAnnotation(HWND, std::u16string_view name, long) {
  annotated.push_back(std::u16string(name));
  return false;
}

bool AutomationLibraryLoaded() { return GetModuleHandleW(L"uiautomationcore.dll") != nullptr; }

TEST(AutomationLoad, NothingIsAskedOfTheSystemUntilAClientAsks) {
  ASSERT_FALSE(AutomationLibraryLoaded()) << "loaded before the program started";
  const NameAnnotation previous = SetNameAnnotation(&RecordAnnotation);
  {
    Form1 main;
    Form2 about{main};
    ShowMainWindow(main, about);
    ASSERT_TRUE(main.IsLoaded());
    // A user's work meanwhile, without a screen reader: the text changes, is copied and cleared.
    BOOL screenReader = TRUE;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETSCREENREADER, 0, &screenReader, 0));
    ASSERT_FALSE(screenReader);
    PostMessageW(main.Hwnd(), WM_COMMAND, MAKEWPARAM(main.fade1.Id(), 0), 0);
    DoEvents();
    ASSERT_FALSE(main.Text2.Text().empty());
    for (HWND button : {main.Command2.Hwnd(), main.Command3.Hwnd()}) {
      SendMessageW(button, BM_CLICK, 0, 0);
      DoEvents();
    }
    ASSERT_TRUE(main.Text2.Text().empty());
    EXPECT_FALSE(AutomationLibraryLoaded()) << "loaded before any client asked";
    EXPECT_FALSE(AutomationLoaded());
    EXPECT_TRUE(annotated.empty()) << "a name was annotated before any client asked";

    // The first request of a UI Automation client loads it.
    SendMessageW(main.Text2.Hwnd(), WM_GETOBJECT, 0, static_cast<LPARAM>(uia::kRootObjectId));
    EXPECT_TRUE(AutomationLibraryLoaded());
    // The first request of an accessibility client annotates that window's name, and only its.
    const test::AccessibleRef input = test::ObjectOf(main.Text1.Hwnd());
    EXPECT_TRUE(input);
    EXPECT_EQ(annotated, std::vector<std::u16string>{u"Text to fade"});

    main.Unload();
    DoEvents();
    RemoveCaptionPainter();
  }
  SetNameAnnotation(previous);
}

}  // namespace
}  // namespace huesway::win::formtest
