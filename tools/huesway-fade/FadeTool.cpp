// huesway-fade's run: the request carried out, from the text read to the fade and the contrast report.
#include "FadeTool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Characters.h"
#include "Contrast.h"
#include "FadeFormats.h"
#include "FadeGroups.h"
#include "FadeHelp.h"
#include "FadeOptions.h"
#include "FadeSettings.h"
#include "FadeText.h"
#include "FadeValues.h"
#include "StopFade.h"
#include "Utf8.h"

#ifndef HUESWAY_VERSION
#error "HUESWAY_VERSION must give the program's version"
#endif

namespace huesway {
namespace {

using namespace cli;

int Fail(std::string& err, std::string_view message, int status = kExitBadInput) {
  err = std::string(kMessagePrefix) + std::string(message) + "\n";
  return status;
}

int Written(bool ok, std::string& err) {
  return ok ? kExitOk : Fail(err, "cannot write standard output", kExitIoFailure);
}

std::string_view WithoutLineEnd(std::string_view s) {
  s.remove_suffix(FinalLineEnd(s).size());
  return s;
}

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

#ifndef _WIN32
// The fade of a text that stays in the file it came from, read from it twice.
int WriteFromFile(const Request& request, const StopFade& fade, InputFile& file, const OutputWriter& write,
                  std::string& err, std::size_t pieceBytes) {
  InputPasses text(file);
  if (const InputPasses::Checked checked = text.Check(); checked.problem)
    return Fail(err, *checked.problem, checked.unreadable ? kExitIoFailure : kExitBadInput);
  // Nothing more goes out once the file is found changed.
  const OutputWriter unlessChanged = [&](std::string_view bytes) { return !text.Failed() && write(bytes); };
  const bool written =
      WriteUtf8TextFade(request.format, fade, text, request.look, unlessChanged, pieceBytes) &&
      unlessChanged("\n");
  if (text.Failed()) return Fail(err, *text.Failed(), kExitIoFailure);
  return Written(written, err);
}
#endif

int Run(const std::vector<std::string>& args, const InputReader& readInput, const OutputWriter& write,
        std::string& err, std::size_t pieceBytes, InputFile* inputFile) {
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

  const bool onlyTheFade = !request.maxLength && !request.background;
#ifndef _WIN32
  if (!request.text && inputFile != nullptr && onlyTheFade && StreamsUtf8(request.format, request.look))
    return WriteFromFile(request, fade, *inputFile, write, err, pieceBytes);
#else
  (void)inputFile;
#endif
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
      return Fail(err, NotUtf8Message("standard input", *invalidAt));
    }
  }
  if (onlyTheFade) {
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
                const OutputWriter& writeOutput, std::string& err, std::size_t pieceBytes,
                InputFile* inputFile) {
  err.clear();
  try {
    return Run(args, readInput, writeOutput, err, pieceBytes, inputFile);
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
