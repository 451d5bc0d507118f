// The Customization menu's Save Fade and Load Fade under Wine, through the real file dialogs,
// their overwrite prompt and the commands' message boxes, checked on the window and on disk.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Handles.h"
#include "MainWindowFixture.h"
#include "TempFolder.h"

namespace huesway::win::formtest {
namespace {

using test::Lower;
using test::TempFolder;

const std::u16string kSaveDialog = u"Save Fade As...";
const std::u16string kLoadDialog = u"Load Huesway...";
// Wine asks whether to replace an existing file in a message box owned by the save dialog and
// titled like it.
const std::u16string kOverwritePrompt = kSaveDialog;
const std::u16string kSaveMessage = u"Save Fade";
const std::u16string kLoadMessage = u"Load Fade";

// A fade file's record line: the nine values in decimal, separated by commas.
std::string RecordLine(const FadeSettings& settings) {
  std::string line;
  for (std::size_t i = 0; i < kChannelCount; ++i) line += (i ? "," : "") + std::to_string(settings[i]);
  return line + "\r\n";
}

std::vector<std::u16string> LowerAll(std::vector<std::u16string> names) {
  for (std::u16string& name : names) name = Lower(name);
  std::sort(names.begin(), names.end());
  return names;
}

// Says no to the overwrite prompt, then cancels the save dialog it returns to.
void DeclineOverwriteThenCancel(HWND prompt) {
  const HWND dialog = GetWindow(prompt, GW_OWNER);
  test::PressNo(prompt);
  for (int wait = 0; wait < 500 && IsWindow(prompt); ++wait) Sleep(10);
  test::PressCancel(dialog);
}

class FadeFiles : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The dialogs open in the current folder; a cancelled dialog then has nowhere else to
    // leave a file than where the test looks.
    SetCurrentDirectoryW(WidePtr(folder.Path()));
  }

  void TearDown() override {
    // A dialog's OK makes the chosen folder current; leave it so that it can be removed.
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    SetCurrentDirectoryW(temp);
    MainWindowTest::TearDown();
  }

  // Runs a command from its menu item while `driver` answers its dialogs; what was shown.
  std::vector<DialogDriver::Seen> Run(MenuItem& item, DialogDriver& driver) {
    return driver.Drive([&] { Choose(item); });
  }

  std::vector<DialogDriver::Seen> SaveAs(const std::u16string& typed) {
    DialogDriver dialogs;
    dialogs.On(kSaveDialog, [typed](HWND d) { test::ChooseFile(d, typed); });
    dialogs.OnPrompt(kOverwritePrompt, test::PressYes);
    dialogs.On(kSaveMessage, test::PressOk);
    return Run(main.savefade, dialogs);
  }

  std::vector<DialogDriver::Seen> Load(const std::u16string& typed) {
    DialogDriver dialogs;
    dialogs.On(kLoadDialog, [typed](HWND d) { test::ChooseFile(d, typed); });
    dialogs.On(kLoadMessage, test::PressOk);
    return Run(main.loadfade, dialogs);
  }

  // The window's whole visible state, to show that a command changed none of it.
  struct WindowState {
    FadeSettings bars;
    std::u16string markup;
    Pixels preview;
  };
  WindowState Snapshot() { return {BarValues(), main.Text2.Text(), OnScreen(main.Picture4.Hwnd())}; }
  void ExpectUnchanged(const WindowState& before) {
    ExpectMirrors(before.bars);
    EXPECT_EQ(main.Text2.Text(), before.markup);
    EXPECT_TRUE(OnScreen(main.Picture4.Hwnd()) == before.preview) << "the preview was redrawn";
  }

