// Fade files given to the main window from outside: dropped on it from the shell (WM_DROPFILES
// with the DROPFILES block the shell builds) and named on the command line, loaded as Load Fade
// loads them, with its messages for a file it cannot take.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FadeCommands.h"
#include "MainWindowFixture.h"
#include "TempFolder.h"

namespace huesway::win::formtest {
namespace {

using test::Lower;
using test::TempFolder;

const std::u16string kLoadMessage = u"Load Fade";

std::string RecordLine(const FadeSettings& settings) {
  std::string line;
  for (std::size_t i = 0; i < kChannelCount; ++i) line += (i ? "," : "") + std::to_string(settings[i]);
  return line + "\r\n";
}

// What the shell hands a window that files are dropped on: a DROPFILES header in movable
// global memory, then the full paths in UTF-16, each ended by a NUL, and one NUL more.
HGLOBAL ShellDrop(const std::vector<std::u16string>& paths) {
  std::size_t units = 1;
  for (const std::u16string& path : paths) units += path.size() + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + units * sizeof(wchar_t));
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->pt = {40, 40};
  header->fNC = FALSE;
  header->fWide = TRUE;
  auto* names = reinterpret_cast<char16_t*>(reinterpret_cast<BYTE*>(header) + sizeof(DROPFILES));
  for (const std::u16string& path : paths) {
    path.copy(names, path.size());
    names += path.size() + 1;
  }
  GlobalUnlock(memory);
  return memory;
}

// Where a message box must lie for its title bar and button to be in reach.
RECT WorkAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

class OpenFadeFiles : public MainWindowTest {
 protected:
  // The window receives the drop as the shell sends it; the window frees the memory.
  void Drop(const std::vector<std::u16string>& paths) {
    SendMessageW(main.Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(ShellDrop(paths)), 0);
    DoEvents();
  }

  // The dialogs a drop brings up, each answered with OK, and where the Load Fade box lay
  // against the work area of its screen.
  struct LoadBoxShown {
    std::vector<DialogDriver::Seen> seen;
    RECT box{};
    RECT workArea{};
  };
  LoadBoxShown DropAndMeasureLoadBox(const std::vector<std::u16string>& paths) {
    LoadBoxShown shown;
    DialogDriver dialogs;
    dialogs.On(kLoadMessage, [&](HWND dialog) {
      GetWindowRect(dialog, &shown.box);
      shown.workArea = WorkAreaOf(dialog);
      test::PressOk(dialog);
    });
    shown.seen = dialogs.Drive([&] { Drop(paths); });
    return shown;
  }

  // A fade and a hand edit on the window, so that any change to it shows.
  void ShowFadeWithHandEdit() {
    Choose(main.fade3);
    HandEditMarkup(u"hand edit");
    ASSERT_EQ(main.Text2.Text(), u"hand edit");
  }

  void ExpectShowsBlueWhite() {
    ExpectMirrors(PresetSettings(1));
    EXPECT_EQ(main.Text2.Text(), ExpectedMarkup()) << "Generate ran with the loaded fade";
    ExpectPreviewShows(OnScreen(main.Picture4.Hwnd()), main.Text2.Text(), main.Picture4.BackColor());
  }

