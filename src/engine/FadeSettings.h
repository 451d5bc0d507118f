// The nine channel values of a fade, the colour value layout and the presets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace huesway {

// Canonical order of the nine channels: stop 1 (start), stop 2 (middle), stop 3 (end),
// red, green and blue each.
enum class Channel : std::size_t { Red1, Green1, Blue1, Red2, Green2, Blue2, Red3, Green3, Blue3 };

inline constexpr std::size_t kChannelCount = 9;
inline constexpr std::size_t kStopCount = 3;

struct Rgb {
  std::int16_t red = 0;
  std::int16_t green = 0;
  std::int16_t blue = 0;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

struct FadeSettings {
  std::int16_t red1 = 0, green1 = 0, blue1 = 0;
  std::int16_t red2 = 0, green2 = 0, blue2 = 0;
  std::int16_t red3 = 0, green3 = 0, blue3 = 0;

  constexpr std::int16_t& operator[](std::size_t index) { return *Slot(*this, index); }
  constexpr std::int16_t operator[](std::size_t index) const {
    return *Slot(const_cast<FadeSettings&>(*this), index);
  }
  constexpr std::int16_t& operator[](Channel c) { return (*this)[static_cast<std::size_t>(c)]; }
  constexpr std::int16_t operator[](Channel c) const { return (*this)[static_cast<std::size_t>(c)]; }

  // Stop 0, 1 or 2 (start, middle, end).
  constexpr Rgb Stop(std::size_t stop) const {
    return {(*this)[stop * 3], (*this)[stop * 3 + 1], (*this)[stop * 3 + 2]};
  }

  static constexpr FadeSettings FromArray(const std::array<std::int16_t, kChannelCount>& v) {
    FadeSettings s;
    for (std::size_t i = 0; i < kChannelCount; ++i) s[i] = v[i];
    return s;
  }
  constexpr std::array<std::int16_t, kChannelCount> ToArray() const {
    std::array<std::int16_t, kChannelCount> v{};
    for (std::size_t i = 0; i < kChannelCount; ++i) v[i] = (*this)[i];
    return v;
  }

  friend constexpr bool operator==(const FadeSettings&, const FadeSettings&) = default;

 private:
  static constexpr std::int16_t* Slot(FadeSettings& s, std::size_t index) {
    switch (index) {
      case 0:
        return &s.red1;
      case 1:
        return &s.green1;
      case 2:
        return &s.blue1;
      case 3:
        return &s.red2;
      case 4:
        return &s.green2;
      case 5:
        return &s.blue2;
      case 6:
        return &s.red3;
      case 7:
        return &s.green3;
      default:
        return &s.blue3;
    }
  }
};

// The platform's colour layout, 0x00BBGGRR.
constexpr std::uint32_t ColorValue(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red) + 256u * static_cast<std::uint32_t>(green) +
         65536u * static_cast<std::uint32_t>(blue);
}
constexpr std::uint32_t ColorValue(const Rgb& c) { return ColorValue(c.red, c.green, c.blue); }
constexpr int RedOf(std::uint32_t color) { return static_cast<int>(color & 0xFFu); }
constexpr int GreenOf(std::uint32_t color) { return static_cast<int>((color >> 8) & 0xFFu); }
constexpr int BlueOf(std::uint32_t color) { return static_cast<int>((color >> 16) & 0xFFu); }

// Nearest integer, ties to the even one (2.5 -> 2, 3.5 -> 4). NaN and infinities pass through.
double RoundHalfEven(double value);

// The conversion every incoming channel value goes through: rounded half-even, then it must
// lie in 0..255. Anything else (NaN, out of range) has no channel value.
std::optional<std::int16_t> ChannelFromNumber(double value);

struct Preset {
  std::u16string_view caption;
  FadeSettings settings;
};

// The Presets menu, in menu order.
inline constexpr std::array<Preset, 4> kPresets{{
    {u"Yellow-Green", FadeSettings::FromArray({255, 255, 0, 37, 255, 108, 0, 255, 0})},
    {u"Blue-White", FadeSettings::FromArray({0, 0, 178, 0, 100, 255, 0, 186, 255})},
    {u"Orange-Yellow-Red", FadeSettings::FromArray({255, 108, 0, 255, 201, 0, 255, 62, 0})},
    {u"Blue-Violet-Blue", FadeSettings::FromArray({62, 0, 255, 255, 0, 255, 62, 108, 255})},
}};

// The preset with exactly this caption, if there is one.
const Preset* FindPreset(std::u16string_view caption);

}  // namespace huesway
