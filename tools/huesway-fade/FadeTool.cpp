// huesway-fade's option table, argument parsing and run.
#include "FadeTool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FadeFile.h"
#include "FadeFormats.h"
#include "FadeSettings.h"
#include "FadeText.h"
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

// What a run does instead of fading, when an option asks for it.
enum class Action { Fade, Help, ListPresets, Version };

// Everything the arguments decide.
struct Request {
  FadeSettings settings;  // all 0 unless an option chooses the stops
  FadeStyle style;
  FadeFormat format = FadeFormat::Font;
  std::optional<std::string_view> text;  // absent: read standard input
  std::string_view stopsOption;          // the option that chose the stops, if one did
  Action action = Action::Fade;
};

// Carries out one option; returns false, with the reason in error, to reject its value.
using ApplyOption = bool (*)(Request& request, std::string_view value, std::string& error);

struct Option {
  std::string_view name;
  std::string_view valueName;  // empty for a flag, which takes no value
  std::string_view help;
  bool choosesStops;  // options that choose the stops exclude each other
  ApplyOption apply;
};

// s in double quotes, with control characters escaped, so that an echoed value can neither
// break the one-line message nor hide what was typed.
std::string Quoted(std::string_view s, bool withQuotes = true) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string q = withQuotes ? "\"" : "";
  for (const char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    if (withQuotes && (ch == '"' || ch == '\\')) {
      q += '\\';
      q += ch;
    } else if (b < 0x20 || b == 0x7F) {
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

// A file name as the user typed it, on one line: control characters escaped, nothing else
// (a Windows path keeps its single backslashes).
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
  for (const Preset& preset : kPresets) {
    if (!list.empty()) list += ", ";
    list += Caption(preset);
  }
  return list;
}

std::string FormatList() {
  std::string list;
  for (const FadeFormatName& format : kFadeFormats) {
    if (!list.empty()) list += ", ";
    list += format.name;
  }
  return list;
}

// One line per preset: its caption, then its nine values as --stops takes them.
std::string PresetTable() {
  std::size_t width = 0;
  for (const Preset& preset : kPresets) width = std::max(width, Caption(preset).size());
  std::string table;
  for (const Preset& preset : kPresets) {
    const std::string caption = Caption(preset);
    std::string values = FormatFadeRecord(preset.settings);
    values.resize(values.size() - 2);  // the record's CR LF
    table += caption + std::string(width + 2 - caption.size(), ' ') + values + "\n";
  }
  return table;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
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

bool ApplyPreset(Request& request, std::string_view value, std::string& error) {
  const std::optional<std::u16string> caption = Utf8ToUtf16(value);
  const Preset* preset = caption ? FindPreset(*caption) : nullptr;
  if (preset == nullptr) {
    error = "unknown preset " + Quoted(value) + "; the presets are " + PresetList();
    return false;
  }
  request.settings = preset->settings;
  return true;
}

bool ApplyStops(Request& request, std::string_view value, std::string& error) {
  const std::vector<std::string_view> fields = SplitCommas(value);
  if (fields.size() != kChannelCount) {
    error =
        "--stops needs " + std::to_string(kChannelCount) + " values, got " + std::to_string(fields.size());
    return false;
  }
  for (std::size_t i = 0; i < kChannelCount; ++i) {
    const std::optional<std::int16_t> channel = ParseChannel(fields[i]);
    if (!channel) {
      error = "--stops value " + std::to_string(i + 1) + " (" + std::string(kChannelNames[i]) + ") is " +
              Quoted(fields[i]) + "; each value must be an integer 0..255";
      return false;
    }
    request.settings[i] = *channel;
  }
  return true;
}

// Takes the stops from the last record of a fade file, read exactly as the window loads it.
bool ApplyFadeFile(Request& request, std::string_view value, std::string& error) {
  // One byte past the limit tells a file at the limit from a longer one.
  const ReadResult file = ReadFilePrefix(value, kMaxFadeFileBytes + 1);
  if (file.error) {
    error = FileName(value) + ": " + *file.error;
    return false;
  }
  if (file.value.size() > kMaxFadeFileBytes) {
    error = FileName(value) + ": the file is too large to be a fade file";
    return false;
  }
  const FadeFileContents contents = ReadFadeFile(file.value);
  if (contents.error) {
    error = FileName(value) + ": " + DescribeFadeFileError(*contents.error);
    return false;
  }
  if (contents.records.empty()) {
    error = FileName(value) + ": the file holds no fade";
    return false;
  }
  request.settings = contents.records.back();
  return true;
}

bool ApplyFormat(Request& request, std::string_view value, std::string& error) {
  const FadeFormatName* format = FindFadeFormat(value);
  if (format == nullptr) {
    error = "unknown format " + Quoted(value) + "; the formats are " + FormatList();
    return false;
  }
  request.format = format->format;
  return true;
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
    Option{"--format", "NAME", "write the fade in this format (listed below)", false, ApplyFormat},
    Option{"--bold", "", "bold: <B>, <b>, [b] or ESC[1m, by format", false,
           [](Request& request, std::string_view, std::string&) {
             request.style.bold = true;
             return true;
           }},
    Option{"--italic", "", "italic: <I>, <i>, [i] or ESC[3m, by format", false,
           [](Request& request, std::string_view, std::string&) {
             request.style.italic = true;
             return true;
           }},
    Option{"--underline", "", "underline: <U>, <u>, [u] or ESC[4m, by format", false,
           [](Request& request, std::string_view, std::string&) {
             request.style.underline = true;
             return true;
           }},
    Option{"--list-presets", "", "list the presets and their nine values and exit", false,
           [](Request& request, std::string_view, std::string&) {
             request.action = Action::ListPresets;
             return true;
           }},
    Option{"--help", "", kHelpHelp, false,
           [](Request& request, std::string_view, std::string&) {
             request.action = Action::Help;
             return true;
           }},
    Option{"--version", "", "show the version and exit", false,
           [](Request& request, std::string_view, std::string&) {
             request.action = Action::Version;
             return true;
           }},
};

const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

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
      "standard input, less one trailing line end. Text is UTF-8, at most " +
      std::to_string(kMaxTextUnits) + " UTF-16 code units.\n\nOptions:\n";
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
  usage += "\nExit status: 0 done, 1 reading, writing or memory failed, 2 bad usage or input.\n";
  return usage;
}

// The short asks for help that users of each system type first: -h, and on Windows /?.
bool IsHelpAlias(std::string_view arg) {
#ifdef _WIN32
  if (arg == "/?") return true;
#endif
  return arg == "-h";
}

// Fills request from args; returns false, with the reason in error, on bad usage.
// Options may come before or after TEXT; "--" ends them.
bool ParseArguments(const std::vector<std::string>& args, Request& request, std::string& error) {
  bool optionsEnded = false;
  std::array<bool, kOptions.size()> given{};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && IsHelpAlias(arg)) {
      request.action = Action::Help;
      return true;
    }
    // A lone "-" is text, not an option.
    if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
      if (request.text) {
        error =
            "unexpected second TEXT argument " + Quoted(arg) + "; quote a text with blanks to pass it as one";
        return false;
      }
      request.text = arg;
      continue;
    }

    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const Option* option = FindOption(name);
    if (option == nullptr) {
      error = "unknown option " + Quoted(name) + " (see huesway-fade --help)";
      return false;
    }
    std::string_view value;
    if (option->valueName.empty()) {
      if (equals != std::string_view::npos) {
        error = std::string(name) + " takes no value";
        return false;
      }
    } else if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      error = std::string(name) + " needs a value";
      return false;
    }

    const auto index = static_cast<std::size_t>(option - kOptions.data());
    if (given[index] && !option->valueName.empty()) {
      error = std::string(name) + " given more than once";
      return false;
    }
    given[index] = true;
    if (option->choosesStops) {
      if (!request.stopsOption.empty()) {
        error = std::string(request.stopsOption) + " and " + std::string(name) + " cannot be used together";
        return false;
      }
      request.stopsOption = option->name;
    }
    if (!option->apply(request, value, error)) return false;
    if (request.action != Action::Fade) return true;  // nothing after --help and its kind matters
  }
  return true;
}

