// huesway-fade's entry point: the process's arguments and streams around RunFadeTool.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "FadeTool.h"
#include "SystemIo.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include "Utf8.h"
#endif

namespace {

#ifdef _WIN32
// argv would arrive in the ANSI code page and lose characters; the wide command line has them
// all. Fills args with UTF-8 copies (without the program name), or returns false with the
// message in error.
bool CommandArguments(int, char**, std::vector<std::string>& args, std::string& error) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    error = "huesway-fade: cannot read the command line\n";
    return false;
  }
  bool ok = true;
  for (int i = 1; i < count && ok; ++i) {
    // wchar_t is a UTF-16 code unit on Windows.
    const std::optional<std::string> utf8 = huesway::Utf16ToUtf8(reinterpret_cast<const char16_t*>(wide[i]));
    if (utf8) {
      args.push_back(*utf8);
    } else {
      error = "huesway-fade: argument " + std::to_string(i) + " is not valid UTF-16\n";
      ok = false;
    }
  }
  LocalFree(wide);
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
  std::string out;
  std::string err;
  int status = huesway::kExitBadInput;
  if (CommandArguments(argc, argv, args, err))
    status = huesway::RunFadeTool(args, ReadStandardInput, out, err);
  bool written = false;
  if (status == huesway::kExitOk && huesway::StandardOutputIsConsole() &&
      huesway::AsksForTerminalEscapes(args)) {
    // The colours were asked for: a console that cannot show them still gets the escapes, and
    // the user learns why they appear as text.
    const huesway::TerminalEscapes escapes;
    if (escapes.Refused()) {
      huesway::WriteStandardError(
          "huesway-fade: this console does not carry out terminal escape sequences "
          "(virtual terminal processing is refused); they are written as text\n");
    }
    written = huesway::WriteStandardOutput(out);
  } else {
    written = huesway::WriteStandardOutput(out);
  }
  if (!written) {
    err += "huesway-fade: cannot write standard output\n";
    status = huesway::kExitIoFailure;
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
