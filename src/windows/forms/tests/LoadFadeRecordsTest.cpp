// Loading fade files of many records: the window ends as applying every record in turn leaves
// it, and gets there with one regeneration.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FadeCommands.h"
#include "FadeFile.h"
#include "MainWindowFixture.h"
#include "TempFolder.h"

namespace huesway::win::formtest {
namespace {

using test::TempFolder;

// Records of scattered values, the same at every run.
std::vector<FadeSettings> ScatteredRecords(std::size_t count) {
  std::vector<FadeSettings> records(count);
  std::uint32_t state = 12345;
  for (FadeSettings& record : records) {
    for (std::size_t i = 0; i < kChannelCount; ++i) {
      state = state * 1664525u + 1013904223u;
      record[i] = static_cast<std::int16_t>(state >> 24);
    }
  }
  return records;
}

class LoadFadeRecords : public MainWindowTest {
 protected:
  // Everything of the window that a record can reach.
  struct Shown {
    FadeSettings bars;
    std::vector<std::u16string> labels;  // caption and window text of each
    std::vector<COLORREF> swatchColors;
    std::vector<Pixels> swatches;
    std::u16string markup;
    Pixels preview;
    bool operator==(const Shown&) const = default;
  };
  Shown Snapshot() {
    Shown shown{BarValues(), {}, {}, {}, main.Text2.Text(), OnScreen(main.Picture4.Hwnd())};
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
      shown.labels.push_back(std::u16string(ValueLabel(channel).Caption()));
      shown.labels.push_back(TextOf(ValueLabel(channel).Hwnd()));
    }
    for (std::size_t stop = 0; stop < kStopCount; ++stop) {
      shown.swatchColors.push_back(Swatch(stop).BackColor());
      shown.swatches.push_back(OnScreen(Swatch(stop).Hwnd()));
    }
    return shown;
  }

  // The state a load starts from: a preset, Bold, and a hand edit in the markup box.
  void StartState() {
    Choose(main.fade2);
    if (main.bold.Value() == CheckState::Unchecked) Click(main.bold.Hwnd());
    HandEditMarkup(u"hand edit");
  }
};

TEST_F(LoadFadeRecords, EndAsApplyingEachInTurnLeavesTheWindowAfterOneRegeneration) {
  const FadeSettings shownBefore = PresetSettings(1);
  FadeSettings shareStops = shownBefore;  // the first stop as before, the others new
  for (std::size_t i = 3; i < kChannelCount; ++i) shareStops[i] = static_cast<std::int16_t>(10 * i);
  struct Case {
    const char* what;
    std::vector<FadeSettings> records;
  };
  const std::vector<Case> cases{
      {"one record", {PresetSettings(3)}},
      {"the last record is the fade shown before the load",
       {PresetSettings(0), PresetSettings(3), shownBefore}},
      {"the last record keeps some bars where the one before left them",
       {FromValues({0, 0, 0, 255, 255, 255, 0, 0, 0}), FromValues({0, 0, 0, 255, 255, 255, 9, 9, 9})}},
      {"the last record shares a stop with the start", {PresetSettings(0), shareStops}},
      {"the same record twice", {PresetSettings(2), PresetSettings(2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartState();
    for (const FadeSettings& record : c.records) {
      std::array<double, kChannelCount> values{};
      for (std::size_t i = 0; i < kChannelCount; ++i) values[i] = record[i];
      ASSERT_TRUE(main.ApplyFade(values));
    }
    const Shown inTurn = Snapshot();

    StartState();
    CallCounter generates(main.Command1.onClick);
    main.ApplyFadeRecords(c.records);
    EXPECT_EQ(generates.count, 1);
    EXPECT_TRUE(Snapshot() == inTurn) << "the window differs from what applying each record leaves";
    ExpectMirrors(c.records.back());
    EXPECT_EQ(main.Text2.Text(), FadeText(c.records.back(), u"Text To Fade...", {true, false, false}));
  }
}

TEST_F(LoadFadeRecords, AFileOfManyRecordsRegeneratesOnceAndChangesEachBarAtMostOnce) {
  TempFolder folder;
  const std::vector<FadeSettings> records = ScatteredRecords(200);
  std::string bytes;
  for (const FadeSettings& record : records) bytes += FormatFadeRecord(record);
  TempFolder::Write(folder / u"many.hsw", bytes);
  Choose(main.fade1);

  const auto loaded = LoadFadeFrom(main.Hwnd(), folder / u"many.hsw");
  ASSERT_TRUE(loaded.has_value());
  ASSERT_EQ(*loaded, records);
  CallCounter generates(main.Command1.onClick);
  const auto changes = CountBarChanges();
  main.ApplyFadeRecords(*loaded);

  EXPECT_EQ(generates.count, 1);
  EXPECT_LE(Total(changes), static_cast<int>(kChannelCount));
  ExpectMirrors(records.back());
  const std::u16string markup = FadeText(records.back(), u"Text To Fade...", {});
  EXPECT_EQ(main.Text2.Text(), markup);
  ExpectPreviewShows(OnScreen(main.Picture4.Hwnd()), markup, RGB(0, 0, 0));
}

}  // namespace
}  // namespace huesway::win::formtest
