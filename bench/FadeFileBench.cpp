// The fade-file reader against a plain parse of the same integers from the same bytes.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "FadeFile.h"

namespace {

using namespace huesway;

// Records of scattered values, as many as fill the largest file the reader takes.
const std::string& LargestFileOfRecords() {
  static const std::string bytes = [] {
    std::string out;
    std::uint32_t state = 12345;
    for (;;) {
      FadeSettings record;
      for (std::size_t i = 0; i < kChannelCount; ++i) {
        state = state * 1664525u + 1013904223u;
        record[i] = static_cast<std::int16_t>(state >> 24);
      }
      const std::string line = FormatFadeRecord(record);
      if (out.size() + line.size() > kMaxFadeFileBytes) break;
      out += line;
    }
    return out;
  }();
  return bytes;
}

void BM_ReadFadeFile(benchmark::State& state) {
  const std::string& bytes = LargestFileOfRecords();
  std::size_t records = 0;
  for (auto _ : state) {
    const FadeFileContents contents = ReadFadeFile(bytes);
    records = contents.records.size();
    benchmark::DoNotOptimize(contents.records.data());
  }
  state.counters["records"] = static_cast<double>(records);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadFadeFile)->Unit(benchmark::kMillisecond);

// The floor the reader is held against: the same integers taken with from_chars into the same
// records, with no check beyond what from_chars makes.
void BM_PlainIntegerParse(benchmark::State& state) {
  const std::string& bytes = LargestFileOfRecords();
  std::size_t records = 0;
  for (auto _ : state) {
    std::vector<FadeSettings> out;
    FadeSettings record;
    std::size_t filled = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
      if (*p == ',' || *p == '\r' || *p == '\n') {
        ++p;
        continue;
      }
      int value = 0;
      p = std::from_chars(p, end, value).ptr;
      record[filled] = static_cast<std::int16_t>(value);
      if (++filled == kChannelCount) {
        out.push_back(record);
        filled = 0;
      }
    }
    records = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["records"] = static_cast<double>(records);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainIntegerParse)->Unit(benchmark::kMillisecond);

}  // namespace
