// Starting another program of the build from a test: its path beside the test's executable and
// the process, whose wait each test chooses (pumping messages, or with a time limit).
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "Text.h"

namespace huesway::test {

// The path of `relative` (with / or \) from the folder of this executable.
inline std::u16string PathBesideThisProgram(std::u16string_view relative) {
  std::u16string path(32768, u'\0');
  path.resize(GetModuleFileNameW(nullptr, win::WidePtr(path), static_cast<DWORD>(path.size())));
  path.erase(path.find_last_of(u"\\/") + 1);
  for (const char16_t c : relative) path += c == u'/' ? u'\\' : c;
  return path;
}

// Starts the command line with this process's console and standard handles; false, with
// GetLastError's code, where it does not start. The caller closes both handles.
// Now and then, on a loaded machine, Wine fails a start with ERROR_INTERNAL_ERROR (1359) before
// the program runs at all; such a start, and only such a start, is made once more, with a line on
// the standard error that says so, as scripts/wine-start.sh does for the suites' own starts.
inline bool StartProcess(std::u16string commandLine, PROCESS_INFORMATION& process) {
  for (int attempt = 1;; ++attempt) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    process = PROCESS_INFORMATION{};
    std::u16string line = commandLine;  // CreateProcessW may write into the line it is given.
    if (CreateProcessW(nullptr, win::WidePtr(line), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process) != FALSE)
      return true;
    const DWORD error = GetLastError();
    if (attempt > 1 || error != ERROR_INTERNAL_ERROR) {
      SetLastError(error);
      return false;
    }
    std::fputs("StartProcess: Wine did not start the program (error 1359); starting it once more\n", stderr);
  }
}

}  // namespace huesway::test
