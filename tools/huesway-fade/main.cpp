// huesway-fade's entry point: the process's arguments and streams around RunFadeTool.
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FadeTool.h"
#include "SystemIo.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include "Handles.h"
#include "Utf8.h"
#endif

namespace {

#ifdef _WIN32
// argv would arrive in the ANSI code page and lose characters; the wide command line has them
// all. Fills args with UTF-8 copies (without the program name), or returns false with the
// message in error.
bool CommandArguments(int, char**, std::vector<std::string>& args, std::string& error) {
  int count = 0;
  const huesway::win::LocalMemory<LPWSTR*> wide(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!wide) {
    error = "huesway-fade: cannot read the command line\n";
    return false;
  }
  bool ok = true;
  for (int i = 1; i < count && ok; ++i) {
    // wchar_t is a UTF-16 code unit on Windows.
    const std::optional<std::string> utf8 =
        huesway::Utf16ToUtf8(reinterpret_cast<const char16_t*>(wide.Get()[i]));
    if (utf8) {
      args.push_back(*utf8);
    } else {
      error = "huesway-fade: argument " + std::to_string(i) + " is not valid UTF-16\n";
      ok = false;
    }
  }
  return ok;
}
#else
bool CommandArguments(int argc, char** argv, std::vector<std::string>& args, std::string&) {
  args.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  return true;
}
#endif

std::optional<std::string> ReadStandardInput(std::size_t maxBytes) {
  huesway::ReadResult input = huesway::ReadStandardInputPrefix(maxBytes);
  if (input.error) return std::nullopt;
  return std::move(input.value);
}

int Main(int argc, char** argv) {
  std::vector<std::string> args;
  std::string err;
  int status = huesway::kExitBadInput;
  // The output goes out as it is made, a piece at a time.
  if (CommandArguments(argc, argv, args, err)) {
    // The colours were asked for on a console: escapes switched on for the run, and put back.
    std::optional<huesway::TerminalEscapes> escapes;
    if (huesway::StandardOutputIsConsole() && huesway::AsksForTerminalEscapes(args)) escapes.emplace();
    // Pieces as large as cat's reads and larger: a file takes each write at a cost of its own.
    constexpr std::size_t kPieceBytes = 256 * 1024;
    // A file on standard input is read twice through a small buffer rather than whole.
    const std::unique_ptr<huesway::InputFile> inputFile = huesway::StandardInputFile(
        std::string(huesway::kMessagePrefix) + std::string(huesway::kInputChanged) + "\n");
    status = huesway::RunFadeTool(args, ReadStandardInput, huesway::WriteStandardOutput, err, kPieceBytes,
                                  inputFile.get());
    if (escapes && escapes->Refused() && status == huesway::kExitOk) {
      // A console that cannot show them still gets the escapes, and the user learns why they
      // appear as text.
      err +=
          "huesway-fade: this console does not carry out terminal escape sequences "
          "(virtual terminal processing is refused); they are written as text\n";
    }
  }
  huesway::WriteStandardError(err);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // RunFadeTool catches what it meets; this is for the argument copies around it.
  try {
    return Main(argc, argv);
  } catch (const std::exception&) {
    huesway::WriteStandardError("huesway-fade: out of memory\n");
    return huesway::kExitIoFailure;
  }
}
