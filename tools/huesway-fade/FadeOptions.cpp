// huesway-fade's option table: each option's value read into the request, and the arguments parsed.
#include "FadeOptions.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Characters.h"
#include "ColorInput.h"
#include "FadeFile.h"
#include "FadeGroups.h"
#include "FadeHelp.h"
#include "FadeText.h"
#include "FadeValues.h"
#include "SystemIo.h"
#include "Utf8.h"

namespace huesway::cli {
namespace {

// In the order of the --stops values and of the settings' channels, so that one index serves all
// three: the fourth value, index 3, is red2.
constexpr std::array<std::string_view, kChannelCount> kChannelNames = {
    "red1", "green1", "blue1", "red2", "green2", "blue2", "red3", "green3", "blue3"};

// The seven stops of a full turn of hue at full saturation, red back to red: sRGB blends between
// neighbouring primaries and secondaries are exactly HSL's hues at saturation 1, lightness 1/2.
const std::vector<Rgb>& RainbowColors() {
  // Built on the first call and kept for the rest of the run. Neighbouring colours differ in one
  // channel only: from red to yellow just green rises, from 0 to 255.
  static const std::vector<Rgb> colors = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255},
                                          {0, 0, 255}, {255, 0, 255}, {255, 0, 0}};
  return colors;
}

// Like the other Apply functions, it returns an empty Refusal when the value is accepted and a
// message otherwise. The colours are appended, so the list has to be empty beforehand;
// ParseArguments sees to that on its side by refusing a second option that chooses the stops.
// After a refusal the colours read so far stay in the request.
Refusal ApplyColors(Request& request, std::string_view value) {
  // Each colour is read before they are counted, so that a parenthesis left open, which takes
  // the rest of the list with it, is named as such.
  const std::vector<std::string_view> fields = SplitColorList(value);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const ColorReading color = ReadColor(fields[i]);
    if (!color)
      return Refused("--colors value " + std::to_string(i + 1) + " is " + Quoted(fields[i]) + "; " +
                     *color.error);
    request.colors.push_back(color.value);
  }
  // A single good colour gets through the loop and is refused here for its number, while a bad one
  // among too many is named first.
  if (fields.size() < kMinStops || fields.size() > kMaxStops) {
    return Refused("--colors needs " + std::to_string(kMinStops) + " to " + std::to_string(kMaxStops) +
                   " colours, got " + std::to_string(fields.size()));
  }
  return {};
}

// Only the form of each position is checked here. Whether there are as many positions as colours
// cannot be told yet, since --colors may still follow on the command line.
Refusal ApplyPositions(Request& request, std::string_view value) {
  const std::vector<std::string_view> fields = SplitCommas(value);
  // Without this an empty list would leave request.positions as it is when the option is not given
  // at all.
  if (fields.empty()) {
    return Refused("--positions needs one position for each colour, got none");
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::optional<StopPosition> position = ParsePosition(fields[i]);
    if (!position) {
      return Refused("--positions value " + std::to_string(i + 1) + " is " + Quoted(fields[i]) +
                     "; each position must be a decimal 0..1 with at most " +
                     std::to_string(kMaxPositionDigits) + " decimal places");
    }
    request.positions.push_back(*position);
  }
  return {};
}

// The spaces are listed by hand, so a new one shows up in the message of ApplySpace only once it
// is added here.
std::string SpaceList() {
  std::string list;
  for (const ColorSpace space :
       {ColorSpace::Srgb, ColorSpace::Linear, ColorSpace::Oklab, ColorSpace::Oklch, ColorSpace::Hsl}) {
    if (!list.empty()) list += ", ";
    list += ColorSpaceName(space);
  }
  return list;
}

Refusal ApplySpace(Request& request, std::string_view value) {
  const std::optional<ColorSpace> space = FindColorSpace(value);
  if (!space) {
    return Refused("unknown space " + Quoted(value) + "; the spaces are " + SpaceList());
  }
  request.space = *space;
  return {};
}

