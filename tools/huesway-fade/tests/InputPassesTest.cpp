// A file on standard input read twice: the fade is the same as from the text read whole, and a
// file that changes between the two passes, or is truncated under its mapping, fails the run
// instead of giving a wrong fade.
#include "InputPasses.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FadeTool.h"
#include "SystemIo.h"

namespace huesway {
namespace {

// A file held in memory that shows `later` from the first read that goes back (the second pass)
// on, handing out at most `most` bytes a read; reads can be made to fail in either pass.
class FakeFile final : public InputFile {
 public:
  FakeFile(std::string first, std::string later, std::size_t most = 1u << 20)
      : first_(std::move(first)), later_(std::move(later)), most_(most) {}

  std::optional<std::size_t> ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    if (offset < last_) rewound_ = true;
    last_ = offset;
    if (failIn_ == (rewound_ ? 2 : 1)) return std::nullopt;
    const std::string& bytes = rewound_ ? later_ : first_;
    if (offset >= bytes.size()) return 0;
    const std::size_t n = std::min({size, most_, bytes.size() - static_cast<std::size_t>(offset)});
    std::memcpy(buffer, bytes.data() + offset, n);
    return n;
  }
  int failIn_ = 0;  // 1 or 2: every read of that pass fails

 private:
  std::string first_, later_;
  std::size_t most_;
  std::uint64_t last_ = 0;
  bool rewound_ = false;
};

struct Outcome {
  int status = -1;
  std::string out, err;
};

// The tool with standard input as the file, output in pieces of 1 KiB; input read whole would be
// `whole`.
Outcome FromFile(const std::vector<std::string>& args, InputFile& file, const std::string& whole) {
  Outcome r;
  r.status = RunFadeTool(
      args, [&whole](std::size_t) -> std::optional<std::string> { return whole; },
      [&r](std::string_view piece) {
        r.out += piece;
        return true;
      },
      r.err, 1024, &file);
  return r;
}

// Characters of one to four bytes and the three that HTML escapes, in an uneven pattern, so that
// the buffer's ends fall inside characters of every length.
std::string MixedText(std::size_t bytes) {
  const std::vector<std::string> pieces = {"a",   "\xC3\xA9",         "<", "\xE2\x82\xAC",
                                           "bc ", "\xF0\x9F\x98\x80", "&", "\xD0\x96\xD0\x96",
                                           ">",   "\"\\\x1B"};
  std::string text;
  for (std::size_t k = 0; text.size() < bytes; k = (k * 7 + 3) % pieces.size()) text += pieces[k];
  return text;
}

TEST(InputPasses, TheFadeIsTheSameAsFromTheWholeText) {
  const std::string mixed = MixedText(300 * 1024);
  const struct {
    const char* what;
    std::string input;
  } inputs[] = {
      {"empty", ""},
      {"a line end alone", "\r\n"},
      {"a mark alone", "\xEF\xBB\xBF"},
      {"a mark, a word and a line end", "\xEF\xBB\xBFword\n"},
      {"two line ends kept but the last", "a\n\nb\r\n\r\n"},
      {"long mixed", mixed + "\n"},
      {"long mixed, shifted by one", "x" + mixed},
      {"long mixed, shifted by two, after a mark", "\xEF\xBB\xBFxy" + mixed + "\r\n"},
      {"long mixed, shifted by three", "xyz" + mixed},
      {"invalid at the start", "\xFF" + mixed},
      {"invalid past the first buffer", mixed.substr(0, 200000) + "\xC3(" + mixed},
      {"cut off at the end", mixed + "\xF0\x9F\x98"},
      {"an encoded surrogate after a mark",
       "\xEF\xBB\xBF"
       "ab\xED\xA0\x80"},
  };
  const std::vector<std::vector<std::string>> looks = {
      {"--format", "font", "--bold"},
      {"--format", "span", "--underline"},
      {"--format", "bbcode"},
      {"--format", "ansi"},
      {"--format", "css", "--space", "oklch"},
      {"--format", "css"},
      {"--format", "json"},
      {"--format", "minimessage", "--italic"},
      {"--format", "legacy", "--strikethrough"},
      {"--format", "legacy-x", "--code-char", "\xC2\xA7"},
      // Not made of the text alone, or grouped: read whole, as before.
      {"--format", "span", "--per", "3"},
      {"--background", "white"},
  };
  for (const auto& input : inputs) {
    for (const std::vector<std::string>& args : looks) {
      SCOPED_TRACE(std::string(input.what) + ", " + args[0] + " " + args[1]);
      // Read whole, standard input loses its mark before the tool sees it.
      const std::string unmarked =
          input.input.starts_with("\xEF\xBB\xBF") ? input.input.substr(3) : input.input;
      Outcome whole;
      whole.status = RunFadeTool(args, unmarked, whole.out, whole.err);
      // Short reads as well, which the passes must gather.
      for (const std::size_t most : {std::size_t{1} << 20, std::size_t{7}}) {
        FakeFile file(input.input, input.input, most);
        const Outcome twice = FromFile(args, file, unmarked);
        EXPECT_EQ(twice.status, whole.status);
        EXPECT_EQ(twice.err, whole.err);
        EXPECT_TRUE(twice.out == whole.out) << twice.out.size() << " bytes against " << whole.out.size();
      }
    }
  }
}

TEST(InputPasses, AFileChangedBetweenThePassesFailsTheRun) {
  const std::string text = MixedText(200 * 1024);
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    const char* what;
    std::string first, later;
  } cases[] = {
      {"longer", text + "\n", text + "x\n"},
      {"longer by a line", text + "\n", text + "\nmore\n"},
      {"shorter", text + "\n", text.substr(0, text.size() - 1000)},
      {"emptied", text, ""},
      {"an invalid byte, the length kept", text, text.substr(0, 150000) + "\xFF" + text.substr(150001)},
      {"a sequence cut at the end", text + "ab", text + "\xC3\xA9"},
      {"more characters, the length kept", "\xC3\xA9" + text, "ee" + text},
      {"fewer characters, the length kept", "ee" + text, "\xC3\xA9" + text},
      {"the line end gone", text + "\n", text + "x"},
      {"a line end where there was none", text + "xx", text + "\r\n"},
      {"a CR LF where there was an LF", text + "x\n", text + "\r\n"},
      {"the mark gone", mark + "abc", "abcdef"},
      {"a mark where there was none", "abcdef", mark + "abc"},
      {"an empty text grown", "\n", "\nx"},
  };
  for (const auto& c : cases) {
    for (const char* format : {"font", "legacy", "css"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + format);
      FakeFile file(c.first, c.later);
      const Outcome r = FromFile({"--format", format}, file, c.first);
      EXPECT_EQ(r.status, kExitIoFailure);
      EXPECT_EQ(r.err, "huesway-fade: standard input changed while it was read; the output is cut short\n");
      // Never the whole fade of either text.
      EXPECT_FALSE(r.out.ends_with("\n"));
    }
  }
  // Unchanged but for the letters, the file gives the fade of what the second pass read.
  FakeFile relettered("abc\n", "xyz\n");
  const Outcome same = FromFile({"--format", "legacy"}, relettered, "abc\n");
  Outcome expected;
  expected.status = RunFadeTool({"--format", "legacy"}, "xyz", expected.out, expected.err);
  EXPECT_EQ(same.status, kExitOk);
  EXPECT_EQ(same.out, expected.out);
}

