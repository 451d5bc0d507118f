// huesway-fade against a plain copy of its own output, per format, at the window's longest text:
// in process (RunFadeTool against copying the string it returns) and as programs (the executable
// against cat of the same bytes, both writing to /dev/null); and as programs at 10 MB of input.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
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
  while (text.size() < huesway::kMaxFadeTextUnits) text += words[text.size() % words.size()];
  return text;
}

// Whether the build knows the format (the list above names some that older builds lack).
bool Known(std::size_t format) {
  std::string out, err;
  return huesway::RunFadeTool(FormatArgs()[format], "x", out, err) == huesway::kExitOk;
}

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Each iteration times the measured step and then its floor, one right after the other, so that
// the load of a shared machine falls on both alike; the counters are the medians of each and of
// the ratios of the pairs.
template <typename Measured, typename Floor>
void TimePairs(benchmark::State& state, Measured measured, Floor floor) {
  std::vector<double> a, b, ratios;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    measured();
    const auto t1 = Clock::now();
    floor();
    const auto t2 = Clock::now();
    const double x = std::chrono::duration<double, std::micro>(t1 - t0).count();
    const double y = std::chrono::duration<double, std::micro>(t2 - t1).count();
    a.push_back(x);
    b.push_back(y);
    if (y > 0) ratios.push_back(x / y);
  }
  state.counters["companion_us"] = Median(a);
  state.counters["floor_us"] = Median(b);
  state.counters["ratio"] = Median(ratios);
}

// The pipeline in process against copying the string it returns.
void BM_CompanionAgainstCopy(benchmark::State& state) {
  const auto format = static_cast<std::size_t>(state.range(0));
  if (!Known(format)) {
    state.SkipWithError("format not built");
    return;
  }
  const std::string input = LongText();
  std::string output, err;
  huesway::RunFadeTool(FormatArgs()[format], input, output, err);
  TimePairs(
      state,
      [&] {
        // As the program runs it: the output handed on a piece at a time, here to nowhere.
        std::string e;
        huesway::RunFadeTool(
            FormatArgs()[format], [&input](std::size_t) -> std::optional<std::string> { return input; },
            [](std::string_view piece) {
              benchmark::DoNotOptimize(piece.data());
              return true;
            },
            e);
      },
      [&] {
        std::string copy = output;
        benchmark::DoNotOptimize(copy.data());
      });
  state.SetLabel(FormatArgs()[format][1]);
}

