// Test windows, solid icons and window-DC read-back.
#include "TestWindows.h"

#include "Gradient.h"

namespace huesway::test {
namespace {

constexpr wchar_t kClassName[] = L"HueswayCaptionTestWindow";

void RegisterTestClass() {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    return RegisterClassW(&wc);
  }();
  (void)atom;
}

}  // namespace

SolidIcon::SolidIcon(COLORREF color, int size) {
  HDC screen = GetDC(nullptr);
  HBITMAP image = CreateCompatibleBitmap(screen, size, size);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ previous = SelectObject(dc, image);
  const RECT all{0, 0, size, size};
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, previous);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);

  // A monochrome mask of ones: "keep the background" everywhere.
  std::vector<unsigned char> ones(static_cast<std::size_t>((size + 15) / 16 * 2 * size), 0xFF);
  HBITMAP mask = CreateBitmap(size, size, 1, 1, ones.data());
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask;
  info.hbmColor = image;
  icon_ = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(image);
}

SolidIcon::~SolidIcon() {
  if (icon_) DestroyIcon(icon_);
}

TestWindow::TestWindow(const WindowOptions& options) {
  RegisterTestClass();
  hwnd_ = CreateWindowExW(0, kClassName, options.title.c_str(), options.style, options.x, options.y,
                          options.width, options.height, options.parent, nullptr, GetModuleHandleW(nullptr),
                          nullptr);
  if (!hwnd_) return;
  if (options.proc) SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(options.proc));
  ownProc_ = CurrentProc();
  if (options.icon) {
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(options.icon));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(options.icon));
  }
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  PumpMessages();
}

TestWindow::~TestWindow() {
  if (!hwnd_) return;
  if (GetCaptionPainterState().HookedWindow == hwnd_) RemoveCaptionPainter();
  DestroyWindow(hwnd_);
  PumpMessages();
}

WNDPROC TestWindow::CurrentProc() const {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd_, GWLP_WNDPROC));
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool Activate(HWND hwnd) {
  SetForegroundWindow(hwnd);
  SetActiveWindow(hwnd);
  PumpMessages();
  return GetActiveWindow() == hwnd;
}

void Redraw(HWND hwnd) { RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW); }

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

WindowPixels::WindowPixels(HWND hwnd) : hwnd_(hwnd), dc_(GetWindowDC(hwnd)) {}

WindowPixels::~WindowPixels() {
  if (dc_) ReleaseDC(hwnd_, dc_);
}

std::vector<COLORREF> WindowPixels::Area(const Rect& area) const {
  std::vector<COLORREF> pixels;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) pixels.push_back(At(x, y));
  }
  return pixels;
}

std::optional<int> WindowPixels::FirstColumnOf(const Rect& area, COLORREF color) const {
  for (int x = area.left; x < area.right; ++x) {
    for (int y = area.top; y < area.bottom; ++y) {
      if (At(x, y) == color) return x;
    }
  }
  return std::nullopt;
}

std::optional<int> WindowPixels::LastColumnOf(const Rect& area, COLORREF color) const {
  for (int x = area.right - 1; x >= area.left; --x) {
    for (int y = area.top; y < area.bottom; ++y) {
      if (At(x, y) == color) return x;
    }
  }
  return std::nullopt;
}

std::vector<std::uint32_t> ReadBands(HWND hwnd, const CaptionLayout& layout) {
  const WindowPixels pixels(hwnd);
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
