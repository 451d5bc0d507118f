// The built huesway-fade executable: its real arguments, streams and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

// Runs the executable through the shell with input as its standard input.
ProcessResult RunProcess(const std::vector<std::string>& args, const std::string& input) {
  const std::string base =
      testing::TempDir() + "huesway-fade-" + testing::UnitTest::GetInstance()->current_test_info()->name();
  {
    std::ofstream in(base + ".in", std::ios::binary);
    in << input;
  }
  std::string command = ShellQuoted(HUESWAY_FADE_EXE);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  command += " <" + ShellQuoted(base + ".in") + " >" + ShellQuoted(base + ".out") + " 2>" +
             ShellQuoted(base + ".err");
  const int raw = std::system(command.c_str());
  ProcessResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadFile(base + ".out");
  r.err = ReadFile(base + ".err");
  return r;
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

}  // namespace
