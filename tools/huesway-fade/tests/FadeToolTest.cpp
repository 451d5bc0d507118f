// huesway-fade through RunFadeTool: options, text sources, output and every refusal.
#include "FadeTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace huesway {
namespace {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

Result RunTool(const std::vector<std::string>& args, std::string_view input = "") {
  Result r;
  r.status = RunFadeTool(args, input, r.out, r.err);
  return r;
}

std::string Element(std::string_view hex, std::string_view ch) {
  return "<Font Color=#" + std::string(hex) + ">" + std::string(ch) + "</font>";
}

// Stops of the generator's first worked example: red, green, blue.
const std::string kRgbStops = "255,0,0,0,255,0,0,0,255";

TEST(FadeTool, YellowGreenDefaultText) {
  const Result r = RunTool({"--preset", "Yellow-Green", "Text To Fade..."});
  const char* const colors[] = {"E4FF0E", "C8FF1B", "ADFF28", "92FF36", "77FF44",
                                "5CFF51", "40FF5E", "25FF6C", "20FF5D", "1AFF4D",
                                "15FF3E", "10FF2E", "0BFF1F", "05FF0F", "00FF00"};
  const std::string text = "Text To Fade...";
  std::string expected;
  for (std::size_t i = 0; i < text.size(); ++i) expected += Element(colors[i], text.substr(i, 1));
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, expected + "\n");
  EXPECT_EQ(r.out.size(), 420u + 1);
  EXPECT_EQ(r.out.rfind("<Font Color=#E4FF0E>T</font>", 0), 0u);
}

TEST(FadeTool, StopsFormsAgree) {
  const std::string hello = Element("808000", "H") + Element("00FF00", "e") + Element("00AA55", "l") +
                            Element("0055AA", "l") + Element("0000FF", "o") + "\n";
  const std::vector<std::vector<std::string>> forms = {
      {"--stops", kRgbStops, "Hello"},
      {"--stops=" + kRgbStops, "Hello"},
      {"Hello", "--stops", kRgbStops},                          // options may follow the text
      {"--stops", " 255, -0 ,0,0,+255,0,0,0,\t255 ", "Hello"},  // blanks, signs and zero forms
      {"--stops", "255,00,0,0,0255,0,0,0,255", "Hello"},
  };
  for (const auto& args : forms) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const Result r = RunTool(args);
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out, hello);
    EXPECT_EQ(r.err, "");
  }
}

TEST(FadeTool, DefaultStopsAreBlack) {
  EXPECT_EQ(RunTool({"ab"}).out, Element("000000", "a") + Element("000000", "b") + "\n");
}

TEST(FadeTool, EveryPresetInBothForms) {
  // Two characters carry stop 2 and stop 3 exactly.
  struct PresetCase {
    const char* caption;
    const char* middle;
    const char* end;
  };
  const PresetCase cases[] = {{"Yellow-Green", "25FF6C", "00FF00"},
                              {"Blue-White", "0064FF", "00BAFF"},
                              {"Orange-Yellow-Red", "FFC900", "FF3E00"},
                              {"Blue-Violet-Blue", "FF00FF", "3E6CFF"}};
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(c.caption);
    const std::string expected = Element(c.middle, "a") + Element(c.end, "b") + "\n";
    for (const auto& args : {std::vector<std::string>{"--preset", c.caption, "ab"},
                             std::vector<std::string>{"--preset=" + std::string(c.caption), "ab"}}) {
      const Result r = RunTool(args);
      EXPECT_EQ(r.status, kExitOk);
      EXPECT_EQ(r.out, expected);
    }
  }
}

TEST(FadeTool, StylesWrapTheMarkupInFixedOrder) {
  struct StyleCase {
    std::vector<std::string> flags;
    std::string open;
    std::string close;
  };
  const StyleCase cases[] = {
      {{}, "", ""},
      {{"--bold"}, "<B>", "</B>"},
      {{"--italic"}, "<I>", "</I>"},
      {{"--underline"}, "<U>", "</U>"},
      {{"--bold", "--underline"}, "<B><U>", "</B></U>"},
      // Command-line order does not matter, repeats are harmless, and the closing tags keep
      // the opening order.
      {{"--underline", "--italic", "--bold", "--bold"}, "<B><I><U>", "</B></I></U>"},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.open);
    std::vector<std::string> args = {"--stops", kRgbStops, "Hi"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const Result r = RunTool(args);
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out, c.open + Element("00FF00", "H") + Element("0000FF", "i") + c.close + "\n");
  }
  EXPECT_EQ(RunTool({"--bold", "--italic", "--underline", ""}).out, "<B><I><U></B></I></U>\n");
  EXPECT_EQ(RunTool({""}).out, "\n");
}

