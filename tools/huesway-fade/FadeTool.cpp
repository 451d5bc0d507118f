// huesway-fade's option table, argument parsing and run.
#include "FadeTool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Characters.h"
#include "ColorInput.h"
#include "FadeFile.h"
#include "FadeFormats.h"
#include "FadeGroups.h"
#include "FadeSettings.h"
#include "FadeText.h"
#include "Result.h"
#include "StopFade.h"
#include "SystemIo.h"
#include "Utf8.h"

#ifndef HUESWAY_VERSION
#error "HUESWAY_VERSION must give the program's version"
#endif

namespace huesway {
namespace {

constexpr std::string_view kMessagePrefix = "huesway-fade: ";

constexpr std::array<std::string_view, kChannelCount> kChannelNames = {
    "red1", "green1", "blue1", "red2", "green2", "blue2", "red3", "green3", "blue3"};

// The seven stops of a full turn of hue at full saturation, red back to red: sRGB blends between
// neighbouring primaries and secondaries are exactly HSL's hues at saturation 1, lightness 1/2.
constexpr std::string_view kRainbowName = "rainbow";
const std::vector<Rgb>& RainbowColors() {
  static const std::vector<Rgb> colors = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255},
                                          {0, 0, 255}, {255, 0, 255}, {255, 0, 0}};
  return colors;
}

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

Refusal Refused(std::string why) { return Refusal::Failure(std::move(why)); }

// Carries out one option, or says why its value is refused.
using ApplyOption = Refusal (*)(Request& request, std::string_view value);

struct Option {
  std::string_view name;
  std::string_view valueName;  // empty for a flag, which takes no value
  std::string_view help;
  bool choosesStops;  // options that choose the stops exclude each other
  ApplyOption apply;
};

// s in double quotes, with control characters and bytes that are no UTF-8 escaped, so that an
// echoed value can neither break the one-line message nor hide what was typed.
std::string Quoted(std::string_view s, bool withQuotes = true) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string q = withQuotes ? "\"" : "";
  std::size_t wellFormedUntil = 0;  // s[i..wellFormedUntil) is known to be UTF-8
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i >= wellFormedUntil) {
      const std::optional<std::size_t> illFormedAt = FindInvalidUtf8(s.substr(i));
      wellFormedUntil = illFormedAt ? i + *illFormedAt : s.size();
    }
    const char ch = s[i];
    const auto b = static_cast<unsigned char>(ch);
    if (withQuotes && (ch == '"' || ch == '\\')) {
      q += '\\';
      q += ch;
    } else if (b < 0x20 || b == 0x7F || i == wellFormedUntil) {
      q += "\\x";
      q += kHex[b >> 4];
      q += kHex[b & 0xF];
    } else {
      q += ch;
    }
  }
  if (withQuotes) q += '"';
  return q;
}

// A file name as the user typed it, on one line: control characters and bytes that are no UTF-8
// escaped, nothing else (a Windows path keeps its single backslashes).
std::string FileName(std::string_view s) { return Quoted(s, false); }

// "a", "a and b", "a, b and c".
std::string JoinWithAnd(const std::vector<std::string_view>& items) {
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += i + 1 == items.size() ? " and " : ", ";
    joined += items[i];
  }
  return joined;
}

std::string Caption(const Preset& preset) { return Utf16ToUtf8(preset.caption).value(); }

std::string PresetList() {
  std::string list;
  for (const Preset& preset : kPresets) list += Caption(preset) + ", ";
  return list + std::string(kRainbowName);
}

std::string FormatList() {
  std::string list;
  for (const FadeFormatName& format : kFadeFormats) {
    if (!list.empty()) list += ", ";
    list += format.name;
  }
  return list;
}

// The stops of a preset as --colors takes them, without the "#" a shell would read as a comment.
std::string PresetColors(const Preset& preset) {
  std::string colors;
  for (std::size_t stop = 0; stop < kStopCount; ++stop) {
    if (stop > 0) colors += ",";
    colors += HexColor(preset.settings.Stop(stop)).substr(1);
  }
  return colors;
}

