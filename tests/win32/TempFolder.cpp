// Temporary folders and whole-file reads and writes.
#include "TempFolder.h"

#include <windows.h>

#include "Handles.h"
#include "Text.h"

namespace huesway::test {
namespace {

// The folders of one process differ by their number.
int folderCount = 0;

}  // namespace

TempFolder::TempFolder() {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  path_ = std::wstring(base) + L"huesway-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(folderCount++);
  CreateDirectoryW(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
  for (const auto& name : Files()) DeleteFileW((*this / name).c_str());
  RemoveDirectoryW(path_.c_str());
}

std::u16string TempFolder::U16(const std::wstring& name) const { return win::FromWide(*this / name); }

std::vector<std::wstring> TempFolder::Files() const { return FileNamesIn(path_); }

std::vector<std::wstring> FileNamesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  const win::FileSearch find(FindFirstFileW((folder + L"\\*").c_str(), &data));
  if (!find) return names;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
  } while (FindNextFileW(find.Get(), &data));
  return names;
}

std::optional<std::string> TempFolder::Read(const std::wstring& file) {
  const win::File h(
      CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!h) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(h.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  return bytes;
}

void TempFolder::Write(const std::wstring& file, const std::string& bytes) {
  const win::File h(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  if (!h) return;
  DWORD written = 0;
  WriteFile(h.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace huesway::test
