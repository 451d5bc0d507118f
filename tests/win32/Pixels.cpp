// Reading a window's pixels back.
#include "Pixels.h"

#include <algorithm>

namespace huesway::test {
namespace {

RECT AreaOf(HWND hwnd, Surface surface) {
  RECT area{};
  if (surface == Surface::Client) {
    GetClientRect(hwnd, &area);
  } else {
    GetWindowRect(hwnd, &area);
    OffsetRect(&area, -area.left, -area.top);
  }
  return area;
}

}  // namespace

Pixels::Pixels(HWND hwnd, Surface surface) : Pixels(hwnd, surface, AreaOf(hwnd, surface)) {}

Pixels::Pixels(HWND hwnd, Surface surface, const RECT& part)
    : left_(part.left),
      top_(part.top),
      width_(std::max<int>(part.right - part.left, 0)),
      height_(std::max<int>(part.bottom - part.top, 0)) {
  pixels_.resize(static_cast<std::size_t>(width_) * height_);
  const win::WindowDc dc(hwnd, surface);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x)
      pixels_[static_cast<std::size_t>(y) * width_ + x] = GetPixel(dc.Get(), left_ + x, top_ + y);
  }
}

COLORREF Pixels::At(int x, int y) const {
  if (x < left_ || y < top_ || x >= left_ + width_ || y >= top_ + height_) return CLR_INVALID;
  return pixels_[static_cast<std::size_t>(y - top_) * width_ + (x - left_)];
}

RECT Pixels::Within(const RECT& area) const {
  return RECT{std::max<int>(area.left, left_), std::max<int>(area.top, top_),
              std::min<int>(area.right, left_ + width_), std::min<int>(area.bottom, top_ + height_)};
}

int Pixels::Count(COLORREF color) const {
  return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), color));
}

int Pixels::Count(COLORREF color, const RECT& area) const {
  const RECT inside = Within(area);
  int count = 0;
  for (int y = inside.top; y < inside.bottom; ++y) {
    for (int x = inside.left; x < inside.right; ++x) count += At(x, y) == color ? 1 : 0;
  }
  return count;
}

int Pixels::CountAnyOf(const std::set<COLORREF>& colors) const {
  return static_cast<int>(
      std::count_if(pixels_.begin(), pixels_.end(), [&](COLORREF pixel) { return colors.count(pixel) > 0; }));
}

std::optional<int> Pixels::FirstColumnOf(COLORREF color, const RECT& area) const {
  const RECT inside = Within(area);
  for (int x = inside.left; x < inside.right; ++x) {
    for (int y = inside.top; y < inside.bottom; ++y) {
      if (At(x, y) == color) return x;
    }
  }
  return std::nullopt;
}

std::optional<int> Pixels::LastColumnOf(COLORREF color, const RECT& area) const {
  const RECT inside = Within(area);
  for (int x = inside.right - 1; x >= inside.left; --x) {
    for (int y = inside.top; y < inside.bottom; ++y) {
      if (At(x, y) == color) return x;
    }
  }
  return std::nullopt;
}

void RepaintNow(HWND hwnd) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void RepaintFrameNow(HWND hwnd) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

}  // namespace huesway::test
