// The open and save dialogs, driven for real.
#include "FileDialogs.h"

#include <gtest/gtest.h>

#include <cwctype>

#include "DialogDriver.h"
#include "FadeCommands.h"
#include "TempFolder.h"

namespace huesway::win {
namespace {

using test::DialogScript;
using test::TempFolder;

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}
std::wstring W(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

TEST(ConvertFilter, EveryBarBecomesANul) {
  EXPECT_EQ(ConvertFilter(u"Huesway Files (*.HSW)|*.HSW"), std::u16string(u"Huesway Files (*.HSW)\0*.HSW\0", 28));
  EXPECT_EQ(ConvertFilter(u"A|*.a|"), std::u16string(u"A\0*.a\0", 6));
  EXPECT_EQ(ConvertFilter(u"A|*.a|B|*.b"), std::u16string(u"A\0*.a\0B\0*.b\0", 12));
  EXPECT_EQ(ConvertFilter(u""), std::u16string(u"\0", 1));
}

std::u16string Save(const std::wstring& typed, std::vector<std::wstring> prompts = {}) {
  DialogScript script;
  script.Then(W(std::u16string(kSaveTitle)), [typed](HWND d) { test::ChooseFile(d, typed); });
  for (const auto& title : prompts) script.Then(title, test::PressYes);
  script.Start();
  std::u16string path = ShowSaveDialog(nullptr, kSaveFilter, kSaveExtension, kSaveTitle, u"");
  EXPECT_TRUE(script.Finish()) << "missed dialog " << std::string(script.Missed().begin(), script.Missed().end());
  return path;
}

TEST(FileDialogs, SaveAppendsTheDefaultExtension) {
  TempFolder dir;
  const std::u16string path = Save(dir / L"plain");
  EXPECT_EQ(Lower(W(path)), Lower(dir / L"plain.hsw"));
}

TEST(FileDialogs, SaveKeepsATypedExtensionAndStartsWithAnEmptyName) {
  TempFolder dir;
  std::wstring shown = L"unset";
  DialogScript script;
  script.Then(W(std::u16string(kSaveTitle)), [&](HWND d) {
    wchar_t text[512] = {};
    GetDlgItemTextW(d, 0x47C, text, 512);
    shown = text;
    test::ChooseFile(d, dir / L"named.HSW");
  });
  script.Start();
  const std::u16string path = ShowSaveDialog(nullptr, kSaveFilter, kSaveExtension, kSaveTitle, u"");
  ASSERT_TRUE(script.Finish());
  EXPECT_EQ(shown, L"");
  EXPECT_EQ(Lower(W(path)), Lower(dir / L"named.hsw"));
}

TEST(FileDialogs, CancelGivesNothing) {
  for (bool open : {false, true}) {
    DialogScript script;
    script.Then(W(std::u16string(open ? kLoadTitle : kSaveTitle)), test::PressCancel);
    script.Start();
    const std::u16string path = open ? ShowOpenDialog(nullptr, kLoadFilter, kLoadTitle, u"")
                                     : ShowSaveDialog(nullptr, kSaveFilter, kSaveExtension, kSaveTitle, u"");
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(path, u"");
  }
}

TEST(FileDialogs, OpenReturnsTheChosenExistingFile) {
  TempFolder dir;
  TempFolder::Write(dir / L"there.hsw", "0,0,0,0,0,0,0,0,0\r\n");
  DialogScript script;
  script.Then(W(std::u16string(kLoadTitle)), [&](HWND d) { test::ChooseFile(d, dir / L"there.hsw"); });
  script.Start();
  const std::u16string path = ShowOpenDialog(nullptr, kLoadFilter, kLoadTitle, u"");
  ASSERT_TRUE(script.Finish());
  EXPECT_EQ(Lower(W(path)), Lower(dir / L"there.hsw"));
}

}  // namespace
}  // namespace huesway::win
