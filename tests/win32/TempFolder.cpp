// Temporary folders and whole-file reads and writes.
#include "TempFolder.h"

#include <windows.h>

#include "Handles.h"
#include "Text.h"

namespace huesway::test {
namespace {

using win::WidePtr;

// The folders of one process differ by their number.
int folderCount = 0;

}  // namespace

TempFolder::TempFolder() {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  path_ = win::FromWide(base) + u"huesway-test-" + win::Decimal(GetCurrentProcessId()) + u"-" +
          win::Decimal(folderCount++);
  CreateDirectoryW(WidePtr(path_), nullptr);
}

TempFolder::~TempFolder() {
  for (const auto& name : Files()) DeleteFileW(WidePtr(*this / name));
  RemoveDirectoryW(WidePtr(path_));
}

std::vector<std::u16string> TempFolder::Files() const { return FileNamesIn(path_); }

std::vector<std::u16string> FileNamesIn(const std::u16string& folder) {
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW data;
  const win::FileSearch find(FindFirstFileW(WidePtr(folder + u"\\*"), &data));
  if (!find) return names;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(win::FromWide(data.cFileName));
  } while (FindNextFileW(find.Get(), &data));
  return names;
}

std::optional<std::string> TempFolder::Read(const std::u16string& file) {
  const win::File h(
      CreateFileW(WidePtr(file), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!h) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(h.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  return bytes;
}

void TempFolder::Write(const std::u16string& file, const std::string& bytes) {
  const win::File h(CreateFileW(WidePtr(file), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  if (!h) return;
  DWORD written = 0;
  WriteFile(h.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace huesway::test
