// Caption band layout, gradient ramp and caption text.
#include "CaptionGeometry.h"

#include <algorithm>
#include <array>
#include <limits>

#include "FadeSettings.h"

namespace huesway {
namespace {

// Every statement is computed wide and stored only if it fits its target, so that absurd metrics
// make single statements fail instead of overflowing.
using Wide = std::int64_t;

bool FitsInt(Wide value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

void Store(int& target, Wide value) {
  if (FitsInt(value)) target = static_cast<int>(value);
}

void Store(std::int16_t& target, Wide value) {
  if (value >= std::numeric_limits<std::int16_t>::min() &&
      value <= std::numeric_limits<std::int16_t>::max()) {
    target = static_cast<std::int16_t>(value);
  }
}

// The paint's loops count with 16-bit signed counters: a pass whose index would not fit is never run.
constexpr Wide kLastCounterValue = std::numeric_limits<std::int16_t>::max();

void OffsetHorizontally(Rect& rect, int dx) {
  const Wide left = Wide{rect.left} + dx;
  const Wide right = Wide{rect.right} + dx;
  if (FitsInt(left) && FitsInt(right)) {
    rect.left = static_cast<int>(left);
    rect.right = static_cast<int>(right);
  }
}

}  // namespace

CaptionLayout LayoutCaption(int windowWidth, const CaptionMetrics& metrics, bool hasIcon) {
  const int frame = metrics.frame;
  const Wide f = frame;
  const Wide s = metrics.buttonWidth;
  CaptionLayout layout;

  Store(layout.captionWidth, Wide{windowWidth} - 2 * f - 3 * s + 6);
  const int cw = layout.captionWidth;
  Store(layout.rightLimit, f + cw - 4);
  const int n = cw / 8;
  layout.bandCount = n;
  // |cw / n| lies in 8..15 whenever n is non-zero, so the division itself cannot overflow.
  if (n != 0) layout.bandWidth = cw / n;
  if (n >= 0) layout.colorCount = static_cast<std::size_t>(n) + 1;

  Rect band;
  band.top = frame;
  band.left = frame;
  if (n != 0) Store(band.right, f + cw / n);
  Store(band.bottom, f + metrics.captionHeight - 1);

  const Wide lastPass = std::min(Wide{n} - 1, kLastCounterValue);
  for (Wide i = 0; i <= lastPass; ++i) {
    layout.bands.push_back(band);
    OffsetHorizontally(band, layout.bandWidth);
    // Whole band widths overshoot the caption; the last band is cut back to end short of the
    // caption buttons.
    if (i == Wide{n} - 2) band.right = layout.rightLimit;
  }
  layout.afterBands = band;

  if (hasIcon) {
    Store(band.left, f + s + 2);
    const Wide iconCorner = f + 1;
    const Wide iconWidth = s - 2;
    const Wide iconHeight = Wide{metrics.buttonHeight} - 2;
    if (FitsInt(iconCorner) && FitsInt(iconWidth) && FitsInt(iconHeight)) {
      layout.icon = IconPlacement{static_cast<int>(iconCorner), static_cast<int>(iconCorner),
                                  static_cast<int>(iconWidth), static_cast<int>(iconHeight)};
    }
  } else {
    band.left = frame;
  }

  Store(band.left, Wide{band.left} + 2);
  Store(band.right, Wide{band.right} - 10);
  layout.text = band;

  band.left = frame;
  Store(band.right, Wide{band.right} + 12);
  const Wide width = Wide{band.right} - band.left;
  const Wide height = Wide{band.bottom} - band.top;
  // ExcludeClipRect takes right and bottom edges; these are deliberately the width and height plus
  // a margin, that is, measured from the window corner rather than from the band's own edges.
  if (FitsInt(width - 8) && FitsInt(height + 4)) {
    layout.excluded = Rect{frame, frame, static_cast<int>(width - 8), static_cast<int>(height + 4)};
    // The window's own frame painting leaves the excluded rectangle alone, so the copy covers
    // exactly that rectangle: every pixel of it comes from the bitmap, none is left as it was.
    const Wide copyWidth = Wide{layout.excluded->right} - layout.excluded->left;
    const Wide copyHeight = Wide{layout.excluded->bottom} - layout.excluded->top;
    if (FitsInt(copyWidth) && FitsInt(copyHeight)) {
      layout.copy = BlockCopy{frame, frame, static_cast<int>(copyWidth), static_cast<int>(copyHeight)};
    }
  }
  return layout;
}

void BuildGradient(std::span<std::uint32_t> colors, std::uint32_t startColor, std::uint32_t endColor) {
  // The steps are divided by the upper bound; with a single element that bound is 0 and nothing
  // is computed at all.
  if (colors.size() < 2) return;
  const double upperBound = static_cast<double>(colors.size() - 1);

  // Green and blue are divided by 255 and 65280 rather than shifted, which scales them by 256/255.
  const auto channels = [](std::uint32_t color) {
    return std::array<double, 3>{static_cast<double>(color & 0xFFu),
                                 static_cast<double>(color & 0xFF00u) / 255.0,
                                 static_cast<double>(color & 0xFF0000u) / 65280.0};
  };
  std::array<double, 3> running = channels(startColor);
  const std::array<double, 3> end = channels(endColor);
  std::array<double, 3> step{};
  for (std::size_t c = 0; c < step.size(); ++c) step[c] = (end[c] - running[c]) / upperBound;

  const std::size_t passes = std::min(colors.size(), static_cast<std::size_t>(kLastCounterValue) + 1);
  for (std::size_t i = 0; i < passes; ++i) {
    std::array<int, 3> rounded{};
    for (std::size_t c = 0; c < running.size(); ++c) {
      // The clamped value carries on, so a channel that starts at 256.0 restarts from 255.
      running[c] = std::clamp(running[c] + step[c], 0.0, 255.0);
      rounded[c] = static_cast<int>(RoundHalfEven(running[c]));
    }
    colors[i] = ColorValue(rounded[0], rounded[1], rounded[2]);
  }
}

std::vector<std::uint32_t> CaptionColors(const CaptionLayout& layout, std::uint32_t startColor,
                                         std::uint32_t endColor) {
  std::vector<std::uint32_t> colors(layout.colorCount, 0u);
  BuildGradient(colors, startColor, endColor);
  return colors;
}

std::u16string CaptionTextToDraw(std::u16string_view windowText) {
  const std::u16string_view text = windowText.substr(0, kCaptionTextLimit);
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return std::u16string(text.substr(first));
}

}  // namespace huesway
