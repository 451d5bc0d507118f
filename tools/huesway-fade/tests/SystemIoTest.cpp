// The standard streams through the system's own calls: standard input from a file, with and
// without a byte order mark, and standard output to a file byte for byte; the short asks for help.
#include "SystemIo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "FadeTool.h"

#ifdef _WIN32
#include <windows.h>

#include "Handles.h"
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace huesway {
namespace {

std::string TempPath(const char* name) {
  return testing::TempDir() + "huesway-systemio-" +
         testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// While it lives, standard input (0) or output (1) is the file at path, as a shell's < and >
// make it.
class Redirected {
 public:
  Redirected(int which, const std::string& path) : which_(which) {
#ifdef _WIN32
    const DWORD id = which == 0 ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE;
    saved_ = GetStdHandle(id);
    file_ = win::File(CreateFileA(path.c_str(), which == 0 ? GENERIC_READ : GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, which == 0 ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    SetStdHandle(id, file_.Get());
#else
    std::fflush(stdout);
    saved_ = dup(which);
    const int fd =
        which == 0 ? open(path.c_str(), O_RDONLY) : open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, which);
    close(fd);
#endif
  }
  ~Redirected() {
#ifdef _WIN32
    SetStdHandle(which_ == 0 ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE, saved_);
#else
    dup2(saved_, which_);
    close(saved_);
#endif
  }
  Redirected(const Redirected&) = delete;
  Redirected& operator=(const Redirected&) = delete;

 private:
  int which_;
#ifdef _WIN32
  HANDLE saved_;
  win::File file_;
#else
  int saved_;
#endif
};

constexpr char kMark[] = "\xEF\xBB\xBF";

TEST(StandardInput, OneLeadingByteOrderMarkIsLeftOut) {
  struct Case {
    const char* what;
    std::string input;
    std::size_t maxBytes;
    std::string expected;
  };
  const std::string mark = kMark;
  const Case cases[] = {
      {"a mark before the text", mark + "Hi\n", 100, "Hi\n"},
      {"no mark", "Hi\n", 100, "Hi\n"},
      {"only the first of two marks", mark + mark + "Hi", 100, mark + "Hi"},
      {"a mark inside the text stays", "H" + mark + "i", 100, "H" + mark + "i"},
      {"the start of a mark is text", "\xEF\xBBHi", 100, "\xEF\xBBHi"},
      {"a mark alone", mark, 100, ""},
      {"the mark is not counted in the limit", mark + "Hello", 2, "He"},
      {"the limit holds without a mark", "Hello", 2, "He"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = TempPath("input");
    WriteBytes(path, c.input);
    ReadResult result;
    {
      const Redirected input(0, path);
      result = ReadStandardInputPrefix(c.maxBytes);
    }
    EXPECT_FALSE(result.error) << result.error.value_or("");
    EXPECT_EQ(result.value, c.expected);
    std::remove(path.c_str());
  }
}

TEST(StandardInput, TheWholeTextThroughTheToolKeepsNoMark) {
  const std::string path = TempPath("input");
  WriteBytes(path, std::string(kMark) + "Hi\r\n");
  std::string out;
  std::string err;
  int status = -1;
  {
    const Redirected input(0, path);
    status = RunFadeTool(
        {"--format", "bbcode"},
        [](std::size_t maxBytes) -> std::optional<std::string> {
          ReadResult read = ReadStandardInputPrefix(maxBytes);
          if (read.error) return std::nullopt;
          return std::move(read.value);
        },
        out, err);
  }
  EXPECT_EQ(status, kExitOk) << err;
  EXPECT_EQ(out, "[color=#000000]H[/color][color=#000000]i[/color]\n");
  std::remove(path.c_str());
}

// A long file on standard input is read whole, from where its reader stands, however the reads
// fall; and only up to the limit.
TEST(StandardInput, ALongFileIsReadFromWhereItStands) {
  std::string bytes(300001, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
  const std::string path = TempPath("input");
  WriteBytes(path, bytes);
  for (const std::size_t skipped : {std::size_t{0}, std::size_t{1000}}) {
    for (const std::size_t limit : {std::size_t{70000}, bytes.size() - skipped, kAllInputBytes}) {
      SCOPED_TRACE(std::to_string(skipped) + " skipped, limit " + std::to_string(limit));
      ReadResult result;
      {
        const Redirected input(0, path);
#ifdef _WIN32
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(skipped);
        ASSERT_TRUE(SetFilePointerEx(GetStdHandle(STD_INPUT_HANDLE), to, nullptr, FILE_BEGIN));
#else
        ASSERT_EQ(lseek(0, static_cast<off_t>(skipped), SEEK_SET), static_cast<off_t>(skipped));
#endif
        result = ReadStandardInputPrefix(limit);
      }
      EXPECT_FALSE(result.error) << result.error.value_or("");
      EXPECT_TRUE(result.value == bytes.substr(skipped, limit)) << result.value.size() << " bytes read";
    }
  }
  std::remove(path.c_str());
}

// Reads the start of path on a thread of its own. A read still waiting after a few seconds is a
// failure of the test, and unblock() then ends it, so that a fault shows as a failure, not a hang.
ReadResult ReadPromptly(const std::string& path, const std::function<void()>& unblock) {
  std::future<ReadResult> read =
      std::async(std::launch::async, [&path] { return ReadFilePrefix(path, 100); });
  if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << path << " is still being read";
    unblock();
  }
  return read.get();
}

struct NotRegularCase {
  std::string path;
  std::string error;
};

#ifdef _WIN32
// A pipe with no data in it and the NUL device open like files; neither is read.
TEST(FilePrefix, OnlyARegularFileIsRead) {
  const std::string pipe = "\\\\.\\pipe\\huesway-systemio-" + std::to_string(GetCurrentProcessId());
  const std::wstring widePipe(pipe.begin(), pipe.end());
  HANDLE server = CreateNamedPipeW(widePipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0,
                                   0, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE) << GetLastError();
  const NotRegularCase cases[] = {
      {pipe, "Is a named pipe, not a regular file"},
      {"NUL", "Is a device, not a regular file"},
  };
  for (const NotRegularCase& c : cases) {
    SCOPED_TRACE(c.path);
    // Closing the server ends a read that waits on the pipe.
    const ReadResult result = ReadPromptly(c.path, [&server] {
      CloseHandle(server);
      server = INVALID_HANDLE_VALUE;
    });
    EXPECT_EQ(result.error.value_or("read"), c.error);
    EXPECT_EQ(result.value, "");
  }
  if (server != INVALID_HANDLE_VALUE) CloseHandle(server);
}
#else
// A FIFO with no writer, a socket and devices are refused at once; reading them could wait for
// ever or never end.
TEST(FilePrefix, OnlyARegularFileIsRead) {
  const std::string fifo = TempPath("fifo");
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = TempPath("socket");
  std::remove(socketPath.c_str());
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const NotRegularCase cases[] = {
      {fifo, "Is a named pipe, not a regular file"},    {socketPath, "Is a socket, not a regular file"},
      {"/dev/null", "Is a device, not a regular file"}, {"/dev/zero", "Is a device, not a regular file"},
      {testing::TempDir(), "Is a directory"},
  };
  for (const NotRegularCase& c : cases) {
    SCOPED_TRACE(c.path);
    // A writer that comes and goes ends a read that waits on the FIFO.
    const ReadResult result =
        ReadPromptly(c.path, [&fifo] { close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK)); });
    EXPECT_EQ(result.error.value_or("read"), c.error);
    EXPECT_EQ(result.value, "");
  }
  close(listener);
  std::remove(socketPath.c_str());
  std::remove(fifo.c_str());
}
#endif

TEST(FilePrefix, ARegularFileIsReadUpToTheLimit) {
  const std::string path = TempPath("file");
  WriteBytes(path, "0123456789");
  for (const std::size_t limit : {std::size_t{4}, std::size_t{10}, std::size_t{100}}) {
    const ReadResult result = ReadFilePrefix(path, limit);
    EXPECT_FALSE(result.error) << result.error.value_or("");
    EXPECT_EQ(result.value, std::string("0123456789").substr(0, limit));
  }
  std::remove(path.c_str());
}

TEST(StandardOutput, AFileReceivesTheUtf8BytesAsTheyAre) {
  const std::string path = TempPath("output");
  // é, an emoji, a line end, and bytes that are no UTF-8 at all: all pass through untouched.
  const std::string bytes = "a\xC3\xA9\xF0\x9F\x98\x80\n\xFF\xFEz";
  bool written = false;
  {
    const Redirected output(1, path);
    EXPECT_FALSE(StandardOutputIsConsole());
    written = WriteStandardOutput(bytes);
  }
  EXPECT_TRUE(written);
  EXPECT_EQ(ReadBytes(path), bytes);
  std::remove(path.c_str());
}

TEST(StandardOutput, EscapesNeedNoSwitchingOutsideAConsole) {
  const std::string path = TempPath("output");
  const Redirected output(1, path);
  const TerminalEscapes escapes;
  EXPECT_FALSE(escapes.Refused());
}

TEST(Help, ShortAsksGiveTheSameHelpAsTheLongOne) {
  std::string help;
  std::string err;
  ASSERT_EQ(RunFadeTool({"--help"}, "", help, err), kExitOk);
  ASSERT_EQ(help.rfind("Usage: huesway-fade", 0), 0u);
  struct Case {
    std::vector<std::string> args;
    bool givesHelp;
  };
  const Case cases[] = {
      {{"-h"}, true},        {{"--preset", "Blue-White", "-h"}, true}, {{"--", "-h"}, false},
#ifdef _WIN32
      {{"/?"}, true},
#else
      {{"/?"}, false},  // a text like any other where options start with dashes
#endif
      {{"--", "/?"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::string out;
    EXPECT_EQ(RunFadeTool(c.args, "", out, err), kExitOk) << err;
    if (c.givesHelp) {
      EXPECT_EQ(out, help);
    } else {
      EXPECT_EQ(out.find("Usage"), std::string::npos) << out;
      EXPECT_NE(out.find("</font>"), std::string::npos) << out;
    }
  }
}

TEST(TerminalEscapesAsked, OnlyByAFadeInTheAnsiFormat) {
  struct Case {
    std::vector<std::string> args;
    bool asks;
  };
  const Case cases[] = {
      {{"--format", "ansi", "x"}, true},
      {{"--format=ansi"}, true},
      {{"--bold", "--format", "ansi", "--preset", "Blue-White", "x"}, true},
      {{"--format", "font", "x"}, false},
      {{"x"}, false},
      {{"--format", "ansi", "--help"}, false},
      {{"--format", "ansi", "--list-presets"}, false},
      {{"--", "--format", "ansi"}, false},
      {{"--format", "nonsense"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(AsksForTerminalEscapes(c.args), c.asks);
  }
}

}  // namespace
}  // namespace huesway