// Uses the same reader as --colors, so a background may be written in any form a stop may.
Refusal ApplyBackground(Request& request, std::string_view value) {
  const ColorReading color = ReadColor(value);
  if (!color) return Refused("--background is " + Quoted(value) + "; " + *color.error);
  request.background = color.value;
  return {};
}

// The bounds are those of the WCAG 2 ratio: two equal colours give 1, and black against white
// gives (1 + 0.05) / (0 + 0.05) = 21. Whether --background is given too is not looked at here, as
// the two may come in either order.
Refusal ApplyRequiredContrast(Request& request, std::string_view value) {
  const std::optional<double> ratio = ParseContrastRatio(value);
  if (!ratio) {
    return Refused("--require-contrast is " + Quoted(value) +
                   "; it must be a contrast ratio from 1 to 21, such as 4.5");
  }
  request.requiredContrast = ratio;
  return {};
}

Refusal ApplyPreset(Request& request, std::string_view value) {
  // The rainbow comes before the lookup because its seven stops do not fit the three-stop
  // settings: it fills request.colors, as --colors does, while the other presets fill
  // request.settings.
  if (value == kRainbowName) {
    request.colors = RainbowColors();
    return {};
  }
  const std::optional<std::u16string> caption = Utf8ToUtf16(value);
  // A name that cannot be converted is treated like one that is not found, so both end in the same
  // message.
  const Preset* preset = caption ? FindPreset(*caption) : nullptr;
  if (preset == nullptr) {
    return Refused("unknown preset " + Quoted(value) + "; the presets are " + PresetList());
  }
  request.settings = preset->settings;
  return {};
}

Refusal ApplyStops(Request& request, std::string_view value) {
  const std::vector<std::string_view> fields = SplitCommas(value);
  // The count is settled before the loop, which then can index fields and kChannelNames up to
  // kChannelCount without further checks.
  if (fields.size() != kChannelCount) {
    return Refused("--stops needs " + std::to_string(kChannelCount) + " values, got " +
                   std::to_string(fields.size()));
  }
  for (std::size_t i = 0; i < kChannelCount; ++i) {
    const std::optional<std::int16_t> channel = ParseChannel(fields[i]);
    if (!channel) {
      return Refused("--stops value " + std::to_string(i + 1) + " (" + std::string(kChannelNames[i]) +
                     ") is " + Quoted(fields[i]) + "; each value must be an integer 0..255");
    }
    // Channels are stored as they are read: if the fifth value is bad, the first four are already
    // in the request when the refusal is returned.
    request.settings[i] = *channel;
  }
  return {};
}

// Takes the stops from the last record of a fade file, read exactly as the window loads it.
Refusal ApplyFadeFile(Request& request, std::string_view value) {
  // One byte past the limit tells a file at the limit from a longer one.
  const ReadResult file = ReadFilePrefix(value, kMaxFadeFileBytes + 1);
  if (file.error) {
    // The name goes through FileName rather than Quoted because ParseArguments does not check a
    // FILE value for UTF-8.
    return Refused(FileName(value) + ": " + *file.error);
  }
  if (file.value.size() > kMaxFadeFileBytes) {
    return Refused(FileName(value) + ": the file is too large to be a fade file");
  }
  const FadeFileContents contents = ReadFadeFile(file.value);
  if (contents.error) {
    return Refused(FileName(value) + ": " + DescribeFadeFileError(*contents.error));
  }
  // Has to come before back(), which is undefined on an empty vector. A file can be read without
  // an error and still hold no record.
  if (contents.records.empty()) {
    return Refused(FileName(value) + ": the file holds no fade");
  }
  request.settings = contents.records.back();
  return {};
}

Refusal ApplyPer(Request& request, std::string_view value) {
  // Records that the option was there at all: --per 1 leaves the grouping at its default and could
  // not be told from no --per otherwise.
  request.perGiven = true;
  if (value == "word") {
    // per keeps its value, which does no harm: the grouping code does not look at it when perWord
    // is set.
    request.look.grouping.perWord = true;
    return {};
  }
  const std::optional<std::size_t> n = ParseCount(value);
  if (!n) {
    return Refused("--per is " + Quoted(value) + "; it must be a whole number 1 to " +
                   std::to_string(kMaxCount) + " or word");
  }
  request.look.grouping.per = *n;
  return {};
}

