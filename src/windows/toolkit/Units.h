// Twips, pixels and colours shared by the forms and their controls.
#pragma once

#include <windows.h>

#include <cstdint>

namespace huesway::win {

inline constexpr double kTwipsPerInch = 1440.0;
// A colour with this bit set names a system colour by the index in its low byte.
inline constexpr std::uint32_t kSystemColorFlag = 0x80000000u;

// The colour value that names system colour `index` (COLOR_BTNFACE...), whatever the colour is now.
constexpr std::uint32_t SystemColor(int index) {
  return kSystemColorFlag | static_cast<std::uint32_t>(index);
}

// Lengths (sizes and control positions) at `dpi`, rounded to the nearest pixel.
int TwipsToPixels(double twips, int dpi);
double PixelsToTwips(double pixels, int dpi);
// Drawing coordinates at `dpi`: the pixel that contains the point, so that a point a few twips
// left of the origin lands left of column 0 rather than on it.
int TwipsToPixelCell(double twips, int dpi);

// Dots per inch of the screen as the system has it, which is what every window has until its
// monitor says otherwise. Forms and controls convert at their own window's DPI (Form::Dpi());
// the conversions below are at the system's, for what has no window.
int ScreenDpiX();
int ScreenDpiY();
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(double pixels);
double PixelsToTwipsY(double pixels);
int TwipsToPixelColumn(double twips);
int TwipsToPixelRow(double twips);

// 0x00BBGGRR as it is, or the colour that SystemColor(index) names.
COLORREF ResolveColor(std::uint32_t color);

}  // namespace huesway::win
