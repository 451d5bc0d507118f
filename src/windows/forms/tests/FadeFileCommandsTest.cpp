// The Customization menu's Save Fade and Load Fade under Wine, through the real file dialogs,
// their overwrite prompt and the commands' message boxes, checked on the window and on disk.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "../../../files/win32/tests/TempFolder.h"
#include "MainWindowFixture.h"

namespace huesway::win::formtest {
namespace {

using test::TempFolder;

const std::wstring kSaveDialog = L"Save Fade As...";
const std::wstring kLoadDialog = L"Load Huesway...";
// Wine asks whether to replace an existing file in a message box owned by the save dialog and
// titled like it.
const std::wstring kOverwritePrompt = kSaveDialog;
const std::wstring kSaveMessage = L"Save Fade";
const std::wstring kLoadMessage = L"Load Fade";

constexpr char kYellowGreenRecord[] = "255,255,0,37,255,108,0,255,0\r\n";

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

std::vector<std::wstring> LowerAll(std::vector<std::wstring> names) {
  for (std::wstring& name : names) name = Lower(name);
  std::sort(names.begin(), names.end());
  return names;
}

FadeSettings FromValues(const std::array<int, kChannelCount>& values) {
  FadeSettings settings;
  for (std::size_t i = 0; i < kChannelCount; ++i) settings[i] = static_cast<std::int16_t>(values[i]);
  return settings;
}

void PressNo(HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDNO, 0); }

// Says no to the overwrite prompt, then cancels the save dialog it returns to.
void DeclineOverwriteThenCancel(HWND prompt) {
  const HWND dialog = GetWindow(prompt, GW_OWNER);
  PressNo(prompt);
  for (int wait = 0; wait < 500 && IsWindow(prompt); ++wait) Sleep(10);
  test::PressCancel(dialog);
}

class FadeFiles : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The dialogs open in the current folder; a cancelled dialog then has nowhere else to
    // leave a file than where the test looks.
    SetCurrentDirectoryW(folder.Path().c_str());
  }

  void TearDown() override {
    // A dialog's OK makes the chosen folder current; leave it so that it can be removed.
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    SetCurrentDirectoryW(temp);
    MainWindowTest::TearDown();
  }

  // Runs a command from its menu item while `watch` answers its dialogs; what was shown.
  std::vector<DialogWatch::Seen> Run(MenuItem& item, DialogWatch& watch) {
    watch.Start();
    Choose(item);
    return watch.Stop();
  }

  std::vector<DialogWatch::Seen> SaveAs(const std::wstring& typed) {
    DialogWatch watch;
    watch.On(kSaveDialog, [typed](HWND d) { test::ChooseFile(d, typed); });
    watch.OnPrompt(kOverwritePrompt, test::PressYes);
    watch.On(kSaveMessage, test::PressOk);
    return Run(main.savefade, watch);
  }

  std::vector<DialogWatch::Seen> Load(const std::wstring& typed) {
    DialogWatch watch;
    watch.On(kLoadDialog, [typed](HWND d) { test::ChooseFile(d, typed); });
    watch.On(kLoadMessage, test::PressOk);
    return Run(main.loadfade, watch);
  }

  // The window's whole visible state, to show that a command changed none of it.
  struct WindowState {
    FadeSettings bars;
    std::u16string markup;
    Pixels preview;
  };
  WindowState Snapshot() { return {BarValues(), main.Text2.Text(), Pixels(main.Picture4.Hwnd())}; }
  void ExpectUnchanged(const WindowState& before) {
    ExpectMirrors(before.bars);
    EXPECT_EQ(main.Text2.Text(), before.markup);
    EXPECT_TRUE(Pixels(main.Picture4.Hwnd()) == before.preview) << "the preview was redrawn";
  }

  // A fade on the window and a hand edit in the markup box, so that a regeneration shows.
  void ShowFadeWithHandEdit() {
    Choose(main.fade3);
    HandEditMarkup(L"hand edit");
    ASSERT_EQ(main.Text2.Text(), u"hand edit");
  }

  TempFolder folder;
};

