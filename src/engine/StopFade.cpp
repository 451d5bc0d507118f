// The n-stop fade: boundaries and segment colours in each space.
#include "StopFade.h"

#include <algorithm>
#include <cmath>

#include "ExactHsl.h"

namespace huesway {
namespace {

constexpr double kAchromaticChroma = 1e-4;

// round(n x numerator / denominator), ties to even, in exact integer arithmetic.
std::size_t RoundedProduct(std::size_t n, const StopPosition& p) {
  const auto d = static_cast<std::uint64_t>(p.denominator);
  const std::uint64_t x = static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(p.numerator);
  std::uint64_t q = x / d;
  const std::uint64_t twice = 2 * (x % d);
  if (twice > d || (twice == d && (q & 1) != 0)) ++q;
  return static_cast<std::size_t>(q);
}

// The window's single-precision channel of the i-th character (see the header).
std::int16_t SrgbChannel(int s, float step, std::size_t i) {
  const float p = static_cast<float>(static_cast<double>(i) * static_cast<double>(step));
  const float v = static_cast<float>(static_cast<double>(p) + s);
  // Adding and taking away 2^23 rounds a float in 0..2^22 half-even; channels lie in 0..255.
  constexpr float kShift = 8388608.0f;
  return static_cast<std::int16_t>(static_cast<int>((v + kShift) - kShift));
}

// Hues (each 0..360) for the arc the method chooses, an achromatic stop's hue taken from the
// other stop first, as CSS fills in a missing hue before it fixes the arc.
void FixHues(double& h1, double& h2, bool achromatic1, bool achromatic2, HueMethod method) {
  if (achromatic1 && !achromatic2) h1 = h2;
  if (achromatic2 && !achromatic1) h2 = h1;
  const double d = h2 - h1;
  switch (method) {
    case HueMethod::Shorter:
      if (d > 180.0) {
        h1 += 360.0;
      } else if (d < -180.0) {
        h2 += 360.0;
      }
      return;
    case HueMethod::Longer:
      if (d > 0.0 && d < 180.0) {
        h1 += 360.0;
      } else if (d > -180.0 && d <= 0.0) {
        h2 += 360.0;
      }
      return;
    case HueMethod::Increasing:
      if (d < 0.0) h2 += 360.0;
      return;
    case HueMethod::Decreasing:
      if (d > 0.0) h1 += 360.0;
      return;
  }
}

}  // namespace

bool IsHueless(ColorSpace space, const Rgb& color) {
  if (space == ColorSpace::Hsl) return color.red == color.green && color.green == color.blue;
  if (space == ColorSpace::Oklch)
    return ToSpace(space, color.red, color.green, color.blue).y < kAchromaticChroma;
  return false;
}

std::vector<StopPosition> EvenPositions(std::size_t count) {
  std::vector<StopPosition> positions;
  const auto last = static_cast<std::int64_t>(count > 1 ? count - 1 : 1);
  for (std::size_t j = 0; j < count; ++j) positions.push_back({static_cast<std::int64_t>(j), last});
  return positions;
}

StopFade StopFadeOf(const FadeSettings& settings) {
  return {{settings.Stop(0), settings.Stop(1), settings.Stop(2)}, EvenPositions(3), ColorSpace::Srgb};
}

std::optional<std::string> CheckStopFade(const StopFade& fade) {
  const std::size_t k = fade.colors.size();
  if (k < kMinStops || k > kMaxStops) {
    return "a fade takes " + std::to_string(kMinStops) + " to " + std::to_string(kMaxStops) +
           " colours, got " + std::to_string(k);
  }
  for (const Rgb& c : fade.colors) {
    for (const std::int16_t channel : {c.red, c.green, c.blue}) {
      if (channel < 0 || channel > 255) return std::string("a colour channel lies outside 0..255");
    }
  }
  if (fade.positions.size() != k) {
    return std::to_string(k) + " colours need " + std::to_string(k) + " positions, got " +
           std::to_string(fade.positions.size());
  }
  for (std::size_t j = 0; j < k; ++j) {
    const StopPosition& p = fade.positions[j];
    if (p.denominator <= 0 || p.numerator < 0 || p.numerator > p.denominator ||
        p.denominator > (std::int64_t{1} << 31)) {
      return "position " + std::to_string(j + 1) + " lies outside 0..1";
    }
    if (j > 0) {
      const StopPosition& q = fade.positions[j - 1];
      // Cross-multiplied; both denominators are at most 2^31, the numerators no larger.
      if (p.numerator * q.denominator < q.numerator * p.denominator) {
        return "position " + std::to_string(j + 1) + " comes before position " + std::to_string(j);
      }
    }
  }
  if (fade.positions.front().numerator != 0) return std::string("the first position must be 0");
  if (fade.positions.back().numerator != fade.positions.back().denominator) {
    return std::string("the last position must be 1");
  }
  return std::nullopt;
}

std::vector<std::size_t> StopBoundaries(const std::vector<StopPosition>& positions, std::size_t n) {
  std::vector<std::size_t> bounds;
  bounds.reserve(positions.size());
  for (const StopPosition& p : positions) bounds.push_back(RoundedProduct(n, p));
  return bounds;
}

SegmentColors::SegmentColors(const Rgb& from, const Rgb& to, std::size_t length, ColorSpace space,
                             HueMethod hue)
    : space_(space),
      hue_(hue),
      from_(from),
      to_(to),
      stepCount_(length),
      length_(static_cast<double>(length)) {
  if (space == ColorSpace::Srgb) {
    const int l = static_cast<int>(length);
    const auto step = [l](int s, int e) {
      const auto d = static_cast<std::int16_t>(e - s);
      return static_cast<float>(static_cast<double>(d) / l);
    };
    steps_[0] = step(from.red, to.red);
    steps_[1] = step(from.green, to.green);
    steps_[2] = step(from.blue, to.blue);
    return;
  }
  a_ = ToSpace(space, from.red, from.green, from.blue);
  b_ = ToSpace(space, to.red, to.green, to.blue);
  if (space == ColorSpace::Hsl) {
    // Whether the hues lie more or less than half a turn apart is decided on the exact ratios
    // of the bytes: two hues exactly 180 degrees apart are no further apart in double precision.
    if (a_.y == 0 && b_.y != 0) a_.x = b_.x;
    if (b_.y == 0 && a_.y != 0) b_.x = a_.x;
    switch (HslHueToRaise(from, to, hue)) {
      case 1:
        a_.x += 360.0;
        break;
      case 2:
        b_.x += 360.0;
        break;
      default:
        break;
    }
  }
  if (space == ColorSpace::Oklch)
    FixHues(a_.z, b_.z, a_.y < kAchromaticChroma, b_.y < kAchromaticChroma, hue);
}

Rgb SegmentColors::Colour(std::size_t i) const {
  if (space_ == ColorSpace::Srgb) {
    return {SrgbChannel(from_.red, steps_[0], i), SrgbChannel(from_.green, steps_[1], i),
            SrgbChannel(from_.blue, steps_[2], i)};
  }
  const double t = static_cast<double>(i) / length_;
  const double u = 1.0 - t;
  Components c{u * a_.x + t * b_.x, u * a_.y + t * b_.y, u * a_.z + t * b_.z};
  const auto bytes = [](int r, int g, int b) {
    return Rgb{static_cast<std::int16_t>(r), static_cast<std::int16_t>(g), static_cast<std::int16_t>(b)};
  };
  switch (space_) {
    case ColorSpace::Hsl:
      c = HslToSrgb(c);
      return bytes(HslByte(c.x, 0, i), HslByte(c.y, 1, i), HslByte(c.z, 2, i));
    case ColorSpace::Oklch:
      c = OklabToLinearSrgb(OklchToOklab(c));
      break;
    case ColorSpace::Oklab:
      c = OklabToLinearSrgb(c);
      break;
    default:
      break;
  }
  return bytes(LinearToByte(c.x), LinearToByte(c.y), LinearToByte(c.z));
}

int SegmentColors::HslByte(double encoded, int channel, std::size_t i) const {
  const double v = 255.0 * std::min(std::max(encoded, 0.0), 1.0);
  const double below = std::floor(v);
  // The rounding error of the double steps is far below this; an exact tie or a value this close
  // to one is settled in exact arithmetic.
  constexpr double kNearHalf = 1e-7;
  if (std::fabs(v - below - 0.5) > kNearHalf) return EncodedToByte(encoded);
  return ExactHslByte(from_, to_, i, stepCount_, hue_, channel, static_cast<int>(below));
}

void SegmentColors::Fill(std::size_t first, std::size_t count, Rgb* out) const {
  const auto rgb = [](int r, int g, int b) {
    return Rgb{static_cast<std::int16_t>(r), static_cast<std::int16_t>(g), static_cast<std::int16_t>(b)};
  };
  switch (space_) {
    case ColorSpace::Srgb:
      for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = first + k;
        out[k] = {SrgbChannel(from_.red, steps_[0], i), SrgbChannel(from_.green, steps_[1], i),
                  SrgbChannel(from_.blue, steps_[2], i)};
      }
      return;
    case ColorSpace::Oklab: {
      const LinearByteTable& table = LinearBytes();
      for (std::size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(first + k) / length_;
        const double u = 1.0 - t;
        const Components c =
            OklabToLinearSrgb({u * a_.x + t * b_.x, u * a_.y + t * b_.y, u * a_.z + t * b_.z});
        out[k] = rgb(LinearToByte(c.x, table), LinearToByte(c.y, table), LinearToByte(c.z, table));
      }
      return;
    }
    case ColorSpace::Linear: {
      const LinearByteTable& table = LinearBytes();
      for (std::size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(first + k) / length_;
        const double u = 1.0 - t;
        out[k] = rgb(LinearToByte(u * a_.x + t * b_.x, table), LinearToByte(u * a_.y + t * b_.y, table),
                     LinearToByte(u * a_.z + t * b_.z, table));
      }
      return;
    }
    default:
      for (std::size_t k = 0; k < count; ++k) out[k] = Colour(first + k);
  }
}

