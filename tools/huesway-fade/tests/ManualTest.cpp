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
    EXPECT_NE(page.find("\n.TP\n.B " + std::string(format.name) + "\n"), std::string::npos) << format.name;
  }
  for (const int status : {kExitOk, kExitIoFailure, kExitBadInput}) {
    EXPECT_NE(page.find("\n.TP\n.B " + std::to_string(status) + "\n"), std::string::npos) << status;
  }
}

}  // namespace
}  // namespace huesway
