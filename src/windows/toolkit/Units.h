// Twips, pixels, colours and text conversions shared by the forms and their controls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace huesway::win {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the toolkit hands UTF-16 text to the W functions as is");

inline constexpr double kTwipsPerInch = 1440.0;
// A colour with this bit set names a system colour by the index in its low byte.
inline constexpr std::uint32_t kSystemColorFlag = 0x80000000u;

// Dots per inch of the screen, horizontally and vertically.
int ScreenDpiX();
int ScreenDpiY();

// Lengths (sizes and control positions), rounded to the nearest pixel.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(double pixels);
double PixelsToTwipsY(double pixels);

// Drawing coordinates: the pixel that contains the point, so that a point a few twips
// left of the origin lands left of column 0 rather than on it.
int TwipsToPixelColumn(double twips);
int TwipsToPixelRow(double twips);

// 0x00BBGGRR as it is, or the system colour that 0x80000000 + index names.
COLORREF ResolveColor(std::uint32_t color);

inline const wchar_t* WidePtr(std::u16string_view text) {
  return reinterpret_cast<const wchar_t*>(text.data());
}
inline std::wstring ToWide(std::u16string_view text) { return std::wstring(WidePtr(text), text.size()); }
inline std::u16string FromWide(std::wstring_view text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

// The whole text of a window (or control), however long.
std::u16string WindowText(HWND hwnd);

}  // namespace huesway::win
