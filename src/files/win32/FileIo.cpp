// Whole-file reads and writes that replace the target in one step.
#include "FileIo.h"

#include <windows.h>

#include <vector>

#include "Text.h"

namespace huesway::win {
namespace {

// A fade file is one short line; anything near this size is not one.
constexpr LONGLONG kMaxFileBytes = 16 * 1024 * 1024;

class FileHandle {
 public:
  explicit FileHandle(HANDLE h) : handle_(h) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }
  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    if (!Valid()) return true;
    const bool ok = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE handle_;
};

std::u16string FolderOf(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  if (slash == std::u16string::npos) return u".";
  if (slash == 0 || (slash == 2 && path[1] == u':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

std::u16string LastError() { return SystemErrorText(GetLastError()); }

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
  const std::u16string folder = FolderOf(path);
  std::vector<wchar_t> temp(MAX_PATH + folder.size() + 16, L'\0');
  if (GetTempFileNameW(WidePtr(folder), L"hsw", 0, temp.data()) == 0) return LastError();
  const std::u16string tempPath = FromWide(temp.data());

  std::optional<std::u16string> failure;
  {
    FileHandle file(CreateFileW(WidePtr(tempPath), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
      failure = LastError();
    } else {
      DWORD written = 0;
      if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
          written != bytes.size() || !FlushFileBuffers(file.Get())) {
        failure = LastError();
      }
      if (!file.Close() && !failure) failure = LastError();
    }
  }
  if (!failure &&
      !MoveFileExW(WidePtr(tempPath), WidePtr(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    failure = LastError();
  }
  if (failure) DeleteFileW(WidePtr(tempPath));
  return failure;
}

std::optional<std::u16string> ReadWholeFile(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  FileHandle file(CreateFileW(WidePtr(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return LastError();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) return LastError();
  if (size.QuadPart > kMaxFileBytes) return u"the file is too large to be a fade file";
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
