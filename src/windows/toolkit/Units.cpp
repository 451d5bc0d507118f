// Twips, pixels and colours.
#include "Units.h"

#include <cmath>

#include "SystemFunctions.h"

namespace huesway::win {

int TwipsToPixels(double twips, int dpi) {
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}
double PixelsToTwips(double pixels, int dpi) { return pixels * kTwipsPerInch / dpi; }
int TwipsToPixelCell(double twips, int dpi) {
  return static_cast<int>(std::floor(twips * dpi / kTwipsPerInch));
}

int ScreenDpiX() { return static_cast<int>(SystemScreenDpi().x); }
int ScreenDpiY() { return static_cast<int>(SystemScreenDpi().y); }
int TwipsToPixelsX(double twips) { return TwipsToPixels(twips, ScreenDpiX()); }
int TwipsToPixelsY(double twips) { return TwipsToPixels(twips, ScreenDpiY()); }
double PixelsToTwipsX(double pixels) { return PixelsToTwips(pixels, ScreenDpiX()); }
double PixelsToTwipsY(double pixels) { return PixelsToTwips(pixels, ScreenDpiY()); }
int TwipsToPixelColumn(double twips) { return TwipsToPixelCell(twips, ScreenDpiX()); }
int TwipsToPixelRow(double twips) { return TwipsToPixelCell(twips, ScreenDpiY()); }

COLORREF ResolveColor(std::uint32_t color) {
  if (color & kSystemColorFlag) return GetSysColor(static_cast<int>(color & 0xFFu));
  return static_cast<COLORREF>(color & 0x00FFFFFFu);
}

}  // namespace huesway::win
