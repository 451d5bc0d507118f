// The markup box in the real main window under Wine: setting the longest markup, typing into
// it, pasting into it, Cyrillic and Arabic texts of the longest input's length set and typed
// into, and Generate end to end in those scripts too, each against FadeText at the same length.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "Clipboard.h"
#include "FadeRatio.h"
#include "FadeText.h"
#include "Form1.h"
#include "Form2.h"
#include "MessageLoop.h"

namespace {

// Allocations of at least largeFrom bytes, counted from anywhere in the program: while a
// Generate runs, each is one more full copy of its markup.
std::atomic<std::size_t> largeFrom{static_cast<std::size_t>(-1)};
std::atomic<std::int64_t> largeAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
  if (size >= largeFrom.load(std::memory_order_relaxed))
    largeAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = HeapAlloc(GetProcessHeap(), 0, size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  if (block) HeapFree(GetProcessHeap(), 0, block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace {

using huesway::bench::MarkupOfLength;
using namespace huesway::win;

constexpr auto kLongestMarkup = static_cast<std::int64_t>(huesway::kMaxFadeMarkupLength);
// Generate's markup of the longest input without styles.
constexpr std::int64_t kGeneratedMarkup = 917476;
constexpr std::size_t kLongestInput = huesway::kMaxFadeTextUnits;

constexpr auto kLongestText = static_cast<std::int64_t>(huesway::kMaxFadeTextUnits);

const bool kReference = huesway::bench::RegisterFadeTextReference(
    {kLongestMarkup, kGeneratedMarkup, 900000, 50000, kLongestText});

// Words in each script the benchmarks type, set and generate.
struct Script {
  const char* name;
  std::u16string_view words;
};
constexpr Script kScripts[] = {
    {"Cyrillic",
     u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043A\u0430\u043A \u0434\u0435\u043B\u0430? "
     u"\u0421\u044A\u0435\u0448\u044C \u0435\u0449\u0451 \u044D\u0442\u0438\u0445 "
     u"\u0431\u0443\u043B\u043E\u043A. "},
    {"Arabic",
     u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645\u060C "
     u"\u0643\u064A\u0641 \u062D\u0627\u0644\u0643 \u0627\u0644\u064A\u0648\u0645\u061F "},
    {"Latin", u"Text To Fade, the quick brown fox. "},
    {"Hebrew",
     u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD, \u05DE\u05D4 \u05E9\u05DC\u05D5\u05DE\u05DA? "},
    {"Devanagari", u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E "},
    {"Thai", u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E0A\u0E32\u0E27\u0E42\u0E25\u0E01 "},
    {"CJK", u"\u4E16\u754C\u4F60\u597D\u6F22\u5B57"},
    {"emoji", u"\U0001F600\U0001F44D\U0001F30D\U0001F3A8 "},
};

// Text of words in one script of kScripts, `length` code units long (a pair is never cut).
std::u16string ScriptText(std::int64_t script, std::int64_t length) {
  const std::u16string_view words = kScripts[script].words;
  std::u16string text;
  while (static_cast<std::int64_t>(text.size()) < length) text.push_back(words[text.size() % words.size()]);
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
  return text;
}

struct Windows {
  Windows() : about(main) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    main.SetAboutWindow(about);
    main.Show();
    DoEvents();
  }
  Form1 main;
  Form2 about;
};

// One main window for the whole run, as the program has.
Form1& MainWindow() {
  static Windows windows;
  return windows.main;
}

// Paints what is waiting to be painted in the window and its children, as the message loop
// would before the user sees it.
void PaintNow(HWND window) {
  DoEvents();
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Every measure here: in milliseconds, five runs, only their summary reported.
void InMillisecondsFiveTimes(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

HWND FocusedBox(Form1& main) {
  HWND box = main.Text2.Hwnd();
  SetFocus(box);
  return box;
}

void BM_BoxSetTextAndPaint(benchmark::State& state) {
  Form1& main = MainWindow();
  const std::u16string markup = MarkupOfLength(state.range(0));
  HWND box = FocusedBox(main);
  for (auto _ : state) {
    main.Text2.SetText(markup);
    PaintNow(main.Text2.Hwnd());
  }
  state.counters["length"] = static_cast<double>(GetWindowTextLengthW(main.Text2.Hwnd()));
  (void)box;
}
BENCHMARK(BM_BoxSetTextAndPaint)->Arg(kLongestMarkup)->Apply(InMillisecondsFiveTimes);

// A character typed with the caret at position, and the repaint; a Backspace outside the
// timing takes it away again.
void TypeAt(benchmark::State& state, bool middle) {
  Form1& main = MainWindow();
  const std::u16string markup = MarkupOfLength(state.range(0));
  main.Text2.SetText(markup);
  HWND box = FocusedBox(main);
  PaintNow(box);
  const WPARAM position = middle ? markup.size() / 2 : markup.size();
  for (auto _ : state) {
    SendMessageW(box, EM_SETSEL, position, position);
    SendMessageW(box, WM_CHAR, L'x', 1);
    PaintNow(box);
    state.PauseTiming();
    SendMessageW(box, WM_CHAR, VK_BACK, 1);
    PaintNow(box);
    state.ResumeTiming();
  }
  state.counters["length"] = static_cast<double>(GetWindowTextLengthW(box));
}

void BM_BoxTypeAtEnd(benchmark::State& state) { TypeAt(state, false); }
BENCHMARK(BM_BoxTypeAtEnd)->Arg(kLongestMarkup)->Apply(InMillisecondsFiveTimes);

void BM_BoxTypeInMiddle(benchmark::State& state) { TypeAt(state, true); }
BENCHMARK(BM_BoxTypeInMiddle)->Arg(kLongestMarkup)->Apply(InMillisecondsFiveTimes);

// Ctrl+V's paste into the box after Clear, and the repaint.
void BM_BoxPasteAfterClear(benchmark::State& state) {
  Form1& main = MainWindow();
  const std::u16string pasted =
      MarkupOfLength(kLongestMarkup).substr(0, static_cast<std::size_t>(state.range(0)));
  {
    Clipboard clipboard(main.Hwnd());
    clipboard.Empty();
    clipboard.SetText(pasted);
  }
  for (auto _ : state) {
    state.PauseTiming();
    SendMessageW(main.Command3.Hwnd(), BM_CLICK, 0, 0);
    HWND box = FocusedBox(main);
    PaintNow(box);
    state.ResumeTiming();
    SendMessageW(box, WM_PASTE, 0, 0);
    PaintNow(box);
  }
  state.counters["length"] = static_cast<double>(GetWindowTextLengthW(main.Text2.Hwnd()));
}
BENCHMARK(BM_BoxPasteAfterClear)->Arg(50000)->Arg(900000)->Apply(InMillisecondsFiveTimes);

// Each iteration sets `text` into the markup box and paints it; the run is named by its script.
void SetAndPaintScript(benchmark::State& state, Form1& main, HWND box, const std::u16string& text) {
  for (auto _ : state) {
    main.Text2.SetText(text);
    PaintNow(box);
  }
  state.SetLabel(kScripts[state.range(0)].name);
  state.counters["length"] = static_cast<double>(GetWindowTextLengthW(box));
}

// A text of the longest input's length in another script set into the box, and the repaint.
void BM_BoxSetScriptText(benchmark::State& state) {
  Form1& main = MainWindow();
  const std::u16string text = ScriptText(state.range(0), state.range(1));
  SetAndPaintScript(state, main, FocusedBox(main), text);
}
BENCHMARK(BM_BoxSetScriptText)
    ->Args({0, kLongestText})
    ->Args({1, kLongestText})
    ->Apply(InMillisecondsFiveTimes);

// A letter of the script typed in the middle of such a text, and the repaint.
void BM_BoxTypeIntoScriptText(benchmark::State& state) {
  Form1& main = MainWindow();
  const std::u16string text = ScriptText(state.range(0), state.range(1));
  main.Text2.SetText(text);
  HWND box = FocusedBox(main);
  PaintNow(box);
  const WPARAM position = text.size() / 2;
  const wchar_t letter = state.range(0) == 0 ? L'\u0436' : L'\u0628';
  for (auto _ : state) {
    SendMessageW(box, EM_SETSEL, position, position);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
    SendMessageW(box, WM_CHAR, letter, 1);
    PaintNow(box);
    state.PauseTiming();
    SendMessageW(box, WM_CHAR, VK_BACK, 1);
    PaintNow(box);
    state.ResumeTiming();
  }
  state.SetLabel(kScripts[state.range(0)].name);
  state.counters["length"] = static_cast<double>(GetWindowTextLengthW(box));
}
BENCHMARK(BM_BoxTypeIntoScriptText)
    ->Args({0, kLongestText})
    ->Args({1, kLongestText})
    ->Apply(InMillisecondsFiveTimes);

// Generate pressed with the longest input: the markup written into the box, the preview
// drawn, the window painted.
void BM_GenerateInWindow(benchmark::State& state) {
  Form1& main = MainWindow();
  std::u16string input;
  const std::u16string_view words = u"Text To Fade... ";
  while (input.size() < kLongestInput) input.push_back(words[input.size() % words.size()]);
  main.Text1.SetText(input);
  PaintNow(main.Hwnd());
  // The markup's storage comes about once per Generate, where FadeText makes it; the box takes
  // it over, the preview reads it there.
  largeAllocations = 0;
  largeFrom = static_cast<std::size_t>(state.range(0)) * sizeof(char16_t);
  for (auto _ : state) {
    SendMessageW(main.Command1.Hwnd(), BM_CLICK, 0, 0);
    PaintNow(main.Hwnd());
  }
  largeFrom = static_cast<std::size_t>(-1);
  state.counters["length"] = static_cast<double>(GetWindowTextLengthW(main.Text2.Hwnd()));
  state.counters["markup copies"] =
      static_cast<double>(largeAllocations.load()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GenerateInWindow)->Arg(kGeneratedMarkup)->Apply(InMillisecondsFiveTimes);

// Generate pressed with the longest input in another script: every line of the markup holds
// a letter that the box's font lacks or that runs right to left.
void BM_GenerateScriptInWindow(benchmark::State& state) {
  Form1& main = MainWindow();
  main.Text1.SetText(ScriptText(state.range(0), static_cast<std::int64_t>(kLongestInput)));
  PaintNow(main.Hwnd());
  for (auto _ : state) {
    SendMessageW(main.Command1.Hwnd(), BM_CLICK, 0, 0);
    PaintNow(main.Hwnd());
  }
  state.SetLabel(kScripts[state.range(0)].name);
  state.counters["length"] = static_cast<double>(GetWindowTextLengthW(main.Text2.Hwnd()));
}
BENCHMARK(BM_GenerateScriptInWindow)
    ->DenseRange(0, static_cast<std::int64_t>(std::size(kScripts)) - 1)
    ->Apply(InMillisecondsFiveTimes);

// The markup box's share of such a Generate: the same markup set into the box and painted,
// without the preview.
void BM_BoxOfGenerateScript(benchmark::State& state) {
  Form1& main = MainWindow();
  const std::u16string markup =
      huesway::FadeText({}, ScriptText(state.range(0), static_cast<std::int64_t>(kLongestInput)), {});
  SetAndPaintScript(state, main, main.Text2.Hwnd(), markup);
}
BENCHMARK(BM_BoxOfGenerateScript)
    ->DenseRange(0, static_cast<std::int64_t>(std::size(kScripts)) - 1)
    ->Apply(InMillisecondsFiveTimes);

}  // namespace