// One line per preset: its caption, its nine values as --stops takes them, and its stops as
// --colors takes them.
std::string PresetTable() {
  std::size_t width = 0;
  for (const Preset& preset : kPresets) width = std::max(width, Caption(preset).size());
  std::string table;
  for (const Preset& preset : kPresets) {
    const std::string caption = Caption(preset);
    std::string values = FormatFadeRecord(preset.settings);
    values.resize(values.size() - 2);  // the record's CR LF
    table += caption + std::string(width + 2 - caption.size(), ' ') + values +
             std::string(kStopCount * 12 - values.size(), ' ') + "--colors " + PresetColors(preset) + "\n";
  }
  return table;
}

// A decimal integer 0..255, blanks around it allowed ("255, 0, 0" reads naturally).
std::optional<std::int16_t> ParseChannel(std::string_view field) {
  std::string_view digits = TrimBlanks(field);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  int value = 0;
  for (const char ch : digits) {
    if (ch < '0' || ch > '9') return std::nullopt;
    // Saturate well past the range so that long digit strings cannot overflow.
    value = std::min(value * 10 + (ch - '0'), 1000);
  }
  if (negative && value != 0) return std::nullopt;
  if (value > 255) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

std::vector<std::string_view> SplitCommas(std::string_view s) {
  std::vector<std::string_view> fields;
  if (s.empty()) return fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = s.find(',', start);
    fields.push_back(s.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

constexpr int kMaxPositionDigits = 9;

// A decimal 0..1 with at most kMaxPositionDigits places, kept exact: "0", "1", "0.25", ".5", "1.0".
std::optional<StopPosition> ParsePosition(std::string_view field) {
  const std::string_view s = TrimBlanks(field);
  const std::size_t point = s.find('.');
  const std::string_view whole = s.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (whole.size() > 1 || fraction.size() > static_cast<std::size_t>(kMaxPositionDigits)) return std::nullopt;
  std::int64_t numerator = 0, denominator = 1;
  for (const std::string_view part : {whole, fraction}) {
    for (const char ch : part) {
      if (ch < '0' || ch > '9') return std::nullopt;
    }
  }
  for (const char ch : whole) numerator = ch - '0';
  for (const char ch : fraction) {
    numerator = numerator * 10 + (ch - '0');
    denominator *= 10;
  }
  if (numerator > denominator) return std::nullopt;
  return StopPosition{numerator, denominator};
}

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
  if (fields.size() < kMinStops || fields.size() > kMaxStops) {
    return Refused("--colors needs " + std::to_string(kMinStops) + " to " + std::to_string(kMaxStops) +
                   " colours, got " + std::to_string(fields.size()));
  }
  return {};
}

Refusal ApplyPositions(Request& request, std::string_view value) {
  const std::vector<std::string_view> fields = SplitCommas(value);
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

Refusal ApplyBackground(Request& request, std::string_view value) {
  const ColorReading color = ReadColor(value);
  if (!color) return Refused("--background is " + Quoted(value) + "; " + *color.error);
  request.background = color.value;
  return {};
}

Refusal ApplyRequiredContrast(Request& request, std::string_view value) {
  const std::string_view s = TrimBlanks(value);
  const std::size_t point = s.find('.');
  const std::string_view whole = s.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
  bool ok = !whole.empty() && whole.size() <= 2 && fraction.size() <= 6 &&
            (point == std::string_view::npos || !fraction.empty());
  double ratio = 0, unit = 1;
  for (const char ch : whole) {
    ok = ok && ch >= '0' && ch <= '9';
    ratio = ratio * 10 + (ch - '0');
  }
  for (const char ch : fraction) {
    ok = ok && ch >= '0' && ch <= '9';
    unit /= 10;
    ratio += (ch - '0') * unit;
  }
  if (!ok || ratio < 1 || ratio > 21) {
    return Refused("--require-contrast is " + Quoted(value) +
                   "; it must be a contrast ratio from 1 to 21, such as 4.5");
  }
  request.requiredContrast = ratio;
  return {};
}

Refusal ApplyPreset(Request& request, std::string_view value) {
  if (value == kRainbowName) {
    request.colors = RainbowColors();
    return {};
  }
  const std::optional<std::u16string> caption = Utf8ToUtf16(value);
  const Preset* preset = caption ? FindPreset(*caption) : nullptr;
  if (preset == nullptr) {
    return Refused("unknown preset " + Quoted(value) + "; the presets are " + PresetList());
  }
  request.settings = preset->settings;
  return {};
}

Refusal ApplyStops(Request& request, std::string_view value) {
  const std::vector<std::string_view> fields = SplitCommas(value);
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
    request.settings[i] = *channel;
  }
  return {};
}

// Takes the stops from the last record of a fade file, read exactly as the window loads it.
Refusal ApplyFadeFile(Request& request, std::string_view value) {
  // One byte past the limit tells a file at the limit from a longer one.
  const ReadResult file = ReadFilePrefix(value, kMaxFadeFileBytes + 1);
  if (file.error) {
    return Refused(FileName(value) + ": " + *file.error);
  }
  if (file.value.size() > kMaxFadeFileBytes) {
    return Refused(FileName(value) + ": the file is too large to be a fade file");
  }
  const FadeFileContents contents = ReadFadeFile(file.value);
  if (contents.error) {
    return Refused(FileName(value) + ": " + DescribeFadeFileError(*contents.error));
  }
  if (contents.records.empty()) {
    return Refused(FileName(value) + ": the file holds no fade");
  }
  request.settings = contents.records.back();
  return {};
}

// A whole number 1..kMaxCount, or nothing.
constexpr std::size_t kMaxCount = 1000000000;
std::optional<std::size_t> ParseCount(std::string_view value) {
  const std::string_view digits = TrimBlanks(value);
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  std::size_t n = 0;
  for (const char ch : digits) {
    if (ch < '0' || ch > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(ch - '0');
  }
  if (n < 1 || n > kMaxCount) return std::nullopt;
  return n;
}

Refusal ApplyPer(Request& request, std::string_view value) {
  request.perGiven = true;
  if (value == "word") {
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
  const bool one = wide && !wide->empty() && FadeCharacterCount(*wide) == 1;
  const bool printable =
      one && (*wide)[0] >= 0x20 && !((*wide)[0] >= 0x7F && (*wide)[0] <= 0x9F) && !IsSpacing((*wide)[0]);
  if (!printable) {
    return Refused("--code-char is " + Quoted(value) +
                   "; it must be one character that is not a blank or a control");
  }
  request.look.codeChar = value;
  return {};
}

Refusal ApplyHue(Request& request, std::string_view value) {
  request.hue = FindHueMethod(value);
  if (!request.hue) {
    return Refused("unknown hue method " + Quoted(value) +
                   "; the methods are shorter, longer, increasing, decreasing");
  }
  return {};
}

Refusal ApplyFormat(Request& request, std::string_view value) {
  const FadeFormatName* format = FindFadeFormat(value);
  if (format == nullptr) {
    return Refused("unknown format " + Quoted(value) + "; the formats are " + FormatList());
  }
  request.format = format->format;
  return {};
}

#ifdef _WIN32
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
           [](Request& request, std::string_view) -> Refusal {
             request.look.style.bold = true;
             return {};
           }},
    Option{"--italic", "", "set the text in italics, in the form of the format", false,
           [](Request& request, std::string_view) -> Refusal {
             request.look.style.italic = true;
             return {};
           }},
    Option{"--underline", "", "underline the text, in the form of the format", false,
           [](Request& request, std::string_view) -> Refusal {
             request.look.style.underline = true;
             return {};
           }},
    Option{"--strikethrough", "", "strike the text through, in the form of the format", false,
           [](Request& request, std::string_view) -> Refusal {
             request.look.strikethrough = true;
             return {};
           }},
    Option{"--obfuscated", "", "scramble the text (legacy, legacy-x and minimessage)", false,
           [](Request& request, std::string_view) -> Refusal {
             request.look.obfuscated = true;
             return {};
           }},
    Option{"--code-char", "C", "write the legacy forms' codes with C (such as \u00A7) instead of &", false,
           ApplyCodeChar},
    Option{"--hue", "METHOD",
           "with oklch or hsl: shorter, longer, increasing or decreasing (default shorter)", false, ApplyHue},
    Option{"--reverse", "", "run the stops in the opposite order, their positions mirrored", false,
           [](Request& request, std::string_view) -> Refusal {
             request.reverse = true;
             return {};
           }},
    Option{"--lines", "", "fade every line of the text on its own; line ends take no colour", false,
           [](Request& request, std::string_view) -> Refusal {
             request.look.grouping.lines = true;
             return {};
           }},
    Option{"--per", "N|word", "one colour per N characters, or per word (blanks then take none)", false,
           ApplyPer},
    Option{"--skip-spaces", "", "blanks take no colour and do not count in the fade", false,
           [](Request& request, std::string_view) -> Refusal {
             request.look.grouping.skipSpaces = true;
             return {};
           }},
    Option{"--merge", "", "one element or code for a run of characters of the same colour", false,
           [](Request& request, std::string_view) -> Refusal {
             request.look.merge = true;
             return {};
           }},
    Option{"--max-length", "N", "fit the fade into N characters: the fewest characters per colour, merged",
           false, ApplyMaxLength},
    Option{"--background", "COLOR", "after the output, report the text's contrast against this colour", false,
           ApplyBackground},
    Option{"--require-contrast", "RATIO", "with --background: exit 3 if a character is below RATIO:1", false,
           ApplyRequiredContrast},
    Option{"--list-presets", "", "list the presets, their nine values and their --colors, and exit", false,
           [](Request& request, std::string_view) -> Refusal {
             request.action = Action::ListPresets;
             return {};
           }},
    Option{"--help", "", kHelpHelp, false,
           [](Request& request, std::string_view) -> Refusal {
             request.action = Action::Help;
             return {};
           }},
    Option{"--version", "", "show the version and exit", false,
           [](Request& request, std::string_view) -> Refusal {
             request.action = Action::Version;
             return {};
           }},
};

const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// The usage's examples: every format and every space once.
constexpr std::string_view kExamples[] = {
    "--preset Yellow-Green 'Text To Fade...'",
    "--format span --bold --colors FF0000,0000FF 'Hello, world'",
    "--format bbcode --fade sunset.hsw 'See you there'",
    "--format ansi --colors FF0000,FFFF00,00FF00,00FFFF,0000FF Rainbow",
    "--format css --colors 0032D8,00BAFF --space oklab 'Sky'",
    "--format json --colors 000000,FFFFFF --space linear 'Grey'",
    "--format minimessage --colors FF0000,0000FF --space oklch --bold 'Welcome!'",
    "--format legacy --colors FF0000,FF0000,0000FF,0000FF --positions 0,0.5,0.5,1 --space hsl 'Red|Blue'",
    "--format legacy-x --code-char \u00A7 --max-length 256 --preset rainbow 'Welcome to the server!'",
};

std::string Usage() {
  std::vector<std::pair<std::string, std::string_view>> rows;
  std::vector<std::string_view> stopsOptions;
  for (const Option& option : kOptions) {
    std::string label(option.name);
    if (!option.valueName.empty()) label += " " + std::string(option.valueName);
    rows.emplace_back(std::move(label), option.help);
    if (option.choosesStops) stopsOptions.push_back(option.name);
  }
  rows.emplace_back("--", "end the options; what follows is TEXT");
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());

  std::string usage =
      "Usage: huesway-fade [OPTION]... [--] [TEXT]\n"
      "Writes the fade markup of TEXT to standard output. Without TEXT the text is read from\n"
      "standard input, less one trailing line end. Text is UTF-8, of any length.\n\nOptions:\n";
  for (const auto& [label, help] : rows) {
    usage += "  " + label + std::string(width + 2 - label.size(), ' ') + std::string(help) + "\n";
  }
  usage += "\nOnly one of " + JoinWithAnd(stopsOptions) + " may be given.\n";
  usage += "Presets: " + PresetList() + ".\n\nFormats:\n";
  std::size_t formatWidth = 0;
  for (const FadeFormatName& format : kFadeFormats) formatWidth = std::max(formatWidth, format.name.size());
  for (const FadeFormatName& format : kFadeFormats) {
    usage += "  " + std::string(format.name) + std::string(formatWidth + 2 - format.name.size(), ' ') +
             std::string(format.help) + "\n";
  }
  usage +=
      "\nSpaces (--space):\n"
      "  srgb    the window's blend of the stored bytes (default)\n"
      "  linear  linear-light sRGB, as light mixes\n"
      "  oklab   OKLab, perceptually even steps\n"
      "  oklch   OKLCh, OKLab's lightness, chroma and hue, the shorter way round the hue\n"
      "  hsl     hue, saturation and lightness, the shorter way round the hue\n";
  usage +=
      "\nWith --background the lowest contrast of any character against that colour (WCAG 2), and how\n"
      "many characters fall below 4.5:1 and 3:1, go to standard error after the output.\n";
  usage += "\nExamples, one per format and per space:\n";
  for (const std::string_view example : kExamples) usage += "  huesway-fade " + std::string(example) + "\n";
  usage +=
      "\nExit status: 0 done, 1 reading, writing or memory failed, 2 bad usage or input,\n"
      "3 a character below the contrast --require-contrast asks for, or no fade within --max-length.\n";
  return usage;
}

// The short asks for help that users of each system type first: -h, and on Windows /?.
bool IsHelpAlias(std::string_view arg) {
#ifdef _WIN32
  if (arg == "/?") return true;
#endif
  return arg == "-h";
}

// Fills request from args, or says why the usage is bad.
// Options may come before or after TEXT; "--" ends them.
Refusal ParseArguments(const std::vector<std::string>& args, Request& request) {
  bool optionsEnded = false;
  std::array<bool, kOptions.size()> given{};
  // Each argument is checked as it is taken, so that anything echoed in a message is UTF-8. A
  // file name is the exception: on POSIX systems it is bytes, and it is escaped where it is shown.
  const auto utf8 = [&args](std::size_t i, std::size_t length = std::string::npos) -> Refusal {
    const std::optional<std::size_t> invalidAt = FindInvalidUtf8(std::string_view(args[i]).substr(0, length));
    if (!invalidAt) return {};
    return Refused("argument " + std::to_string(i + 1) + " is not valid UTF-8 (byte " +
                   std::to_string(*invalidAt + 1) + ")");
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && IsHelpAlias(arg)) {
      request.action = Action::Help;
      return {};
    }
    // A lone "-" is text, not an option.
    if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
      if (Refusal checked = utf8(i); !checked) return checked;
      if (request.text) {
        return Refused("unexpected second TEXT argument " + Quoted(arg) +
                       "; quote a text with blanks to pass it as one");
      }
      request.text = arg;
      continue;
    }

    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    if (Refusal checked = utf8(i, equals); !checked) return checked;
    const Option* option = FindOption(name);
    if (option == nullptr) {
      return Refused("unknown option " + Quoted(name) + " (see huesway-fade --help)");
    }
    std::string_view value;
    if (option->valueName.empty()) {
      if (equals != std::string_view::npos) {
        return Refused(std::string(name) + " takes no value");
      }
    } else if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return Refused(std::string(name) + " needs a value");
    }
    if (option->valueName != "FILE") {
      if (Refusal checked = utf8(i); !checked) return checked;
    }

    const auto index = static_cast<std::size_t>(option - kOptions.data());
    if (given[index] && !option->valueName.empty()) {
      return Refused(std::string(name) + " given more than once");
    }
    given[index] = true;
    if (option->choosesStops) {
      if (!request.stopsOption.empty()) {
        return Refused(std::string(request.stopsOption) + " and " + std::string(name) +
                       " cannot be used together");
      }
      request.stopsOption = option->name;
    }
    if (Refusal applied = option->apply(request, value); !applied) return applied;
    if (request.action == Action::Help) return {};  // nothing after --help matters
  }
  // --version and --list-presets print what they print; a text beside them is a mistake, said so.
  if (request.text && request.action != Action::Fade) {
    return Refused("unexpected TEXT argument " + Quoted(*request.text) + "; " +
                   std::string(request.action == Action::Version ? "--version" : "--list-presets") +
                   " takes none");
  }
  return {};
}