  // A fade on the window and a hand edit in the markup box, so that a regeneration shows.
  void ShowFadeWithHandEdit() {
    Choose(main.fade3);
    HandEditMarkup(u"hand edit");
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

  DialogDriver save;
  save.On(kSaveDialog, [&](HWND d) { test::ChooseFile(d, folder / u"round.hsw"); });
  save.Start();
  {
    HeldKeys ctrl{VK_CONTROL, VK_LCONTROL};
    PostKey(main.Text2.Hwnd(), 'S');
    DoEvents();
  }
  EXPECT_EQ(DialogDriver::Titles(save.Stop()), std::vector<std::u16string>{kSaveDialog});
  EXPECT_EQ(TempFolder::Read(folder / u"round.hsw"), RecordLine(kPresets[3].settings));

  Choose(main.fade1);
  ASSERT_NE(BarValues(), saved);

  DialogDriver load;
  load.On(kLoadDialog, [&](HWND d) { test::ChooseFile(d, folder / u"round.hsw"); });
  load.Start();
  {
    HeldKeys ctrl{VK_CONTROL, VK_LCONTROL};
    PostKey(main.Text2.Hwnd(), 'L');
    DoEvents();
  }
  EXPECT_EQ(DialogDriver::Titles(load.Stop()), std::vector<std::u16string>{kLoadDialog});
  ExpectMirrors(saved);
  const std::u16string markup = FadeText(saved, u"Text To Fade...", {});
  EXPECT_EQ(main.Text2.Text(), markup);
  ExpectPreviewShows(OnScreen(main.Picture4.Hwnd()), markup, RGB(0, 0, 0));
}

TEST_F(FadeFiles, SaveWritesOneRecordLineAndAddsTheExtensionToATypedName) {
  struct Case {
    const char* what;
    MenuItem Form1::*preset;  // none: the start state
    std::u16string typed;
    std::u16string file;
    std::string bytes;
  };
  const std::vector<Case> cases{
      {"nine zeros, named with its extension", nullptr, u"zeros.hsw", u"zeros.hsw", "0,0,0,0,0,0,0,0,0\r\n"},
      {"Yellow-Green, named without extension", &Form1::fade1, u"yellow", u"yellow.hsw",
       RecordLine(kPresets[0].settings)},
  };
  std::vector<std::u16string> expectedFiles;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.preset) Choose(main.*c.preset);
    const auto seen = SaveAs(folder / c.typed);
    EXPECT_EQ(DialogDriver::Titles(seen), std::vector<std::u16string>{kSaveDialog});
    expectedFiles.push_back(Lower(c.file));
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(LowerAll(folder.Files()), expectedFiles);
    const std::optional<std::string> written = TempFolder::Read(folder / c.file);
    ASSERT_TRUE(written) << "nothing was written";
    EXPECT_EQ(*written, c.bytes);
    EXPECT_EQ(written->size(), c.bytes.size());
  }
  EXPECT_EQ(TempFolder::Read(folder / u"yellow.hsw").value_or("").size(), 30u);
}

TEST_F(FadeFiles, SavingOverAnExistingFileAfterThePromptLeavesExactlyOneRecord) {
  TempFolder::Write(folder / u"old.hsw",
                    "1,1,1,1,1,1,1,1,1\r\n2,2,2,2,2,2,2,2,2\r\nsome words the fade does not hold\r\n");
  Choose(main.fade2);

  const auto seen = SaveAs(folder / u"old.hsw");
  ASSERT_EQ(seen.size(), 2u) << "the overwrite prompt did not come";
  EXPECT_EQ(seen[0].title, kSaveDialog);
  EXPECT_FALSE(seen[0].prompt);
  EXPECT_EQ(seen[0].owner, main.Hwnd()) << "the save dialog is not modal to the main window";
  EXPECT_EQ(seen[1].title, kOverwritePrompt);
  EXPECT_TRUE(seen[1].prompt);
  EXPECT_NE(seen[1].text.find(u"already exists"), std::u16string::npos) << Narrow(seen[1].text);

  EXPECT_EQ(TempFolder::Read(folder / u"old.hsw"), RecordLine(kPresets[1].settings));
  EXPECT_EQ(LowerAll(folder.Files()), std::vector<std::u16string>{u"old.hsw"})
      << "a temporary file was left behind";
}

// ---------------------------------------------------------------------------------------------
// Cancel.

TEST_F(FadeFiles, CancelInEitherDialogChangesNothingOnTheWindowOrTheDisk) {
  struct Case {
    const char* what;
    MenuItem Form1::*command;
    const std::u16string* dialog;
    bool declineOverwrite;
  };
  const std::vector<Case> cases{
      {"save dialog cancelled", &Form1::savefade, &kSaveDialog, false},
      {"load dialog cancelled", &Form1::loadfade, &kLoadDialog, false},
      {"overwrite declined, then the save dialog cancelled", &Form1::savefade, &kSaveDialog, true},
  };
  const std::string kept = "1,2,3,4,5,6,7,8,9\r\n";
  TempFolder::Write(folder / u"keep.hsw", kept);
  ShowFadeWithHandEdit();
  const WindowState before = Snapshot();
  CallCounter generates(main.Command1.onClick);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogDriver dialogs;
    std::vector<std::u16string> expected{*c.dialog};
    if (c.declineOverwrite) {
      dialogs.On(*c.dialog, [&](HWND d) { test::ChooseFile(d, folder / u"keep.hsw"); });
      dialogs.OnPrompt(kOverwritePrompt, DeclineOverwriteThenCancel);
      expected.push_back(kOverwritePrompt);
    } else {
      dialogs.On(*c.dialog, test::PressCancel);
    }
    EXPECT_EQ(DialogDriver::Titles(Run(main.*c.command, dialogs)), expected);

    EXPECT_EQ(generates.count, 0);
    ExpectUnchanged(before);
    EXPECT_EQ(LowerAll(folder.Files()), std::vector<std::u16string>{u"keep.hsw"});
    EXPECT_EQ(TempFolder::Read(folder / u"keep.hsw"), kept);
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
    const std::u16string name = u"records" + Decimal(++index) + u".hsw";
    TempFolder::Write(folder / name, c.bytes);
    HandEditMarkup(u"hand edit");

    // What the window holds at each regeneration.
    std::vector<FadeSettings> generated;
    CallCounter generates(main.Command1.onClick, [&] { generated.push_back(BarValues()); });
    const auto seen = Load(folder / name);
    EXPECT_EQ(DialogDriver::Titles(seen), std::vector<std::u16string>{kLoadDialog});

    EXPECT_EQ(generated, std::vector<FadeSettings>{c.last});
    ExpectMirrors(c.last);
    const std::u16string last = FadeText(c.last, u"Text To Fade...", {});
    EXPECT_EQ(main.Text2.Text(), last);
    ExpectPreviewShows(OnScreen(main.Picture4.Hwnd()), last, RGB(0, 0, 0));
    EXPECT_EQ(TempFolder::Read(folder / name), c.bytes) << "loading changed the file";
  }
}