TEST(FadeTool, StandardInputLosesOneLineEnd) {
  struct InputCase {
    std::string input;
    std::string sameAsArgument;
  };
  const InputCase cases[] = {
      {"Hi", "Hi"},     {"Hi\n", "Hi"},     {"Hi\r\n", "Hi"}, {"Hi\n\n", "Hi\n"}, {"Hi\r\n\r\n", "Hi\r\n"},
      {"Hi\r", "Hi\r"}, {"a\nb\n", "a\nb"}, {"\n", ""},       {"", ""},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    const Result fromInput = RunTool({"--stops", kRgbStops}, c.input);
    const Result fromArgument = RunTool({"--stops", kRgbStops, c.sameAsArgument});
    EXPECT_EQ(fromInput.status, kExitOk);
    EXPECT_EQ(fromInput.err, "");
    EXPECT_EQ(fromInput.out, fromArgument.out);
  }
  // A line end that stays is a character with its own element.
  EXPECT_EQ(RunTool({}, "a\n\n").out, Element("000000", "a") + Element("000000", "\n") + "\n");
}

TEST(FadeTool, StandardInputIsReadOnlyWithoutText) {
  int reads = 0;
  const InputReader reader = [&reads]() -> std::optional<std::string> {
    ++reads;
    return "from input";
  };
  std::string out, err;
  EXPECT_EQ(RunFadeTool({"--bold", "x"}, reader, out, err), kExitOk);
  EXPECT_EQ(RunFadeTool({"--help"}, reader, out, err), kExitOk);
  EXPECT_EQ(RunFadeTool({"--bogus"}, reader, out, err), kExitBadInput);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(RunFadeTool({"--bold"}, reader, out, err), kExitOk);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(out.size(), 28u * 10 + 7 + 1);
}

TEST(FadeTool, UnreadableInputIsAnIoFailure) {
  std::string out = "stale", err;
  const InputReader failing = []() -> std::optional<std::string> { return std::nullopt; };
  EXPECT_EQ(RunFadeTool({}, failing, out, err), kExitIoFailure);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "huesway-fade: cannot read standard input\n");
  EXPECT_EQ(RunFadeTool({}, InputReader{}, out, err), kExitIoFailure);
}

TEST(FadeTool, DoubleDashEndsTheOptions) {
  struct DashCase {
    std::vector<std::string> args;
    std::string expected;
  };
  const DashCase cases[] = {
      {{"--", "--bold"},
       Element("000000", "-") + Element("000000", "-") + Element("000000", "b") + Element("000000", "o") +
           Element("000000", "l") + Element("000000", "d")},
      {{"--italic", "--", "-x"}, "<I>" + Element("000000", "-") + Element("000000", "x") + "</I>"},
      {{"--", "--"}, Element("000000", "-") + Element("000000", "-")},
      {{"-"}, Element("000000", "-")},  // a lone dash is text
  };
  for (const DashCase& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Result r = RunTool(c.args, "unused");
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out, c.expected + "\n");
  }
  // With nothing after it, the text still comes from standard input.
  EXPECT_EQ(RunTool({"--"}, "--bold\n").out, RunTool({"--", "--bold"}).out);
}

TEST(FadeTool, HelpPrintsTheUsage) {
  for (const auto& args : {std::vector<std::string>{"--help"}, std::vector<std::string>{"--bold", "--help"},
                           std::vector<std::string>{"--help", "--bogus", "a", "b"}}) {
    const Result r = RunTool(args);
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("Usage: huesway-fade [OPTION]... [--] [TEXT]\n", 0), 0u);
    for (const char* mention : {"--preset NAME", "--stops VALUES", "--bold", "--italic", "--underline",
                                "Yellow-Green, Blue-White, Orange-Yellow-Red, Blue-Violet-Blue",
                                "--fade FILE", "Only one of --preset, --stops and --fade may be given."}) {
      EXPECT_NE(r.out.find(mention), std::string::npos) << mention;
    }
  }
  // An error before --help still counts.
  EXPECT_EQ(RunTool({"--bogus", "--help"}).status, kExitBadInput);
}

struct RefusalCase {
  const char* what;
  std::vector<std::string> args;
  std::string input;
  std::string message;  // without the program prefix and line end
};

const std::string kPresetList =
    "the presets are Yellow-Green, Blue-White, Orange-Yellow-Red, Blue-Violet-Blue";
const std::string kStopsRange = "; each value must be an integer 0..255";

