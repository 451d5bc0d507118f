// huesway-fade's usage, written from the option table, and its preset table.
#include "FadeHelp.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "FadeFile.h"
#include "FadeFormats.h"
#include "FadeOptions.h"
#include "FadeSettings.h"
#include "Utf8.h"

namespace huesway::cli {
namespace {

// "a", "a and b", "a, b and c".
std::string JoinWithAnd(const std::vector<std::string_view>& items) {
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The separator goes in front of an item, so the last one is known by its index: of three
    // items, the second gets ", " and the third " and ". An empty list gives an empty string.
    if (i > 0) joined += i + 1 == items.size() ? " and " : ", ";
    joined += items[i];
  }
  return joined;
}

// value() relies on each caption in kPresets being convertible to UTF-8.
std::string Caption(const Preset& preset) { return Utf16ToUtf8(preset.caption).value(); }

// The stops of a preset as --colors takes them, without the "#" a shell would read as a comment.
std::string PresetColors(const Preset& preset) {
  std::string colors;
  for (std::size_t stop = 0; stop < kStopCount; ++stop) {
    if (stop > 0) colors += ",";
    colors += HexColor(preset.settings.Stop(stop)).substr(1);
  }
  return colors;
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

}  // namespace

std::string PresetList() {
  std::string list;
  for (const Preset& preset : kPresets) list += Caption(preset) + ", ";
  // The rainbow is no entry of kPresets, so its name is added by hand; it also ends the list,
  // which is why each caption above can carry a trailing comma.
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

std::string PresetTable() {
  std::size_t width = 0;
  // The widest caption is measured first, in UTF-8 bytes, the same measure the padding below uses;
  // the subtraction there is unsigned and cannot wrap, because no caption is longer than width.
  for (const Preset& preset : kPresets) width = std::max(width, Caption(preset).size());
  std::string table;
  for (const Preset& preset : kPresets) {
    const std::string caption = Caption(preset);
    std::string values = FormatFadeRecord(preset.settings);
    values.resize(values.size() - 2);  // the record's CR LF
    // A stop has three channels of at most three digits, each with a comma: 12 characters. For
    // three stops the column is 36 wide and the longest list 35, as the last value has no comma,
    // so at least one blank stands before --colors.
    table += caption + std::string(width + 2 - caption.size(), ' ') + values +
             std::string(kStopCount * 12 - values.size(), ' ') + "--colors " + PresetColors(preset) + "\n";
  }
  return table;
}

std::string Usage() {
  std::vector<std::pair<std::string, std::string_view>> rows;
  std::vector<std::string_view> stopsOptions;
  for (const Option& option : Options()) {
    std::string label(option.name);
    if (!option.valueName.empty()) label += " " + std::string(option.valueName);
    rows.emplace_back(std::move(label), option.help);
    // The same flag makes ParseArguments refuse two such options together, so the sentence about
    // them below follows the table by itself.
    if (option.choosesStops) stopsOptions.push_back(option.name);
  }
  // "--" is handled in ParseArguments and has no entry in the table, so its row is added here,
  // before the widths are measured.
  rows.emplace_back("--", "end the options; what follows is TEXT");
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());

  std::string usage =
      "Usage: huesway-fade [OPTION]... [--] [TEXT]\n"
      "Writes the fade markup of TEXT to standard output. Without TEXT the text is read from\n"
      "standard input, less one trailing line end. Text is UTF-8, of any length.\n\nOptions:\n";
  for (const auto& [label, help] : rows) {
    // The longest label gets two blanks after it and shorter ones more, so the help texts line up.
    usage += "  " + label + std::string(width + 2 - label.size(), ' ') + std::string(help) + "\n";
  }
  usage += "\nOnly one of " + JoinWithAnd(stopsOptions) + " may be given.\n";
  usage += "Presets: " + PresetList() + ".\n\nFormats:\n";
  // The formats get a column width of their own, independent of the option labels.
  std::size_t formatWidth = 0;
  for (const FadeFormatName& format : kFadeFormats) formatWidth = std::max(formatWidth, format.name.size());
  for (const FadeFormatName& format : kFadeFormats) {
    usage += "  " + std::string(format.name) + std::string(formatWidth + 2 - format.name.size(), ' ') +
             std::string(format.help) + "\n";
  }
  // Unlike the options and formats, this list is written by hand: a new colour space needs a line
  // here as well as an entry in SpaceList.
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
  // Also written by hand, so it has to be kept in step with the exit codes the program returns.
  usage +=
      "\nExit status: 0 done, 1 reading, writing or memory failed, 2 bad usage or input,\n"
      "3 a character below the contrast --require-contrast asks for, or no fade within --max-length.\n";
  return usage;
}

}  // namespace huesway::cli
