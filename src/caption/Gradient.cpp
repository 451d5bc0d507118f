// The caption painter's hook, window procedure and GDI drawing of the caption layout.
#include "Gradient.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "CaptionGeometry.h"
#include "Gdi.h"
#include "Messages.h"

namespace huesway {
namespace {

CaptionPainterState state;

// The off-screen caption is as wide as the window and this many rows high.
constexpr int kBitmapRows = 50;
// GetWindowTextW's buffer: the longest drawn caption and its terminator.
constexpr int kTextBufferLength = static_cast<int>(kCaptionTextLimit) + 1;

// The record as it was before iPaddedBorderWidth was appended, which every system version accepts.
constexpr UINT kNonClientMetricsSize = offsetof(NONCLIENTMETRICSW, lfMessageFont) + sizeof(LOGFONTW);

// Hooks a window whose handle and icon are already known.
class PlainHost final : public CaptionHost {
 public:
  PlainHost(HWND window, HICON icon) : window_(window), icon_(icon) {}
  HWND Hwnd() override { return window_; }
  HICON CaptionIconHandle() override { return icon_; }

 private:
  HWND window_;
  HICON icon_;
};

LRESULT PassOn(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // The window can be unhooked while one of its messages is still being handled here (its own
  // procedure may unhook it); the rest of that message then goes to the default procedure.
  if (!state.PrevWndProc) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  return CallWindowProcW(state.PrevWndProc, hWnd, uMsg, wParam, lParam);
}

HWND ActiveMdiChild(HWND parent) {
  // Without a parent there is no MDI client to ask, and the reply counts as 0.
  if (!parent) return nullptr;
  return reinterpret_cast<HWND>(SendMessageW(parent, kWmMdiGetActive, 0, 0));
}

// WM_NCACTIVATE carries the new state in wParam; WM_MDIACTIVATE names the child losing activation.
bool IsActiveOnActivation(WPARAM wParam) {
  const HWND parent = GetParent(state.HookedWindow);
  if (!parent && wParam != 0) return true;
  if (wParam == reinterpret_cast<WPARAM>(state.HookedWindow) && parent) return false;
  return ActiveMdiChild(parent) == state.HookedWindow;
}

bool IsActiveOnPaint() {
  if (GetActiveWindow() == state.HookedWindow) return true;
  return ActiveMdiChild(GetParent(state.HookedWindow)) == state.HookedWindow;
}

// Clears the per-paint fields when a paint sequence ends, after every handle is given back.
class PaintFieldsReset {
 public:
  PaintFieldsReset() = default;
  PaintFieldsReset(const PaintFieldsReset&) = delete;
  PaintFieldsReset& operator=(const PaintFieldsReset&) = delete;
  ~PaintFieldsReset() {
    state.WindowDC = nullptr;
    state.MemoryDC = nullptr;
    state.ClipRegion = nullptr;
  }
};

// One caption paint around the previous procedure: activation messages are passed on before any
// handle is taken, WM_NCPAINT after the caption is drawn, with the caption excluded from its region.
LRESULT PaintSequence(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const bool activation = uMsg != kWmNcPaint;
  RECT window{};
  GetWindowRect(state.HookedWindow, &window);
  LRESULT result = 0;
  if (activation) result = PassOn(hWnd, uMsg, wParam, lParam);

  // Scopes end in reverse order of declaration: the window DC is released before the region is
  // deleted, and the fields are cleared last.
  const PaintFieldsReset resetFields;
  win::Region clipRegion;
  const win::WindowDc windowDc(state.HookedWindow, win::WindowDc::Area::Whole);
  state.WindowDC = windowDc.Get();
  {
    const win::MemoryDc memoryDc(state.WindowDC);
    state.MemoryDC = memoryDc.Get();
    const win::Bitmap bitmap(CreateCompatibleBitmap(state.WindowDC, window.right - window.left, kBitmapRows));
    const win::SelectScope bitmapSelection(state.MemoryDC, bitmap.Get());

    clipRegion.Reset(CreateRectRgn(window.left, window.top, window.right, window.bottom));
    state.ClipRegion = clipRegion.Get();
    SelectClipRgn(state.WindowDC, state.ClipRegion);
    OffsetClipRgn(state.WindowDC, -window.left, -window.top);

    const bool active = activation ? IsActiveOnActivation(wParam) : IsActiveOnPaint();
    PaintCaption(state.StartColor, GetSysColor(active ? kColorActiveCaption : kColorInactiveCaption));
  }  // the bitmap is deselected and deleted, then the memory DC

  // Back to screen coordinates, the form the previous procedure expects of a WM_NCPAINT region.
  OffsetClipRgn(state.WindowDC, window.left, window.top);
  GetClipRgn(state.WindowDC, state.ClipRegion);
  if (!activation) result = PassOn(hWnd, uMsg, reinterpret_cast<WPARAM>(state.ClipRegion), lParam);
  return result;
}

RECT ToRect(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The window text as the caption draws it: at most the first 254 characters, leading spaces dropped.
std::wstring CaptionText(HWND window) {
  wchar_t buffer[kTextBufferLength];
  std::fill(std::begin(buffer), std::end(buffer), L' ');
  GetWindowTextW(window, buffer, kTextBufferLength);
  // A failed call may leave the buffer untouched: all spaces, which draw as nothing.
  const wchar_t* const begin = buffer;
  const wchar_t* const end = std::find(begin, begin + kTextBufferLength, L'\0');
  const std::u16string text = CaptionTextToDraw(std::u16string(begin, end));
  return std::wstring(text.begin(), text.end());
}

}  // namespace

CaptionPainterState& GetCaptionPainterState() { return state; }

void InstallCaptionPainter(CaptionHost& window, COLORREF color) {
  if (state.PrevWndProc) return;
  state.StartColor = color;
  const HWND hwnd = window.Hwnd();
  state.HookedWindow = hwnd;
  state.CaptionIcon = window.CaptionIconHandle();
  // Fetching the handle may have loaded the window, and its load may have hooked it already.
  if (state.PrevWndProc) return;
  state.PrevWndProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, kGwlpWndProc, reinterpret_cast<LONG_PTR>(&CaptionWndProc)));
  LoadCaptionFont();
}

