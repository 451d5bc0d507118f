// The main window paints a preset or a loaded record once, after all nine bars are set: what
// it shows then is what a full repaint shows, the Change handlers still run inside the writes
// in canonical order, and a bar moved by the user still repaints its swatch and label at once.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowFixture.h"

namespace huesway::win::formtest {
namespace {

using PaintOnce = MainWindowTest;

constexpr const wchar_t* kPrefix[3] = {L"Red: ", L"Green: ", L"Blue: "};

// What the screen shows of the client area now, and after all of it is erased and repainted.
struct ShownAndRepainted {
  Pixels shown;
  Pixels repainted;
};

ShownAndRepainted ShownThenRepainted(HWND window) {
  Pixels shown = OnScreen(window);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return {std::move(shown), Pixels(window)};
}

TEST_F(PaintOnce, FadesLeaveTheWindowAsAFullRepaintDrawsIt) {
  // The focus away from the bars, whose focused thumb may blink between two reads.
  SetFocus(main.Command1.Hwnd());
  // Labels grow ("Red: 0" to "Red: 255") and shrink again, swatches and bars change, one
  // record leaves some bars as they are.
  const struct {
    const char* what;
    std::array<int, kChannelCount> values;
  } fades[] = {
      {"Blue-White", {0, 0, 178, 0, 100, 255, 0, 186, 255}},
      {"all at 255", {255, 255, 255, 255, 255, 255, 255, 255, 255}},
      {"Yellow-Green", {255, 255, 0, 37, 255, 108, 0, 255, 0}},
      {"some unchanged", {255, 7, 0, 37, 255, 9, 0, 255, 100}},
      {"all at 0", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& fade : fades) {
    SCOPED_TRACE(fade.what);
    std::array<double, kChannelCount> values{};
    for (std::size_t i = 0; i < kChannelCount; ++i) values[i] = fade.values[i];
    ASSERT_TRUE(main.ApplyFade(values));
    ExpectMirrors(FromValues(fade.values));
    const ShownAndRepainted window = ShownThenRepainted(main.Hwnd());
    EXPECT_TRUE(window.shown == window.repainted) << "the window shows something a repaint does not draw";
  }
  // A loaded file's records, and a preset from the menu.
  main.ApplyFadeRecords({FromValues({9, 99, 199, 1, 11, 111, 2, 22, 222})});
  ExpectMirrors(FromValues({9, 99, 199, 1, 11, 111, 2, 22, 222}));
  ShownAndRepainted window = ShownThenRepainted(main.Hwnd());
  EXPECT_TRUE(window.shown == window.repainted) << "after the loaded record";
  Choose(main.fade4);
  ExpectMirrors(PresetSettings(3));
  window = ShownThenRepainted(main.Hwnd());
  EXPECT_TRUE(window.shown == window.repainted) << "after the preset";
}

TEST_F(PaintOnce, ChangeHandlersRunInsideTheWritesInCanonicalOrder) {
  const FadeSettings before = FromValues({1, 2, 3, 4, 5, 6, 7, 8, 9});
  main.ApplyFadeRecords({before});
  const FadeSettings after = PresetSettings(1);
  std::vector<std::size_t> order;
  std::vector<std::unique_ptr<CallCounter>> changes;
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    changes.push_back(std::make_unique<CallCounter>(Bars()[channel]->onChange, [&, channel] {
      order.push_back(channel);
      // Its own label already follows; the bars after it still hold the old fade.
      EXPECT_EQ(ToWide(ValueLabel(channel).Caption()),
                kPrefix[channel % 3] + std::to_wstring(after[channel]));
      for (std::size_t later = channel + 1; later < kChannelCount; ++later) {
        EXPECT_EQ(Bars()[later]->Value(), before[later])
            << "bar " << later << " while " << channel << " changes";
      }
    }));
  }
  Choose(main.fade2);
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  ExpectMirrors(after);
}

TEST_F(PaintOnce, ABarMovedByTheUserRepaintsItsSwatchAndLabelAtOnce) {
  Choose(main.fade1);
  OnScreen(main.Hwnd());
  HWND bar = main.green2.Hwnd();
  const auto nothingPending = [](HWND window) { return GetUpdateRect(window, nullptr, FALSE) == FALSE; };
  const struct {
    const char* what;
    WORD code;
    int position;
    int value;
  } steps[] = {
      {"thumb dragged", SB_THUMBTRACK, 40, 40},
      {"thumb dragged on", SB_THUMBTRACK, 200, 200},
      {"thumb let go", SB_THUMBPOSITION, 120, 120},
      {"arrow", SB_LINELEFT, 0, 119},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    SendMessageW(main.Hwnd(), WM_HSCROLL, MAKEWPARAM(step.code, step.position),
                 reinterpret_cast<LPARAM>(bar));
    ASSERT_EQ(main.green2.Value(), step.value);
    // Painted before the message returned: nothing waits for a later paint, and the screen
    // already shows the new colour and text.
    EXPECT_TRUE(nothingPending(main.Picture2.Hwnd()));
    EXPECT_TRUE(nothingPending(main.Label2[1].Hwnd()));
    EXPECT_TRUE(nothingPending(bar));
    const COLORREF expected = RGB(37, step.value, 108);
    const Pixels swatch(main.Picture2.Hwnd());
    EXPECT_EQ(swatch.Count(expected), swatch.Width() * swatch.Height());
  }
}

}  // namespace
}  // namespace huesway::win::formtest
