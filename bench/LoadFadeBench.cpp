// Load Fade below its dialog, under Wine: reading, checking and applying fade files of many
// records on the real main window.
#include <windows.h>

#include <commctrl.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchMainWindow.h"
#include "FadeCommands.h"
#include "FadeFile.h"
#include "Form1.h"
#include "Handles.h"
#include "MessageLoop.h"
#include "Text.h"

namespace {

using namespace huesway;
using namespace huesway::win;

// The largest file the reader takes.
constexpr std::size_t kLargestFile = 16 * 1024 * 1024;

FadeSettings Scattered(std::uint32_t& state) {
  FadeSettings record;
  for (std::size_t i = 0; i < kChannelCount; ++i) {
    state = state * 1664525u + 1013904223u;
    record[i] = static_cast<std::int16_t>(state >> 24);
  }
  return record;
}

std::string ScatteredRecords(std::size_t count) {
  std::string bytes;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < count; ++i) bytes += FormatFadeRecord(Scattered(state));
  return bytes;
}

// `unit` repeated up to kLargestFile bytes; blank lines, which hold no field, make up the rest.
std::string LargestFileOf(const std::string& unit) {
  std::string bytes;
  bytes.reserve(kLargestFile);
  while (bytes.size() + unit.size() <= kLargestFile) bytes += unit;
  while (bytes.size() + 2 <= kLargestFile) bytes += "\r\n";
  if (bytes.size() < kLargestFile) bytes += ' ';
  return bytes;
}

// One file in the temporary folder for the process's life.
class BenchFile {
 public:
  explicit BenchFile(const std::string& name, const std::string& bytes) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    path_ = huesway::win::FromWide(folder) + u"huesway-load-bench-" +
            huesway::win::Decimal(GetCurrentProcessId()) + u"-" + std::u16string(name.begin(), name.end()) +
            u".hsw";
    const huesway::win::File file(
        CreateFileW(huesway::win::WidePtr(path_), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  BenchFile(const BenchFile&) = delete;
  BenchFile& operator=(const BenchFile&) = delete;
  ~BenchFile() { DeleteFileW(huesway::win::WidePtr(path_)); }
  const std::u16string& Path() const { return path_; }

 private:
  std::u16string path_;
};

using bench::MainWindow;

// What Load Fade does once its dialog has closed.
void Load(benchmark::State& state, const std::string& bytes) {
  const BenchFile file("file", bytes);
  MainWindow window;
  std::size_t records = 0;
  for (auto _ : state) {
    // Each load changes every bar, as loading a fade other than the one shown does.
    state.PauseTiming();
    std::array<double, kChannelCount> other{};
    for (std::size_t i = 0; i < kChannelCount; ++i)
      other[i] = window.form.CurrentSettings()[i] == 0 ? 255 : 0;
    window.form.ApplyFade(other);
    state.ResumeTiming();
    const auto loaded = LoadFadeFrom(window.form.Hwnd(), file.Path());
    if (!loaded) {
      state.SkipWithError("the file was not loaded");
      return;
    }
    records = loaded->size();
    window.form.ApplyFadeRecords(*loaded);
  }
  state.counters["records"] = static_cast<double>(records);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_LoadRecords(benchmark::State& state) {
  Load(state, ScatteredRecords(static_cast<std::size_t>(state.range(0))));
}
// One record is the floor: one application of a fade.
BENCHMARK(BM_LoadRecords)->Arg(1)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_LoadLargestFileOfShortRecords(benchmark::State& state) {
  Load(state, LargestFileOf("0,0,0,0,0,0,0,0,0\r\n"));
}
void BM_LoadLargestFileOfLongRecords(benchmark::State& state) {
  Load(state, LargestFileOf("255,255,255,255,255,255,255,255,255\r\n"));
}
// Every byte but the commas a digit of its own field: the most fields a file of this size holds.
void BM_LoadLargestFileOfOneLine(benchmark::State& state) {
  std::string bytes = LargestFileOf("1,2,3,4,5,6,7,8,9,");
  bytes[bytes.rfind(',')] = ' ';  // a comma before the line end would start an empty field
  Load(state, bytes);
}
BENCHMARK(BM_LoadLargestFileOfShortRecords)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LoadLargestFileOfLongRecords)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LoadLargestFileOfOneLine)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The reference the loads are measured against: each record applied through ApplyFade, as a
// load once did, on a file small enough to wait for.
void BM_ApplyEachRecordInTurn(benchmark::State& state) {
  std::uint32_t seed = 12345;
  std::vector<FadeSettings> records;
  for (std::int64_t i = 0; i < state.range(0); ++i) records.push_back(Scattered(seed));
  MainWindow window;
  for (auto _ : state) {
    for (const FadeSettings& record : records) {
      std::array<double, kChannelCount> values{};
      for (std::size_t i = 0; i < kChannelCount; ++i) values[i] = record[i];
      window.form.ApplyFade(values);
    }
  }
  state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(BM_ApplyEachRecordInTurn)->Arg(20)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
