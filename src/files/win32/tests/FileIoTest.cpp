// Replacing writes, whole-file reads and the messages of the fade commands.
#include "FadeCommands.h"
#include "FileIo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Handles.h"
#include "MessageOf.h"
#include "Strings.h"
#include "TempFolder.h"
#include "Text.h"

namespace huesway::win {
namespace {

using test::MessageOf;
using test::Narrow;
using test::TempFolder;

TEST(WriteFileReplacing, WritesAndReplacesLeavingNoTemporaryFile) {
  TempFolder dir;
  const std::u16string target = dir / u"fade.hsw";
  ASSERT_EQ(WriteFileReplacing(target, "first\r\n").error, std::nullopt);
  EXPECT_EQ(TempFolder::Read(dir / u"fade.hsw"), "first\r\n");
  ASSERT_EQ(WriteFileReplacing(target, "2\r\n").error, std::nullopt);
  EXPECT_EQ(TempFolder::Read(dir / u"fade.hsw"), "2\r\n");
  EXPECT_EQ(dir.Files(), std::vector<std::u16string>{u"fade.hsw"});
}

TEST(WriteFileReplacing, FailureKeepsTheOldFileAndCleansUp) {
  TempFolder dir;
  TempFolder::Write(dir / u"fade.hsw", "old\r\n");
  // Held open without sharing, the target cannot be replaced.
  File lock(CreateFileW(WidePtr(dir / u"fade.hsw"), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(lock);
  const auto failure = WriteFileReplacing(dir / u"fade.hsw", "new\r\n").error;
  lock.Reset();
  ASSERT_TRUE(failure.has_value());
  EXPECT_FALSE(failure->empty());
  EXPECT_EQ(TempFolder::Read(dir / u"fade.hsw"), "old\r\n");
  EXPECT_EQ(dir.Files(), std::vector<std::u16string>{u"fade.hsw"});
}

TEST(WriteFileReplacing, MissingFolderIsReported) {
  TempFolder dir;
  const auto failure = WriteFileReplacing(dir / u"no-such-folder\\fade.hsw", "x").error;
  ASSERT_TRUE(failure.has_value());
  EXPECT_TRUE(dir.Files().empty());
}

TEST(ReadWholeFile, ReadsBytesOrReportsWhy) {
  TempFolder dir;
  TempFolder::Write(dir / u"a.hsw", std::string("1,2\0,3", 6));
  const FileResult<std::string> read = ReadWholeFile(dir / u"a.hsw");
  EXPECT_EQ(read.error, std::nullopt);
  EXPECT_EQ(read.value, std::string("1,2\0,3", 6));
  const FileResult<std::string> missing = ReadWholeFile(dir / u"missing.hsw");
  EXPECT_TRUE(missing.error.has_value());
  EXPECT_TRUE(missing.value.empty());
}

TEST(FadeCommands, SaveThenLoadGivesTheValuesBack) {
  TempFolder dir;
  const FadeSettings fade = FadeSettings::FromArray({7, 0, 255, 62, 108, 1, 200, 99, 13});
  ASSERT_TRUE(SaveFadeTo(nullptr, dir / u"v.hsw", fade));
  EXPECT_EQ(TempFolder::Read(dir / u"v.hsw"), "7,0,255,62,108,1,200,99,13\r\n");
  const auto records = LoadFadeFrom(nullptr, dir / u"v.hsw");
  ASSERT_TRUE(records.has_value());
  EXPECT_EQ(*records, std::vector<FadeSettings>{fade});
}

TEST(FadeCommands, EmptyFileLoadsNothingSilently) {
  TempFolder dir;
  TempFolder::Write(dir / u"e.hsw", "");
  const auto records = LoadFadeFrom(nullptr, dir / u"e.hsw");
  ASSERT_TRUE(records.has_value());
  EXPECT_TRUE(records->empty());
}

TEST(FadeCommands, BadFileIsNamedWithLineAndValue) {
  TempFolder dir;
  TempFolder::Write(dir / u"bad.hsw", "1,2,3,4,5,6,7,8,9\r\n1,2,x,4,5,6,7,8,9\r\n");
  std::optional<std::vector<FadeSettings>> records;
  const std::u16string text =
      MessageOf(u"Load Fade", [&] { records = LoadFadeFrom(nullptr, dir / u"bad.hsw"); });
  EXPECT_FALSE(records.has_value());
  EXPECT_NE(text.find(dir / u"bad.hsw"), std::u16string::npos) << Narrow(text);
  EXPECT_NE(text.find(u"line 2, value 3"), std::u16string::npos) << Narrow(text);
}

TEST(FadeCommands, UnreadableFileIsReported) {
  TempFolder dir;
  std::optional<std::vector<FadeSettings>> records;
  const std::u16string text =
      MessageOf(u"Load Fade", [&] { records = LoadFadeFrom(nullptr, dir / u"gone.hsw"); });
  EXPECT_FALSE(records.has_value());
  EXPECT_NE(text.find(dir / u"gone.hsw"), std::u16string::npos) << Narrow(text);
}

TEST(FadeCommands, FailedSaveNamesThePathAndKeepsTheOldFile) {
  TempFolder dir;
  TempFolder::Write(dir / u"keep.hsw", "1,1,1,1,1,1,1,1,1\r\n");
  File lock(CreateFileW(WidePtr(dir / u"keep.hsw"), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  bool saved = true;
  const std::u16string text =
      MessageOf(u"Save Fade", [&] { saved = SaveFadeTo(nullptr, dir / u"keep.hsw", kPresets[0].settings); });
  lock.Reset();
  EXPECT_FALSE(saved);
  EXPECT_NE(text.find(dir / u"keep.hsw"), std::u16string::npos) << Narrow(text);
  EXPECT_EQ(TempFolder::Read(dir / u"keep.hsw"), "1,1,1,1,1,1,1,1,1\r\n");
  EXPECT_EQ(dir.Files(), std::vector<std::u16string>{u"keep.hsw"});
}

}  // namespace
}  // namespace huesway::win
