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

std::u16string Save(const std::wstring& typed) {
  DialogDriver driver;
  driver.On(ToWide(kSaveTitle), [typed](HWND d) { test::ChooseFile(d, typed); });
  std::u16string path;
  const auto seen =
      driver.Drive([&] { path = ShowSaveDialog(nullptr, kSaveFilter, kSaveExtension, kSaveTitle, u""); });
  EXPECT_EQ(DialogDriver::Titles(seen), std::vector<std::wstring>{ToWide(kSaveTitle)});
  return path;
}

TEST(FileDialogs, SaveAppendsTheDefaultExtension) {
  TempFolder dir;
  const std::u16string path = Save(dir / L"plain");
  EXPECT_EQ(Lower(ToWide(path)), Lower(dir / L"plain.hsw"));
}

TEST(FileDialogs, SaveKeepsATypedExtensionAndStartsWithAnEmptyName) {
  TempFolder dir;
  std::wstring shown = L"unset";
  DialogDriver driver;
  driver.On(ToWide(kSaveTitle), [&](HWND d) {
    wchar_t text[512] = {};
    GetDlgItemTextW(d, test::kFileNameBox, text, 512);
    shown = text;
    test::ChooseFile(d, dir / L"named.HSW");
  });
  std::u16string path;
  const auto seen =
      driver.Drive([&] { path = ShowSaveDialog(nullptr, kSaveFilter, kSaveExtension, kSaveTitle, u""); });
  ASSERT_EQ(DialogDriver::Titles(seen), std::vector<std::wstring>{ToWide(kSaveTitle)});
  EXPECT_EQ(shown, L"");
  EXPECT_EQ(Lower(ToWide(path)), Lower(dir / L"named.hsw"));
}

TEST(FileDialogs, CancelGivesNothing) {
  for (bool open : {false, true}) {
    const std::wstring title = ToWide(open ? kLoadTitle : kSaveTitle);
    DialogDriver driver;
    driver.On(title, test::PressCancel);
    std::u16string path = u"unset";
    const auto seen = driver.Drive([&] {
      path = open ? ShowOpenDialog(nullptr, kLoadFilter, kLoadTitle, u"")
                  : ShowSaveDialog(nullptr, kSaveFilter, kSaveExtension, kSaveTitle, u"");
    });
    EXPECT_EQ(DialogDriver::Titles(seen), std::vector<std::wstring>{title});
    EXPECT_EQ(path, u"");
  }
}

TEST(FileDialogs, OpenReturnsTheChosenExistingFile) {
  TempFolder dir;
  TempFolder::Write(dir / L"there.hsw", "0,0,0,0,0,0,0,0,0\r\n");
  DialogDriver driver;
  driver.On(ToWide(kLoadTitle), [&](HWND d) { test::ChooseFile(d, dir / L"there.hsw"); });
  std::u16string path;
  const auto seen = driver.Drive([&] { path = ShowOpenDialog(nullptr, kLoadFilter, kLoadTitle, u""); });
  ASSERT_EQ(DialogDriver::Titles(seen), std::vector<std::wstring>{ToWide(kLoadTitle)});
  EXPECT_EQ(Lower(ToWide(path)), Lower(dir / L"there.hsw"));
}

}  // namespace
}  // namespace huesway::win
