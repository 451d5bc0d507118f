// huesway-fade against a plain copy of its own output, per format, at the longest text: in
// process (RunFadeTool against copying the string it returns) and as programs (the executable
// against cat of the same bytes, both writing to /dev/null).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iomanip>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "FadeTool.h"

#if defined(HUESWAY_FADE_EXE) && !defined(_WIN32)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#define HUESWAY_BENCH_PROCESSES 1
#endif

namespace {

// The formats measured, with the options that choose them.
const std::vector<std::vector<std::string>>& FormatArgs() {
  static const std::vector<std::vector<std::string>> formats = [] {
    std::vector<std::vector<std::string>> f;
    for (const char* name : {"font", "span", "bbcode", "ansi", "css", "json", "minimessage", "legacy"}) {
      f.push_back({"--format", name, "--preset", "Yellow-Green", "--bold"});
    }
    return f;
  }();
  return formats;
}

// The longest text the companion takes, mixed words with a few characters that formats escape.
std::string LongText() {
  std::string text;
  const std::string words = "Text To Fade... <&> ";
  while (text.size() < huesway::kMaxTextUnits) text += words[text.size() % words.size()];
  return text;
}

// Whether the build knows the format (the list above names some that older builds lack).
bool Known(std::size_t format) {
  std::string out, err;
  return huesway::RunFadeTool(FormatArgs()[format], "x", out, err) == huesway::kExitOk;
}

void BM_Companion(benchmark::State& state) {
  const auto format = static_cast<std::size_t>(state.range(0));
  if (!Known(format)) {
    state.SkipWithError("format not built");
    return;
  }
  const std::string input = LongText();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out, err;
    huesway::RunFadeTool(FormatArgs()[format], input, out, err);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(FormatArgs()[format][1]);
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The floor: the same output produced by copying it.
void BM_CopyOfOutput(benchmark::State& state) {
  const auto format = static_cast<std::size_t>(state.range(0));
  if (!Known(format)) {
    state.SkipWithError("format not built");
    return;
  }
  std::string output, err;
  huesway::RunFadeTool(FormatArgs()[format], LongText(), output, err);
  for (auto _ : state) {
    std::string copy = output;
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetLabel(FormatArgs()[format][1]);
  state.counters["bytes"] = static_cast<double>(output.size());
}

#ifdef HUESWAY_BENCH_PROCESSES
// Runs a program with standard input from inPath and standard output to /dev/null; returns its
// exit status.
int RunProgram(const std::vector<std::string>& argv, const std::string& inPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  const std::string path = "/tmp/huesway-companion-bench-" + std::to_string(getpid()) + "-" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

void BM_CompanionProgram(benchmark::State& state) {
  const auto format = static_cast<std::size_t>(state.range(0));
  if (!Known(format)) {
    state.SkipWithError("format not built");
    return;
  }
  const std::string inPath = WriteTemp("in", LongText() + "\n");
  std::vector<std::string> argv = {HUESWAY_FADE_EXE};
  argv.insert(argv.end(), FormatArgs()[format].begin(), FormatArgs()[format].end());
  for (auto _ : state) {
    if (RunProgram(argv, inPath) != 0) state.SkipWithError("huesway-fade failed");
  }
  std::remove(inPath.c_str());
  state.SetLabel(FormatArgs()[format][1]);
}

void BM_CatOfOutput(benchmark::State& state) {
  const auto format = static_cast<std::size_t>(state.range(0));
  if (!Known(format)) {
    state.SkipWithError("format not built");
    return;
  }
  std::string output, err;
  huesway::RunFadeTool(FormatArgs()[format], LongText(), output, err);
  const std::string outPath = WriteTemp("out", output);
  for (auto _ : state) {
    if (RunProgram({"cat"}, outPath) != 0) state.SkipWithError("cat failed");
  }
  std::remove(outPath.c_str());
  state.SetLabel(FormatArgs()[format][1]);
}
#endif

void Formats(benchmark::internal::Benchmark* b) {
  for (std::size_t i = 0; i < FormatArgs().size(); ++i) b->Arg(static_cast<std::int64_t>(i));
  b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Companion)->Apply(Formats);
BENCHMARK(BM_CopyOfOutput)->Apply(Formats);
#ifdef HUESWAY_BENCH_PROCESSES
BENCHMARK(BM_CompanionProgram)->Apply(Formats);
BENCHMARK(BM_CatOfOutput)->Apply(Formats);
#endif

// The console output, then each format's medians side by side with their ratio.
class PairReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      times_[run.run_name.function_name][std::stoul(run.run_name.args)] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    const struct {
      const char* what;
      const char* measured;
      const char* floor;
    } pairs[] = {{"in process, against a copy of the output", "BM_Companion", "BM_CopyOfOutput"},
                 {"as programs, against cat of the output", "BM_CompanionProgram", "BM_CatOfOutput"}};
    for (const auto& pair : pairs) {
      const auto& measured = times_[pair.measured];
      const auto& floor = times_[pair.floor];
      if (measured.empty()) continue;
      out << "\nhuesway-fade " << pair.what << " (medians, same run):\n";
      for (const auto& [format, us] : measured) {
        const auto f = floor.find(format);
        if (f == floor.end() || f->second <= 0) continue;
        out << "  " << std::left << std::setw(12) << FormatArgs()[format][1] << std::right << std::fixed
            << std::setprecision(1) << std::setw(10) << us << " us  floor " << std::setw(10) << f->second
            << " us  ratio " << std::setprecision(2) << us / f->second << "\n";
      }
    }
  }

 private:
  std::map<std::string, std::map<std::size_t, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PairReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
