// Replacing writes, whole-file reads and the messages of the fade commands.
#include "FadeCommands.h"
#include "FileIo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Handles.h"
#include "MessageOf.h"
#include "TempFolder.h"

namespace huesway::win {
namespace {

using test::MessageOf;
using test::TempFolder;

TEST(WriteFileReplacing, WritesAndReplacesLeavingNoTemporaryFile) {
  TempFolder dir;
  const std::u16string target = dir.U16(L"fade.hsw");
  ASSERT_EQ(WriteFileReplacing(target, "first\r\n").error, std::nullopt);
  EXPECT_EQ(TempFolder::Read(dir / L"fade.hsw"), "first\r\n");
  ASSERT_EQ(WriteFileReplacing(target, "2\r\n").error, std::nullopt);
  EXPECT_EQ(TempFolder::Read(dir / L"fade.hsw"), "2\r\n");
  EXPECT_EQ(dir.Files(), std::vector<std::wstring>{L"fade.hsw"});
}

TEST(WriteFileReplacing, FailureKeepsTheOldFileAndCleansUp) {
  TempFolder dir;
  TempFolder::Write(dir / L"fade.hsw", "old\r\n");
  // Held open without sharing, the target cannot be replaced.
  File lock(CreateFileW((dir / L"fade.hsw").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(lock);
  const auto failure = WriteFileReplacing(dir.U16(L"fade.hsw"), "new\r\n").error;
  lock.Reset();
  ASSERT_TRUE(failure.has_value());
  EXPECT_FALSE(failure->empty());
  EXPECT_EQ(TempFolder::Read(dir / L"fade.hsw"), "old\r\n");
  EXPECT_EQ(dir.Files(), std::vector<std::wstring>{L"fade.hsw"});
}

TEST(WriteFileReplacing, MissingFolderIsReported) {
  TempFolder dir;
  const auto failure = WriteFileReplacing(dir.U16(L"no-such-folder\\fade.hsw"), "x").error;
  ASSERT_TRUE(failure.has_value());
  EXPECT_TRUE(dir.Files().empty());
}

TEST(ReadWholeFile, ReadsBytesOrReportsWhy) {
  TempFolder dir;
  TempFolder::Write(dir / L"a.hsw", std::string("1,2\0,3", 6));
  const FileResult<std::string> read = ReadWholeFile(dir.U16(L"a.hsw"));
  EXPECT_EQ(read.error, std::nullopt);
  EXPECT_EQ(read.value, std::string("1,2\0,3", 6));
  const FileResult<std::string> missing = ReadWholeFile(dir.U16(L"missing.hsw"));
  EXPECT_TRUE(missing.error.has_value());
  EXPECT_TRUE(missing.value.empty());
}

TEST(FadeCommands, SaveThenLoadGivesTheValuesBack) {
  TempFolder dir;
  const FadeSettings fade = FadeSettings::FromArray({7, 0, 255, 62, 108, 1, 200, 99, 13});
  ASSERT_TRUE(SaveFadeTo(nullptr, dir.U16(L"v.hsw"), fade));
  EXPECT_EQ(TempFolder::Read(dir / L"v.hsw"), "7,0,255,62,108,1,200,99,13\r\n");
  const auto records = LoadFadeFrom(nullptr, dir.U16(L"v.hsw"));
  ASSERT_TRUE(records.has_value());
  EXPECT_EQ(*records, std::vector<FadeSettings>{fade});
}

TEST(FadeCommands, EmptyFileLoadsNothingSilently) {
  TempFolder dir;
  TempFolder::Write(dir / L"e.hsw", "");
  const auto records = LoadFadeFrom(nullptr, dir.U16(L"e.hsw"));
  ASSERT_TRUE(records.has_value());
  EXPECT_TRUE(records->empty());
}

TEST(FadeCommands, BadFileIsNamedWithLineAndValue) {
  TempFolder dir;
  TempFolder::Write(dir / L"bad.hsw", "1,2,3,4,5,6,7,8,9\r\n1,2,x,4,5,6,7,8,9\r\n");
  std::optional<std::vector<FadeSettings>> records;
  const std::wstring text =
      MessageOf(L"Load Fade", [&] { records = LoadFadeFrom(nullptr, dir.U16(L"bad.hsw")); });
  EXPECT_FALSE(records.has_value());
  EXPECT_NE(text.find(dir / L"bad.hsw"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"line 2, value 3"), std::wstring::npos) << text;
}

TEST(FadeCommands, UnreadableFileIsReported) {
  TempFolder dir;
  std::optional<std::vector<FadeSettings>> records;
  const std::wstring text =
      MessageOf(L"Load Fade", [&] { records = LoadFadeFrom(nullptr, dir.U16(L"gone.hsw")); });
  EXPECT_FALSE(records.has_value());
  EXPECT_NE(text.find(dir / L"gone.hsw"), std::wstring::npos) << text;
}

TEST(FadeCommands, FailedSaveNamesThePathAndKeepsTheOldFile) {
  TempFolder dir;
  TempFolder::Write(dir / L"keep.hsw", "1,1,1,1,1,1,1,1,1\r\n");
  File lock(CreateFileW((dir / L"keep.hsw").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  bool saved = true;
  const std::wstring text = MessageOf(
      L"Save Fade", [&] { saved = SaveFadeTo(nullptr, dir.U16(L"keep.hsw"), kPresets[0].settings); });
  lock.Reset();
  EXPECT_FALSE(saved);
  EXPECT_NE(text.find(dir / L"keep.hsw"), std::wstring::npos) << text;
  EXPECT_EQ(TempFolder::Read(dir / L"keep.hsw"), "1,1,1,1,1,1,1,1,1\r\n");
  EXPECT_EQ(dir.Files(), std::vector<std::wstring>{L"keep.hsw"});
}

}  // namespace
}  // namespace huesway::win