// A file that shows `later` once the run has written something, and can be read from many
// threads at once.
class SwitchedFile final : public InputFile {
 public:
  SwitchedFile(std::string first, std::string later) : first_(std::move(first)), later_(std::move(later)) {}
  std::optional<std::size_t> ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    const std::string& bytes = switched_ ? later_ : first_;
    if (offset >= bytes.size()) return 0;
    const std::size_t n = std::min(size, bytes.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, bytes.data() + offset, n);
    return n;
  }
  std::atomic<bool> switched_{false};

 private:
  std::string first_, later_;
};

// A long text in css is escaped by threads side by side, a piece each in turn: a change past the
// pieces they take before the first is written fails the run as it does a piece at a time.
TEST(InputPasses, AFileChangedUnderThreadsFailsTheRun) {
  const std::string text = MixedText(1u << 20);
  const std::size_t far = 900 * 1024;  // past every piece read before one is written
  const struct {
    const char* what;
    std::string first, later;
  } cases[] = {
      {"longer", text + "\n", text + "x\n"},
      {"shorter", text + "\n", text.substr(0, far)},
      {"an invalid byte, the length kept", text, text.substr(0, far) + "\xFF" + text.substr(far + 1)},
      {"more characters, the length kept", text + "\xC3\xA9", text + "ee"},
      {"the line end gone", text + "\n", text + "x"},
      {"a CR LF where there was an LF", text + "x\n", text + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SwitchedFile file(c.first, c.later);
    Outcome r;
    r.status = RunFadeTool(
        {"--format", "css"}, [](std::size_t) -> std::optional<std::string> { return std::nullopt; },
        [&](std::string_view piece) {
          file.switched_ = true;
          r.out += piece;
          return true;
        },
        r.err, 64 * 1024, &file);
    EXPECT_EQ(r.status, kExitIoFailure);
    EXPECT_EQ(r.err, "huesway-fade: standard input changed while it was read; the output is cut short\n");
    EXPECT_FALSE(r.out.ends_with("\n"));
  }
}

TEST(InputPasses, AFileThatCannotBeReadFailsTheRun) {
  for (const int pass : {1, 2}) {
    SCOPED_TRACE(pass);
    FakeFile file("some text\n", "some text\n");
    file.failIn_ = pass;
    const Outcome r = FromFile({"--format", "css"}, file, "some text\n");
    EXPECT_EQ(r.status, kExitIoFailure);
    EXPECT_EQ(r.err, "huesway-fade: cannot read standard input\n");
    EXPECT_EQ(r.out, "");
  }
}

// A long file on standard input, mapped: the fade is the one of the text read whole, and a file
// truncated under the mapping ends the run with the message of a changed file instead of SIGBUS.

const std::string kCutShortLine = std::string(kMessagePrefix) + std::string(kInputChanged) + "\n";

std::string TempPath(const std::string& name) {
  return testing::TempDir() + "huesway-mapped-" + std::to_string(getpid()) + "-" + name;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

// Characters of two, three and four bytes cut by the ends of the pieces that threads take, after
// each of their bytes, between runs of text with the characters HTML escapes.
std::string AcrossPieces(std::size_t pieces) {
  const std::vector<std::string> characters = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  std::string text;
  for (std::size_t k = 1, shape = 0; k <= pieces; ++k) {
    const std::string& character = characters[shape % 3];
    const std::size_t cut = 1 + shape / 3 % (character.size() - 1);
    shape = (shape + 1) % 9;
    while (text.size() + cut < k * InputPasses::kPieceBytes) text += "ab<&>"[text.size() % 5];
    text.resize(k * InputPasses::kPieceBytes - cut, 'a');
    text += character;
  }
  return text;
}

// Standard input from the file at path, standing at `offset`, while it lives.
class InputFrom {
 public:
  InputFrom(const std::string& path, off_t offset) : saved_(dup(0)) {
    const int fd = open(path.c_str(), O_RDONLY);
    dup2(fd, 0);
    close(fd);
    lseek(0, offset, SEEK_SET);
  }
  InputFrom(const InputFrom&) = delete;
  InputFrom& operator=(const InputFrom&) = delete;
  ~InputFrom() {
    dup2(saved_, 0);
    close(saved_);
  }

 private:
  int saved_;
};

// The tool on standard input as the program runs it: the file mapped or read twice as
// StandardInputFile gives it; each piece of output passes through onPiece first.
Outcome RunOnStandardInput(
    const std::vector<std::string>& args, const std::function<void()>& onPiece = [] {}) {
  Outcome r;
  const std::unique_ptr<InputFile> file = StandardInputFile(kCutShortLine);
  r.status = RunFadeTool(
      args,
      [](std::size_t maxBytes) -> std::optional<std::string> {
        ReadResult read = ReadStandardInputPrefix(maxBytes);
        if (read.error) return std::nullopt;
        return std::move(read.value);
      },
      [&](std::string_view piece) {
        onPiece();
        r.out += piece;
        return true;
      },
      r.err, 256 * 1024, file.get());
  return r;
}

TEST(MappedInput, TheFadeIsTheSameAsFromTheWholeText) {
  const std::string mixed = MixedText(1536 * 1024);
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const struct {
    const char* what;
    std::string bytes;
    off_t offset;  // where standard input stands
  } inputs[] = {
      {"mixed, a line end", mixed + "\n", 0},
      {"mixed, from inside its first page", "xyz" + mixed + "\r\n", 1001},
      {"mixed after a mark, ending on a page", "\xEF\xBB\xBF" + mixed.substr(0, 300 * page - 3), 0},
      {"from past a page, to one byte past a page",
       std::string(page + 5, 'q') + mixed.substr(0, 290 * page - 4), static_cast<off_t>(page + 4)},
      {"invalid near the end", mixed + "\xC3(", 0},
      {"stray continuation bytes in the middle", mixed.substr(0, 768 * 1024) + "\x80\x80\x80\x80" + mixed, 0},
      // Read twice, not mapped, and escaped side by side.
      {"characters across the pieces", AcrossPieces(12) + "\n", 0},
      {"characters across the pieces, mapped", AcrossPieces(24), 0},
  };
  const std::vector<std::vector<std::string>> looks = {{"--format", "font", "--bold"},
                                                       {"--format", "legacy"},
                                                       {"--format", "css"},
                                                       {"--format", "css", "--space", "oklch"},
                                                       // Not of the text alone: read whole.
                                                       {"--format", "span", "--per", "3"}};
  for (const auto& input : inputs) {
    const std::string path = TempPath("input");
    WriteBytes(path, input.bytes);
    std::string text = input.bytes.substr(static_cast<std::size_t>(input.offset));
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    for (const std::vector<std::string>& args : looks) {
      SCOPED_TRACE(std::string(input.what) + ", " + args[1]);
      Outcome whole;
      whole.status = RunFadeTool(args, text, whole.out, whole.err);
      const InputFrom from(path, input.offset);
      const Outcome mapped = RunOnStandardInput(args);
      EXPECT_EQ(mapped.status, whole.status);
      EXPECT_EQ(mapped.err, whole.err);
      EXPECT_TRUE(mapped.out == whole.out) << mapped.out.size() << " bytes against " << whole.out.size();
      // Left at its end, as reading all of it would leave it, when it was read.
      if (mapped.status == kExitOk) {
        EXPECT_EQ(lseek(0, 0, SEEK_CUR), static_cast<off_t>(input.bytes.size()));
      }
    }
    std::remove(path.c_str());
  }
}

// Truncated by another program once the first pass is over, the file's pages that are gone would
// kill the process with SIGBUS at the next read; the run ends as for any change instead, with
// whatever it wrote before.
TEST(MappedInputDeathTest, AFileTruncatedBetweenThePassesFailsTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = TempPath("truncated");
  WriteBytes(path, MixedText(4u << 20) + "\n");
  const auto cutWhileWriting = [&path](const char* format, off_t cut) {
    const InputFrom from(path, 0);
    bool cutYet = false;
    const Outcome r = RunOnStandardInput({"--format", format}, [&] {
      if (!cutYet && truncate(path.c_str(), cut) == 0) cutYet = true;
    });
    // Reached only when the change was found without a fault.
    std::fputs(r.err.c_str(), stderr);
    std::exit(r.status);
  };
  for (const char* format : {"font", "legacy", "css"}) {
    for (const off_t cut : {off_t{0}, off_t{(1 << 20) + 10}}) {
      SCOPED_TRACE(std::string(format) + ", cut to " + std::to_string(cut));
      EXPECT_EXIT(cutWhileWriting(format, cut), testing::ExitedWithCode(kExitIoFailure),
                  "standard input changed while it was read; the output is cut short");
      WriteBytes(path, MixedText(4u << 20) + "\n");
    }
  }
  std::remove(path.c_str());
}

// The handler is for the mapping alone: any other SIGBUS while it lives kills the process as
// before, and once it is gone the action is the one there was.
TEST(MappedInputDeathTest, AnyOtherBusErrorStillKills) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = TempPath("input"), other = TempPath("other");
  WriteBytes(path, MixedText(2u << 20));
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  WriteBytes(other, std::string(2 * page, 'x'));
  const auto faultElsewhere = [&] {
    const int fd = open(other.c_str(), O_RDONLY);
    auto* bytes = static_cast<volatile const char*>(mmap(nullptr, 2 * page, PROT_READ, MAP_SHARED, fd, 0));
    truncate(other.c_str(), 0);
    std::printf("%c", bytes[page]);
  };
  const auto whileMapped = [&path](const std::function<void()>& fault) {
    const InputFrom from(path, 0);
    const std::unique_ptr<InputFile> file = StandardInputFile(kCutShortLine);
    fault();
    std::exit(0);
  };
  EXPECT_EXIT(whileMapped(faultElsewhere), testing::KilledBySignal(SIGBUS), "");
  EXPECT_EXIT(whileMapped([] { kill(getpid(), SIGBUS); }), testing::KilledBySignal(SIGBUS), "");
  {
    const InputFrom from(path, 0);
    struct sigaction before {
    }, during{}, after{};
    sigaction(SIGBUS, nullptr, &before);
    std::unique_ptr<InputFile> file = StandardInputFile(kCutShortLine);
    sigaction(SIGBUS, nullptr, &during);
    file.reset();
    sigaction(SIGBUS, nullptr, &after);
    EXPECT_NE(during.sa_flags & SA_SIGINFO, 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    EXPECT_EQ(after.sa_flags & SA_SIGINFO, before.sa_flags & SA_SIGINFO);
  }
  std::remove(path.c_str());
  std::remove(other.c_str());
}

}  // namespace
}  // namespace huesway