Refusal ApplyMaxLength(Request& request, std::string_view value) {
  // A value that cannot be read leaves maxLength empty, the same as no limit, so it must not pass
  // without the refusal below.
  request.maxLength = ParseCount(value);
  if (!request.maxLength) {
    return Refused("--max-length is " + Quoted(value) + "; it must be a whole number 1 to " +
                   std::to_string(kMaxCount));
  }
  return {};
}

// One character that a chat reads as the start of a code: not a blank, not a control.
Refusal ApplyCodeChar(Request& request, std::string_view value) {
  const std::optional<std::u16string> wide = Utf8ToUtf16(value);
  // The tests run in this order so that wide is not dereferenced when the conversion failed, and
  // its first unit is not read when it is empty.
  const bool one = wide && !wide->empty() && FadeCharacterCount(*wide) == 1;
  // The first UTF-16 unit is enough to judge by: the refused blanks and controls are single units,
  // and a surrogate lies outside their ranges. U+00A7 passes, being above 0x9F, while a space
  // passes the range tests and is stopped by IsSpacing.
  const bool printable =
      one && (*wide)[0] >= 0x20 && !((*wide)[0] >= 0x7F && (*wide)[0] <= 0x9F) && !IsSpacing((*wide)[0]);
  if (!printable) {
    return Refused("--code-char is " + Quoted(value) +
                   "; it must be one character that is not a blank or a control");
  }
  // codeChar is a view of the argument's own bytes, so the argument strings must live as long as
  // the request is used.
  request.look.codeChar = value;
  return {};
}

Refusal ApplyHue(Request& request, std::string_view value) {
  request.hue = FindHueMethod(value);
  // An empty result means an unknown name; as FindHueMethod has the names to itself, the message
  // below repeats them by hand and must be kept in step.
  if (!request.hue) {
    return Refused("unknown hue method " + Quoted(value) +
                   "; the methods are shorter, longer, increasing, decreasing");
  }
  return {};
}

Refusal ApplyFormat(Request& request, std::string_view value) {
  const FadeFormatName* format = FindFadeFormat(value);
  // The names must match exactly; there is no folding of case or shortening.
  if (format == nullptr) {
    return Refused("unknown format " + Quoted(value) + "; the formats are " + FormatList());
  }
  request.format = format->format;
  return {};
}

// What a flag does: a switch of the request turned on, or what the run does instead of fading.
Refusal TurnOn(bool& flag) {
  // Setting a flag twice changes nothing, which is why ParseArguments lets options without a value
  // be repeated.
  flag = true;
  return {};
}

Refusal Choose(Request& request, Action action) {
  // A later choice replaces an earlier one: --version --list-presets lists the presets. Help is
  // different, as parsing ends with it.
  request.action = action;
  return {};
}

#ifdef _WIN32
// The two wordings must match what IsHelpAlias accepts on each system.
constexpr std::string_view kHelpHelp = "show this help and exit (also -h or /?)";
#else
constexpr std::string_view kHelpHelp = "show this help and exit (also -h)";
#endif