// ---------------------------------------------------------------------------------------------
// Saving and loading back.

TEST_F(FadeFiles, SaveThenLoadByTheirShortcutsGivesBackTheNineValues) {
  Choose(main.fade4);
  const FadeSettings saved = BarValues();
  SetFocus(main.Text2.Hwnd());  // the shortcuts win over the box that has the focus

  DialogWatch save;
  save.On(kSaveDialog, [&](HWND d) { test::ChooseFile(d, folder / L"round.hsw"); });
  save.Start();
  {
    CtrlHeld ctrl;
    PostKey(main.Text2.Hwnd(), 'S');
    DoEvents();
  }
  EXPECT_EQ(DialogWatch::Titles(save.Stop()), std::vector<std::wstring>{kSaveDialog});
  EXPECT_EQ(TempFolder::Read(folder / L"round.hsw"), "62,0,255,255,0,255,62,108,255\r\n");

  Choose(main.fade1);
  ASSERT_NE(BarValues(), saved);

  DialogWatch load;
  load.On(kLoadDialog, [&](HWND d) { test::ChooseFile(d, folder / L"round.hsw"); });
  load.Start();
  {
    CtrlHeld ctrl;
    PostKey(main.Text2.Hwnd(), 'L');
    DoEvents();
  }
  EXPECT_EQ(DialogWatch::Titles(load.Stop()), std::vector<std::wstring>{kLoadDialog});
  ExpectMirrors(saved);
  const std::u16string markup = FadeText(saved, u"Text To Fade...", {});
  EXPECT_EQ(main.Text2.Text(), markup);
  ExpectPreviewShows(Pixels(main.Picture4.Hwnd()), markup, RGB(0, 0, 0));
}

TEST_F(FadeFiles, SaveWritesOneRecordLineAndAddsTheExtensionToATypedName) {
  struct Case {
    const char* what;
    MenuItem Form1::*preset;  // none: the start state
    std::wstring typed;
    std::wstring file;
    std::string bytes;
  };
  const std::vector<Case> cases{
      {"nine zeros, named with its extension", nullptr, L"zeros.hsw", L"zeros.hsw", "0,0,0,0,0,0,0,0,0\r\n"},
      {"Yellow-Green, named without extension", &Form1::fade1, L"yellow", L"yellow.hsw", kYellowGreenRecord},
  };
  std::vector<std::wstring> expectedFiles;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.preset) Choose(main.*c.preset);
    const auto seen = SaveAs(folder / c.typed);
    EXPECT_EQ(DialogWatch::Titles(seen), std::vector<std::wstring>{kSaveDialog});
    expectedFiles.push_back(Lower(c.file));
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(LowerAll(folder.Files()), expectedFiles);
    const std::string written = TempFolder::Read(folder / c.file);
    EXPECT_EQ(written, c.bytes);
    EXPECT_EQ(written.size(), c.bytes.size());
  }
  EXPECT_EQ(TempFolder::Read(folder / L"yellow.hsw").size(), 30u);
}

TEST_F(FadeFiles, SavingOverAnExistingFileAfterThePromptLeavesExactlyOneRecord) {
  TempFolder::Write(folder / L"old.hsw", "1,1,1,1,1,1,1,1,1\r\n2,2,2,2,2,2,2,2,2\r\nsome words the fade does not hold\r\n");
  Choose(main.fade2);

  const auto seen = SaveAs(folder / L"old.hsw");
  ASSERT_EQ(seen.size(), 2u) << "the overwrite prompt did not come";
  EXPECT_EQ(seen[0].title, kSaveDialog);
  EXPECT_FALSE(seen[0].prompt);
  EXPECT_EQ(seen[0].owner, main.Hwnd()) << "the save dialog is not modal to the main window";
  EXPECT_EQ(seen[1].title, kOverwritePrompt);
  EXPECT_TRUE(seen[1].prompt);
  EXPECT_NE(seen[1].text.find(L"already exists"), std::wstring::npos) << Narrow(seen[1].text);

  EXPECT_EQ(TempFolder::Read(folder / L"old.hsw"), "0,0,178,0,100,255,0,186,255\r\n");
  EXPECT_EQ(LowerAll(folder.Files()), std::vector<std::wstring>{L"old.hsw"}) << "a temporary file was left behind";
}

