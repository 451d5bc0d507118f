// The n-stop fade at its heaviest (64 stops, OKLab, the longest text) against the window's
// three-stop sRGB FadeText in the same run, both writing the window's markup (the n-stop fade through
// the companion's font format, in UTF-8); medians and ratio.
#include <benchmark/benchmark.h>

#include <iomanip>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "FadeFormats.h"
#include "FadeText.h"
#include "StopFade.h"

namespace {

using namespace huesway;

constexpr std::size_t kLength = huesway::kMaxFadeTextUnits;

std::u16string SampleText() {
  std::u16string text;
  const std::u16string_view words = u"Text To Fade... ";
  while (text.size() < kLength) text.push_back(words[text.size() % words.size()]);
  return text;
}

StopFade SixtyFourStops(ColorSpace space) {
  StopFade fade;
  for (std::size_t j = 0; j < kMaxStops; ++j) {
    const auto v = static_cast<std::int16_t>(j * 4);
    fade.colors.push_back({v, static_cast<std::int16_t>(255 - v), static_cast<std::int16_t>((j * 97) % 256)});
  }
  fade.positions = EvenPositions(kMaxStops);
  fade.space = space;
  return fade;
}

void BM_FadeText(benchmark::State& state) {
  const std::u16string text = SampleText();
  for (auto _ : state) {
    std::u16string markup = FadeText(kPresets[0].settings, text, {});
    benchmark::DoNotOptimize(markup.data());
  }
}

void BM_StopFadeFont(benchmark::State& state) {
  const auto space = static_cast<ColorSpace>(state.range(0));
  const StopFade fade = SixtyFourStops(space);
  const std::u16string text = SampleText();
  for (auto _ : state) {
    std::string markup = WriteFade(FadeFormat::Font, fade, text, FadeStyle{});
    benchmark::DoNotOptimize(markup.data());
  }
  state.SetLabel(std::string(ColorSpaceName(space)));
}

BENCHMARK(BM_FadeText)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_StopFadeFont)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The console output, then each space's median against FadeText's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (run.error_occurred || (!median && !single)) continue;
      const double us = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
      if (run.run_name.function_name == "BM_FadeText") {
        fadeText_ = us;
      } else {
        spaces_[std::stoi(run.run_name.args)] = us;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << "\n64 stops against FadeText's three, " << kLength << " characters (medians, same run):\n";
    for (const auto& [space, us] : spaces_) {
      out << "  " << std::left << std::setw(8) << ColorSpaceName(static_cast<ColorSpace>(space)) << std::right
          << std::fixed << std::setprecision(1) << std::setw(10) << us << " us  FadeText " << std::setw(8)
          << fadeText_ << " us  ratio " << std::setprecision(2) << (fadeText_ > 0 ? us / fadeText_ : 0)
          << "\n";
    }
  }

 private:
  double fadeText_ = 0;
  std::map<int, double> spaces_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