std::size_t SegmentColors::LastOfColour(std::size_t i) const {
  if (space_ != ColorSpace::Srgb) return i;
  std::size_t last = stepCount_;
  const std::int16_t starts[3] = {from_.red, from_.green, from_.blue};
  for (int c = 0; c < 3 && last > i; ++c) {
    if (steps_[c] == 0.0f) continue;
    const int s = starts[c];
    const float step = steps_[c];
    const std::int16_t v = SrgbChannel(s, step, i);
    // Monotone in the index (every rounding on the way is), so the channel keeps v up to some
    // index and never again after it. Galloping first keeps a change at the next character as
    // cheap as computing that character.
    std::size_t same = i, differs = 0;
    for (std::size_t reach = 1;; reach *= 2) {
      const std::size_t probe = i + reach;
      if (probe > last) {
        if (SrgbChannel(s, step, last) == v) {
          same = last;
          differs = last + 1;
        } else {
          differs = last;
        }
        break;
      }
      if (SrgbChannel(s, step, probe) != v) {
        differs = probe;
        break;
      }
      same = probe;
    }
    while (differs - same > 1) {
      const std::size_t middle = same + (differs - same) / 2;
      if (SrgbChannel(s, step, middle) == v) {
        same = middle;
      } else {
        differs = middle;
      }
    }
    last = same;
  }
  return last;
}

std::vector<FadeCharacter> StopFadeCharacters(const StopFade& fade, std::u16string_view text) {
  std::vector<FadeCharacter> characters;
  characters.reserve(text.size());
  VisitStopFade(fade, text, [&characters](std::u16string_view character, const Rgb& color) {
    characters.push_back({character, color});
  });
  return characters;
}

}  // namespace huesway