// ---------------------------------------------------------------------------------------------
// Cancel.

TEST_F(FadeFiles, CancelInEitherDialogChangesNothingOnTheWindowOrTheDisk) {
  struct Case {
    const char* what;
    MenuItem Form1::*command;
    const std::wstring* dialog;
    bool declineOverwrite;
  };
  const std::vector<Case> cases{
      {"save dialog cancelled", &Form1::savefade, &kSaveDialog, false},
      {"load dialog cancelled", &Form1::loadfade, &kLoadDialog, false},
      {"overwrite declined, then the save dialog cancelled", &Form1::savefade, &kSaveDialog, true},
  };
  const std::string kept = "1,2,3,4,5,6,7,8,9\r\n";
  TempFolder::Write(folder / L"keep.hsw", kept);
  ShowFadeWithHandEdit();
  const WindowState before = Snapshot();
  CallCounter generates(main.Command1.onClick);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogWatch watch;
    std::vector<std::wstring> expected{*c.dialog};
    if (c.declineOverwrite) {
      watch.On(*c.dialog, [&](HWND d) { test::ChooseFile(d, folder / L"keep.hsw"); });
      watch.OnPrompt(kOverwritePrompt, DeclineOverwriteThenCancel);
      expected.push_back(kOverwritePrompt);
    } else {
      watch.On(*c.dialog, test::PressCancel);
    }
    EXPECT_EQ(DialogWatch::Titles(Run(main.*c.command, watch)), expected);

    EXPECT_EQ(generates.count, 0);
    ExpectUnchanged(before);
    EXPECT_EQ(LowerAll(folder.Files()), std::vector<std::wstring>{L"keep.hsw"});
    EXPECT_EQ(TempFolder::Read(folder / L"keep.hsw"), kept);
  }
}

// ---------------------------------------------------------------------------------------------
// Loading files of several records.

TEST_F(FadeFiles, SeveralRecordsEndOnTheLastOnesFadeAfterOneRegeneration) {
  struct Case {
    const char* what;
    std::string bytes;
    FadeSettings last;
  };
  const FadeSettings first = FromValues({1, 2, 3, 4, 5, 6, 7, 8, 9});
  const FadeSettings third = FromValues({255, 0, 255, 0, 255, 0, 255, 0, 255});
  const std::vector<Case> cases{
      {"three record lines",
       "1,2,3,4,5,6,7,8,9\r\n10,20,30,40,50,60,70,80,90\r\n255,0,255,0,255,0,255,0,255\r\n", third},
      {"eighteen values on one line", "10,20,30,40,50,60,70,80,90,1,2,3,4,5,6,7,8,9\r\n", first},
      {"one record over two lines", "255,0,255,0,255\r\n0,255,0,255\r\n", third},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring name = L"records" + std::to_wstring(++index) + L".hsw";
    TempFolder::Write(folder / name, c.bytes);
    HandEditMarkup(L"hand edit");

    // What the window holds at each regeneration.
    std::vector<FadeSettings> generated;
    CallCounter generates(main.Command1.onClick, [&] { generated.push_back(BarValues()); });
    const auto seen = Load(folder / name);
    EXPECT_EQ(DialogWatch::Titles(seen), std::vector<std::wstring>{kLoadDialog});

    EXPECT_EQ(generated, std::vector<FadeSettings>{c.last});
    ExpectMirrors(c.last);
    const std::u16string last = FadeText(c.last, u"Text To Fade...", {});
    EXPECT_EQ(main.Text2.Text(), last);
    ExpectPreviewShows(Pixels(main.Picture4.Hwnd()), last, RGB(0, 0, 0));
    EXPECT_EQ(TempFolder::Read(folder / name), c.bytes) << "loading changed the file";
  }
}