// The table every option is parsed from; the usage is written from it too.
constexpr std::array kOptions{
    Option{"--preset", "NAME", "take the three stops from a preset (listed below)", true, ApplyPreset},
    Option{"--stops", "VALUES", "nine integers 0..255: R1,G1,B1,R2,G2,B2,R3,G3,B3 (default: all 0)", true,
           ApplyStops},
    Option{"--fade", "FILE", "take the three stops from the last fade in a fade file (.HSW)", true,
           ApplyFadeFile},
    Option{"--colors", "LIST",
           "2 to 64 stops by commas: hex, CSS colour names, rgb(), hsl(), oklab(), oklch()", true,
           ApplyColors},
    Option{"--positions", "LIST", "where the stops stand, 0 to 1 in order, first 0, last 1 (default: even)",
           false, ApplyPositions},
    Option{"--space", "NAME", "blend the stops in this colour space (listed below; default srgb)", false,
           ApplySpace},
    Option{"--format", "NAME", "write the fade in this format (listed below)", false, ApplyFormat},
    Option{"--bold", "", "set the text in bold, in the form of the format", false,
           [](Request& request, std::string_view) { return TurnOn(request.look.style.bold); }},
    Option{"--italic", "", "set the text in italics, in the form of the format", false,
           [](Request& request, std::string_view) { return TurnOn(request.look.style.italic); }},
    Option{"--underline", "", "underline the text, in the form of the format", false,
           [](Request& request, std::string_view) { return TurnOn(request.look.style.underline); }},
    Option{"--strikethrough", "", "strike the text through, in the form of the format", false,
           [](Request& request, std::string_view) { return TurnOn(request.look.strikethrough); }},
    Option{"--obfuscated", "", "scramble the text (legacy, legacy-x and minimessage)", false,
           [](Request& request, std::string_view) { return TurnOn(request.look.obfuscated); }},
    Option{"--code-char", "C", "write the legacy forms' codes with C (such as \u00A7) instead of &", false,
           ApplyCodeChar},
    Option{"--hue", "METHOD",
           "with oklch or hsl: shorter, longer, increasing or decreasing (default shorter)", false, ApplyHue},
    Option{"--reverse", "", "run the stops in the opposite order, their positions mirrored", false,
           [](Request& request, std::string_view) { return TurnOn(request.reverse); }},
    Option{"--lines", "", "fade every line of the text on its own; line ends take no colour", false,
           [](Request& request, std::string_view) { return TurnOn(request.look.grouping.lines); }},
    Option{"--per", "N|word", "one colour per N characters, or per word (blanks then take none)", false,
           ApplyPer},
    Option{"--skip-spaces", "", "blanks take no colour and do not count in the fade", false,
           [](Request& request, std::string_view) { return TurnOn(request.look.grouping.skipSpaces); }},
    Option{"--merge", "", "one element or code for a run of characters of the same colour", false,
           [](Request& request, std::string_view) { return TurnOn(request.look.merge); }},
    Option{"--max-length", "N", "fit the fade into N characters: the fewest characters per colour, merged",
           false, ApplyMaxLength},
    Option{"--background", "COLOR", "after the output, report the text's contrast against this colour", false,
           ApplyBackground},
    Option{"--require-contrast", "RATIO", "with --background: exit 3 if a character is below RATIO:1", false,
           ApplyRequiredContrast},
    Option{"--list-presets", "", "list the presets, their nine values and their --colors, and exit", false,
           [](Request& request, std::string_view) { return Choose(request, Action::ListPresets); }},
    Option{"--help", "", kHelpHelp, false,
           [](Request& request, std::string_view) { return Choose(request, Action::Help); }},
    Option{"--version", "", "show the version and exit", false,
           [](Request& request, std::string_view) { return Choose(request, Action::Version); }},
};

const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions) {
    // The result points into kOptions, and ParseArguments depends on that to work out the option's
    // index.
    if (option.name == name) return &option;
  }
  return nullptr;
}

