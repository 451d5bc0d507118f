// huesway-fade's request, the table of its options and the parsing of its arguments into a request.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ColorSpace.h"
#include "FadeFormats.h"
#include "FadeSettings.h"
#include "Result.h"
#include "StopFade.h"

namespace huesway::cli {

// The preset name that is no preset of the window: a full turn of hue.
inline constexpr std::string_view kRainbowName = "rainbow";

// What a run does instead of fading, when an option asks for it.
enum class Action { Fade, Help, ListPresets, Version };

// Everything the arguments decide.
struct Request {
  FadeSettings settings;                // all 0 unless an option chooses the stops
  std::vector<Rgb> colors;              // from --colors; otherwise the three stops of settings
  std::vector<StopPosition> positions;  // from --positions; otherwise evenly spaced
  ColorSpace space = ColorSpace::Srgb;
  std::optional<Rgb> background;
  std::optional<double> requiredContrast;
  FadeLook look;
  std::optional<HueMethod> hue;
  bool reverse = false;
  std::optional<std::size_t> maxLength;
  bool perGiven = false;
  FadeFormat format = FadeFormat::Font;
  std::optional<std::string_view> text;  // absent: read standard input
  std::string_view stopsOption;          // the option that chose the stops, if one did
  Action action = Action::Fade;
};

// Nothing, or why the arguments are refused.
using Refusal = Result<void, std::string>;

inline Refusal Refused(std::string why) { return Refusal::Failure(std::move(why)); }

// Carries out one option, or says why its value is refused.
using ApplyOption = Refusal (*)(Request& request, std::string_view value);

struct Option {
  std::string_view name;
  std::string_view valueName;  // empty for a flag, which takes no value
  std::string_view help;
  bool choosesStops;  // options that choose the stops exclude each other
  ApplyOption apply;
};

// Every option, in the order the usage lists them.
std::span<const Option> Options();

// Fills request from args, or says why the usage is bad.
// Options may come before or after TEXT; "--" ends them.
Refusal ParseArguments(const std::vector<std::string>& args, Request& request);

}  // namespace huesway::cli