// ---------------------------------------------------------------------------------------------
// Files that cannot be loaded, saves that cannot be made.

TEST_F(FadeFiles, MalformedFileIsNamedWithItsLineAndFieldAndChangesNothing) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::wstring> mentions;
  };
  const std::vector<Case> cases{
      // A good record before the bad one is not applied either: the file is taken whole.
      {"word in field 4 of the second record", "1,2,3,4,5,6,7,8,9\r\n1,2,3,four,5,6,7,8,9\r\n",
       {L"line 2", L"field 4", L"middle colour, red", L"four"}},
      {"256 in the ninth field", "1,2,3,4,5,6,7,8,256\r\n", {L"line 1", L"field 9", L"end colour, blue", L"256"}},
      {"record cut short", "1,2,3,4,5\r\n", {L"line 1", L"field 6"}},
  };
  ShowFadeWithHandEdit();
  const WindowState before = Snapshot();
  CallCounter generates(main.Command1.onClick);

  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring name = L"bad" + std::to_wstring(++index) + L".hsw";
    TempFolder::Write(folder / name, c.bytes);

    const auto seen = Load(folder / name);
    ASSERT_EQ(DialogWatch::Titles(seen), (std::vector<std::wstring>{kLoadDialog, kLoadMessage}));
    const std::wstring message = Lower(seen[1].text);
    EXPECT_EQ(seen[1].owner, main.Hwnd());
    EXPECT_NE(message.find(Lower(folder / name)), std::wstring::npos) << Narrow(seen[1].text);
    for (const std::wstring& mention : c.mentions) {
      EXPECT_NE(message.find(Lower(mention)), std::wstring::npos) << Narrow(mention) << " in " << Narrow(seen[1].text);
    }

    EXPECT_EQ(generates.count, 0);
    ExpectUnchanged(before);
  }
}

TEST_F(FadeFiles, EmptyFileChangesNothingAndShowsNothing) {
  TempFolder::Write(folder / L"empty.hsw", "");
  ShowFadeWithHandEdit();
  const WindowState before = Snapshot();
  CallCounter generates(main.Command1.onClick);

  EXPECT_EQ(DialogWatch::Titles(Load(folder / L"empty.hsw")), std::vector<std::wstring>{kLoadDialog});
  EXPECT_EQ(generates.count, 0);
  ExpectUnchanged(before);
}

TEST_F(FadeFiles, SaveThatCannotReplaceTheFileSaysWhereAndKeepsTheOldOne) {
  const std::string old = "1,1,1,1,1,1,1,1,1\r\n";
  TempFolder::Write(folder / L"held.hsw", old);
  Choose(main.fade1);
  const WindowState before = Snapshot();

  // Another program has the file open and shares it with nobody.
  HANDLE held = CreateFileW((folder / L"held.hsw").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const auto seen = SaveAs(folder / L"held.hsw");
  CloseHandle(held);

  ASSERT_EQ(DialogWatch::Titles(seen), (std::vector<std::wstring>{kSaveDialog, kOverwritePrompt, kSaveMessage}));
  EXPECT_EQ(seen[2].owner, main.Hwnd());
  EXPECT_NE(Lower(seen[2].text).find(Lower(folder / L"held.hsw")), std::wstring::npos) << Narrow(seen[2].text);

  EXPECT_EQ(TempFolder::Read(folder / L"held.hsw"), old);
  EXPECT_EQ(LowerAll(folder.Files()), std::vector<std::wstring>{L"held.hsw"}) << "a temporary file was left behind";
  ExpectUnchanged(before);
}

}  // namespace
}  // namespace huesway::win::formtest
