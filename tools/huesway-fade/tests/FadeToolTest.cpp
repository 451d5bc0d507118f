// huesway-fade through RunFadeTool: options, text sources, output and every refusal.
#include "FadeTool.h"

#include <gtest/gtest.h>

#include "FadeFile.h"
#include "FadeText.h"
#include "RunToolResult.h"
#include "Utf8.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace huesway {
namespace {

std::string Element(std::string_view hex, std::string_view ch) {
  return "<Font Color=#" + std::string(hex) + ">" + std::string(ch) + "</font>";
}

// Red, green and blue stops, whose colours are easy to read off the markup.
const std::string kRgbStops = "255,0,0,0,255,0,0,0,255";

// The companion's markup is the window's: FadeText's, in UTF-8, with one newline.
TEST(FadeTool, MarkupIsTheWindowsFadeText) {
  const struct {
    std::vector<std::string> args;
    FadeSettings settings;
    std::u16string text;
    FadeStyle style;
  } cases[] = {
      {{"--preset", "Yellow-Green", "Text To Fade..."}, kPresets[0].settings, u"Text To Fade...", {}},
      {{"--preset=Blue-Violet-Blue", "--bold", "--underline", "caf\xC3\xA9 <&>"},
       kPresets[3].settings,
       u"caf\u00E9 <&>",
       {true, false, true}},
      {{"--stops", kRgbStops, "--italic", "\xF0\x9F\x98\x80x\xF0\x9F\x98\x80"},
       FadeSettings::FromArray({255, 0, 0, 0, 255, 0, 0, 0, 255}),
       u"\U0001F600x\U0001F600",
       {false, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Result r = RunTool(c.args);
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, Utf16ToUtf8(FadeText(c.settings, c.text, c.style)).value() + "\n");
  }
  EXPECT_EQ(RunTool({"--preset", "Yellow-Green", "Text To Fade..."}).out.size(), 420u + 1);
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
  for (const Preset& preset : kPresets) {
    const std::string caption = Utf16ToUtf8(preset.caption).value();
    SCOPED_TRACE(caption);
    const std::string expected = Utf16ToUtf8(FadeText(preset.settings, u"ab", {})).value() + "\n";
    for (const auto& args : {std::vector<std::string>{"--preset", caption, "ab"},
                             std::vector<std::string>{"--preset=" + caption, "ab"}}) {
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
  const InputReader reader = [&reads](std::size_t) -> std::optional<std::string> {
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
  const InputReader failing = [](std::size_t) -> std::optional<std::string> { return std::nullopt; };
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
    for (const char* mention :
         {"--preset NAME", "--stops VALUES", "--bold", "--italic", "--underline",
          "Yellow-Green, Blue-White, Orange-Yellow-Red, Blue-Violet-Blue", "--fade FILE",
          "Only one of --preset, --stops, --fade and --colors may be given.", "--format NAME",
          "--list-presets", "--version", "\n  font    ", "\n  span    ", "\n  bbcode  ", "\n  ansi    "}) {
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
    "the presets are Yellow-Green, Blue-White, Orange-Yellow-Red, Blue-Violet-Blue, rainbow";
const std::string kFormatList =
    "the formats are font, span, bbcode, ansi, css, json, minimessage, legacy, legacy-x";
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
    {"unknown format", {"--format", "html", "x"}, "", "unknown format \"html\"; " + kFormatList},
    {"format names are case-sensitive", {"--format=Span", "x"}, "", "unknown format \"Span\"; " + kFormatList},
    {"empty format", {"--format=", "x"}, "", "unknown format \"\"; " + kFormatList},
    {"format twice", {"--format", "span", "--format=span", "x"}, "", "--format given more than once"},
    {"format without its value", {"x", "--format"}, "", "--format needs a value"},
    {"list of presets with a value", {"--list-presets=all"}, "", "--list-presets takes no value"},
    {"version with a value", {"--version=2"}, "", "--version takes no value"},
    {"version with a text", {"--bold", "--version", "text"}, "", "unexpected TEXT argument \"text\"; --version takes none"},
    {"text before the version", {"text", "--version"}, "", "unexpected TEXT argument \"text\"; --version takes none"},
    {"version and an unknown option", {"--version", "--bogus"}, "", "unknown option \"--bogus\" (see huesway-fade --help)"},
    {"list of presets with a text", {"--list-presets", "Blue-White"}, "",
     "unexpected TEXT argument \"Blue-White\"; --list-presets takes none"},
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
  std::string Folder(const std::string& name) {
    const std::filesystem::path path = dir_ / name;
    std::filesystem::create_directories(path);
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
  const std::string folder = Folder("folder.hsw");
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {bad, bad + ": line 2, value 3: \"x\" is not a number"},
      {empty, empty + ": the file holds no fade"},
      {folder, folder + ": Is a directory"},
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

// The reason comes from the system, in its own words on Windows.
TEST_F(FadeFileFixture, MissingFadeFileGivesTheSystemsReason) {
  const std::string missing = Write("x", "") + "-missing.hsw";
  const Result r = RunTool({"--fade", missing, "x"});
  EXPECT_EQ(r.status, kExitBadInput);
  EXPECT_EQ(r.out, "");
#ifdef _WIN32
  const std::string prefix = "huesway-fade: " + missing + ": ";
  EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
  EXPECT_GT(r.err.size(), prefix.size() + 1);
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
  EXPECT_EQ(r.err.find('\r'), std::string::npos);
#else
  EXPECT_EQ(r.err, "huesway-fade: " + missing + ": No such file or directory\n");
#endif
}

TEST_F(FadeFileFixture, ByteOrderMarkBeforeTheRecordIsSkipped) {
  const std::string marked = Write("marked.hsw",
                                   "\xEF\xBB\xBF"
                                   "255,0,0,0,255,0,0,0,255\r\n");
  const Result r = RunTool({"--fade", marked, "Hello"});
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, RunTool({"--stops", kRgbStops, "Hello"}).out);
}

// The window's loader takes files up to kMaxFadeFileBytes; so does the companion, which stops
// reading one byte past it.
TEST_F(FadeFileFixture, FadeFileIsReadUpToTheLoadersLimit) {
  const std::string zeros = "0,0,0,0,0,0,0,0,0\r\n";
  const std::string last = "255,0,0,0,255,0,0,0,255\r\n";
  std::string atLimit;
  atLimit.reserve(kMaxFadeFileBytes + 1);
  while (atLimit.size() + zeros.size() + last.size() <= kMaxFadeFileBytes) atLimit += zeros;
  atLimit += last;
  atLimit.resize(kMaxFadeFileBytes, ' ');  // blanks after the last line end hold no field
  const std::string largest = Write("largest.hsw", atLimit);
  const Result read = RunTool({"--fade", largest, "Hello"});
  EXPECT_EQ(read.status, kExitOk);
  EXPECT_EQ(read.err, "");
  EXPECT_EQ(read.out, RunTool({"--stops", kRgbStops, "Hello"}).out);

  const std::string tooLarge = Write("too-large.hsw", atLimit + " ");
  const Result refused = RunTool({"--fade", tooLarge, "Hello"});
  EXPECT_EQ(refused.status, kExitBadInput);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "huesway-fade: " + tooLarge + ": the file is too large to be a fade file\n");
}

#ifndef _WIN32
TEST(FadeTool, EndlessDeviceAsFadeFileIsRefused) {
  const Result r = RunTool({"--fade", "/dev/zero", "x"});
  EXPECT_EQ(r.status, kExitBadInput);
  EXPECT_EQ(r.err, "huesway-fade: /dev/zero: Is a device, not a regular file\n");
}

// On POSIX systems a file name is bytes: one that is no UTF-8 is opened as it stands and shown
// with those bytes escaped. Every other argument must still be UTF-8.
TEST_F(FadeFileFixture, FileNamesAreBytes) {
  const std::string latin1 = Write("caf\xE9.hsw", "255,0,0,0,255,0,0,0,255\r\n");
  const std::string expected = RunTool({"--stops", kRgbStops, "Hi"}).out;
  for (const auto& args : {std::vector<std::string>{"--fade", latin1, "Hi"},
                           std::vector<std::string>{"--fade=" + latin1, "Hi"}}) {
    const Result r = RunTool(args);
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected);
  }
  const std::string folder = latin1.substr(0, latin1.size() - std::string("caf\xE9.hsw").size());
  const std::string bad = Write("\xFF\xC3(.hsw", "1,2,x\r\n");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--fade", folder + "x\xE9\x80\x01\xF0\x9F\x98\x80.hsw", "x"},
       folder + "x\\xE9\\x80\\x01\xF0\x9F\x98\x80.hsw: No such file or directory"},
      {{"--fade", bad, "x"}, folder + "\\xFF\\xC3(.hsw: line 1, value 3: \"x\" is not a number"},
      {{"--fade", latin1, "caf\xE9"}, "argument 3 is not valid UTF-8 (byte 4)"},
      {{"--fa\xE9"
        "de=" +
            latin1,
        "x"},
       "argument 1 is not valid UTF-8 (byte 5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Result r = RunTool(c.args);
    EXPECT_EQ(r.status, kExitBadInput);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "huesway-fade: " + c.message + "\n");
  }
}
#endif

TEST(FadeTool, NonBmpCharacterIsOneElement) {
  const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair in UTF-16
  // Counted as one character, the two characters take stop 2 and stop 3; counted as two code
  // units, the split and every colour would differ.
  const std::string expected = Element("00FF00", "a") + Element("0000FF", grin) + "\n";
  EXPECT_EQ(RunTool({"--stops", kRgbStops, "a" + grin}).out, expected);
  EXPECT_EQ(RunTool({"--stops", kRgbStops}, "a" + grin + "\n").out, expected);
}

// The window's input box holds 32767 code units; the companion takes any length, and the fade's
// rule is the same for any n.
TEST(FadeTool, TextOfAnyLengthIsFaded) {
  const std::string grin = "\xF0\x9F\x98\x80";
  auto repeat = [](const std::string& s, std::size_t times) {
    std::string r;
    for (std::size_t i = 0; i < times; ++i) r += s;
    return r;
  };
  struct LengthCase {
    const char* what;
    std::string text;
    bool viaInput;
    std::size_t characters;
  };
  const LengthCase cases[] = {
      {"32768 ASCII", std::string(32768, 'a'), false, 32768},
      {"32768 ASCII from input with CR LF", std::string(32768, 'a') + "\r\n", true, 32768},
      {"16384 pairs", repeat(grin, 16384), false, 16384},
      {"a million ASCII from input", std::string(1000000, 'a') + "\n", true, 1000000},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r =
        c.viaInput ? RunTool({"--stops", kRgbStops}, c.text) : RunTool({"--stops", kRgbStops, c.text});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.err, "");
    // 27 bytes of markup per character around the text's own bytes, and the newline.
    const std::size_t textBytes = c.viaInput ? c.text.find_last_not_of("\r\n") + 1 : c.text.size();
    EXPECT_EQ(r.out.size(), 27 * c.characters + textBytes + 1);
    // The split and the stops as for a short text: the middle character at stop 2, the last at stop 3.
    const std::size_t unit = c.text[0] == 'a' ? 1 : grin.size();
    const std::size_t element = 27 + unit;
    const std::size_t middle = (c.characters + 1) / 2;  // round(n / 2) for even n
    EXPECT_EQ(r.out.substr((middle - 1) * element, 20), "<Font Color=#00FF00>");
    EXPECT_EQ(r.out.substr(r.out.size() - 1 - element, 20), "<Font Color=#0000FF>");
  }
}

TEST(FadeTool, StandardInputIsReadWhole) {
  std::size_t asked = 0;
  const InputReader reader = [&asked](std::size_t maxBytes) -> std::optional<std::string> {
    asked = maxBytes;
    return std::string("ab\n");
  };
  std::string out, err;
  EXPECT_EQ(RunFadeTool({"--stops", kRgbStops}, reader, out, err), kExitOk);
  EXPECT_GE(asked, std::size_t{1} << 30);
  EXPECT_EQ(out, Element("00FF00", "a") + Element("0000FF", "b") + "\n");
}

TEST(FadeTool, LongestMarkupHasAllThreeStyles) {
  const Result r = RunTool({"--bold", "--italic", "--underline", std::string(kMaxFadeTextUnits, 'a')});
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.out.size(), kMaxFadeMarkupLength + 1);
  EXPECT_EQ(r.out.rfind("<B><I><U><Font Color=#000000>a</font>", 0), 0u);
  EXPECT_EQ(r.out.substr(r.out.size() - 13), "</B></I></U>\n");
}

TEST(FadeTool, FailuresInsideTheRunAreReportedNotThrown) {
  const struct {
    InputReader reader;
    std::string message;
  } cases[] = {
      {[](std::size_t) -> std::optional<std::string> { throw std::bad_alloc(); }, "out of memory"},
      {[](std::size_t) -> std::optional<std::string> { throw std::runtime_error("disk on fire"); },
       "unexpected failure: disk on fire"},
  };
  for (const auto& c : cases) {
    std::string out = "stale", err;
    EXPECT_EQ(RunFadeTool({"--bold"}, c.reader, out, err), kExitIoFailure);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "huesway-fade: " + c.message + "\n");
  }
}

