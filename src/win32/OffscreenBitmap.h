// An off-screen drawing surface: a memory DC with a bitmap of its own selected, as one scope.
#pragma once

#include <windows.h>

#include "Gdi.h"

namespace huesway::win {

// A 32-bit top-down DIB section of width x height (rows from the top, 0x00RRGGBB pixels), its
// pixels at *bits when bits is given. It holds every colour a display shows, and is process
// memory: under Wine a device-dependent bitmap is a pixmap of the display server instead.
inline HBITMAP CreateTopDownDib(HDC dc, int width, int height, void** bits = nullptr) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (bits) *bits = pixels;
  return bitmap;
}

// The memory DC and the bitmap are both made compatible with `compatibleWith` (a memory DC
// made from a memory DC would start with a one-bit bitmap). The members end in reverse
// order: the bitmap is deselected, then deleted, then the DC is deleted.
class OffscreenBitmap {
 public:
  OffscreenBitmap(HDC compatibleWith, int width, int height)
      : OffscreenBitmap(compatibleWith, CreateCompatibleBitmap(compatibleWith, width, height)) {}
  // A bitmap made otherwise (a DIB section), which the surface then owns.
  OffscreenBitmap(HDC compatibleWith, HBITMAP bitmap)
      : dc_(compatibleWith), bitmap_(bitmap), selection_(dc_.Get(), bitmap_.Get()) {}
  OffscreenBitmap(const OffscreenBitmap&) = delete;
  OffscreenBitmap& operator=(const OffscreenBitmap&) = delete;

  HDC Dc() const { return dc_.Get(); }
  // False when the DC or the bitmap could not be made; drawing then does nothing.
  explicit operator bool() const { return dc_.Get() && bitmap_; }

 private:
  MemoryDc dc_;
  Bitmap bitmap_;
  SelectScope selection_;
};

}  // namespace huesway::win
