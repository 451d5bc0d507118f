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

// Removes a folder with all it holds, folders too; a \\?\ path reaches past MAX_PATH. A link is
// removed itself, never followed.
void RemoveTree(const std::u16string& folder) {
  WIN32_FIND_DATAW data;
  if (const win::FileSearch find(FindFirstFileW(WidePtr(folder + u"\\*"), &data)); find) {
    do {
      const std::u16string name = win::FromWide(data.cFileName);
      if (name == u"." || name == u"..") continue;
      const std::u16string path = folder + u"\\" + name;
      const bool folderItself = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                                (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
      if (folderItself) {
        RemoveTree(path);
      } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(WidePtr(path));
      } else {
        SetFileAttributesW(WidePtr(path), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(WidePtr(path));
      }
    } while (FindNextFileW(find.Get(), &data));
  }
  RemoveDirectoryW(WidePtr(folder));
}

}  // namespace

// Wine hands out the same process ids again from one run to the next, so a folder of this name
// may be left from an earlier run (a process ended before its folders were removed): the next
// number is taken then.
TempFolder::TempFolder() {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  const std::u16string prefix =
      win::FromWide(base) + u"huesway-test-" + win::Decimal(GetCurrentProcessId()) + u"-";
  do {
    path_ = prefix + win::Decimal(folderCount++);
  } while (!CreateDirectoryW(WidePtr(path_), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
}

TempFolder::~TempFolder() { RemoveTree(u"\\\\?\\" + path_); }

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