// clang-format off
const RefusalCase kRefusals[] = {
    {"unknown preset", {"--preset", "Red", "x"}, "", "unknown preset \"Red\"; " + kPresetList},
    {"preset names are case-sensitive", {"--preset=yellow-green", "x"}, "",
     "unknown preset \"yellow-green\"; " + kPresetList},
    {"preset with a trailing blank", {"--preset", "Blue-White ", "x"}, "",
     "unknown preset \"Blue-White \"; " + kPresetList},
    {"echoed value stays on one line", {"--preset", "a\n\"b\"\\", "x"}, "",
     "unknown preset \"a\\x0A\\\"b\\\"\\\\\"; " + kPresetList},
    {"an option is no preset value", {"--preset", "--bold", "x"}, "",
     "unknown preset \"--bold\"; " + kPresetList},
    {"value above 255", {"--stops", "0,0,0,256,0,0,0,0,0", "x"}, "",
     "--stops value 4 (red2) is \"256\"" + kStopsRange},
    {"negative value", {"--stops", "0,0,0,0,0,0,0,0,-1", "x"}, "",
     "--stops value 9 (blue3) is \"-1\"" + kStopsRange},
    {"fraction", {"--stops", "1.5,0,0,0,0,0,0,0,0", "x"}, "",
     "--stops value 1 (red1) is \"1.5\"" + kStopsRange},
    {"hexadecimal", {"--stops", "0,0x10,0,0,0,0,0,0,0", "x"}, "",
     "--stops value 2 (green1) is \"0x10\"" + kStopsRange},
    {"huge number", {"--stops", "0,0,0,0,0,99999999999999999999,0,0,0", "x"}, "",
     "--stops value 6 (blue2) is \"99999999999999999999\"" + kStopsRange},
    {"empty value", {"--stops", "0,0,,0,0,0,0,0,0", "x"}, "",
     "--stops value 3 (blue1) is \"\"" + kStopsRange},
    {"blank value", {"--stops", "0,0,0,0,0,0,0, ,0", "x"}, "",
     "--stops value 8 (green3) is \" \"" + kStopsRange},
    {"sign alone", {"--stops", "0,0,0,0,+,0,0,0,0", "x"}, "",
     "--stops value 5 (green2) is \"+\"" + kStopsRange},
    {"digits split by a blank", {"--stops", "0,0,0,0,0,0,2 5,0,0", "x"}, "",
     "--stops value 7 (red3) is \"2 5\"" + kStopsRange},
    {"eight values", {"--stops", "0,0,0,0,0,0,0,0", "x"}, "", "--stops needs 9 values, got 8"},
    {"trailing comma", {"--stops", "0,0,0,0,0,0,0,0,0,", "x"}, "", "--stops needs 9 values, got 10"},
    {"no values", {"--stops=", "x"}, "", "--stops needs 9 values, got 0"},
    {"preset then stops", {"--preset", "Blue-White", "--stops", kRgbStops, "x"}, "",
     "--preset and --stops cannot be used together"},
    {"stops then preset", {"--stops", kRgbStops, "x", "--preset=Blue-White"}, "",
     "--stops and --preset cannot be used together"},
    {"preset twice", {"--preset", "Blue-White", "--preset", "Blue-White", "x"}, "",
     "--preset given more than once"},
    {"two texts", {"Hello", "World"}, "",
     "unexpected second TEXT argument \"World\"; quote a text with blanks to pass it as one"},
    {"two texts after --", {"--", "a", "--bold"}, "",
     "unexpected second TEXT argument \"--bold\"; quote a text with blanks to pass it as one"},
    {"unknown option", {"--bolt", "x"}, "", "unknown option \"--bolt\" (see huesway-fade --help)"},
    {"unknown option with a value", {"--colour=red", "x"}, "",
     "unknown option \"--colour\" (see huesway-fade --help)"},
    {"no short options", {"-b", "x"}, "", "unknown option \"-b\" (see huesway-fade --help)"},
    {"options are not abbreviated", {"--und", "x"}, "", "unknown option \"--und\" (see huesway-fade --help)"},
    {"preset without its value", {"x", "--preset"}, "", "--preset needs a value"},
    {"stops without its value", {"--stops"}, "", "--stops needs a value"},
    {"flag with a value", {"--bold=yes", "x"}, "", "--bold takes no value"},
    {"help with a value", {"--help="}, "", "--help takes no value"},
    {"truncated UTF-8 argument", {"--bold", "caf\xC3"}, "", "argument 2 is not valid UTF-8 (byte 4)"},
    {"overlong UTF-8 argument", {"\xC0\xAF"}, "", "argument 1 is not valid UTF-8 (byte 1)"},
    {"surrogate in a UTF-8 argument", {"--preset", "\xED\xA0\x80"}, "",
     "argument 2 is not valid UTF-8 (byte 1)"},
    {"bad argument after --", {"--", "ok\xF4\x90\x80\x80"}, "", "argument 2 is not valid UTF-8 (byte 3)"},
    {"overlong input", {}, "a\xE0\x80\xAF\n", "standard input is not valid UTF-8 (byte 2)"},
    {"surrogate in the input", {}, "\xED\xB0\x80", "standard input is not valid UTF-8 (byte 1)"},
    {"input truncated before its line end", {}, "ab\xF0\x9F\x98\r\n",
     "standard input is not valid UTF-8 (byte 3)"},
    {"stray continuation byte in the input", {"--bold"}, "\x80",
     "standard input is not valid UTF-8 (byte 1)"},
};
// clang-format on

