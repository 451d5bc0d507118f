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

// A process that is not per-monitor aware sees one DPI for its whole life, so it is read once.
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

int ScreenDpiX() { return ScreenDpi().x; }
int ScreenDpiY() { return ScreenDpi().y; }

int TwipsToPixelsX(double twips) {
  return static_cast<int>(std::lround(twips * ScreenDpiX() / kTwipsPerInch));
}
int TwipsToPixelsY(double twips) {
  return static_cast<int>(std::lround(twips * ScreenDpiY() / kTwipsPerInch));
}
double PixelsToTwipsX(double pixels) { return pixels * kTwipsPerInch / ScreenDpiX(); }
double PixelsToTwipsY(double pixels) { return pixels * kTwipsPerInch / ScreenDpiY(); }

int TwipsToPixelColumn(double twips) {
  return static_cast<int>(std::floor(twips * ScreenDpiX() / kTwipsPerInch));
}
int TwipsToPixelRow(double twips) {
  return static_cast<int>(std::floor(twips * ScreenDpiY() / kTwipsPerInch));
}

COLORREF ResolveColor(std::uint32_t color) {
  if (color & kSystemColorFlag) return GetSysColor(static_cast<int>(color & 0xFFu));
  return static_cast<COLORREF>(color & 0x00FFFFFFu);
}

}  // namespace huesway::win
