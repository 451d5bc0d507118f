// The built huesway-fade executable: its real arguments, streams and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifndef HUESWAY_FADE_EXE
#error "HUESWAY_FADE_EXE must name the huesway-fade executable"
#endif

namespace {

struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ShellQuoted(const std::string& s) {
  std::string q = "'";
  for (const char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TempBase() {
  return testing::TempDir() + "huesway-fade-" + testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Runs the executable through the shell with the file inputPath as its standard input.
ProcessResult RunProcessFrom(const std::vector<std::string>& args, const std::string& inputPath) {
  const std::string base = TempBase();
  std::string command = ShellQuoted(HUESWAY_FADE_EXE);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  command +=
      " <" + ShellQuoted(inputPath) + " >" + ShellQuoted(base + ".out") + " 2>" + ShellQuoted(base + ".err");
  const int raw = std::system(command.c_str());
  ProcessResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadFile(base + ".out");
  r.err = ReadFile(base + ".err");
  return r;
}

// The same with input as its standard input.
ProcessResult RunProcess(const std::vector<std::string>& args, const std::string& input) {
  const std::string inputPath = TempBase() + ".in";
  {
    std::ofstream in(inputPath, std::ios::binary);
    in << input;
  }
  return RunProcessFrom(args, inputPath);
}

TEST(FadeProcess, ArgumentsGoThroughUnchanged) {
  const ProcessResult r = RunProcess({"--preset", "Yellow-Green", "Text To Fade..."}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.size(), 421u);
  EXPECT_EQ(r.out.rfind("<Font Color=#E4FF0E>T</font><Font Color=#C8FF1B>e</font>", 0), 0u);
  EXPECT_EQ(r.out.substr(r.out.size() - 29), "<Font Color=#00FF00>.</font>\n");
}

TEST(FadeProcess, StandardInputBytesAndRefusals) {
  const ProcessResult faded = RunProcess({"--bold"}, "\xF0\x9F\x98\x80\r\n");
  EXPECT_EQ(faded.status, 0);
  EXPECT_EQ(faded.out, "<B><Font Color=#000000>\xF0\x9F\x98\x80</font></B>\n");
  EXPECT_EQ(faded.err, "");

  const ProcessResult refused = RunProcess({"--stops", "1,2"}, "");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "huesway-fade: --stops needs 9 values, got 2\n");
}

// Endless or unreadable sources end in the one-line message, never in an abort or a long wait.
// A file on standard input is read from where it stands and left at its end, as reading all of
// it would leave it, for the commands after.
TEST(FadeProcess, AFileOnStandardInputIsReadFromWhereItStands) {
  const std::string base = TempBase();
  {
    std::ofstream in(base + ".in", std::ios::binary);
    in << "abcTail <text>\n";
  }
  const std::string command = "{ dd bs=1 count=3 >/dev/null 2>&1; " + ShellQuoted(HUESWAY_FADE_EXE) +
                              " --format span; echo \"status $?\"; cat; } <" + ShellQuoted(base + ".in") +
                              " >" + ShellQuoted(base + ".out");
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string out = ReadFile(base + ".out");
  const ProcessResult alone = RunProcess({"--format", "span", "Tail <text>"}, "");
  ASSERT_EQ(alone.status, 0);
  EXPECT_EQ(out, alone.out + "status 0\n");
}

TEST(FadeProcess, EndlessAndUnreadableSourcesAreRefused) {
  const std::string folder = testing::TempDir();
  const struct {
    std::vector<std::string> args;
    std::string inputPath;
    std::string err;
  } cases[] = {
      {{"--fade", "/dev/zero", "x"},
       "/dev/null",
       "huesway-fade: /dev/zero: Is a device, not a regular file\n"},
      {{"--fade", folder, "x"}, "/dev/null", "huesway-fade: " + folder + ": Is a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const ProcessResult r = RunProcessFrom(c.args, c.inputPath);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// The program's own arguments are bytes: a file name that is no UTF-8 reaches the file.
TEST(FadeProcess, FileNamesAreTheArgumentsBytes) {
  const std::string path = TempBase() + "-caf\xE9.hsw";
  {
    std::ofstream file(path, std::ios::binary);
    file << "255,0,0,0,255,0,0,0,255\r\n";
  }
  const ProcessResult r = RunProcess({"--fade", path, "Hi"}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "<Font Color=#00FF00>H</font><Font Color=#0000FF>i</font>\n");
  std::remove(path.c_str());
}

TEST(FadeProcess, VersionAndFormats) {
  const ProcessResult version = RunProcess({"--version"}, "");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("huesway-fade ", 0), 0u);
  EXPECT_EQ(version.out.find('\n'), version.out.size() - 1);

  const ProcessResult ansi = RunProcess({"--format", "ansi", "--bold"}, "ab\n");
  EXPECT_EQ(ansi.status, 0);
  EXPECT_EQ(ansi.out, "\x1B[1m\x1B[38;2;0;0;0ma\x1B[38;2;0;0;0mb\x1B[0m\n");

  const ProcessResult unknown = RunProcess({"--format", "rtf", "x"}, "");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err,
            "huesway-fade: unknown format \"rtf\"; the formats are font, span, bbcode, ansi, css, json, "
            "minimessage, legacy, legacy-x\n");
}

// The contrast report reaches standard error, the fade standard output, and the status is 3.
TEST(FadeProcess, ContrastCheckSetsTheExitStatus) {
  const ProcessResult low = RunProcess(
      {"--colors", "#FFFFFF,#FFFF00", "--background", "#FFFFFF", "--require-contrast", "4.5"}, "ab\n");
  EXPECT_EQ(low.status, 3);
  EXPECT_EQ(low.out, "<Font Color=#FFFF80>a</font><Font Color=#FFFF00>b</font>\n");
  EXPECT_EQ(low.err,
            "huesway-fade: contrast against #FFFFFF: lowest 1.05:1, character 1 \"a\" in #FFFF80; 2 of 2 "
            "characters "
            "below 4.5:1, 2 below 3:1\n"
            "huesway-fade: 2 of 2 characters below the required 4.50:1\n");

  const ProcessResult refused = RunProcess({"--colors", "#FFFFFF", "x"}, "");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "huesway-fade: --colors needs 2 to 64 colours, got 1\n");
}

}  // namespace
