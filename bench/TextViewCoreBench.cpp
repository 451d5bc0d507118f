// The text view's core on the longest markup: setting it, typing into it, pasting it, with
// widths from a table shaped like a small proportional font.
#include <benchmark/benchmark.h>

#include <string>

#include "FadeRatio.h"
#include "TextDocument.h"

namespace {

using huesway::bench::MarkupOfLength;
using namespace huesway::textview;

constexpr std::int64_t kLongestMarkup = 917497;
constexpr std::int64_t kPasted = 900000;
// The markup box's text width in pixels at 96 dpi, its scroll bar taken off.
constexpr int kBoxWidth = 164;

const bool kReference = huesway::bench::RegisterFadeTextReference({kLongestMarkup, kPasted});

// Three to seven pixels, varying with the character as a proportional font does.
class SmallFontWidths : public CharWidths {
 public:
  int Measure(std::u16string_view character) override { return 3 + static_cast<int>(character[0] % 5); }
};

struct Box {
  Box() : document(widths) { document.SetLineWidth(kBoxWidth); }
  SmallFontWidths widths;
  TextDocument document;
};

void BM_CoreSetText(benchmark::State& state) {
  const std::u16string markup = MarkupOfLength(state.range(0));
  Box box;
  for (auto _ : state) {
    box.document.SetText(markup);
    benchmark::DoNotOptimize(box.document.Layout().LineCount());
  }
  state.counters["lines"] = static_cast<double>(box.document.Layout().LineCount());
}
BENCHMARK(BM_CoreSetText)
    ->Arg(kLongestMarkup)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One character typed, then taken away again outside the timing, so that every iteration
// meets the same text.
void TypeAt(benchmark::State& state, bool middle) {
  const std::u16string markup = MarkupOfLength(state.range(0));
  Box box;
  box.document.SetText(markup);
  const std::size_t position = middle ? markup.size() / 2 : markup.size();
  for (auto _ : state) {
    box.document.Select(position, position);
    box.document.ReplaceSelection(u"x", true);
    benchmark::DoNotOptimize(box.document.Layout().LineCount());
    state.PauseTiming();
    box.document.DeleteBackward();
    state.ResumeTiming();
  }
}

void BM_CoreTypeAtEnd(benchmark::State& state) { TypeAt(state, false); }
BENCHMARK(BM_CoreTypeAtEnd)
    ->Arg(kLongestMarkup)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CoreTypeInMiddle(benchmark::State& state) { TypeAt(state, true); }
BENCHMARK(BM_CoreTypeInMiddle)
    ->Arg(kLongestMarkup)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The paste into an emptied box, as after Clear.
void BM_CorePaste(benchmark::State& state) {
  const std::u16string pasted =
      MarkupOfLength(kLongestMarkup).substr(0, static_cast<std::size_t>(state.range(0)));
  Box box;
  for (auto _ : state) {
    state.PauseTiming();
    box.document.SetText(u"");
    state.ResumeTiming();
    box.document.ReplaceSelection(pasted);
    benchmark::DoNotOptimize(box.document.Layout().LineCount());
  }
}
BENCHMARK(BM_CorePaste)
    ->Arg(kPasted)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
