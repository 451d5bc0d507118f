// Starting another program of the build from a test: its path beside the test's executable and
// the process, whose wait each test chooses (pumping messages, or with a time limit).
#pragma once

#include <windows.h>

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
inline bool StartProcess(std::u16string commandLine, PROCESS_INFORMATION& process) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  process = PROCESS_INFORMATION{};
  return CreateProcessW(nullptr, win::WidePtr(commandLine), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process) != FALSE;
}

}  // namespace huesway::test
