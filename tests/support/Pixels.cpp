// Reading a window's pixels back.
#include "Pixels.h"

#include <algorithm>
#include <cstdint>

#include "OffscreenBitmap.h"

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
  if (width_ == 0 || height_ == 0) return;
  // One block copy into a top-down 32-bit DIB, far quicker than a GetPixel for each pixel.
  void* bits = nullptr;
  const win::Bitmap copy(win::CreateTopDownDib(nullptr, width_, height_, &bits));
  if (!copy || !bits) return;
  {
    const win::WindowDc dc(hwnd, surface);
    const win::MemoryDc memory(dc.Get());
    const win::SelectScope selection(memory.Get(), copy.Get());
    BitBlt(memory.Get(), 0, 0, width_, height_, dc.Get(), left_, top_, SRCCOPY);
    GdiFlush();
  }
  // The DIB holds 0x00RRGGBB; COLORREF is 0x00BBGGRR.
  const auto* rows = static_cast<const std::uint32_t*>(bits);
  pixels_.reserve(static_cast<std::size_t>(width_) * height_);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width_) * height_; ++i)
    pixels_.push_back(RGB((rows[i] >> 16) & 0xFF, (rows[i] >> 8) & 0xFF, rows[i] & 0xFF));
}

COLORREF Pixels::At(int x, int y) const {
  if (x < left_ || y < top_ || x >= left_ + width_ || y >= top_ + height_ || pixels_.empty())
    return CLR_INVALID;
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
