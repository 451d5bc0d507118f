// Test windows, solid icons and window-DC read-back.
#include "TestWindows.h"

#include "Gdi.h"
#include "Gradient.h"
#include "Pump.h"
#include "WindowClass.h"

namespace huesway::test {
namespace {

constexpr wchar_t kClassName[] = L"HueswayCaptionTestWindow";

}  // namespace

win::Icon SolidIcon(COLORREF color, int size) {
  const win::WindowDc screen(nullptr, win::WindowDc::Area::Client);
  const win::Bitmap image(CreateCompatibleBitmap(screen.Get(), size, size));
  {
    const win::MemoryDc dc(screen.Get());
    const win::SelectScope selected(dc.Get(), image.Get());
    const RECT all{0, 0, size, size};
    const win::Brush brush(CreateSolidBrush(color));
    FillRect(dc.Get(), &all, brush.Get());
  }

  // A monochrome mask of ones: "keep the background" everywhere.
  std::vector<unsigned char> ones(static_cast<std::size_t>((size + 15) / 16 * 2 * size), 0xFF);
  const win::Bitmap mask(CreateBitmap(size, size, 1, 1, ones.data()));
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask.Get();
  info.hbmColor = image.Get();
  // The icon holds copies of the two bitmaps.
  return win::Icon(CreateIconIndirect(&info));
}

TestWindow::TestWindow(const WindowOptions& options) {
  win::RegisterClassOnce({.name = kClassName,
                          .cursor = LoadCursorW(nullptr, IDC_ARROW),
                          .background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)});
  window_.Reset(CreateWindowExW(0, kClassName, options.title.c_str(), options.style, options.x, options.y,
                                options.width, options.height, options.parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr));
  const HWND hwnd = window_.Get();
  if (!hwnd) return;
  if (options.proc) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(options.proc));
  ownProc_ = CurrentProc();
  if (options.icon) {
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(options.icon));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(options.icon));
  }
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  PumpMessages();
}

TestWindow::~TestWindow() {
  if (!window_) return;
  if (GetCaptionPainterState().HookedWindow == window_.Get()) RemoveCaptionPainter();
  window_.Reset();
  PumpMessages();
}

WNDPROC TestWindow::CurrentProc() const {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window_.Get(), GWLP_WNDPROC));
}

bool Activate(HWND hwnd) {
  SetForegroundWindow(hwnd);
  SetActiveWindow(hwnd);
  PumpMessages();
  return GetActiveWindow() == hwnd;
}

CaptionMetrics SystemCaptionMetrics() {
  return CaptionMetrics{GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYCAPTION),
                        GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYSIZE)};
}

int WindowWidth(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r.right - r.left;
}

CaptionLayout LayoutOf(HWND hwnd, bool hasIcon) {
  return LayoutCaption(WindowWidth(hwnd), SystemCaptionMetrics(), hasIcon);
}

std::vector<std::uint32_t> ExpectedColors(const CaptionLayout& layout, COLORREF start, int colorIndex) {
  std::vector<std::uint32_t> colors = CaptionColors(layout, start, GetSysColor(colorIndex));
  colors.resize(layout.bands.size());
  return colors;
}

Pixels TitleBar(HWND hwnd) {
  RECT window{};
  GetWindowRect(hwnd, &window);
  POINT clientOrigin{0, 0};
  ClientToScreen(hwnd, &clientOrigin);
  return Pixels(hwnd, Surface::Whole, RECT{0, 0, window.right - window.left, clientOrigin.y - window.top});
}

std::vector<std::uint32_t> ReadBands(HWND hwnd, const CaptionLayout& layout) {
  const Pixels pixels = TitleBar(hwnd);
  std::vector<std::uint32_t> read;
  for (const Rect& band : layout.bands) {
    const int x = (band.left + band.right - 1) / 2;
    const COLORREF top = pixels.At(x, band.top);
    const COLORREF bottom = pixels.At(x, band.bottom - 1);
    read.push_back(top == bottom ? top : kMixedBand);
  }
  return read;
}

}  // namespace huesway::test