int Fail(std::string& err, std::string_view message, int status = kExitBadInput) {
  err = std::string(kMessagePrefix) + std::string(message) + "\n";
  return status;
}

std::string_view WithoutLineEnd(std::string_view s) {
  if (s.ends_with("\r\n")) {
    s.remove_suffix(2);
  } else if (s.ends_with('\n')) {
    s.remove_suffix(1);
  }
  return s;
}

int Run(const std::vector<std::string>& args, const InputReader& readInput, std::string& out,
        std::string& err) {
  // Every argument is checked up front, so that anything echoed in a message is UTF-8.
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::size_t invalidAt = 0;
    if (!Utf8ToUtf16(args[i], &invalidAt)) {
      return Fail(err, "argument " + std::to_string(i + 1) + " is not valid UTF-8 (byte " +
                           std::to_string(invalidAt + 1) + ")");
    }
  }

  Request request;
  std::string error;
  if (!ParseArguments(args, request, error)) return Fail(err, error);
  switch (request.action) {
    case Action::Help:
      out = Usage();
      return kExitOk;
    case Action::ListPresets:
      out = PresetTable();
      return kExitOk;
    case Action::Version:
      out = "huesway-fade " HUESWAY_VERSION "\n";
      return kExitOk;
    case Action::Fade:
      break;
  }

  std::optional<std::u16string> text;
  if (request.text) {
    text = Utf8ToUtf16(*request.text);
  } else {
    // One byte past the limit tells input at the limit from longer input.
    const std::optional<std::string> input = readInput ? readInput(kMaxInputBytes + 1) : std::nullopt;
    if (!input) return Fail(err, "cannot read standard input", kExitIoFailure);
    if (input->size() > kMaxInputBytes) {
      return Fail(err, "standard input is longer than " + std::to_string(kMaxTextUnits) + " characters");
    }
    std::size_t invalidAt = 0;
    text = Utf8ToUtf16(WithoutLineEnd(*input), &invalidAt);
    if (!text) {
      return Fail(err, "standard input is not valid UTF-8 (byte " + std::to_string(invalidAt + 1) + ")");
    }
  }
  if (text->size() > kMaxTextUnits) {
    return Fail(err, "the text is " + std::to_string(text->size()) + " UTF-16 code units long; at most " +
                         std::to_string(kMaxTextUnits) + " are allowed");
  }

  out = WriteFade(request.format, request.settings, *text, request.style);
  out += '\n';
  return kExitOk;
}

}  // namespace

int RunFadeTool(const std::vector<std::string>& args, const InputReader& readInput, std::string& out,
                std::string& err) {
  out.clear();
  err.clear();
  try {
    return Run(args, readInput, out, err);
  } catch (const std::bad_alloc&) {
    out.clear();
    return Fail(err, "out of memory", kExitIoFailure);
  } catch (const std::exception& e) {
    out.clear();
    return Fail(err, std::string("unexpected failure: ") + e.what(), kExitIoFailure);
  }
}

bool AsksForTerminalEscapes(const std::vector<std::string>& args) {
  try {
    Request request;
    std::string error;
    return ParseArguments(args, request, error) && request.action == Action::Fade &&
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
