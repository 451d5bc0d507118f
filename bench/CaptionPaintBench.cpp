// Time of one caption paint sequence on a hooked window 400 pixels wide.
#include <windows.h>

#include <benchmark/benchmark.h>

#include "Gradient.h"
#include "Handles.h"
#include "Icons.h"
#include "WindowClass.h"

namespace {

constexpr COLORREF kStartColor = 0x00FF00FF;

// Leaves out the window's own non-client painting, so that the figure is the painter's alone.
LRESULT CALLBACK QuietNonClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCPAINT) return 0;
  if (msg == WM_NCACTIVATE) return TRUE;
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A shown, active window with an icon and a caption, hooked for the scope's life.
class PaintedWindow {
 public:
  PaintedWindow(WNDPROC proc, bool hooked) {
    constexpr wchar_t kClass[] = L"HueswayCaptionBench";
    // The system's shared arrow and application icon, which are borrowed and never destroyed.
    const huesway::win::CursorRef arrow(LoadCursorW(nullptr, IDC_ARROW));
    const huesway::win::IconRef icon(LoadIconW(nullptr, IDI_APPLICATION));
    huesway::win::RegisterClassOnce({kClass, DefWindowProcW, arrow.Get()});
    window_.Reset(CreateWindowExW(0, kClass, L"Huesway - caption paint", WS_OVERLAPPEDWINDOW, 80, 80, 400,
                                  200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    if (!window_) return;
    SetWindowLongPtrW(window_.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    ShowWindow(window_.Get(), SW_SHOWNORMAL);
    SetForegroundWindow(window_.Get());
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (hooked) huesway::InstallCaptionPainter(window_.Get(), icon.Get(), kStartColor);
  }
  PaintedWindow(const PaintedWindow&) = delete;
  PaintedWindow& operator=(const PaintedWindow&) = delete;
  // The painter lets go of the window before the window goes.
  ~PaintedWindow() { huesway::RemoveCaptionPainter(); }
  HWND Get() const { return window_.Get(); }

 private:
  huesway::win::Window window_;
};

void BM_CaptionPaint(benchmark::State& state, UINT msg, WNDPROC proc, bool hooked) {
  const PaintedWindow window(proc, hooked);
  if (!window.Get()) {
    state.SkipWithError("no window");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageW(window.Get(), msg, TRUE, 0));
}

// The painter's own paint sequence; then with the frame the window's own procedure paints, and that
// frame painting alone, unhooked, for comparison.
BENCHMARK_CAPTURE(BM_CaptionPaint, NcPaintPainterOnly, WM_NCPAINT, QuietNonClientProc, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CaptionPaint, NcPaintWithFrame, WM_NCPAINT, DefWindowProcW, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CaptionPaint, NcActivateWithFrame, WM_NCACTIVATE, DefWindowProcW, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CaptionPaint, NcPaintUnhooked, WM_NCPAINT, DefWindowProcW, false)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