#ifdef HUESWAY_BENCH_PROCESSES
// Runs a program with standard input from inPath and standard output to outPath; returns its
// exit status.
int RunProgram(const std::vector<std::string>& argv, const std::string& inPath,
               const std::string& outPath = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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

// The program against cat of its saved output, in pairs; both files are removed after.
void TimeAgainstCat(benchmark::State& state, const std::vector<std::string>& argv, const std::string& inPath,
                    const std::string& outPath, bool ok, const std::string& label) {
  TimePairs(
      state, [&] { ok = RunProgram(argv, inPath) == 0 && ok; },
      [&] { ok = RunProgram({"cat"}, outPath) == 0 && ok; });
  if (!ok) state.SkipWithError("a program failed");
  std::remove(inPath.c_str());
  std::remove(outPath.c_str());
  state.SetLabel(label);
}

// The executable against cat of its output, both from a file to /dev/null.
void BM_CompanionAgainstCat(benchmark::State& state) {
  const auto format = static_cast<std::size_t>(state.range(0));
  if (!Known(format)) {
    state.SkipWithError("format not built");
    return;
  }
  const std::string inPath = WriteTemp("in", LongText() + "\n");
  std::string output, err;
  huesway::RunFadeTool(FormatArgs()[format], LongText(), output, err);
  const std::string outPath = WriteTemp("out", output);
  std::vector<std::string> argv = {HUESWAY_FADE_EXE};
  argv.insert(argv.end(), FormatArgs()[format].begin(), FormatArgs()[format].end());
  TimeAgainstCat(state, argv, inPath, outPath, true, FormatArgs()[format][1]);
}

// The formats of the 10 MB run: the longest output per character, the chat form, and the one
// whose colours are a gradient.
const std::vector<std::string>& LargeFormats() {
  static const std::vector<std::string> formats = {"font", "legacy", "css"};
  return formats;
}

// 10 MB of input, the whole process against cat of its output, both to /dev/null: the companion
// has no length bound, and its cost beyond copying its output is what this measures.
void BM_CompanionTenMegabytesAgainstCat(benchmark::State& state) {
  const std::string& format = LargeFormats()[static_cast<std::size_t>(state.range(0))];
  std::string input;
  const std::string words = "Text To Fade... <&> ";
  input.reserve(10u << 20);
  while (input.size() < (10u << 20)) input += words[input.size() % words.size()];
  const std::string inPath = WriteTemp("large-in", input + "\n");
  input.clear();
  input.shrink_to_fit();
  const std::string outPath = "/tmp/huesway-companion-bench-" + std::to_string(getpid()) + "-large-out";
  const std::vector<std::string> argv = {HUESWAY_FADE_EXE, "--format", format, "--preset", "Yellow-Green"};
  const bool saved = RunProgram(argv, inPath, outPath) == 0;
  TimeAgainstCat(state, argv, inPath, outPath, saved, format);
}
#endif

void Formats(benchmark::internal::Benchmark* b) {
  for (std::size_t i = 0; i < FormatArgs().size(); ++i) b->Arg(static_cast<std::int64_t>(i));
  b->Unit(benchmark::kMicrosecond)->Iterations(101);
}

BENCHMARK(BM_CompanionAgainstCopy)->Apply(Formats);
#ifdef HUESWAY_BENCH_PROCESSES
BENCHMARK(BM_CompanionAgainstCat)->Apply(Formats);
// Few pairs: each moves some hundreds of megabytes. More with --benchmark_repetitions.
BENCHMARK(BM_CompanionTenMegabytesAgainstCat)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

// The name of a format of the 10 MB run, where the build runs programs.
std::string LargeName(std::size_t format) {
#ifdef HUESWAY_BENCH_PROCESSES
  return LargeFormats()[format];
#else
  return std::to_string(format);
#endif
}

// The console output, then each format's medians side by side with the median ratio.
class PairReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions the median stands for the pair; the single runs, the mean, the spread and
      // the variation do not.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (run.error_occurred || !run.counters.count("ratio") || (!median && !single)) continue;
      rows_[run.run_name.function_name][std::stoul(run.run_name.args)] = {
          run.counters.at("companion_us").value, run.counters.at("floor_us").value,
          run.counters.at("ratio").value};
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    const struct {
      const char* what;
      const char* name;
      bool large;
    } pairs[] = {
        {"in process, against a copy of the output, 32,767 characters", "BM_CompanionAgainstCopy", false},
        {"as programs, against cat of the output, 32,767 characters", "BM_CompanionAgainstCat", false},
        {"as programs, against cat of the output, 10 MB of input", "BM_CompanionTenMegabytesAgainstCat",
         true}};
    for (const auto& pair : pairs) {
      const auto found = rows_.find(pair.name);
      if (found == rows_.end()) continue;
      out << "\nhuesway-fade " << pair.what << " (medians of pairs, same run):\n";
      for (const auto& [format, row] : found->second) {
        const std::string name = pair.large ? LargeName(format) : FormatArgs()[format][1];
        out << "  " << std::left << std::setw(12) << name << std::right << std::fixed << std::setprecision(1)
            << std::setw(10) << row[0] << " us  floor " << std::setw(10) << row[1] << " us  ratio "
            << std::setprecision(2) << row[2] << "\n";
      }
    }
  }

 private:
  std::map<std::string, std::map<std::size_t, std::array<double, 3>>> rows_;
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
