// A window's pixels as its device context holds them, copied out in one block.
#pragma once

#include <windows.h>

#include <optional>
#include <set>
#include <vector>

#include "Gdi.h"

namespace huesway::test {

using Surface = win::WindowDc::Area;

// A copy taken at construction, so that the window may change on while the copy is examined.
class Pixels {
 public:
  // All of the client area, or all of the window with its frame.
  explicit Pixels(HWND hwnd, Surface surface = Surface::Client);
  // Only `part`, in the coordinates of that surface.
  Pixels(HWND hwnd, Surface surface, const RECT& part);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // CLR_INVALID outside the area read (and everywhere when it could not be read), as GetPixel
  // gives outside a DC.
  COLORREF At(int x, int y) const;
  COLORREF Centre() const { return At(left_ + width_ / 2, top_ + height_ / 2); }

  int Count(COLORREF color) const;
  // How many pixels of [left, right) x [top, bottom) have `color`.
  int Count(COLORREF color, const RECT& area) const;
  // How many pixels have one of `colors`.
  int CountAnyOf(const std::set<COLORREF>& colors) const;
  // The leftmost and the rightmost column of `area` holding `color`, if any does.
  std::optional<int> FirstColumnOf(COLORREF color, const RECT& area) const;
  std::optional<int> LastColumnOf(COLORREF color, const RECT& area) const;

  bool operator==(const Pixels& other) const = default;

 private:
  // `area` cut down to what was read.
  RECT Within(const RECT& area) const;

  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<COLORREF> pixels_;
};

// Invalidates the client area of the window and its children and repaints them now.
void RepaintNow(HWND hwnd);
// The same for the whole window, frame and caption included.
void RepaintFrameNow(HWND hwnd);

}  // namespace huesway::test
