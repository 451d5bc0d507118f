// The caption painter's state record, the hook and its window procedure with the paint sequence.
#include <dwmapi.h>

#include <cstddef>
#include <optional>

#include "Gdi.h"
#include "Gradient.h"
#include "HighContrast.h"
#include "OffscreenBitmap.h"
#include "SystemFunctions.h"

namespace huesway {
namespace {

CaptionPainterState state;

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
  return reinterpret_cast<HWND>(SendMessageW(parent, WM_MDIGETACTIVE, 0, 0));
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
  const bool activation = uMsg != WM_NCPAINT;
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
    // A DIB section, not a bitmap compatible with the window DC: under Wine that one is made and
    // freed through the display server at every paint, and costs several times the rest of it.
    const win::OffscreenBitmap offscreen(
        state.WindowDC,
        win::CreateTopDownDib(state.WindowDC, window.right - window.left, kCaptionBitmapRows));
    state.MemoryDC = offscreen.Dc();

    clipRegion.Reset(CreateRectRgn(window.left, window.top, window.right, window.bottom));
    state.ClipRegion = clipRegion.Get();
    SelectClipRgn(state.WindowDC, state.ClipRegion);
    OffsetClipRgn(state.WindowDC, -window.left, -window.top);

    const bool active = activation ? IsActiveOnActivation(wParam) : IsActiveOnPaint();
    PaintCaption(state.StartColor, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  }  // the bitmap is deselected and deleted, then the memory DC

  // Back to screen coordinates, the form the previous procedure expects of a WM_NCPAINT region.
  OffsetClipRgn(state.WindowDC, window.left, window.top);
  GetClipRgn(state.WindowDC, state.ClipRegion);
  if (!activation) result = PassOn(hWnd, uMsg, reinterpret_cast<WPARAM>(state.ClipRegion), lParam);
  return result;
}

}  // namespace

CaptionPainterState& GetCaptionPainterState() { return state; }

namespace {

// A hook asked for while high contrast is on, made when it goes off.
struct HeldHook {
  HWND window = nullptr;
  HICON icon = nullptr;
  COLORREF color = 0;
};
std::optional<HeldHook> held;

void RepaintFrame(HWND window) {
  if (IsWindow(window)) RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

}  // namespace

void FollowHighContrast() {
  if (win::HighContrastOn()) {
    if (!state.PrevWndProc) return;
    const HeldHook hook{state.HookedWindow, state.CaptionIcon, state.StartColor};
    RemoveCaptionPainter();
    held = hook;
    RepaintFrame(hook.window);
  } else if (held && !state.PrevWndProc) {
    const HeldHook hook = *held;
    held.reset();
    if (!IsWindow(hook.window)) return;
    InstallCaptionPainter(hook.window, hook.icon, hook.color);
    RepaintFrame(hook.window);
  }
}

void InstallCaptionPainter(CaptionHost& window, COLORREF color) {
  if (state.PrevWndProc) return;
  if (win::HighContrastOn()) {
    // The system's title bars carry the user's colours.
    const HWND hwnd = window.Hwnd();
    if (!state.PrevWndProc) held = HeldHook{hwnd, window.CaptionIconHandle(), color};
    return;
  }
  state.StartColor = color;
  const HWND hwnd = window.Hwnd();
  state.HookedWindow = hwnd;
  state.CaptionIcon = window.CaptionIconHandle();
  // Fetching the handle may have loaded the window, and its load may have hooked it already.
  if (state.PrevWndProc) return;
  state.PrevWndProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CaptionWndProc)));
  if (state.PrevWndProc) {
    // Under desktop composition the window manager draws frames itself and a window's own
    // non-client painting is not reliably shown.
    win::SetNonClientRenderingPolicy(hwnd, DWMNCRP_DISABLED);
  }
  state.WindowDpi = win::DpiForWindow(hwnd);
  LoadCaptionFont();
}

void InstallCaptionPainter(HWND window, HICON icon, COLORREF color) {
  PlainHost host(window, icon);
  InstallCaptionPainter(host, color);
}

void RemoveCaptionPainter() {
  held.reset();
  if (!state.PrevWndProc || !state.HookedWindow) return;
  win::SetNonClientRenderingPolicy(state.HookedWindow, DWMNCRP_USEWINDOWSTYLE);
  SetWindowLongPtrW(state.HookedWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state.PrevWndProc));
  state.PrevWndProc = nullptr;
  state.HookedWindow = nullptr;
}

void LoadCaptionFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = kNonClientMetricsSize;
  win::NonClientMetricsForDpi(metrics, state.WindowDpi);
  // A failed query leaves the caption height 0; the window's own font then serves.
  if (metrics.iCaptionHeight == 0) {
    state.CaptionLogFont.lfHeight = 0;
  } else {
    state.CaptionLogFont = metrics.lfSmCaptionFont;
  }
}

LRESULT CALLBACK CaptionWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_NCACTIVATE:
    case WM_MDIACTIVATE:
    case WM_NCPAINT:
      return PaintSequence(hWnd, uMsg, wParam, lParam);
    case WM_SIZE:
      // The caption is repainted for the new width before the size change reaches the window.
      if (hWnd == state.HookedWindow) SendMessageW(state.HookedWindow, WM_NCPAINT, 0, 0);
      return PassOn(hWnd, uMsg, wParam, lParam);
    case WM_DPICHANGED:
      // Before the window moves and resizes for its new screen, which repaints the caption.
      if (hWnd == state.HookedWindow && LOWORD(wParam) != 0) {
        state.WindowDpi = LOWORD(wParam);
        LoadCaptionFont();
      }
      return PassOn(hWnd, uMsg, wParam, lParam);
    default:
      return PassOn(hWnd, uMsg, wParam, lParam);
  }
}

}  // namespace huesway
