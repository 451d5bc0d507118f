// What a screen reader asks of the markup box holding the longest markup, in the real main
// window under Wine: the whole value, one line's text, the caret's place, against a keystroke
// in the same box and FadeText at the same length.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>
#include <oleauto.h>

#include <string>

#include "AccessibleBase.h"
#include "AutomationInterfaces.h"
#include "EditWindow.h"
#include "FadeRatio.h"
#include "FadeText.h"
#include "Form1.h"
#include "Form2.h"
#include "Guids.h"
#include "MessageLoop.h"
#include "TextViewAutomation.h"

namespace {

using huesway::bench::MarkupOfLength;
using namespace huesway::win;

constexpr auto kLongestMarkup = static_cast<std::int64_t>(huesway::kMaxFadeMarkupLength);

const bool kReference = huesway::bench::RegisterFadeTextReference({kLongestMarkup});

struct Windows {
  Windows() : about(main) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    main.SetAboutWindow(about);
    main.Show();
    DoEvents();
  }
  Form1 main;
  Form2 about;
};

// The main window with the markup box holding markup of the length, focused.
HWND BoxWith(std::int64_t length) {
  static Windows windows;
  Form1& main = windows.main;
  if (main.Text2.Text().size() != static_cast<std::size_t>(length))
    main.Text2.SetText(MarkupOfLength(length));
  HWND box = main.Text2.Hwnd();
  SetFocus(box);
  DoEvents();
  return box;
}

IAccessible* ObjectOf(HWND box, LONG id) {
  IAccessible* object = nullptr;
  AccessibleObjectFromWindow(box, static_cast<DWORD>(id), kIidAccessible, reinterpret_cast<void**>(&object));
  return object;
}

void BM_AccessibleValue(benchmark::State& state) {
  HWND box = BoxWith(state.range(0));
  IAccessible* object = ObjectOf(box, OBJID_CLIENT);
  if (!object) {
    state.SkipWithError("no accessible object");
    return;
  }
  std::size_t length = 0;
  for (auto _ : state) {
    BSTR value = nullptr;
    object->get_accValue(Self(), &value);
    length = SysStringLen(value);
    SysFreeString(value);
  }
  object->Release();
  state.counters["length"] = static_cast<double>(length);
}
BENCHMARK(BM_AccessibleValue)
    ->Arg(kLongestMarkup)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The line at the caret in the middle of the markup through the text pattern, as a screen
// reader reads the current line: a range at the caret, grown to its line, its text.
void BM_TextRangeLineRead(benchmark::State& state) {
  HWND box = BoxWith(state.range(0));
  const WPARAM middle = static_cast<WPARAM>(state.range(0) / 2);
  SendMessageW(box, EM_SETSEL, middle, middle);
  IRawElementProviderSimple* provider = TextViewProviderOf(box);
  IUnknown* pattern = nullptr;
  provider->GetPatternProvider(uia::kTextPatternId, &pattern);
  uia::ITextProvider* text = nullptr;
  if (pattern) pattern->QueryInterface(uia::kIidTextProvider, reinterpret_cast<void**>(&text));
  if (!text) {
    state.SkipWithError("no text pattern");
    return;
  }
  std::size_t read = 0;
  for (auto _ : state) {
    SAFEARRAY* selection = nullptr;
    text->GetSelection(&selection);
    LONG index = 0;
    IUnknown* element = nullptr;
    SafeArrayGetElement(selection, &index, &element);
    SafeArrayDestroy(selection);
    uia::ITextRangeProvider* range = nullptr;
    element->QueryInterface(uia::kIidTextRangeProvider, reinterpret_cast<void**>(&range));
    element->Release();
    range->ExpandToEnclosingUnit(uia::TextUnit_Line);
    BSTR line = nullptr;
    range->GetText(-1, &line);
    read = SysStringLen(line);
    SysFreeString(line);
    range->Release();
  }
  text->Release();
  pattern->Release();
  provider->Release();
  state.counters["characters"] = static_cast<double>(read);
}
BENCHMARK(BM_TextRangeLineRead)
    ->Arg(kLongestMarkup)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The text of the line in the middle of the markup, read through the edit messages.
void BM_AccessibleLineRead(benchmark::State& state) {
  HWND box = BoxWith(state.range(0));
  const EditWindow edit(box);
  const std::size_t line = edit.LineFromChar(edit.Length() / 2);
  const std::size_t start = edit.LineStart(line);
  const std::size_t end = start + edit.LineLength(line);
  std::size_t read = 0;
  for (auto _ : state) {
    const std::u16string text = edit.Range(start, end);
    read = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["characters"] = static_cast<double>(read);
}
BENCHMARK(BM_AccessibleLineRead)
    ->Arg(kLongestMarkup)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_AccessibleCaretPlace(benchmark::State& state) {
  HWND box = BoxWith(state.range(0));
  SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(state.range(0) / 2),
               static_cast<LPARAM>(state.range(0) / 2));
  SendMessageW(box, EM_SCROLLCARET, 0, 0);
  IAccessible* object = ObjectOf(box, OBJID_CARET);
  if (!object) {
    state.SkipWithError("no caret object");
    return;
  }
  for (auto _ : state) {
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
    object->accLocation(&left, &top, &width, &height, Self());
    benchmark::DoNotOptimize(left);
  }
  object->Release();
}
BENCHMARK(BM_AccessibleCaretPlace)
    ->Arg(kLongestMarkup)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The yardstick: a character typed in the middle of the same box and the repaint.
void BM_KeystrokeInMiddle(benchmark::State& state) {
  HWND box = BoxWith(state.range(0));
  const WPARAM middle = static_cast<WPARAM>(state.range(0) / 2);
  for (auto _ : state) {
    SendMessageW(box, EM_SETSEL, middle, middle);
    SendMessageW(box, WM_CHAR, L'x', 1);
    DoEvents();
    RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW);
    state.PauseTiming();
    SendMessageW(box, WM_CHAR, VK_BACK, 1);
    DoEvents();
    RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeystrokeInMiddle)
    ->Arg(kLongestMarkup)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