void InstallCaptionPainter(HWND window, HICON icon, COLORREF color) {
  PlainHost host(window, icon);
  InstallCaptionPainter(host, color);
}

void RemoveCaptionPainter() {
  if (!state.PrevWndProc || !state.HookedWindow) return;
  SetWindowLongPtrW(state.HookedWindow, kGwlpWndProc, reinterpret_cast<LONG_PTR>(state.PrevWndProc));
  state.PrevWndProc = nullptr;
  state.HookedWindow = nullptr;
}

void LoadCaptionFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = kNonClientMetricsSize;
  SystemParametersInfoW(kSpiGetNonClientMetrics, metrics.cbSize, &metrics, 0);
  // A failed query leaves the caption height 0; the window's own font then serves.
  if (metrics.iCaptionHeight == 0) {
    state.CaptionLogFont.lfHeight = 0;
  } else {
    state.CaptionLogFont = metrics.lfSmCaptionFont;
  }
}

LRESULT CALLBACK CaptionWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case kWmNcActivate:
    case kWmMdiActivate:
    case kWmNcPaint:
      return PaintSequence(hWnd, uMsg, wParam, lParam);
    case kWmSize:
      // The caption is repainted for the new width before the size change reaches the window.
      if (hWnd == state.HookedWindow) SendMessageW(state.HookedWindow, kWmNcPaint, 0, 0);
      return PassOn(hWnd, uMsg, wParam, lParam);
    default:
      return PassOn(hWnd, uMsg, wParam, lParam);
  }
}

void PaintCaption(COLORREF startColor, COLORREF endColor) {
  RECT window{};
  GetWindowRect(state.HookedWindow, &window);
  CaptionMetrics metrics;
  metrics.captionHeight = GetSystemMetrics(kSmCyCaption);
  const std::wstring text = CaptionText(state.HookedWindow);
  metrics.frame = GetSystemMetrics(kSmCxDlgFrame);
  metrics.buttonWidth = GetSystemMetrics(kSmCxSize);
  metrics.buttonHeight = GetSystemMetrics(kSmCySize);

  const CaptionLayout layout =
      LayoutCaption(window.right - window.left, metrics, state.CaptionIcon != nullptr);
  const std::vector<std::uint32_t> colors = CaptionColors(layout, startColor, endColor);

  for (std::size_t i = 0; i < layout.bands.size() && i < colors.size(); ++i) {
    const RECT band = ToRect(layout.bands[i]);
    const win::Brush brush(CreateSolidBrush(colors[i]));
    FillRect(state.MemoryDC, &band, brush.Get());
  }

  if (state.CaptionIcon && layout.icon) {
    const IconPlacement& icon = *layout.icon;
    DrawIconEx(state.MemoryDC, icon.x, icon.y, state.CaptionIcon, icon.width, icon.height, 0, nullptr,
               kDiImage);
  }

  // A font made here belongs to this call; the window's own font stays the window's.
  win::Font createdFont;
  if (state.CaptionLogFont.lfHeight == 0 && !state.CaptionFont) {
    state.CaptionFont = reinterpret_cast<HFONT>(SendMessageW(state.HookedWindow, kWmGetFont, 0, 0));
  } else if (!state.CaptionFont) {
    createdFont.Reset(CreateFontIndirectW(&state.CaptionLogFont));
    state.CaptionFont = createdFont.Get();
  }
  {
    // A window without a font of its own leaves the DC's default font selected.
    const win::SelectScope fontSelection(state.MemoryDC, state.CaptionFont);
    SetBkMode(state.MemoryDC, kTransparent);
    SetTextColor(state.MemoryDC, kWhite);
    RECT textRect = ToRect(layout.text);
    DrawTextW(state.MemoryDC, text.c_str(), static_cast<int>(text.size()), &textRect, kCaptionTextFormat);
  }
  createdFont.Reset();
  state.CaptionFont = nullptr;

  if (!state.WindowDC) return;
  // Very narrow windows give an empty or inverted copy and exclusion; GDI would normalise an
  // inverted rectangle and act on pixels left of the caption, so those calls are left out.
  if (layout.copy && layout.copy->width > 0 && layout.copy->height > 0) {
    const BlockCopy& copy = *layout.copy;
    BitBlt(state.WindowDC, copy.x, copy.y, copy.width, copy.height, state.MemoryDC, copy.x, copy.y, kSrcCopy);
  }
  if (layout.excluded && layout.excluded->right > layout.excluded->left &&
      layout.excluded->bottom > layout.excluded->top) {
    const Rect& excluded = *layout.excluded;
    ExcludeClipRect(state.WindowDC, excluded.left, excluded.top, excluded.right, excluded.bottom);
  }
}

}  // namespace huesway
