// Generator throughput against a plain copy of a buffer as large as its output.
#include <benchmark/benchmark.h>

#include <string>

#include "FadeText.h"

namespace {

using huesway::FadeText;
using huesway::kPresets;

std::u16string SampleText(std::size_t length) {
  std::u16string text;
  const std::u16string_view words = u"Text To Fade... ";
  while (text.size() < length) text.push_back(words[text.size() % words.size()]);
  return text;
}

void BM_FadeText(benchmark::State& state) {
  const std::u16string text = SampleText(static_cast<std::size_t>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::u16string markup = FadeText(kPresets[0].settings, text, {});
    bytes = markup.size() * sizeof(char16_t);
    benchmark::DoNotOptimize(markup.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FadeText)->Arg(1000)->Arg(static_cast<std::int64_t>(huesway::kMaxFadeTextUnits));

// The floor FadeText is held against: producing an output of the same size by copying.
void BM_CopyOutput(benchmark::State& state) {
  const std::u16string markup =
      FadeText(kPresets[0].settings, SampleText(static_cast<std::size_t>(state.range(0))), {});
  for (auto _ : state) {
    std::u16string copy = markup;
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * markup.size() * sizeof(char16_t)));
}
BENCHMARK(BM_CopyOutput)->Arg(1000)->Arg(static_cast<std::int64_t>(huesway::kMaxFadeTextUnits));

}  // namespace
