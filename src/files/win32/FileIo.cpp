// Whole-file reads and writes that replace the target in one step.
#include "FileIo.h"

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "FadeFile.h"
#include "Handles.h"
#include "Text.h"

namespace huesway::win {
namespace {

// The longest name of the \\?\ namespace, its terminating NUL included.
constexpr std::size_t kMaxPathUnits = 32768;
constexpr int kTemporaryNameAttempts = 64;
// What a replaced file keeps of its attributes; read-only never gets this far.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr std::u16string_view kReadOnlyReason = u"The file is read-only.";

// The folder part of path without its trailing separator, which callers put back before a name.
std::u16string FolderOf(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? u"." : path.substr(0, slash);
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

std::u16string LastError() { return SystemErrorText(GetLastError()); }

template <typename Value>
FileResult<Value> Failed(std::u16string why) {
  return FileResult<Value>::Failure(std::move(why));
}

// The absolute form of path in the \\?\ namespace, which no call below limits to MAX_PATH.
FileResult<std::u16string> ExtendedPath(const std::u16string& path) {
  if (StartsWith(path, u"\\\\?\\") || StartsWith(path, u"\\\\.\\")) return {path};
  std::vector<wchar_t> full(kMaxPathUnits, L'\0');
  const DWORD length = GetFullPathNameW(WidePtr(path), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0) return Failed<std::u16string>(LastError());
  if (length >= full.size()) return Failed<std::u16string>(SystemErrorText(ERROR_FILENAME_EXCED_RANGE));
  const std::u16string_view absolute(Utf16Ptr(full.data()), length);
  if (StartsWith(absolute, u"\\\\")) return {u"\\\\?\\UNC\\" + std::u16string(absolute.substr(2))};
  return {u"\\\\?\\" + std::u16string(absolute)};
}

// Where a save lands: the file that the name reaches once every link on the way is followed.
struct Target {
  std::u16string path;  // in the \\?\ namespace
  bool exists = false;
  DWORD attributes = 0;
};

FileResult<Target> FindTarget(const std::u16string& path) {
  FileResult<std::u16string> extended = ExtendedPath(path);
  if (!extended) return Failed<Target>(std::move(*extended.error));
  Target target{std::move(extended.value)};
  std::u16string finalPath;
  {
    // Reading attributes meets no sharing conflict, and the open follows links.
    File file(CreateFileW(WidePtr(target.path), FILE_READ_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {std::move(target)};
      return Failed<Target>(SystemErrorText(error));
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file.Get(), &information)) return Failed<Target>(LastError());
    target.exists = true;
    target.attributes = information.dwFileAttributes;
    std::vector<wchar_t> name(kMaxPathUnits, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(file.Get(), name.data(), static_cast<DWORD>(name.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // Wine gives no final name past MAX_PATH; there the name as given is the best there is.
    if (length != 0 && length < name.size()) {
      finalPath.assign(Utf16Ptr(name.data()), length);
    }
  }
  if (!finalPath.empty()) target.path = finalPath;
  // Meets what would keep ReplaceFileW from opening the file before anything is written:
  // failing there, Wine's ReplaceFileW leaves a temporary file of its own beside the target.
  File probe(CreateFileW(WidePtr(target.path), GENERIC_READ | DELETE | SYNCHRONIZE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!probe) return Failed<Target>(LastError());
  return {std::move(target)};
}

// Creates a hidden, empty file of a fresh name in folder, open for writing, and names it in
// path. CREATE_NEW makes the name this call's alone; a taken name is passed over.
File CreateTemporaryFile(const std::u16string& folder, std::u16string& path) {
  static unsigned serial = 0;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    const std::uint32_t mixed = static_cast<std::uint32_t>(GetCurrentProcessId()) * 2654435761u ^
                                static_cast<std::uint32_t>(now.QuadPart) ^ (++serial << 20);
    wchar_t digits[9] = {};
    for (int i = 7; i >= 0; --i) digits[7 - i] = L"0123456789abcdef"[(mixed >> (4 * i)) & 0xF];
    path = folder + u"\\~hsw" + FromWide(std::wstring_view(digits, 8)) + u".tmp";
    File file(
        CreateFileW(WidePtr(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (file) return file;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return {};
  }
  SetLastError(ERROR_FILE_EXISTS);
  return {};
}

}  // namespace

FileResult<void> WriteFileReplacing(const std::u16string& path, std::string_view bytes) {
  FileResult<Target> found = FindTarget(path);
  if (!found) return Failed<void>(std::move(*found.error));
  const Target& target = found.value;
  // Wine running as root writes through the read-only attribute that Windows honours.
  if (target.exists && (target.attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return Failed<void>(std::u16string(kReadOnlyReason));
  }

  std::u16string tempPath;
  File file = CreateTemporaryFile(FolderOf(target.path), tempPath);
  if (!file) return Failed<void>(LastError());
  std::optional<std::u16string> failure;
  DWORD written = 0;
  if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size() || !FlushFileBuffers(file.Get())) {
    failure = LastError();
  }
  // Closing is the last write: its failure is the save's.
  if (!CloseHandle(file.Release()) && !failure) failure = LastError();

  // The temporary file is hidden only while it is incomplete. Wine's ReplaceFileW gives the
  // result the replacement's attributes, so the target's own are put on it first.
  const DWORD attributes = FILE_ATTRIBUTE_ARCHIVE | (target.exists ? target.attributes & kKeptAttributes : 0);
  if (!failure && !SetFileAttributesW(WidePtr(tempPath), attributes)) failure = LastError();
  if (!failure) {
    const BOOL moved = target.exists ? ReplaceFileW(WidePtr(target.path), WidePtr(tempPath), nullptr,
                                                    REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                                     : MoveFileExW(WidePtr(tempPath), WidePtr(target.path),
                                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!moved) {
      const DWORD error = GetLastError();
      // Without a backup name this error means the old file is already gone; the new one can
      // still take its name.
      const bool placed = error == ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
                          MoveFileExW(WidePtr(tempPath), WidePtr(target.path), MOVEFILE_WRITE_THROUGH);
      if (!placed) failure = SystemErrorText(error);
    }
  }
  if (failure) DeleteFileW(WidePtr(tempPath));
  return {std::move(failure)};
}

FileResult<std::string> ReadWholeFile(const std::u16string& path) {
  const FileResult<std::u16string> extended = ExtendedPath(path);
  if (!extended) return Failed<std::string>(*extended.error);
  File file(CreateFileW(WidePtr(extended.value), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return Failed<std::string>(LastError());
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) return Failed<std::string>(LastError());
  if (size.QuadPart > static_cast<LONGLONG>(kMaxFadeFileBytes))
    return Failed<std::string>(u"the file is too large to be a fade file");
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr)) {
      return Failed<std::string>(LastError());
    }
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return {std::move(bytes)};
}

}  // namespace huesway::win
