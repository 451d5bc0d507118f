// Fade files given to the main window from outside: dropped on it from the shell (WM_DROPFILES
// with the DROPFILES block the shell builds) and named on the command line, loaded as Load Fade
// loads them, with its messages for a file it cannot take.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "TempFolder.h"

namespace huesway::win::formtest {
namespace {

using test::Lower;
using test::TempFolder;

const std::wstring kLoadMessage = L"Load Fade";

std::string RecordLine(const FadeSettings& settings) {
  std::string line;
  for (std::size_t i = 0; i < kChannelCount; ++i) line += (i ? "," : "") + std::to_string(settings[i]);
  return line + "\r\n";
}

// What the shell hands a window that files are dropped on: a DROPFILES header in movable
// global memory, then the full paths in UTF-16, each ended by a NUL, and one NUL more.
HGLOBAL ShellDrop(const std::vector<std::wstring>& paths) {
  std::size_t units = 1;
  for (const std::wstring& path : paths) units += path.size() + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + units * sizeof(wchar_t));
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->pt = {40, 40};
  header->fNC = FALSE;
  header->fWide = TRUE;
  auto* names = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(header) + sizeof(DROPFILES));
  for (const std::wstring& path : paths) {
    path.copy(names, path.size());
    names += path.size() + 1;
  }
  GlobalUnlock(memory);
  return memory;
}

class OpenFadeFiles : public MainWindowTest {
 protected:
  // The window receives the drop as the shell sends it; the window frees the memory.
  void Drop(const std::vector<std::wstring>& paths) {
    SendMessageW(main.Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(ShellDrop(paths)), 0);
    DoEvents();
  }

  // A fade and a hand edit on the window, so that any change to it shows.
  void ShowFadeWithHandEdit() {
    Choose(main.fade3);
    HandEditMarkup(L"hand edit");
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
  const std::wstring longFolder =
      folder.Path() + L"\\" + std::wstring(120, L'd') + L"\\" + std::wstring(120, L'e');
  ASSERT_TRUE(
      CreateDirectoryW((L"\\\\?\\" + folder.Path() + L"\\" + std::wstring(120, L'd')).c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + longFolder).c_str(), nullptr));
  struct Case {
    const char* what;
    std::wstring written;  // where the file is made
    std::wstring dropped;  // the name the drop carries
  };
  const Case cases[] = {
      {"plain name", folder / L"blue.hsw", folder / L"blue.hsw"},
      {"blanks and letters of no code page", folder / L"My Fades \u00E9\u4E2D.hsw",
       folder / L"My Fades \u00E9\u4E2D.hsw"},
      {"past MAX_PATH", L"\\\\?\\" + longFolder + L"\\long.hsw", longFolder + L"\\long.hsw"},
      {"in the \\\\?\\ form", folder / L"prefixed.hsw", L"\\\\?\\" + (folder / L"prefixed.hsw")},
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
  TempFolder::Write(folder / L"bad.hsw", "1,2,3,four,5,6,7,8,9\r\n");
  TempFolder::Write(folder / L"good.hsw", RecordLine(PresetSettings(1)));
  CreateDirectoryW((folder / L"fades.hsw").c_str(), nullptr);
  struct Case {
    const char* what;
    std::vector<std::wstring> dropped;
    std::vector<std::wstring> mentions;
  };
  const Case cases[] = {
      {"a malformed file", {folder / L"bad.hsw"}, {folder / L"bad.hsw", L"line 1, value 4", L"four"}},
      {"a file that is not there", {folder / L"gone.hsw"}, {folder / L"gone.hsw"}},
      {"a folder", {folder / L"fades.hsw"}, {folder / L"fades.hsw"}},
      {"two files, good ones", {folder / L"good.hsw", folder / L"good.hsw"}, {folder / L"good.hsw", L"one"}},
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
    ASSERT_EQ(DialogDriver::Titles(seen), std::vector<std::wstring>{kLoadMessage});
    EXPECT_EQ(seen[0].owner, main.Hwnd());
    const std::wstring message = Lower(seen[0].text);
    for (const std::wstring& mention : c.mentions) {
      EXPECT_NE(message.find(Lower(mention)), std::wstring::npos)
          << Narrow(mention) << " in " << Narrow(seen[0].text);
    }
    EXPECT_EQ(generates.count, 0);
    ExpectMirrors(bars);
    EXPECT_EQ(main.Text2.Text(), u"hand edit");
    EXPECT_TRUE(OnScreen(main.Picture4.Hwnd()) == preview) << "the preview was redrawn";
  }
}

TEST_F(OpenFadeFiles, ANameOnTheCommandLineIsLoadedAsADroppedOne) {
  TempFolder::Write(folder / L"From The Shell.hsw", RecordLine(PresetSettings(1)));
  ShowFadeWithHandEdit();
  const std::wstring commandLine =
      L"\"C:\\Program Files\\Huesway\\huesway.exe\" \"" + (folder / L"From The Shell.hsw") + L"\"";
  main.OpenFadeFiles(FilesOnCommandLine(commandLine.c_str()));
  DoEvents();
  ExpectShowsBlueWhite();
}

TEST(CommandLine, TheArgumentsAfterTheProgramAreTheFiles) {
  const std::wstring longPath = L"C:\\" + std::wstring(300, L'x') + L"\\f.hsw";
  struct Case {
    std::wstring commandLine;
    std::vector<std::wstring> files;
  };
  const Case cases[] = {
      {L"huesway.exe", {}},
      {L"\"C:\\Program Files\\Huesway\\huesway.exe\"", {}},
      {L"huesway.exe presets\\Blue-White.hsw", {L"presets\\Blue-White.hsw"}},
      {L"huesway.exe \"C:\\My Fades\\Blue White.hsw\"", {L"C:\\My Fades\\Blue White.hsw"}},
      {L"huesway.exe \\\\?\\C:\\fades\\a.hsw", {L"\\\\?\\C:\\fades\\a.hsw"}},
      {L"huesway.exe \"" + longPath + L"\"", {longPath}},
      {L"huesway.exe a.hsw \"b c.hsw\"", {L"a.hsw", L"b c.hsw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.commandLine.substr(0, 80)));
    std::vector<std::wstring> files;
    for (const std::u16string& file : FilesOnCommandLine(c.commandLine.c_str()))
      files.push_back(ToWide(file));
    EXPECT_EQ(files, c.files);
  }
}

}  // namespace
}  // namespace huesway::win::formtest
