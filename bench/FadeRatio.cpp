// The FadeText reference benchmark, the ratio reporter and the main of the programs that use them.
#include "FadeRatio.h"

#include <benchmark/benchmark.h>

#include <iomanip>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "FadeText.h"

namespace huesway::bench {
namespace {

constexpr const char* kReference = "BM_FadeTextOfLength";

// Each character of the input gives a 28-character element; each style adds 7.
struct FadeInput {
  std::size_t characters;
  FadeStyle style;
};

FadeInput InputForLength(std::int64_t length) {
  const std::size_t wanted = static_cast<std::size_t>(length < 0 ? 0 : length);
  FadeInput best{wanted / 28, {}};
  std::size_t bestDistance = static_cast<std::size_t>(-1);
  for (int styles = 0; styles <= 3; ++styles) {
    const std::size_t extra = 7u * static_cast<std::size_t>(styles);
    if (wanted < extra) continue;
    const std::size_t characters = (wanted - extra) / 28;
    const std::size_t distance = wanted - (characters * 28 + extra);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = {characters, {styles >= 1, styles >= 2, styles >= 3}};
    }
  }
  return best;
}

std::u16string SampleText(std::size_t length) {
  std::u16string text;
  const std::u16string_view words = u"Text To Fade... ";
  while (text.size() < length) text.push_back(words[text.size() % words.size()]);
  return text;
}

void BM_FadeTextOfLength(benchmark::State& state) {
  const FadeInput input = InputForLength(state.range(0));
  const std::u16string text = SampleText(input.characters);
  std::size_t length = 0;
  for (auto _ : state) {
    std::u16string markup = FadeText(kPresets[0].settings, text, input.style);
    length = markup.size();
    benchmark::DoNotOptimize(markup.data());
  }
  state.counters["markup"] = static_cast<double>(length);
}

double Milliseconds(const benchmark::BenchmarkReporter::Run& run) {
  return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
}

// The console output as usual, then a table of medians (or single runs, without
// repetitions) with their ratio to FadeText of the same length.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      const std::string name = run.run_name.function_name + "/" + run.run_name.args;
      if (!times_.count(name)) order_.push_back(name);
      times_[name] = Milliseconds(run);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << "\nMedians against FadeText at the same length (same run):\n";
    for (const std::string& name : order_) {
      const std::string length = name.substr(name.rfind('/') + 1);
      if (name.rfind(kReference, 0) == 0) continue;
      out << "  " << std::left << std::setw(48) << name << std::right << std::fixed << std::setprecision(3)
          << std::setw(10) << times_[name] << " ms";
      const auto reference = times_.find(std::string(kReference) + "/" + length);
      if (reference != times_.end() && reference->second > 0) {
        out << "   FadeText " << std::setw(8) << reference->second << " ms   ratio " << std::setprecision(4)
            << times_[name] / reference->second;
      }
      out << "\n";
    }
  }

 private:
  std::vector<std::string> order_;
  std::map<std::string, double> times_;
};

}  // namespace

std::u16string MarkupOfLength(std::int64_t length) {
  const FadeInput input = InputForLength(length);
  return FadeText(kPresets[0].settings, SampleText(input.characters), input.style);
}

bool RegisterFadeTextReference(std::initializer_list<std::int64_t> lengths) {
  static std::set<std::int64_t> registered;
  for (std::int64_t length : lengths) {
    if (!registered.insert(length).second) continue;
    benchmark::RegisterBenchmark(kReference, BM_FadeTextOfLength)
        ->Arg(length)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  return true;
}

}  // namespace huesway::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  huesway::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
