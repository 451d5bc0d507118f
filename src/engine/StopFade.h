// A fade through any number of colour stops at chosen positions, blended in a chosen space.
//
// How the characters take their colours. A fade has k stops (2 <= k <= 64): colours C1..Ck at
// positions P1 = 0 <= P2 <= ... <= Pk = 1. A position is an exact fraction: the decimal as
// written, or (j - 1) / (k - 1) for stop j when the stops are evenly spaced. A text of n
// characters (a valid surrogate pair is one character) is cut at the boundaries
// Bj = round(n x Pj), the exact product rounded to the nearest integer, ties to even; so B1 = 0
// and Bk = n. Segment j, from stop j to stop j + 1, holds characters Bj + 1 .. B(j+1) (counted
// from 1), L = B(j+1) - Bj of them; when two positions are equal their segment holds none, and
// the colour jumps there from one stop to the next (a hard edge). The i-th character of a segment
// (i = 1..L) takes the colour i / L of the way from stop j to stop j + 1: a segment's first
// character is already one step past its start stop, its last carries its end stop exactly.
//
// How a colour becomes bytes. In srgb each channel follows the window's own arithmetic: the
// difference d = e - s of the stops' bytes, the step d / L computed in double precision and held
// in single precision, p = i x step and v = p + s each rounded to single precision, and the byte
// v rounded to the nearest integer, ties to even. In the other spaces both stops are converted
// from their bytes (byte / 255, through the sRGB transfer function for linear, oklab and oklch)
// into the space in double precision; each component is (1 - t) x a + t x b with t = i / L; a hue
// (oklch, hsl) takes the arc its method chooses, by default the shorter one (when the second hue
// is more than 180 degrees above the first, the first is raised by 360; more than 180 below, the
// second is; the longer arc, or always up or always down, raise one hue as CSS does), and the hue
// of an achromatic stop (HSL saturation 0, OKLCh chroma below 1e-4) takes the other stop's hue, as CSS
// treats a powerless hue. The result is converted back to sRGB in double precision, each channel
// clipped to 0..1 and its byte 255 x channel rounded to the nearest integer, ties to even.
//
// With three evenly placed stops in srgb this is FadeText's rule exactly: B2 = round(n / 2) is its
// split, segment 1 its head and segment 2 its tail, with the same arithmetic, so the colours and
// the markup agree byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ColorSpace.h"
#include "FadeSettings.h"
#include "FadeText.h"

namespace huesway {

inline constexpr std::size_t kMinStops = 2;
inline constexpr std::size_t kMaxStops = 64;

// An exact position 0..1: numerator / denominator, denominator > 0.
struct StopPosition {
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;
  double Value() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }
  friend constexpr bool operator==(const StopPosition&, const StopPosition&) = default;
};

struct StopFade {
  std::vector<Rgb> colors;
  std::vector<StopPosition> positions;  // one per colour
  ColorSpace space = ColorSpace::Srgb;
  HueMethod hue = HueMethod::Shorter;  // oklch and hsl
};

// Whether the colour has no hue in the space (a grey in hsl, chroma below 1e-4 in oklch), so
// that a fade takes the other stop's hue for it.
bool IsHueless(ColorSpace space, const Rgb& color);

// Positions (j - 1) / (k - 1) for k stops.
std::vector<StopPosition> EvenPositions(std::size_t count);

// The three stops of the window's settings, evenly placed, in srgb.
StopFade StopFadeOf(const FadeSettings& settings);

// Why the fade cannot be used (the count of colours, of positions, their order or range), or
// nothing when it can.
std::optional<std::string> CheckStopFade(const StopFade& fade);

// Bj of every stop for a text of n characters.
std::vector<std::size_t> StopBoundaries(const std::vector<StopPosition>& positions, std::size_t n);

// Colours the characters of one segment: Colour(i) for i = 1..length.
class SegmentColors {
 public:
  SegmentColors(const Rgb& from, const Rgb& to, std::size_t length, ColorSpace space,
                HueMethod hue = HueMethod::Shorter);
  Rgb Colour(std::size_t i) const;
  // Colour(first), Colour(first + 1), ... into out[0..count).
  void Fill(std::size_t first, std::size_t count, Rgb* out) const;
  // The last j >= i (at most the length) such that characters i..j all have Colour(i). In srgb
  // each channel moves one way over a segment, so the end is found by search and a long segment
  // costs a few colours per change instead of one per character; elsewhere it is i.
  std::size_t LastOfColour(std::size_t i) const;

 private:
  // An HSL byte, settled exactly when double precision leaves it at a half.
  int HslByte(double encoded, int channel, std::size_t i) const;

  ColorSpace space_;
  HueMethod hue_;
  Rgb from_, to_;
  std::size_t stepCount_;
  double length_;
  float steps_[3] = {0, 0, 0};  // srgb
  Components a_, b_;            // other spaces
};

// Calls visit(character, colour) for every character of text, in order. The fade must pass
// CheckStopFade.
template <typename Visit>
void VisitStopFade(const StopFade& fade, std::u16string_view text, Visit&& visit) {
  const std::size_t n = FadeCharacterCount(text);
  const std::vector<std::size_t> bounds = StopBoundaries(fade.positions, n);
  std::size_t pos = 0;
  // Colours are made a chunk at a time, so that the space is chosen once per chunk.
  constexpr std::size_t kChunk = 256;
  Rgb chunk[kChunk];
  for (std::size_t j = 0; j + 1 < bounds.size(); ++j) {
    const std::size_t length = bounds[j + 1] - bounds[j];
    if (length == 0) continue;
    const SegmentColors colors(fade.colors[j], fade.colors[j + 1], length, fade.space, fade.hue);
    for (std::size_t first = 1; first <= length; first += kChunk) {
      const std::size_t count = length - first + 1 < kChunk ? length - first + 1 : kChunk;
      colors.Fill(first, count, chunk);
      for (std::size_t k = 0; k < count; ++k) {
        const bool pair = pos + 1 < text.size() && text[pos] >= 0xD800 && text[pos] <= 0xDBFF &&
                          text[pos + 1] >= 0xDC00 && text[pos + 1] <= 0xDFFF;
        const std::size_t units = pair ? 2 : 1;
        visit(std::u16string_view(text.data() + pos, units), chunk[k]);
        pos += units;
      }
    }
  }
}

// Calls visit(colour, count) for the characters of a text of n characters in order, count of
// them at a time sharing the colour (count >= 1), as VisitStopFade colours them. The fade must
// pass CheckStopFade.
template <typename Visit>
void VisitStopFadeRuns(const StopFade& fade, std::size_t n, Visit&& visit) {
  const std::vector<std::size_t> bounds = StopBoundaries(fade.positions, n);
  for (std::size_t j = 0; j + 1 < bounds.size(); ++j) {
    const std::size_t length = bounds[j + 1] - bounds[j];
    if (length == 0) continue;
    const SegmentColors colors(fade.colors[j], fade.colors[j + 1], length, fade.space, fade.hue);
    for (std::size_t i = 1; i <= length;) {
      const std::size_t last = colors.LastOfColour(i);
      visit(colors.Colour(i), last - i + 1);
      i = last + 1;
    }
  }
}

// The characters of text with their colours.
std::vector<FadeCharacter> StopFadeCharacters(const StopFade& fade, std::u16string_view text);

}  // namespace huesway