  TempFolder folder;
};

TEST_F(OpenFadeFiles, TheWindowTakesFilesFromTheShell) {
  EXPECT_NE(GetWindowLongPtrW(main.Hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

TEST_F(OpenFadeFiles, ADroppedFadeFileIsLoadedAndGenerated) {
  // A plain name, blanks and characters outside any code page, a path longer than MAX_PATH
  // (reached through \\?\), and one given in the \\?\ form itself.
  const std::u16string longFolder =
      folder.Path() + u"\\" + std::u16string(120, u'd') + u"\\" + std::u16string(120, u'e');
  ASSERT_TRUE(
      CreateDirectoryW(WidePtr(u"\\\\?\\" + folder.Path() + u"\\" + std::u16string(120, u'd')), nullptr));
  ASSERT_TRUE(CreateDirectoryW(WidePtr(u"\\\\?\\" + longFolder), nullptr));
  struct Case {
    const char* what;
    std::u16string written;  // where the file is made
    std::u16string dropped;  // the name the drop carries
  };
  const Case cases[] = {
      {"plain name", folder / u"blue.hsw", folder / u"blue.hsw"},
      {"blanks and letters of no code page", folder / u"My Fades \u00E9\u4E2D.hsw",
       folder / u"My Fades \u00E9\u4E2D.hsw"},
      {"past MAX_PATH", u"\\\\?\\" + longFolder + u"\\long.hsw", longFolder + u"\\long.hsw"},
      {"in the \\\\?\\ form", folder / u"prefixed.hsw", u"\\\\?\\" + (folder / u"prefixed.hsw")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowFadeWithHandEdit();
    TempFolder::Write(c.written, RecordLine(PresetSettings(1)));
    CallCounter generates(main.Command1.onClick);
    Drop({c.dropped});
    EXPECT_EQ(generates.count, 1);
    ExpectShowsBlueWhite();
  }
}

TEST_F(OpenFadeFiles, WhatLoadFadeRefusesIsNamedAndChangesNothing) {
  TempFolder::Write(folder / u"bad.hsw", "1,2,3,four,5,6,7,8,9\r\n");
  TempFolder::Write(folder / u"good.hsw", RecordLine(PresetSettings(1)));
  CreateDirectoryW(WidePtr(folder / u"fades.hsw"), nullptr);
  struct Case {
    const char* what;
    std::vector<std::u16string> dropped;
    std::vector<std::u16string> mentions;
  };
  const Case cases[] = {
      {"a malformed file", {folder / u"bad.hsw"}, {folder / u"bad.hsw", u"line 1, value 4", u"four"}},
      {"a file that is not there", {folder / u"gone.hsw"}, {folder / u"gone.hsw"}},
      {"a folder", {folder / u"fades.hsw"}, {folder / u"fades.hsw"}},
      {"two files, good ones", {folder / u"good.hsw", folder / u"good.hsw"}, {folder / u"good.hsw", u"one"}},
  };
  ShowFadeWithHandEdit();
  const FadeSettings bars = BarValues();
  const Pixels preview = OnScreen(main.Picture4.Hwnd());
  CallCounter generates(main.Command1.onClick);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogDriver dialogs;
    dialogs.On(kLoadMessage, test::PressOk);
    const auto seen = dialogs.Drive([&] { Drop(c.dropped); });
    ASSERT_EQ(DialogDriver::Titles(seen), std::vector<std::u16string>{kLoadMessage});
    EXPECT_EQ(seen[0].owner, main.Hwnd());
    const std::u16string message = Lower(seen[0].text);
    for (const std::u16string& mention : c.mentions) {
      EXPECT_NE(message.find(Lower(mention)), std::u16string::npos)
          << Narrow(mention) << " in " << Narrow(seen[0].text);
    }
    EXPECT_EQ(generates.count, 0);
    ExpectMirrors(bars);
    EXPECT_EQ(main.Text2.Text(), u"hand edit");
    EXPECT_TRUE(OnScreen(main.Picture4.Hwnd()) == preview) << "the preview was redrawn";
  }
}

TEST_F(OpenFadeFiles, ADropOfManyFilesNamesTenAndCountsTheRestInABoxThatFitsTheScreen) {
  struct Case {
    std::size_t count;
    const char16_t* more;  // the line after the names; none for up to ten
  };
  for (const Case& c :
       {Case{80, u"and 70 more"}, Case{11, u"and 1 more"}, Case{10, nullptr}, Case{1000, u"and 990 more"}}) {
    SCOPED_TRACE(c.count);
    std::vector<std::u16string> paths;
    for (std::size_t i = 0; i < c.count; ++i)
      paths.push_back(folder / (u"fade " + Decimal(static_cast<long long>(i)) + u".hsw"));
    const auto [seen, box, workArea] = DropAndMeasureLoadBox(paths);
    ASSERT_EQ(DialogDriver::Titles(seen), std::vector<std::u16string>{kLoadMessage});
    const std::u16string& text = seen[0].text;
    for (std::size_t i = 0; i < c.count; ++i) {
      const bool named = text.find(paths[i] + u"\r\n") != std::u16string::npos ||
                         text.find(paths[i] + u"\n") != std::u16string::npos;
      EXPECT_EQ(named, i < 10) << Narrow(paths[i]);
    }
    if (c.more) {
      EXPECT_NE(text.find(c.more), std::u16string::npos) << Narrow(text);
    } else {
      EXPECT_EQ(text.find(u"more"), std::u16string::npos) << Narrow(text);
    }
    RECT inside{};
    IntersectRect(&inside, &box, &workArea);
    EXPECT_TRUE(EqualRect(&inside, &box))
        << "box " << box.left << "," << box.top << "," << box.right << "," << box.bottom
        << " outside the work area to " << workArea.right << "," << workArea.bottom;
  }
}

TEST_F(OpenFadeFiles, APathTooLongForTheScreenIsShortenedInItsMiddle) {
  const std::u16string folderPart = u"C:\\" + std::u16string(3000, u'd') + u"\\";
  const std::u16string lonely = folderPart + u"gone.hsw";
  const std::u16string longName = u"C:\\fades\\" + std::u16string(32000, u'n') + u".hsw";
  struct Case {
    const char* what;
    std::vector<std::u16string> dropped;
  };
  const Case cases[] = {
      {"a file that is not there", {lonely}},
      {"two files", {lonely, longName}},
      {"a name of 32,000 characters", {longName}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [seen, box, workArea] = DropAndMeasureLoadBox(c.dropped);
    ASSERT_EQ(DialogDriver::Titles(seen), std::vector<std::u16string>{kLoadMessage});
    const std::u16string& text = seen[0].text;
    for (const std::u16string& path : c.dropped) {
      // Its start, an ellipsis, its end.
      const std::size_t start = text.find(path.substr(0, 12));
      ASSERT_NE(start, std::u16string::npos) << Narrow(text.substr(0, 300));
      const std::size_t dots = text.find(u"...", start);
      ASSERT_NE(dots, std::u16string::npos) << Narrow(text.substr(0, 300));
      EXPECT_NE(text.find(path.substr(path.size() - 12), dots), std::u16string::npos)
          << Narrow(text.substr(0, 300));
    }
    RECT inside{};
    IntersectRect(&inside, &box, &workArea);
    EXPECT_TRUE(EqualRect(&inside, &box))
        << "box " << box.left << "," << box.top << "," << box.right << "," << box.bottom;
  }
}

TEST(ShownPath, APathThatFitsIsShownWhole) {
  for (const std::u16string& path :
       {std::u16string(u"C:\\Fades\\blue.hsw"), std::u16string(u"\U0001F600.hsw"), std::u16string(u"")}) {
    EXPECT_EQ(ShownPath(nullptr, path), path);
  }
  // Cut between the halves of a pair of surrogates, never through one.
  std::u16string pairs;
  for (int i = 0; i < 4000; ++i) pairs += u"\U0001F600";
  const std::u16string shown = ShownPath(nullptr, pairs);
  ASSERT_LT(shown.size(), pairs.size());
  const std::size_t dots = shown.find(u"...");
  ASSERT_NE(dots, std::u16string::npos);
  EXPECT_EQ(dots % 2, 0u);
  EXPECT_EQ((shown.size() - dots - 3) % 2, 0u);
  EXPECT_EQ(shown.substr(0, 2), u"\U0001F600");
}

TEST_F(OpenFadeFiles, ANameOnTheCommandLineIsLoadedAsADroppedOne) {
  TempFolder::Write(folder / u"From The Shell.hsw", RecordLine(PresetSettings(1)));
  ShowFadeWithHandEdit();
  const std::u16string commandLine =
      u"\"C:\\Program Files\\Huesway\\huesway.exe\" \"" + (folder / u"From The Shell.hsw") + u"\"";
  main.OpenFadeFiles(FilesOnCommandLine(WidePtr(commandLine)));
  DoEvents();
  ExpectShowsBlueWhite();
}

TEST(CommandLine, TheArgumentsAfterTheProgramAreTheFiles) {
  const std::u16string longPath = u"C:\\" + std::u16string(300, u'x') + u"\\f.hsw";
  struct Case {
    std::u16string commandLine;
    std::vector<std::u16string> files;
  };
  const Case cases[] = {
      {u"huesway.exe", {}},
      {u"\"C:\\Program Files\\Huesway\\huesway.exe\"", {}},
      {u"huesway.exe presets\\Blue-White.hsw", {u"presets\\Blue-White.hsw"}},
      {u"huesway.exe \"C:\\My Fades\\Blue White.hsw\"", {u"C:\\My Fades\\Blue White.hsw"}},
      {u"huesway.exe \\\\?\\C:\\fades\\a.hsw", {u"\\\\?\\C:\\fades\\a.hsw"}},
      {u"huesway.exe \"" + longPath + u"\"", {longPath}},
      {u"huesway.exe a.hsw \"b c.hsw\"", {u"a.hsw", u"b c.hsw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.commandLine.substr(0, 80)));
    std::vector<std::u16string> files;
    for (const std::u16string& file : FilesOnCommandLine(WidePtr(c.commandLine)))
      files.push_back(std::u16string(file));
    EXPECT_EQ(files, c.files);
  }
}

}  // namespace
}  // namespace huesway::win::formtest
