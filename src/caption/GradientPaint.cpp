// The caption painter's drawing: the gradient bands, the icon and the text, executed from the
// portable caption layout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "CaptionGeometry.h"
#include "Gdi.h"
#include "Gradient.h"
#include "SystemFunctions.h"
#include "Text.h"

namespace huesway {
namespace {

// One line, vertically centred, cut with an ellipsis: the caption text's format.
constexpr UINT kCaptionTextFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
static_assert(kCaptionTextFormat == 0x8024);
// GetWindowTextW's buffer: the longest drawn caption and its terminator.
constexpr int kTextBufferLength = static_cast<int>(kCaptionTextLimit) + 1;
constexpr COLORREF kWhite = RGB(255, 255, 255);

RECT ToRect(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The window text as the caption draws it: at most the first 254 characters, leading spaces dropped.
std::u16string CaptionText(HWND window) {
  // A failed call may leave the buffer untouched: all spaces, which draw as nothing.
  std::u16string buffer(kTextBufferLength, u' ');
  GetWindowTextW(window, win::WidePtr(buffer), kTextBufferLength);
  const std::size_t end = buffer.find(u'\0');
  if (end != std::u16string::npos) buffer.resize(end);
  return CaptionTextToDraw(buffer);
}

// The caption text's font for one paint: the window's own, which stays the window's, or one made
// from CaptionLogFont, which belongs to this paint. A font already in CaptionFont is used as it is.
std::variant<win::FontRef, win::Font> ChooseCaptionFont(const CaptionPainterState& state) {
  if (state.CaptionFont) return win::FontRef(state.CaptionFont);
  if (state.CaptionLogFont.lfHeight == 0) {
    return win::FontRef(reinterpret_cast<HFONT>(SendMessageW(state.HookedWindow, WM_GETFONT, 0, 0)));
  }
  return win::Font(CreateFontIndirectW(&state.CaptionLogFont));
}

HFONT HandleOf(const std::variant<win::FontRef, win::Font>& font) {
  return std::visit([](const auto& chosen) { return chosen.Get(); }, font);
}

void DrawCaptionText(CaptionPainterState& state, const CaptionLayout& layout, const std::u16string& text) {
  const std::variant<win::FontRef, win::Font> font = ChooseCaptionFont(state);
  state.CaptionFont = HandleOf(font);
  {
    // A window without a font of its own leaves the DC's default font selected.
    const win::SelectScope fontSelection(state.MemoryDC, state.CaptionFont);
    SetBkMode(state.MemoryDC, TRANSPARENT);
    SetTextColor(state.MemoryDC, kWhite);
    RECT textRect = ToRect(layout.text);
    DrawTextW(state.MemoryDC, win::WidePtr(text), static_cast<int>(text.size()), &textRect,
              kCaptionTextFormat);
  }
}

}  // namespace

void PaintCaption(COLORREF startColor, COLORREF endColor) {
  CaptionPainterState& state = GetCaptionPainterState();
  RECT window{};
  GetWindowRect(state.HookedWindow, &window);
  // At the window's DPI, which a per-monitor aware program's screens need not share.
  const UINT dpi = state.WindowDpi;
  CaptionMetrics metrics;
  metrics.captionHeight = win::SystemMetricForDpi(SM_CYCAPTION, dpi);
  const std::u16string text = CaptionText(state.HookedWindow);
  metrics.frame = win::SystemMetricForDpi(SM_CXDLGFRAME, dpi);
  metrics.buttonWidth = win::SystemMetricForDpi(SM_CXSIZE, dpi);
  // The button height sizes the icon only, so a window without an icon does not ask for it: under
  // Wine it and the caption height cost hundreds of times what the other two metrics do.
  const bool hasIcon = state.CaptionIcon != nullptr;
  if (hasIcon) metrics.buttonHeight = win::SystemMetricForDpi(SM_CYSIZE, dpi);

  const CaptionLayout layout = LayoutCaption(window.right - window.left, metrics, hasIcon);
  const std::vector<std::uint32_t> colors = CaptionColors(layout, startColor, endColor);

  // The bands leave the caption's bottom row and, in narrow windows, columns right of the last
  // band unfilled: they show the end colour, not whatever the fresh bitmap held. Only what the
  // block copy takes is filled: the rest of the bitmap is never shown, and memory left alone
  // costs the fresh bitmap nothing.
  if (layout.copy && layout.copy->width > 0 && layout.copy->height > 0) {
    const BlockCopy& copy = *layout.copy;
    const RECT copied{copy.x, copy.y, copy.x + copy.width, copy.y + copy.height};
    const win::Brush brush(CreateSolidBrush(endColor));
    FillRect(state.MemoryDC, &copied, brush.Get());
  }
  for (std::size_t i = 0; i < layout.bands.size() && i < colors.size(); ++i) {
    const RECT band = ToRect(layout.bands[i]);
    const win::Brush brush(CreateSolidBrush(colors[i]));
    FillRect(state.MemoryDC, &band, brush.Get());
  }

  if (state.CaptionIcon && layout.icon) {
    const IconPlacement& icon = *layout.icon;
    DrawIconEx(state.MemoryDC, icon.x, icon.y, state.CaptionIcon, icon.width, icon.height, 0, nullptr,
               DI_IMAGE);
  }

  // The font is deselected and, when made here, deleted before CaptionFont is cleared.
  DrawCaptionText(state, layout, text);
  state.CaptionFont = nullptr;

  if (!state.WindowDC) return;
  // Very narrow windows give an empty or inverted copy and exclusion; GDI would normalise an
  // inverted rectangle and act on pixels left of the caption, so those calls are left out.
  if (layout.copy && layout.copy->width > 0 && layout.copy->height > 0) {
    const BlockCopy& copy = *layout.copy;
    BitBlt(state.WindowDC, copy.x, copy.y, copy.width, copy.height, state.MemoryDC, copy.x, copy.y, SRCCOPY);
  }
  if (layout.excluded && layout.excluded->right > layout.excluded->left &&
      layout.excluded->bottom > layout.excluded->top) {
    const Rect& excluded = *layout.excluded;
    ExcludeClipRect(state.WindowDC, excluded.left, excluded.top, excluded.right, excluded.bottom);
  }
}

}  // namespace huesway