// The short asks for help that users of each system type first: -h, and on Windows /?.
bool IsHelpAlias(std::string_view arg) {
#ifdef _WIN32
  if (arg == "/?") return true;
#endif
  return arg == "-h";
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const Option> Options() { return kOptions; }

// Goes through the arguments from left to right and returns at the first refusal. Options take
// effect as they are met, so after a refusal the request is partly filled and should not be used.
Refusal ParseArguments(const std::vector<std::string>& args, Request& request) {
  bool optionsEnded = false;
  // One mark per entry of kOptions, at the same index.
  std::array<bool, kOptions.size()> given{};
  // Each argument is checked as it is taken, so that anything echoed in a message is UTF-8. A
  // file name is the exception: on POSIX systems it is bytes, and it is escaped where it is shown.
  const auto utf8 = [&args](std::size_t i, std::size_t length = std::string::npos) -> Refusal {
    // length limits the check to the start of the argument, such as the name before "="; npos
    // takes all of it. The offset found counts from the argument's first byte either way.
    const std::optional<std::size_t> invalidAt = FindInvalidUtf8(std::string_view(args[i]).substr(0, length));
    if (!invalidAt) return {};
    return Refused(NotUtf8Message("argument " + std::to_string(i + 1), *invalidAt));
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Only the first "--" is dropped; after it a further "--" is taken as TEXT.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && IsHelpAlias(arg)) {
      // Returning at once also skips the check for a stray TEXT at the end, so "Hello -h" shows
      // the help. A mistake in an earlier argument is still refused first.
      request.action = Action::Help;
      return {};
    }
    // A lone "-" is text, not an option.
    if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
      if (Refusal checked = utf8(i); !checked) return checked;
      // An empty argument counts as a TEXT too, so a second one after it is refused.
      if (request.text) {
        return Refused("unexpected second TEXT argument " + Quoted(arg) +
                       "; quote a text with blanks to pass it as one");
      }
      request.text = arg;
      continue;
    }

    // The first "=" splits name and value; later ones stay in the value. Without any, equals is
    // npos and the name is the whole argument.
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    // Only the name is checked so far, because the messages up to the value quote nothing else,
    // and whether the value may be other bytes depends on the option.
    if (Refusal checked = utf8(i, equals); !checked) return checked;
    const Option* option = FindOption(name);
    if (option == nullptr) {
      return Refused("unknown option " + Quoted(name) + " (see huesway-fade --help)");
    }
    std::string_view value;
    // An empty valueName marks a flag. Even "--bold=", with nothing after the sign, is refused.
    if (option->valueName.empty()) {
      if (equals != std::string_view::npos) {
        return Refused(std::string(name) + " takes no value");
      }
    } else if (equals != std::string_view::npos) {
      // "--colors=" passes an empty value on to the option's own check and does not count as a
      // missing one.
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is the value whatever it looks like, even "--" or another option's name.
      // Moving i on keeps the loop from taking it again and makes the check below report its
      // number: in "--space X" the value is argument 2.
      value = args[++i];
    } else {
      return Refused(std::string(name) + " needs a value");
    }
    // The label shown in the usage also decides this check: a new option that takes a file name
    // has to use exactly "FILE", or names that are not UTF-8 will be refused.
    if (option->valueName != "FILE") {
      if (Refusal checked = utf8(i); !checked) return checked;
    }

    const auto index = static_cast<std::size_t>(option - kOptions.data());
    if (given[index] && !option->valueName.empty()) {
      return Refused(std::string(name) + " given more than once");
    }
    given[index] = true;
    if (option->choosesStops) {
      // Names both options in the order given, as in "--preset and --stops cannot be used
      // together". The same option twice does not get this far, since the check above has refused
      // it.
      if (!request.stopsOption.empty()) {
        return Refused(std::string(request.stopsOption) + " and " + std::string(name) +
                       " cannot be used together");
      }
      request.stopsOption = option->name;
    }
    // The value is applied only after the checks for repeated and conflicting options, so a
    // refused duplicate does not overwrite the first value or read a second file.
    if (Refusal applied = option->apply(request, value); !applied) return applied;
    if (request.action == Action::Help) return {};  // nothing after --help matters
  }
  // --version and --list-presets print what they print; a text beside them is a mistake, said so.
  if (request.text && request.action != Action::Fade) {
    // Help has returned by now, so of the actions the table sets only the version and the preset
    // list can reach this message. The check waits for the end because the text may stand before
    // or after the option.
    return Refused("unexpected TEXT argument " + Quoted(*request.text) + "; " +
                   std::string(request.action == Action::Version ? "--version" : "--list-presets") +
                   " takes none");
  }
  return {};
}

}  // namespace huesway::cli