int Fail(std::string& err, std::string_view message, int status = kExitBadInput) {
  err = std::string(kMessagePrefix) + std::string(message) + "\n";
  return status;
}

int Written(bool ok, std::string& err) {
  return ok ? kExitOk : Fail(err, "cannot write standard output", kExitIoFailure);
}

std::string_view WithoutLineEnd(std::string_view s) {
  if (s.ends_with("\r\n")) {
    s.remove_suffix(2);
  } else if (s.ends_with('\n')) {
    s.remove_suffix(1);
  }
  return s;
}

// WCAG 2's relative luminance of a colour and contrast ratio of two luminances.
double RelativeLuminance(const Rgb& c) {
  const auto channel = [](std::int16_t byte) {
    const double v = byte / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
}

double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// A ratio cut (not rounded) to two places, so that what is shown never exceeds the ratio.
std::string RatioText(double ratio) {
  const auto hundredths = static_cast<long long>(std::floor(ratio * 100 + 1e-9));
  const std::string cents = std::to_string(hundredths % 100);
  return std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") + cents + ":1";
}

// The contrast line on standard error; exit 3 when a character falls below the required ratio.
int ReportContrast(const Request& request, const StopFade& fade, std::u16string_view text,
                   const Grouping& grouping, std::string& err) {
  const double background = RelativeLuminance(*request.background);
  // index counts every character of the text; coloured, those that carry a colour.
  std::size_t index = 0, coloured = 0, lowestAt = 0, below45 = 0, below3 = 0, belowRequired = 0;
  double lowest = 22;
  std::u16string_view lowestText;
  Rgb lowestColor;
  const auto visitCharacter = [&](std::u16string_view character, const Rgb& color) {
    ++index;
    ++coloured;
    const double ratio = ContrastRatio(RelativeLuminance(color), background);
    if (ratio < lowest) {
      lowest = ratio;
      lowestAt = index;
      lowestText = character;
      lowestColor = color;
    }
    below45 += ratio < 4.5 ? 1 : 0;
    below3 += ratio < 3 ? 1 : 0;
    belowRequired += request.requiredContrast && ratio < *request.requiredContrast ? 1 : 0;
  };
  // Characters left without a colour (blanks, line ends) have nothing to contrast.
  VisitFadePieces(fade, text, grouping, [&](const FadePiece& piece) {
    if (piece.kind != FadePiece::Kind::Coloured) {
      index += FadeCharacterCount(piece.text);
      return;
    }
    for (std::size_t pos = 0; pos < piece.text.size();) {
      const std::size_t units = detail::CharacterUnits(piece.text, pos);
      visitCharacter(piece.text.substr(pos, units), piece.color);
      pos += units;
    }
  });
  std::string line = std::string(kMessagePrefix) + "contrast against " + HexColor(*request.background) + ": ";
  if (coloured == 0) {
    err += line + "the text has no characters\n";
    return kExitOk;
  }
  line += "lowest " + RatioText(lowest) + ", character " + std::to_string(lowestAt) + " " +
          Quoted(Utf16ToUtf8(lowestText).value()) + " in " + HexColor(lowestColor) + "; " +
          std::to_string(below45) + " of " + std::to_string(coloured) + " characters below 4.5:1, " +
          std::to_string(below3) + " below 3:1\n";
  err += line;
  if (belowRequired == 0) return kExitOk;
  err += std::string(kMessagePrefix) + std::to_string(belowRequired) + " of " + std::to_string(coloured) +
         " characters below the required " + RatioText(*request.requiredContrast) + "\n";
  return kExitLowContrast;
}

// Options that cannot go together, or with the format, refused before anything is read.
Refusal CheckCombinations(const Request& request) {
  const FadeLook& look = request.look;
  const bool legacy = request.format == FadeFormat::Legacy || request.format == FadeFormat::LegacyX;
  if (request.hue && request.space != ColorSpace::Oklch && request.space != ColorSpace::Hsl)
    return Refused("--hue needs --space oklch or --space hsl, the spaces with a hue");
  const std::string format =
      "--format " + std::string(kFadeFormats[static_cast<std::size_t>(request.format)].name);
  if (look.obfuscated && !TakesObfuscated(request.format))
    return Refused("--obfuscated has no form in " + format + "; legacy, legacy-x and minimessage have one");
  if (look.codeChar != "&" && !legacy) return Refused("--code-char needs --format legacy or legacy-x");
  if (request.format == FadeFormat::Css) {
    // One gradient colours the whole text: there are no elements to group, merge or count.
    for (const auto& [given, name] : {std::pair{request.perGiven, "--per"},
                                      {look.grouping.skipSpaces, "--skip-spaces"},
                                      {look.merge, "--merge"},
                                      {request.maxLength.has_value(), "--max-length"}}) {
      if (given)
        return Refused(std::string(name) + " does not apply to " + format +
                       ", whose colours are one gradient");
    }
  }
  if (request.maxLength && request.perGiven)
    return Refused("--max-length chooses the characters per colour itself; leave out --per");
  return {};
}

// The stops in the opposite order, each position p becoming 1 - p.
void Reverse(StopFade& fade) {
  std::reverse(fade.colors.begin(), fade.colors.end());
  std::reverse(fade.positions.begin(), fade.positions.end());
  for (StopPosition& position : fade.positions)
    position.numerator = position.denominator - position.numerator;
}

// Chooses the fewest characters per colour, merged, whose fade fits in --max-length; one colour
// per word is the last thing tried. Says on `err` what was chosen, or why nothing fits.
int FitLength(const Request& request, const StopFade& fade, std::u16string_view text, FadeLook& look,
              std::string& err) {
  const std::size_t limit = *request.maxLength;
  const std::string head = "--max-length " + std::to_string(limit) + ": ";
  const std::size_t characters = FadeCharacterCount(text);
  // The text's own characters are written whatever the grouping: more of them never fits, and
  // no fade of such a text need be tried.
  if (characters > limit) {
    return Fail(err, head + "the text alone has " + std::to_string(characters) + " characters",
                kExitOverLength);
  }
  look.merge = true;
  Grouping words = look.grouping;
  words.perWord = true;
  const std::size_t wordCount = CountAllUnits(text, words);
  const auto length = [&](const FadeLook& tried) {
    return CodePointCount(WriteFade(request.format, fade, text, tried));
  };
  for (std::size_t per = 1; per <= characters; ++per) {
    look.grouping.per = per;
    // Past this size a group holds more than a word would, which per word does better.
    if (per > 1 && CountAllUnits(text, look.grouping) <= wordCount) break;
    const std::size_t written = length(look);
    if (written <= limit) {
      err = std::string(kMessagePrefix) + head + "one colour per " +
            (per == 1 ? std::string("character") : std::to_string(per) + " characters") + ", " +
            std::to_string(written) + " characters\n";
      return kExitOk;
    }
  }
  look.grouping = words;
  const std::size_t written = length(look);
  if (written <= limit) {
    err = std::string(kMessagePrefix) + head + "one colour per word, " + std::to_string(written) +
          " characters\n";
    return kExitOk;
  }
  return Fail(err, head + "even one colour per word takes " + std::to_string(written) + " characters",
              kExitOverLength);
}

int Run(const std::vector<std::string>& args, const InputReader& readInput, const OutputWriter& write,
        std::string& err, std::size_t pieceBytes) {
  Request request;
  if (const Refusal parsed = ParseArguments(args, request); !parsed) return Fail(err, *parsed.error);
  switch (request.action) {
    case Action::Help:
      return Written(write(Usage()), err);
    case Action::ListPresets:
      return Written(write(PresetTable()), err);
    case Action::Version:
      return Written(write("huesway-fade " HUESWAY_VERSION "\n"), err);
    case Action::Fade:
      break;
  }

  if (request.requiredContrast && !request.background)
    return Fail(err, "--require-contrast needs --background");
  if (const Refusal fits = CheckCombinations(request); !fits) return Fail(err, *fits.error);
  StopFade fade;
  fade.colors = request.colors;
  if (fade.colors.empty())
    fade.colors = {request.settings.Stop(0), request.settings.Stop(1), request.settings.Stop(2)};
  fade.positions = request.positions.empty() ? EvenPositions(fade.colors.size()) : request.positions;
  fade.space = request.space;
  fade.hue = request.hue.value_or(HueMethod::Shorter);
  if (const std::optional<std::string> problem = CheckStopFade(fade))
    return Fail(err, "--positions: " + *problem);
  if (request.reverse) Reverse(fade);

  // The argument was checked as UTF-8 when it was taken.
  std::string input;
  std::string_view utf8;
  if (request.text) {
    utf8 = *request.text;
  } else {
    std::optional<std::string> read = readInput ? readInput(kAllInputBytes) : std::nullopt;
    if (!read) return Fail(err, "cannot read standard input", kExitIoFailure);
    input = std::move(*read);
    utf8 = WithoutLineEnd(input);
    if (const std::optional<std::size_t> invalidAt = FindInvalidUtf8(utf8)) {
      return Fail(err, "standard input is not valid UTF-8 (byte " + std::to_string(*invalidAt + 1) + ")");
    }
  }
  if (!request.maxLength && !request.background) {
    // Nothing but the fade is made of the text: it is written from the bytes.
    if (!WriteUtf8Fade(request.format, fade, utf8, request.look, write, pieceBytes) || !write("\n"))
      return Written(false, err);
    return kExitOk;
  }
  const std::optional<std::u16string> text = Utf8ToUtf16(utf8);
  input = std::string();

  FadeLook look = request.look;
  std::string chosen;
  if (request.maxLength) {
    if (const int status = FitLength(request, fade, *text, look, err); status != kExitOk) return status;
    chosen = err;
    err.clear();
  }
  if (!WriteFade(request.format, fade, *text, look, write, pieceBytes) || !write("\n"))
    return Written(false, err);
  err = chosen;
  if (request.background) return ReportContrast(request, fade, *text, look.grouping, err);
  return kExitOk;
}

}  // namespace

