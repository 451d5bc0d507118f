// The open and save dialogs, driven for real.
#include "FileDialogs.h"

#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "FadeCommands.h"
#include "Strings.h"
#include "TempFolder.h"
#include "Text.h"

namespace huesway::win {
namespace {

using test::DialogDriver;
using test::Lower;
using test::TempFolder;

TEST(ConvertFilter, EveryBarBecomesANul) {
  EXPECT_EQ(ConvertFilter(u"Huesway Files (*.HSW)|*.HSW"),
            std::u16string(u"Huesway Files (*.HSW)\0*.HSW\0", 28));
  EXPECT_EQ(ConvertFilter(u"A|*.a|"), std::u16string(u"A\0*.a\0", 6));
  EXPECT_EQ(ConvertFilter(u"A|*.a|B|*.b"), std::u16string(u"A\0*.a\0B\0*.b\0", 12));
  EXPECT_EQ(ConvertFilter(u""), std::u16string(u"\0", 1));
}

std::u16string Save(const std::u16string& typed) {
  DialogDriver driver;
  driver.On(std::u16string(kSaveTitle), [typed](HWND d) { test::ChooseFile(d, typed); });
  std::u16string path;
  const auto seen =
      driver.Drive([&] { path = ShowSaveDialog(nullptr, kSaveFilter, kSaveExtension, kSaveTitle, u""); });
  EXPECT_EQ(DialogDriver::Titles(seen), std::vector<std::u16string>{std::u16string(kSaveTitle)});
  return path;
}

TEST(FileDialogs, SaveAppendsTheDefaultExtension) {
  TempFolder dir;
  const std::u16string path = Save(dir / u"plain");
  EXPECT_EQ(Lower(path), Lower(dir / u"plain.hsw"));
}

TEST(FileDialogs, SaveKeepsATypedExtensionAndStartsWithAnEmptyName) {
  TempFolder dir;
  std::u16string shown = u"unset";
  DialogDriver driver;
  driver.On(std::u16string(kSaveTitle), [&](HWND d) {
    wchar_t text[512] = {};
    GetDlgItemTextW(d, test::kFileNameBox, text, 512);
    shown = FromWide(text);
    test::ChooseFile(d, dir / u"named.HSW");
  });
  std::u16string path;
  const auto seen =
      driver.Drive([&] { path = ShowSaveDialog(nullptr, kSaveFilter, kSaveExtension, kSaveTitle, u""); });
  ASSERT_EQ(DialogDriver::Titles(seen), std::vector<std::u16string>{std::u16string(kSaveTitle)});
  EXPECT_EQ(shown, u"");
  EXPECT_EQ(Lower(path), Lower(dir / u"named.hsw"));
}

TEST(FileDialogs, CancelGivesNothing) {
  for (bool open : {false, true}) {
    const std::u16string title = std::u16string(open ? kLoadTitle : kSaveTitle);
    DialogDriver driver;
    driver.On(title, test::PressCancel);
    std::u16string path = u"unset";
    const auto seen = driver.Drive([&] {
      path = open ? ShowOpenDialog(nullptr, kLoadFilter, kLoadTitle, u"")
                  : ShowSaveDialog(nullptr, kSaveFilter, kSaveExtension, kSaveTitle, u"");
    });
    EXPECT_EQ(DialogDriver::Titles(seen), std::vector<std::u16string>{title});
    EXPECT_EQ(path, u"");
  }
}

TEST(FileDialogs, OpenReturnsTheChosenExistingFile) {
  TempFolder dir;
  TempFolder::Write(dir / u"there.hsw", "0,0,0,0,0,0,0,0,0\r\n");
  DialogDriver driver;
  driver.On(std::u16string(kLoadTitle), [&](HWND d) { test::ChooseFile(d, dir / u"there.hsw"); });
  std::u16string path;
  const auto seen = driver.Drive([&] { path = ShowOpenDialog(nullptr, kLoadFilter, kLoadTitle, u""); });
  ASSERT_EQ(DialogDriver::Titles(seen), std::vector<std::u16string>{std::u16string(kLoadTitle)});
  EXPECT_EQ(Lower(path), Lower(dir / u"there.hsw"));
}

}  // namespace
}  // namespace huesway::win