TEST(FadeTool, BadInputIsRefusedWithOneLine) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.what);
    const Result r = RunTool(c.args, c.input);
    EXPECT_EQ(r.status, kExitBadInput);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "huesway-fade: " + c.message + "\n");
  }
}

// A fade file written into the test's temporary folder, removed afterwards.
class FadeFileFixture : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

 private:
  std::filesystem::path dir_ = [] {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::path d = std::filesystem::temp_directory_path() / ("huesway-fade-test-" + name);
    std::filesystem::create_directories(d);
    return d;
  }();
};

TEST_F(FadeFileFixture, FadeFileGivesItsLastRecord) {
  const std::string two = Write("two.hsw", "0,0,0,0,0,0,0,0,0\r\n255,0,0,0,255,0,0,0,255\r\n\r\n");
  EXPECT_EQ(RunTool({"--fade", two, "Hi"}).out, RunTool({"--stops", kRgbStops, "Hi"}).out);
  const std::string spread = Write("spread.hsw", "255,0,0,0,255\n0,0,0,255\n");
  EXPECT_EQ(RunTool({"--fade=" + spread, "Hello"}).out, RunTool({"--stops", kRgbStops, "Hello"}).out);
}

TEST_F(FadeFileFixture, BadFadeFilesAreRefusedWithTheirDiagnosis) {
  const std::string bad = Write("bad.hsw", "1,2,3,4,5,6,7,8,9\r\n1,2,x,4,5,6,7,8,9\r\n");
  const std::string empty = Write("empty.hsw", "");
  const std::string missing = Write("x", "") + "-missing.hsw";
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {bad, bad + ": line 2, field 3 (start colour, blue): \"x\" is not a number"},
      {empty, empty + ": the file holds no fade"},
      {missing, missing + ": No such file or directory"},
  };
  for (const auto& c : cases) {
    const Result r = RunTool({"--fade", c.file, "x"});
    EXPECT_EQ(r.status, kExitBadInput);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "huesway-fade: " + c.message + "\n");
  }
  const std::string good = Write("good.hsw", "1,2,3,4,5,6,7,8,9\r\n");
  EXPECT_EQ(RunTool({"--fade", good, "--preset", "Blue-White", "x"}).err,
            "huesway-fade: --fade and --preset cannot be used together\n");
}

TEST(FadeTool, NonBmpCharacterIsOneElement) {
  const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair in UTF-16
  // Counted as one character, the two characters take stop 2 and stop 3; counted as two code
  // units, the split and every colour would differ.
  const std::string expected = Element("00FF00", "a") + Element("0000FF", grin) + "\n";
  EXPECT_EQ(RunTool({"--stops", kRgbStops, "a" + grin}).out, expected);
  EXPECT_EQ(RunTool({"--stops", kRgbStops}, "a" + grin + "\n").out, expected);
}

TEST(FadeTool, TextLimitCountsUtf16CodeUnits) {
  const std::string grin = "\xF0\x9F\x98\x80";
  auto repeat = [](const std::string& s, std::size_t times) {
    std::string r;
    for (std::size_t i = 0; i < times; ++i) r += s;
    return r;
  };
  struct LimitCase {
    const char* what;
    std::string text;
    bool viaInput;
    std::size_t characters;  // 0: refused
  };
  const LimitCase cases[] = {
      {"32767 ASCII", std::string(32767, 'a'), false, 32767},
      {"32767 ASCII and a line end", std::string(32767, 'a') + "\r\n", true, 32767},
      {"16383 pairs and one ASCII", repeat(grin, 16383) + "a", true, 16384},
      {"32768 ASCII", std::string(32768, 'a'), false, 0},
      {"32768 ASCII from input", std::string(32768, 'a') + "\n", true, 0},
      {"16384 pairs: few characters, too many code units", repeat(grin, 16384), false, 0},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = c.viaInput ? RunTool({}, c.text) : RunTool({c.text});
    if (c.characters == 0) {
      EXPECT_EQ(r.status, kExitBadInput);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "huesway-fade: the text is 32768 UTF-16 code units long; at most 32767 are allowed\n");
    } else {
      EXPECT_EQ(r.status, kExitOk);
      EXPECT_EQ(r.err, "");
      // 27 bytes of markup per character around the text's own bytes, and the newline.
      const std::size_t textBytes = c.viaInput ? c.text.find_last_not_of("\r\n") + 1 : c.text.size();
      EXPECT_EQ(r.out.size(), 27 * c.characters + textBytes + 1);
    }
  }
}

}  // namespace
}  // namespace huesway
