// Preview throughput: the line-break pre-pass, and renders of the longest fade onto a strip.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "FadeText.h"
#include "RenderPreview.h"
#include "ReplaceAll.h"

namespace {

using huesway::Canvas;
using huesway::ScaleUnit;

// Counts what reaches it; every character is 7 pixels wide, about Arial 10 at 96 DPI.
class CountingCanvas : public Canvas {
 public:
  std::optional<Reach> reach;
  std::int64_t prints = 0;
  std::int64_t widths = 0;
  std::uint32_t color = 0;

  ScaleUnit ScaleMode() const override { return scaleMode_; }
  void SetScaleMode(ScaleUnit mode) override { scaleMode_ = mode; }
  void SetFontName(std::u16string_view) override {}
  void SetFontSize(float) override {}
  void SetFontBold(bool) override {}
  void SetFontItalic(bool) override {}
  void SetFontUnderline(bool) override {}
  void SetFontStrikethru(bool) override {}
  void SetAutoRedraw(bool) override {}
  void SetForeColor(std::uint32_t c) override { color = c; }
  void Cls() override {}
  void SetCurrentX(float) override {}
  void SetCurrentY(float) override {}
  void Print(std::u16string_view) override { ++prints; }
  float TextWidth(std::u16string_view) override {
    ++widths;
    return 7.0f;
  }
  void PrintLine(std::u16string_view, std::span<const huesway::TextSpan>) override { ++prints; }
  std::optional<Reach> PixelReach() const override { return reach; }

 private:
  ScaleUnit scaleMode_ = ScaleUnit::Twips;
};

std::u16string SampleText(std::size_t length) {
  std::u16string text;
  const std::u16string_view words = u"Text To Fade... ";
  while (text.size() < length) text.push_back(words[text.size() % words.size()]);
  return text;
}

// n characters, one carriage return in every hundred.
void BM_ReplaceAll(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::u16string text;
  for (std::size_t k = 0; k < n; ++k) text.push_back(k % 100 == 99 ? u'\r' : u'x');
  std::int64_t pumps = 0;
  const huesway::EventPump pump = [&] { ++pumps; };
  for (auto _ : state) {
    std::u16string out = huesway::ReplaceAll(text, u"\r", huesway::kLineBreakMarker, pump);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["pumps/iter"] = static_cast<double>(pumps) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n * sizeof(char16_t)));
  state.SetComplexityN(static_cast<std::int64_t>(n));
}
BENCHMARK(BM_ReplaceAll)
    ->Arg(15'625)
    ->Arg(62'500)
    ->Arg(250'000)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->Complexity(benchmark::oN);

// The general path at its busiest: "a...ab" with find "ab" and replacement "b", where every
// replacement forms the next occurrence with the text before it (n replacements).
void BM_ReplaceAllChain(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::u16string text = std::u16string(n, u'a') + u"b";
  for (auto _ : state) {
    std::u16string out = huesway::ReplaceAll(text, u"ab", u"b", {});
    benchmark::DoNotOptimize(out.data());
  }
  state.SetComplexityN(static_cast<std::int64_t>(n));
}
BENCHMARK(BM_ReplaceAllChain)
    ->Arg(15'625)
    ->Arg(62'500)
    ->Arg(250'000)
    ->Arg(1'000'000)
    ->Complexity(benchmark::oN);

// The 917,476-character markup of a Yellow-Green fade of the longest text. Arg 0: a canvas with
// no reach (every character printed and measured); arg 1: a 249 x 22-pixel strip.
void BM_RenderPreview(benchmark::State& state) {
  const std::u16string markup =
      huesway::FadeText(huesway::kPresets[0].settings, SampleText(huesway::kMaxFadeTextUnits), {});
  CountingCanvas canvas;
  if (state.range(0) != 0) canvas.reach = Canvas::Reach{249.0f + 2.0f, 22.0f};
  for (auto _ : state) {
    huesway::RenderPreview(canvas, markup, {});
    benchmark::DoNotOptimize(canvas.color);
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["chars"] = static_cast<double>(markup.size());
  state.counters["prints/iter"] = static_cast<double>(canvas.prints) / iterations;
  state.counters["widths/iter"] = static_cast<double>(canvas.widths) / iterations;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * markup.size() * sizeof(char16_t)));
}
BENCHMARK(BM_RenderPreview)->ArgName("strip")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