TEST(FadeTool, VersionIsOneLineFromTheBuild) {
  for (const auto& args :
       {std::vector<std::string>{"--version"}, std::vector<std::string>{"--bold", "--version"}}) {
    int reads = 0;
    std::string out, err;
    const InputReader reader = [&reads](std::size_t) -> std::optional<std::string> {
      ++reads;
      return "";
    };
    EXPECT_EQ(RunFadeTool(args, reader, out, err), kExitOk);
    EXPECT_EQ(out, "huesway-fade " HUESWAY_VERSION "\n");
    EXPECT_EQ(err, "");
    EXPECT_EQ(reads, 0);
  }
  const std::string version = HUESWAY_VERSION;
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
}

// Each listed line gives its caption, the values --stops takes and the colours --colors takes,
// all three for the same fade.
TEST(FadeTool, ListedPresetsGiveTheirOwnFades) {
  const Result r = RunTool({"--list-presets"}, "unused");
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.err, "");
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < r.out.size();) {
    const std::size_t end = r.out.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(r.out.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), kPresets.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    std::vector<std::string> words;
    for (std::size_t start = 0; start < lines[i].size();) {
      const std::size_t end = std::min(lines[i].find(' ', start), lines[i].size());
      if (end > start) words.push_back(lines[i].substr(start, end - start));
      start = end + 1;
    }
    ASSERT_EQ(words.size(), 4u);
    const std::string& caption = words[0];
    EXPECT_EQ(caption, Utf16ToUtf8(kPresets[i].caption).value());
    EXPECT_EQ(words[2], "--colors");
    const Result fromPreset = RunTool({"--preset", caption, "Text To Fade..."});
    const Result fromStops = RunTool({"--stops", words[1], "Text To Fade..."});
    const Result fromColors = RunTool({words[2], words[3], "Text To Fade..."});
    EXPECT_EQ(fromStops.status, kExitOk);
    EXPECT_EQ(fromColors.status, kExitOk);
    EXPECT_EQ(fromStops.out, fromPreset.out);
    EXPECT_EQ(fromColors.out, fromPreset.out);
  }
  // The values and the colours start in one column each.
  EXPECT_EQ(lines[0].find_first_of("0123456789"), lines[2].find_first_of("0123456789"));
  EXPECT_EQ(lines[0].find("--colors"), lines[3].find("--colors"));
}

}  // namespace
}  // namespace huesway
