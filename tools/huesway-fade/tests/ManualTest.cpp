// The manual page against the program: every option of the usage and every format is described.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FadeFormats.h"
#include "FadeTool.h"

#ifndef HUESWAY_FADE_MANUAL
#error "HUESWAY_FADE_MANUAL must name the manual page"
#endif

namespace huesway {
namespace {

std::string ManualPage() {
  std::ifstream in(HUESWAY_FADE_MANUAL, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How roff source writes a text set in bold: dashes escaped.
std::string Roff(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    if (ch == '-') out += '\\';
    out += ch;
  }
  return out;
}

// The option names the usage lists, each at the start of an indented line.
std::vector<std::string> UsageOptions() {
  std::string usage, err;
  EXPECT_EQ(RunFadeTool({"--help"}, "", usage, err), kExitOk);
  std::vector<std::string> options;
  for (std::size_t pos = usage.find("\n  --"); pos != std::string::npos;
       pos = usage.find("\n  --", pos + 1)) {
    const std::size_t start = pos + 3;
    options.push_back(usage.substr(start, usage.find_first_of(" \n", start) - start));
  }
  return options;
}

TEST(Manual, DescribesEveryOptionAndFormat) {
  const std::string page = ManualPage();
  ASSERT_FALSE(page.empty()) << HUESWAY_FADE_MANUAL;
  const std::vector<std::string> options = UsageOptions();
  EXPECT_GE(options.size(), 10u);
  for (const std::string& option : options) {
    // Each option heads an item of its own: ".B --name" or ".BI --name ...".
    const bool described = page.find("\n.B " + Roff(option) + "\n") != std::string::npos ||
                           page.find("\n.BI " + Roff(option) + " ") != std::string::npos;
    EXPECT_TRUE(described) << option;
  }
  for (const FadeFormatName& format : kFadeFormats) {
    EXPECT_NE(page.find("\n.TP\n.B " + Roff(format.name) + "\n"), std::string::npos) << format.name;
  }
  for (const std::string_view space : {"srgb", "linear", "oklab", "oklch", "hsl"}) {
    EXPECT_NE(page.find("\n.TP\n.B " + std::string(space) + "\n"), std::string::npos) << space;
  }
  for (const int status : {kExitOk, kExitIoFailure, kExitBadInput, kExitLowContrast}) {
    EXPECT_NE(page.find("\n.TP\n.B " + std::to_string(status) + "\n"), std::string::npos) << status;
  }
  // What standard input's byte order mark gets, which SystemIo's reader does.
  EXPECT_NE(page.find("\n.TP\nStandard input\nOne UTF\\-8 byte order mark at its start is skipped"),
            std::string::npos);
}

// roff source of an example line as it is shown.
std::string Shown(std::string line) {
  const std::pair<std::string, std::string> escapes[] = {
      {"\\-", "-"}, {"\\(aq", "'"}, {"\\e", "\\"}, {"\\(sc", "\u00A7"}};
  for (const auto& [from, to] : escapes) {
    for (std::size_t p = line.find(from); p != std::string::npos; p = line.find(from, p + to.size())) {
      line.replace(p, from.size(), to);
    }
  }
  return line;
}

// Every example that shows its output ("$ huesway-fade ..." and the lines after it) gives that
// output, byte for byte.
TEST(Manual, ExamplesShowWhatTheProgramWrites) {
  std::vector<std::string> lines;
  const std::string page = ManualPage();
  for (std::size_t start = 0; start < page.size();) {
    const std::size_t end = std::min(page.find('\n', start), page.size());
    lines.push_back(page.substr(start, end - start));
    start = end + 1;
  }
  int examples = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("$ huesway\\-fade ", 0) != 0) continue;
    std::string command = lines[i];
    while (command.ends_with(" \\e")) command = command.substr(0, command.size() - 3) + lines[++i];
    // Words split at blanks, as a shell splits them; a word in single quotes keeps its blanks.
    std::vector<std::string> args;
    const std::string shown = Shown(command.substr(std::string("$ huesway\\-fade ").size()));
    std::string word;
    bool quoted = false, inWord = false;
    for (const char ch : shown + " ") {
      if (ch == '\'') {
        quoted = !quoted;
        inWord = true;
      } else if (ch == ' ' && !quoted) {
        if (inWord) args.push_back(word);
        word.clear();
        inWord = false;
      } else {
        word += ch;
        inWord = true;
      }
    }
    std::string expected;
    while (i + 1 < lines.size() && lines[i + 1].rfind("$ ", 0) != 0 && lines[i + 1] != ".EE") {
      std::string line = lines[++i];
      const bool joined = line.ends_with("\\c");
      if (joined) line.resize(line.size() - 2);
      expected += Shown(line) + (joined ? "" : "\n");
    }
    SCOPED_TRACE(shown);
    std::string out, err;
    EXPECT_EQ(RunFadeTool(args, "", out, err), kExitOk);
    EXPECT_EQ(out, expected);
    ++examples;
  }
  EXPECT_GE(examples, 6);
}

}  // namespace
}  // namespace huesway
