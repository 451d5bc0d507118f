// Whole-file reads and writes that replace the target in one step.
#include "FileIo.h"

#include <windows.h>

#include <cstdint>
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

// The absolute form of path in the \\?\ namespace, which no call below limits to MAX_PATH.
std::optional<std::u16string> ExtendedPath(const std::u16string& path, std::u16string& extended) {
  if (StartsWith(path, u"\\\\?\\") || StartsWith(path, u"\\\\.\\")) {
    extended = path;
    return std::nullopt;
  }
  std::vector<wchar_t> full(kMaxPathUnits, L'\0');
  const DWORD length = GetFullPathNameW(WidePtr(path), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0) return LastError();
  if (length >= full.size()) return SystemErrorText(ERROR_FILENAME_EXCED_RANGE);
  const std::u16string_view absolute(Utf16Ptr(full.data()), length);
  if (StartsWith(absolute, u"\\\\")) {
    extended = u"\\\\?\\UNC\\" + std::u16string(absolute.substr(2));
  } else {
    extended = u"\\\\?\\" + std::u16string(absolute);
  }
  return std::nullopt;
}

// Where a save lands: the file that the name reaches once every link on the way is followed.
struct Target {
  std::u16string path;  // in the \\?\ namespace
  bool exists = false;
  DWORD attributes = 0;
};

std::optional<std::u16string> FindTarget(const std::u16string& path, Target& target) {
  if (auto failure = ExtendedPath(path, target.path)) return failure;
  std::u16string finalPath;
  {
    // Reading attributes meets no sharing conflict, and the open follows links.
    File file(CreateFileW(WidePtr(target.path), FILE_READ_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
      return SystemErrorText(error);
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file.Get(), &information)) return LastError();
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
  if (!probe) return LastError();
  return std::nullopt;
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

std::u16string SystemErrorText(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text;
  if (length != 0 && buffer) text = FromWide(std::wstring_view(buffer, length));
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) {
    text.pop_back();
  }
  if (text.empty()) {
    const std::string number = std::to_string(code);
    text = u"system error " + std::u16string(number.begin(), number.end());
  }
  return text;
}

std::optional<std::u16string> WriteFileReplacing(const std::u16string& path, std::string_view bytes) {
  Target target;
  if (auto failure = FindTarget(path, target)) return failure;
  // Wine running as root writes through the read-only attribute that Windows honours.
  if (target.exists && (target.attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return std::u16string(kReadOnlyReason);
  }

  std::u16string tempPath;
  File file = CreateTemporaryFile(FolderOf(target.path), tempPath);
  if (!file) return LastError();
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
  return failure;
}

std::optional<std::u16string> ReadWholeFile(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  std::u16string extended;
  if (auto failure = ExtendedPath(path, extended)) return failure;
  File file(CreateFileW(WidePtr(extended), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastError();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) return LastError();
  if (size.QuadPart > static_cast<LONGLONG>(kMaxFadeFileBytes))
    return u"the file is too large to be a fade file";
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr)) {
      return LastError();
    }
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return std::nullopt;
}

}  // namespace huesway::win
