// huesway-fade's entry point: the process's arguments and streams around RunFadeTool.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "FadeTool.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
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

// Text mode would turn "\n" into "\r\n" and stop reading at Ctrl+Z; the bytes must pass as
// they are.
void UseBinaryStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}
#else
bool CommandArguments(int argc, char** argv, std::vector<std::string>& args, std::string&) {
  args.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  return true;
}

void UseBinaryStreams() {}
#endif

std::optional<std::string> ReadStandardInput() {
  std::string bytes;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes.append(buffer, got);
  if (std::ferror(stdin)) return std::nullopt;
  return bytes;
}

bool WriteAll(std::FILE* stream, const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  UseBinaryStreams();
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status = huesway::kExitBadInput;
  if (CommandArguments(argc, argv, args, err))
    status = huesway::RunFadeTool(args, ReadStandardInput, out, err);
  if (!WriteAll(stdout, out)) {
    err += "huesway-fade: cannot write standard output\n";
    status = huesway::kExitIoFailure;
  }
  WriteAll(stderr, err);
  return status;
}