int RunFadeTool(const std::vector<std::string>& args, const InputReader& readInput,
                const OutputWriter& writeOutput, std::string& err, std::size_t pieceBytes) {
  err.clear();
  try {
    return Run(args, readInput, writeOutput, err, pieceBytes);
  } catch (const std::bad_alloc&) {
    return Fail(err, "out of memory", kExitIoFailure);
  } catch (const std::exception& e) {
    return Fail(err, std::string("unexpected failure: ") + e.what(), kExitIoFailure);
  }
}

int RunFadeTool(const std::vector<std::string>& args, const InputReader& readInput,
                const OutputWriter& writeOutput, std::string& err) {
  return RunFadeTool(args, readInput, writeOutput, err, kFadePieceBytes);
}

int RunFadeTool(const std::vector<std::string>& args, const InputReader& readInput, std::string& out,
                std::string& err) {
  out.clear();
  const int status = RunFadeTool(
      args, readInput,
      [&out](std::string_view bytes) {
        out += bytes;
        return true;
      },
      err);
  // Output stops at a failure; what was gathered before it is not the fade.
  if (status != kExitOk && status != kExitLowContrast) out.clear();
  return status;
}

bool AsksForTerminalEscapes(const std::vector<std::string>& args) {
  try {
    Request request;
    return ParseArguments(args, request) && request.action == Action::Fade &&
           request.format == FadeFormat::Ansi;
  } catch (const std::exception&) {
    return false;
  }
}

int RunFadeTool(const std::vector<std::string>& args, std::string_view input, std::string& out,
                std::string& err) {
  return RunFadeTool(
      args,
      [input](std::size_t maxBytes) -> std::optional<std::string> {
        return std::string(input.substr(0, maxBytes));
      },
      out, err);
}

}  // namespace huesway
