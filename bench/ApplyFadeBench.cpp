// A preset (or a loaded record) and a chosen preview colour on the real main window, under
// Wine, from the command to the painted window, against the floor of their drawing: one
// repaint of exactly the controls that change, plus Generate or the render.
#include <windows.h>

#include <commctrl.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "BenchMainWindow.h"
#include "Form1.h"
#include "MessageLoop.h"
#include "RenderPreview.h"

namespace {

using namespace huesway;
using namespace huesway::win;

using bench::MainWindow;

std::array<double, kChannelCount> Values(const FadeSettings& settings) {
  std::array<double, kChannelCount> values{};
  for (std::size_t i = 0; i < kChannelCount; ++i) values[i] = settings[i];
  return values;
}

// Runs the command and its floor in turn at every iteration, so that both meet the same load
// of the machine, and reports the median of each and their ratio. The iteration time is the
// command's.
template <typename Command, typename Floor>
void AgainstFloor(benchmark::State& state, Command command, Floor floor) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> commandTimes;
  std::vector<double> floorTimes;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    command();
    const Clock::time_point between = Clock::now();
    floor();
    const Clock::time_point end = Clock::now();
    commandTimes.push_back(std::chrono::duration<double, std::milli>(between - start).count());
    floorTimes.push_back(std::chrono::duration<double, std::milli>(end - between).count());
    state.SetIterationTime(std::chrono::duration<double>(between - start).count());
  }
  const auto median = [](std::vector<double>& times) {
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2),
                     times.end());
    return times[times.size() / 2];
  };
  if (commandTimes.empty()) return;
  const double commandMs = median(commandTimes);
  const double floorMs = median(floorTimes);
  state.counters["command_ms"] = commandMs;
  state.counters["floor_ms"] = floorMs;
  state.counters["ratio"] = floorMs > 0 ? commandMs / floorMs : 0;
}

// Two presets that differ in all nine channels, taken in turn, so that every command changes
// every bar, swatch and label. The floor: the nine bars, the three swatches and the nine
// labels' places on the form (before and after the command) invalidated and painted in one
// pass, then Generate and its painting.
void BM_PresetAgainstFloor(benchmark::State& state) {
  MainWindow window;
  Form1& form = window.form;
  std::vector<Label*> labels;
  for (auto* row : {&form.Label1, &form.Label2, &form.Label3}) {
    for (Label& label : *row) labels.push_back(&label);
  }
  const auto placeOf = [&](Label* label) {
    RECT place{};
    GetWindowRect(label->Hwnd(), &place);
    MapWindowPoints(HWND_DESKTOP, form.Hwnd(), reinterpret_cast<POINT*>(&place), 2);
    return place;
  };
  // What the labels covered before the last command and after it: a label's text changes
  // there.
  std::vector<RECT> labelAreas(labels.size());
  std::int64_t step = 0;
  const auto preset = [&] {
    for (std::size_t i = 0; i < labels.size(); ++i) labelAreas[i] = placeOf(labels[i]);
    form.ApplyFade(Values(kPresets[step++ % 2 == 0 ? 1 : 0].settings));
    window.FinishPainting();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const RECT after = placeOf(labels[i]);
      UnionRect(&labelAreas[i], &labelAreas[i], &after);
    }
  };
  preset();
  std::vector<HWND> changing;
  for (ScrollBar* bar : {&form.red1, &form.green1, &form.blue1, &form.red2, &form.green2, &form.blue2,
                         &form.red3, &form.green3, &form.blue3}) {
    changing.push_back(bar->Hwnd());
  }
  for (PictureBox* swatch : {&form.Picture1, &form.Picture2, &form.Picture3})
    changing.push_back(swatch->Hwnd());
  const auto floor = [&] {
    for (HWND control : changing) RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE);
    for (const RECT& area : labelAreas) {
      RedrawWindow(form.Hwnd(), &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    window.FinishPainting();
    form.Command1.SetValue(true);
    window.FinishPainting();
  };
  AgainstFloor(state, preset, floor);
}
BENCHMARK(BM_PresetAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a click on the preview does once a colour has been chosen in the dialog (as
// Picture4_Click does once PickColor has set it): the new background, and the markup drawn
// again on it. The floor: the preview invalidated and rendered on that background, painted once.
void BM_ChosenColourAgainstFloor(benchmark::State& state) {
  MainWindow window;
  Form1& form = window.form;
  form.ApplyFade(Values(kPresets[1].settings));
  window.FinishPainting();
  std::int64_t step = 0;
  const auto chosen = [&] {
    {
      const Form::PaintBatch batch(form);
      form.Picture4.SetBackColor(step++ % 2 == 0 ? 0x00FFFFFF : 0x00000000);
      RenderPreview(form.Picture4, form.Text2.Text(), DoEvents);
    }
    window.FinishPainting();
  };
  const auto floor = [&] {
    RedrawWindow(form.Picture4.Hwnd(), nullptr, nullptr, RDW_INVALIDATE);
    RenderPreview(form.Picture4, form.Text2.Text(), DoEvents);
    window.FinishPainting();
  };
  AgainstFloor(state, chosen, floor);
}
BENCHMARK(BM_ChosenColourAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
