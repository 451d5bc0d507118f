// Rounding and preset lookup for the fade settings.
#include "FadeSettings.h"

#include <cmath>

namespace huesway {

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1.0;
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::optional<std::int16_t> ChannelFromNumber(double value) {
  const double rounded = RoundHalfEven(value);
  if (!(rounded >= 0.0 && rounded <= 255.0)) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

const Preset* FindPreset(std::u16string_view caption) {
  for (const Preset& preset : kPresets) {
    if (preset.caption == caption) return &preset;
  }
  return nullptr;
}

}  // namespace huesway
