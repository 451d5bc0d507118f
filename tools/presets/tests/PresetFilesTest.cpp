// The preset fade files: one per preset, each loading back as exactly that preset.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "FadeFile.h"
#include "PresetFiles.h"

namespace huesway {
namespace {

std::filesystem::path FreshFolder() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (std::string("huesway-presets-") + info->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(PresetFiles, EachPresetLoadsBackFromTheFileNamedAfterIt) {
  const std::filesystem::path folder = FreshFolder();
  ASSERT_EQ(WritePresetFiles(folder), "");

  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, static_cast<int>(kPresets.size()));
  for (const Preset& preset : kPresets) {
    std::ifstream file(folder / PresetFileName(preset), std::ios::binary);
    ASSERT_TRUE(file) << PresetFileName(preset);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const FadeFileContents contents = ReadFadeFile(bytes);
    ASSERT_FALSE(contents.error) << PresetFileName(preset);
    ASSERT_EQ(contents.records.size(), 1u);
    EXPECT_EQ(contents.records[0].ToArray(), preset.settings.ToArray()) << PresetFileName(preset);
  }
  std::filesystem::remove_all(folder);
}

TEST(PresetFiles, NamesAreTheMenuCaptions) {
  EXPECT_EQ(PresetFileName(kPresets[0]), "Yellow-Green.hsw");
  EXPECT_EQ(PresetFileName(kPresets[3]), "Blue-Violet-Blue.hsw");
}

TEST(PresetFiles, AMissingFolderIsReported) {
  const std::filesystem::path folder = FreshFolder() / "absent";
  const std::string failure = WritePresetFiles(folder);
  EXPECT_NE(failure.find(PresetFileName(kPresets[0])), std::string::npos) << failure;
}

}  // namespace
}  // namespace huesway
