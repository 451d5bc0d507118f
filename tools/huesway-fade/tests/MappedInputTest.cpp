// A long file on standard input, mapped: the fade is the one of the text read whole, and a file
// truncated under the mapping ends the run with the message of a changed file instead of SIGBUS.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FadeTool.h"
#include "InputPasses.h"
#include "SystemIo.h"

namespace huesway {
namespace {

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

// Characters of one to four bytes and the three that HTML escapes, in an uneven pattern, well
// past the size from which a file is mapped, so that pages and pieces end inside characters of
// every length.
std::string MixedText(std::size_t bytes) {
  const std::vector<std::string> pieces = {"a",   "\xC3\xA9",         "<", "\xE2\x82\xAC",
                                           "bc ", "\xF0\x9F\x98\x80", "&", "\xD0\x96\xD0\x96",
                                           ">",   "\"\\\x1B"};
  std::string text;
  for (std::size_t k = 0; text.size() < bytes; k = (k * 7 + 3) % pieces.size()) text += pieces[k];
  return text;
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

struct Outcome {
  int status = -1;
  std::string out, err;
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
