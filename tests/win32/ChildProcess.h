// Starting another program of the build from a test: its path beside the test's executable and
// the process, whose wait each test chooses (pumping messages, or with a time limit).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace huesway::test {

// The path of `relative` (with / or \) from the folder of this executable.
inline std::wstring PathBesideThisProgram(std::wstring_view relative) {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  path.erase(path.find_last_of(L"\\/") + 1);
  for (const wchar_t c : relative) path += c == L'/' ? L'\\' : c;
  return path;
}

// Starts the command line with this process's console and standard handles; false, with
// GetLastError's code, where it does not start. The caller closes both handles.
inline bool StartProcess(std::wstring commandLine, PROCESS_INFORMATION& process) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  process = PROCESS_INFORMATION{};
  return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process) != FALSE;
}

}  // namespace huesway::test
