// Helpers the toolkit suites share.
#include "ToolkitTestSupport.h"

#include <algorithm>

#include "Gdi.h"
#include "toolkit/MessageLoop.h"

namespace huesway::win::testing {

FormDesign TestFormDesign(BorderStyle border) {
  FormDesign design;
  design.caption = u"Toolkit test";
  design.border = border;
  design.clientWidth = 3990;
  design.clientHeight = 3345;
  design.font = {u"MS Sans Serif", 8.25f};
  return design;
}

void RepaintNow(HWND hwnd) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

ClientPixels::ClientPixels(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  width_ = client.right;
  height_ = client.bottom;
  pixels_.resize(static_cast<std::size_t>(width_) * height_);
  const WindowDc dc(hwnd, WindowDc::Area::Client);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x)
      pixels_[static_cast<std::size_t>(y) * width_ + x] = GetPixel(dc.Get(), x, y);
  }
}

int ClientPixels::Count(COLORREF color, RECT area) const {
  int count = 0;
  for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, height_); ++y) {
    for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, width_); ++x) {
      if (At(x, y) == color) ++count;
    }
  }
  return count;
}

HeldKeys::HeldKeys(std::initializer_list<BYTE> keys) {
  GetKeyboardState(saved_);
  BYTE state[256];
  GetKeyboardState(state);
  for (BYTE key : keys) state[key] = 0x80;
  SetKeyboardState(state);
}

HeldKeys::~HeldKeys() { SetKeyboardState(saved_); }

void PostKey(HWND hwnd, UINT virtualKey) {
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(hwnd, WM_KEYDOWN, virtualKey, scan | 1);
  PostMessageW(hwnd, WM_KEYUP, virtualKey, scan | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

void Pump() { DoEvents(); }

}  // namespace huesway::win::testing