// ---------------------------------------------------------------------------------------------
// Files that cannot be loaded, saves that cannot be made.

TEST_F(FadeFiles, MalformedFileIsNamedWithItsLineAndValueAndChangesNothing) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::u16string> mentions;
  };
  const std::vector<Case> cases{
      // A good record before the bad one is not applied either: the file is taken whole.
      {"word in field 4 of the second record",
       "1,2,3,4,5,6,7,8,9\r\n1,2,3,four,5,6,7,8,9\r\n",
       {u"line 2, value 4", u"four"}},
      {"256 in the ninth field", "1,2,3,4,5,6,7,8,256\r\n", {u"line 1, value 9", u"256"}},
      {"record cut short", "1,2,3,4,5\r\n", {u"line 1", u"record 1"}},
  };
  ShowFadeWithHandEdit();
  const WindowState before = Snapshot();
  CallCounter generates(main.Command1.onClick);

  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string name = u"bad" + Decimal(++index) + u".hsw";
    TempFolder::Write(folder / name, c.bytes);

    const auto seen = Load(folder / name);
    ASSERT_EQ(DialogDriver::Titles(seen), (std::vector<std::u16string>{kLoadDialog, kLoadMessage}));
    const std::u16string message = Lower(seen[1].text);
    EXPECT_EQ(seen[1].owner, main.Hwnd());
    EXPECT_NE(message.find(Lower(folder / name)), std::u16string::npos) << Narrow(seen[1].text);
    for (const std::u16string& mention : c.mentions) {
      EXPECT_NE(message.find(Lower(mention)), std::u16string::npos)
          << Narrow(mention) << " in " << Narrow(seen[1].text);
    }

    EXPECT_EQ(generates.count, 0);
    ExpectUnchanged(before);
  }
}

TEST_F(FadeFiles, EmptyFileChangesNothingAndShowsNothing) {
  TempFolder::Write(folder / u"empty.hsw", "");
  ShowFadeWithHandEdit();
  const WindowState before = Snapshot();
  CallCounter generates(main.Command1.onClick);

  EXPECT_EQ(DialogDriver::Titles(Load(folder / u"empty.hsw")), std::vector<std::u16string>{kLoadDialog});
  EXPECT_EQ(generates.count, 0);
  ExpectUnchanged(before);
}

TEST_F(FadeFiles, SaveThatCannotReplaceTheFileSaysWhereAndKeepsTheOldOne) {
  const std::string old = "1,1,1,1,1,1,1,1,1\r\n";
  TempFolder::Write(folder / u"held.hsw", old);
  Choose(main.fade1);
  const WindowState before = Snapshot();

  // Another program has the file open and shares it with nobody.
  File held(CreateFileW(WidePtr(folder / u"held.hsw"), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held);
  const auto seen = SaveAs(folder / u"held.hsw");
  held.Reset();

  ASSERT_EQ(DialogDriver::Titles(seen),
            (std::vector<std::u16string>{kSaveDialog, kOverwritePrompt, kSaveMessage}));
  EXPECT_EQ(seen[2].owner, main.Hwnd());
  EXPECT_NE(Lower(seen[2].text).find(Lower(folder / u"held.hsw")), std::u16string::npos)
      << Narrow(seen[2].text);

  EXPECT_EQ(TempFolder::Read(folder / u"held.hsw"), old);
  EXPECT_EQ(LowerAll(folder.Files()), std::vector<std::u16string>{u"held.hsw"})
      << "a temporary file was left behind";
  ExpectUnchanged(before);
}

}  // namespace
}  // namespace huesway::win::formtest
