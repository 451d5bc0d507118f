// Caption painter arithmetic: band layout, gradient colours and caption text, free of any platform API.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace huesway {

// Same meaning as a Win32 RECT: columns left..right-1, rows top..bottom-1.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// System metrics in pixels, read afresh at every paint.
struct CaptionMetrics {
  int frame = 0;          // SM_CXDLGFRAME
  int captionHeight = 0;  // SM_CYCAPTION
  int buttonWidth = 0;    // SM_CXSIZE
  int buttonHeight = 0;   // SM_CYSIZE
};

// Arguments of the DrawIconEx call: top-left corner and the size the icon is scaled to.
struct IconPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(const IconPlacement&, const IconPlacement&) = default;
};

// Arguments of the BitBlt call; source and destination are the same place.
struct BlockCopy {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(const BlockCopy&, const BlockCopy&) = default;
};

// Everything one caption paint draws, in window coordinates.
//
// Each value is what the paint's statements leave behind when run in order, none skipped because an
// earlier one failed. A statement whose result cannot be held (division by a band count of 0, a
// right limit beyond 16 bits, an overflow of 32 bits) fails and leaves its target as it was. A call
// whose arguments cannot be computed is not made, which the optional members show.
struct CaptionLayout {
  int captionWidth = 0;               // cw
  std::int16_t rightLimit = 0;        // L, the right edge forced onto the last band
  int bandCount = 0;                  // n; can be 0 or negative for very narrow windows
  int bandWidth = 0;                  // bw; stays 0 when n is 0
  std::vector<Rect> bands;            // filled rectangles; band i takes colour i
  Rect afterBands;                    // the band rectangle as the band loop leaves it
  std::size_t colorCount = 0;         // n + 1; 0 when n is negative and the array cannot be made
  std::optional<IconPlacement> icon;  // absent without an icon
  Rect text;                          // DrawText rectangle; may be inverted when there are no bands
  std::optional<BlockCopy> copy;      // BitBlt arguments; only used when there is a window DC
  std::optional<Rect> excluded;       // ExcludeClipRect arguments (left, top, right, bottom)
};

// The longest window text drawn, in UTF-16 code units; a 255-unit buffer holds it and its terminator.
inline constexpr std::size_t kCaptionTextLimit = 254;

// The caption of a window windowWidth pixels wide. hasIcon: the painter has an icon handle.
CaptionLayout LayoutCaption(int windowWidth, const CaptionMetrics& metrics, bool hasIcon);

// Fills colors with a ramp from startColor to endColor (0x00BBGGRR). Element i lies i + 1 steps
// from the start, so the one before last is the end colour and the last is one step beyond it.
// Green and blue are scaled by 256/255 before the ramp, so a channel of 255 counts as 256.0 and is
// clamped. With fewer than two elements there is no step to take and colours is left as it was.
void BuildGradient(std::span<std::uint32_t> colors, std::uint32_t startColor, std::uint32_t endColor);

// The colour array of a paint: colorCount elements, zero-initialised, then ramped by BuildGradient.
std::vector<std::uint32_t> CaptionColors(const CaptionLayout& layout, std::uint32_t startColor,
                                         std::uint32_t endColor);

// The text drawn for a window text: its first kCaptionTextLimit units without leading spaces.
// Trailing spaces are kept and drawn; other blanks such as tabs count as text.
std::u16string CaptionTextToDraw(std::u16string_view windowText);

}  // namespace huesway
