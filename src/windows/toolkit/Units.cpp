// Twips, pixels and colours.
#include "Units.h"

#include <cmath>

#include "Gdi.h"

namespace huesway::win {
namespace {

struct Dpi {
  int x;
  int y;
};

// The system's DPI is fixed for the life of the process, per-monitor aware or not, so it is read once.
const Dpi& ScreenDpi() {
  static const Dpi dpi = [] {
    WindowDc screen(nullptr, WindowDc::Area::Client);
    Dpi value{GetDeviceCaps(screen.Get(), LOGPIXELSX), GetDeviceCaps(screen.Get(), LOGPIXELSY)};
    if (value.x <= 0) value.x = 96;
    if (value.y <= 0) value.y = 96;
    return value;
  }();
  return dpi;
}

}  // namespace

int TwipsToPixels(double twips, int dpi) {
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}
double PixelsToTwips(double pixels, int dpi) { return pixels * kTwipsPerInch / dpi; }
int TwipsToPixelCell(double twips, int dpi) {
  return static_cast<int>(std::floor(twips * dpi / kTwipsPerInch));
}

int ScreenDpiX() { return ScreenDpi().x; }
int ScreenDpiY() { return ScreenDpi().y; }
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
