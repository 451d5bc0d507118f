// The text view's core on the longest markup: setting it, typing into it, pasting it, with
// widths from a table shaped like a small proportional font; and on the longest input's worth
// of Cyrillic (simple units, the fast path) and of Arabic (shaped runs, through the test's
// shaping fake), set and typed into; and the caret's moves and Backspace in the middle of the
// longest markup, of as long a text of emoji sequences and of one unbroken run of flags.
#include <benchmark/benchmark.h>

#include <string>

#include "FadeRatio.h"
#include "FadeText.h"
#include "TextDocument.h"
#include "tests/FakeShaper.h"

namespace {

using huesway::bench::MarkupOfLength;
using namespace huesway::textview;

constexpr auto kLongestMarkup = static_cast<std::int64_t>(huesway::kMaxFadeMarkupLength);
constexpr std::int64_t kPasted = 900000;
// The longest text the input box takes.
constexpr auto kLongestInput = static_cast<std::int64_t>(huesway::kMaxFadeTextUnits);
// The markup box's text width in pixels at 96 dpi, its scroll bar taken off.
constexpr int kBoxWidth = 164;

const bool kReference = huesway::bench::RegisterFadeTextReference({kLongestMarkup, kPasted, kLongestInput});

// Three to seven pixels, varying with the character as a proportional font does.
class SmallFontWidths : public CharWidths {
 public:
  int Measure(std::u16string_view character) override { return 3 + static_cast<int>(character[0] % 5); }
};

// The same advances, with right-to-left runs, marks and the lam-alef cluster shaped.
class SmallFontShaper : public huesway::textview::test::FakeShaper {
 public:
  int Measure(std::u16string_view character) override { return 3 + static_cast<int>(character[0] % 5); }
};

template <typename Widths = SmallFontWidths>
struct Box {
  Box() : document(widths) { document.SetLineWidth(kBoxWidth); }
  Widths widths;
  TextDocument document;
};

// Words of two to nine letters from the alphabet's first `letters` units, a paragraph break
// now and then, as prose gives.
std::u16string Prose(std::int64_t length, char16_t first, int letters) {
  std::u16string text;
  std::uint32_t seed = 7;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int word = 1; static_cast<std::int64_t>(text.size()) < length; ++word) {
    for (std::uint32_t n = 2 + next() % 8; n > 0; --n)
      text += static_cast<char16_t>(first + next() % letters);
    text += word % 40 == 0 ? u"\r\n" : u" ";
  }
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::u16string Cyrillic(std::int64_t length) { return Prose(length, 0x0430, 32); }

// Arabic letters with a lam-alef now and then.
std::u16string Arabic(std::int64_t length) {
  std::u16string text = Prose(length, 0x0628, 20);
  for (std::size_t i = 5; i + 1 < text.size(); i += 37) {
    if (text[i] != u' ' && text[i + 1] != u' ' && text[i] != u'\r' && text[i + 1] != u'\r' &&
        text[i] != u'\n' && text[i + 1] != u'\n') {
      text[i] = huesway::textview::test::kLam;
      text[i + 1] = huesway::textview::test::kAlef;
    }
  }
  return text;
}

void BM_CoreSetText(benchmark::State& state) {
  const std::u16string markup = MarkupOfLength(state.range(0));
  Box<> box;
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
template <typename Widths = SmallFontWidths>
void TypeAt(benchmark::State& state, const std::u16string& markup, bool middle,
            std::u16string_view typed = u"x") {
  Box<Widths> box;
  box.document.SetText(markup);
  const std::size_t position = middle ? markup.size() / 2 : markup.size();
  for (auto _ : state) {
    box.document.Select(position, position);
    box.document.ReplaceSelection(typed, true);
    benchmark::DoNotOptimize(box.document.Layout().LineCount());
    state.PauseTiming();
    box.document.DeleteBackward();
    state.ResumeTiming();
  }
}

void BM_CoreTypeAtEnd(benchmark::State& state) { TypeAt(state, MarkupOfLength(state.range(0)), false); }
BENCHMARK(BM_CoreTypeAtEnd)
    ->Arg(kLongestMarkup)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CoreTypeInMiddle(benchmark::State& state) { TypeAt(state, MarkupOfLength(state.range(0)), true); }
BENCHMARK(BM_CoreTypeInMiddle)
    ->Arg(kLongestMarkup)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The paste into an emptied box, as after Clear.
void BM_CorePaste(benchmark::State& state) {
  const std::u16string pasted =
      MarkupOfLength(kLongestMarkup).substr(0, static_cast<std::size_t>(state.range(0)));
  Box<> box;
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

template <typename Widths>
void SetScript(benchmark::State& state, const std::u16string& text) {
  Box<Widths> box;
  for (auto _ : state) {
    box.document.SetText(text);
    benchmark::DoNotOptimize(box.document.Layout().LineCount());
  }
  state.counters["lines"] = static_cast<double>(box.document.Layout().LineCount());
}

void BM_CoreSetCyrillic(benchmark::State& state) {
  SetScript<SmallFontShaper>(state, Cyrillic(state.range(0)));
}
BENCHMARK(BM_CoreSetCyrillic)
    ->Arg(kLongestInput)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CoreTypeCyrillic(benchmark::State& state) {
  TypeAt<SmallFontShaper>(state, Cyrillic(state.range(0)), true, u"\u0436");
}
BENCHMARK(BM_CoreTypeCyrillic)
    ->Arg(kLongestInput)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CoreSetArabic(benchmark::State& state) { SetScript<SmallFontShaper>(state, Arabic(state.range(0))); }
BENCHMARK(BM_CoreSetArabic)
    ->Arg(kLongestInput)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CoreTypeArabic(benchmark::State& state) {
  TypeAt<SmallFontShaper>(state, Arabic(state.range(0)), true, u"\u0633");
}
BENCHMARK(BM_CoreTypeArabic)
    ->Arg(kLongestInput)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Emoji sequences between words: a family, a flag, a thumb with a skin tone, a keycap.
std::u16string EmojiText(std::int64_t length) {
  const std::u16string piece =
      u"a\U0001F468\u200D\U0001F469\u200D\U0001F467b \U0001F1EB\U0001F1F7 \U0001F44D\U0001F3FD 1\uFE0F\u20E3 "
      u"z ";
  std::u16string text;
  while (static_cast<std::int64_t>(text.size()) < length) text += piece;
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Flags and nothing else, so that which indicators pair depends on the run's start.
std::u16string Flags(std::int64_t length) {
  std::u16string text;
  while (static_cast<std::int64_t>(text.size()) + 4 <= length) text += u"\U0001F1EB\U0001F1F7";
  return text;
}

// Right, Left, Ctrl+Right, Ctrl+Left and Backspace (put back outside the timing) from the
// middle: each reads only the text around the caret.
void MovesInTheMiddle(benchmark::State& state, const std::u16string& text) {
  Box<> box;
  box.document.SetText(text);
  const std::size_t middle = box.document.Stops().StopAtOrBefore(text.size() / 2);
  for (auto _ : state) {
    box.document.Select(middle, middle);
    box.document.Move(Motion::Right, false);
    box.document.Move(Motion::Left, false);
    box.document.Move(Motion::WordRight, false);
    box.document.Move(Motion::WordLeft, false);
    box.document.DeleteBackward();
    benchmark::DoNotOptimize(box.document.Caret());
    state.PauseTiming();
    box.document.Undo();
    state.ResumeTiming();
  }
}

void BM_CoreMovesInMarkup(benchmark::State& state) {
  MovesInTheMiddle(state, MarkupOfLength(state.range(0)));
}
BENCHMARK(BM_CoreMovesInMarkup)->Arg(kLongestMarkup)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CoreMovesInEmoji(benchmark::State& state) { MovesInTheMiddle(state, EmojiText(state.range(0))); }
BENCHMARK(BM_CoreMovesInEmoji)->Arg(kLongestMarkup)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CoreMovesInFlags(benchmark::State& state) { MovesInTheMiddle(state, Flags(state.range(0))); }
BENCHMARK(BM_CoreMovesInFlags)->Arg(kLongestMarkup)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
