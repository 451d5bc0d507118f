// Bounded reads and whole writes over Win32 file handles on Windows and POSIX descriptors elsewhere.
// The stream library is left out on purpose: its locale machinery would be most of the executable.
#include "SystemIo.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "Characters.h"
#include "Handles.h"
#include "Text.h"
#include "Utf8.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#endif

namespace huesway {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A file of known size is read into one reservation, a byte beyond it so that the read that
// finds its end needs no growth: a long text is then neither copied as it grows nor split into
// small reads.
void ReserveForRest(std::string& bytes, std::uint64_t rest, std::size_t maxBytes) {
  bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(rest + 1, maxBytes)));
}

// How much to ask for next: the rest of a reservation, or a chunk past it.
std::size_t ChunkAfter(const std::string& bytes, bool reserved, std::size_t maxBytes) {
  const std::size_t done = bytes.size();
  const std::size_t room = bytes.capacity() - done;
  return std::min(reserved && room > 0 ? room : kChunkBytes, maxBytes - done);
}

// Reads maxBytes past a leading mark, which is then dropped.
template <typename Reader>
ReadResult WithoutByteOrderMark(std::size_t maxBytes, Reader read) {
  ReadResult result = read(maxBytes + kByteOrderMark.size());
  if (result.error) return result;
  if (result.value.starts_with(kByteOrderMark)) result.value.erase(0, kByteOrderMark.size());
  if (result.value.size() > maxBytes) result.value.resize(maxBytes);
  return result;
}
// Worded as the POSIX systems word it, so that a folder is refused alike on every platform.
constexpr std::string_view kIsADirectory = "Is a directory";

// What is not a regular file is refused before it is read: a pipe or a device may never end, or
// wait for ever for a writer.
enum class NotRegular { Pipe, Socket, Device, Other };

std::string NotARegularFile(NotRegular kind) {
  switch (kind) {
    case NotRegular::Pipe:
      return "Is a named pipe, not a regular file";
    case NotRegular::Socket:
      return "Is a socket, not a regular file";
    case NotRegular::Device:
      return "Is a device, not a regular file";
    default:
      return "Not a regular file";
  }
}

#ifdef _WIN32

// The system's text for an error code as one line, without its closing period.
std::string ErrorText(DWORD code) {
  std::string line = win::ToUtf8(win::SystemErrorText(code));
  for (char& ch : line) {
    if (ch == '\r' || ch == '\n') ch = ' ';
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == '.')) line.pop_back();
  if (line.empty()) line = "system error " + std::to_string(code);
  return line;
}

ReadResult Failure(std::string text) { return {{}, std::move(text)}; }

// Reads until the end, an error or maxBytes. A pipe whose writer has gone reports
// ERROR_BROKEN_PIPE, which is its end and no failure.
ReadResult ReadHandle(HANDLE handle, std::size_t maxBytes) {
  ReadResult result;
  LARGE_INTEGER size{}, at{};
  const bool reserved = GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &size) &&
                        SetFilePointerEx(handle, LARGE_INTEGER{}, &at, FILE_CURRENT) &&
                        size.QuadPart >= at.QuadPart;
  if (reserved)
    ReserveForRest(result.value, static_cast<std::uint64_t>(size.QuadPart - at.QuadPart), maxBytes);
  while (result.value.size() < maxBytes) {
    const std::size_t done = result.value.size();
    // A single ReadFile takes at most a DWORD's worth.
    const auto want =
        static_cast<DWORD>(std::min<std::size_t>(ChunkAfter(result.value, reserved, maxBytes), 1u << 30));
    result.value.resize(done + want);
    DWORD got = 0;
    if (!ReadFile(handle, result.value.data() + done, want, &got, nullptr)) {
      const DWORD code = GetLastError();
      result.value.resize(done);
      if (code == ERROR_BROKEN_PIPE) break;
      return Failure(ErrorText(code));
    }
    result.value.resize(done + got);
    if (got == 0) break;
  }
  return result;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != FALSE;
}

// The console takes UTF-16 and shows it as it is; written as bytes, the text would pass through
// the console's code page. Pieces end between code points, so no surrogate pair is split.
bool WriteConsoleText(HANDLE console, std::u16string_view text) {
  constexpr std::size_t kChunkUnits = 16 * 1024;
  while (!text.empty()) {
    std::size_t want = std::min(kChunkUnits, text.size());
    if (want < text.size() && IsHighSurrogate(text[want - 1])) --want;
    DWORD written = 0;
    if (!WriteConsoleW(console, text.data(), static_cast<DWORD>(want), &written, nullptr) || written == 0)
      return false;
    text.remove_prefix(std::min<std::size_t>(written, text.size()));
  }
  return true;
}

// What the user types on a console, as UTF-8: read as UTF-16, since bytes would come through the
// console's code page. The console hands it over a line at a time, each ended by CR LF; Ctrl+Z
// (typed alone on a line, as for every console program) ends it.
ReadResult ReadConsoleText(HANDLE console, std::size_t maxBytes) {
  constexpr char16_t kEndOfInput = 0x1A;
  std::u16string text;
  std::vector<wchar_t> buffer(4096);
  // Every code unit is at least one byte of UTF-8, so reading stops once maxBytes are certain.
  while (text.size() < maxBytes) {
    DWORD got = 0;
    if (!ReadConsoleW(console, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
      return Failure(ErrorText(GetLastError()));
    if (got == 0) break;
    const std::u16string_view piece(reinterpret_cast<const char16_t*>(buffer.data()), got);
    const std::size_t end = piece.find(kEndOfInput);
    text.append(piece.substr(0, end));
    if (end != std::u16string_view::npos) break;
  }
  std::optional<std::string> bytes = Utf16ToUtf8(text);
  if (!bytes) return Failure("the typed text holds a lone surrogate");
  if (bytes->size() > maxBytes) bytes->resize(maxBytes);
  return {std::move(*bytes), std::nullopt};
}

bool WriteHandle(DWORD which, std::string_view bytes) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return bytes.empty();
  if (IsConsole(handle)) {
    if (const std::optional<std::u16string> text = Utf8ToUtf16(bytes)) return WriteConsoleText(handle, *text);
  }
  while (!bytes.empty()) {
    const auto want = static_cast<DWORD>(std::min(kChunkBytes, bytes.size()));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), want, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

#else

ReadResult Failure(int code) { return {{}, std::string(std::strerror(code))}; }

ReadResult ReadDescriptor(int fd, std::size_t maxBytes) {
  ReadResult result;
  struct stat status {};
  const bool reserved = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  if (reserved) {
    const off_t at = lseek(fd, 0, SEEK_CUR);
    const off_t rest = status.st_size - (at > 0 ? at : 0);
    ReserveForRest(result.value, rest > 0 ? static_cast<std::uint64_t>(rest) : 0, maxBytes);
  }
  while (result.value.size() < maxBytes) {
    const std::size_t done = result.value.size();
    const std::size_t want = ChunkAfter(result.value, reserved, maxBytes);
    result.value.resize(done + want);
    const ssize_t got = read(fd, result.value.data() + done, want);
    if (got < 0) {
      if (errno == EINTR) {
        result.value.resize(done);
        continue;
      }
      return Failure(errno);
    }
    result.value.resize(done + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  return result;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Why a file of this mode is not read, or nothing when it is a regular file.
std::optional<std::string> RefusedMode(mode_t mode) {
  if (S_ISREG(mode)) return std::nullopt;
  if (S_ISDIR(mode)) return std::string(kIsADirectory);
  if (S_ISFIFO(mode)) return NotARegularFile(NotRegular::Pipe);
  if (S_ISSOCK(mode)) return NotARegularFile(NotRegular::Socket);
  if (S_ISCHR(mode) || S_ISBLK(mode)) return NotARegularFile(NotRegular::Device);
  return NotARegularFile(NotRegular::Other);
}

bool WriteDescriptor(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

#endif

}  // namespace

#ifdef _WIN32

ReadResult ReadFilePrefix(std::string_view path, std::size_t maxBytes) {
  const std::optional<std::u16string> widePath = Utf8ToUtf16(path);
  if (!widePath) return Failure(ErrorText(ERROR_INVALID_NAME));
  const auto* name = reinterpret_cast<const wchar_t*>(widePath->c_str());
  const win::File file(CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD code = GetLastError();
    // A folder cannot be opened as a file; say so instead of "access denied".
    const DWORD attributes = GetFileAttributesW(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return Failure(std::string(kIsADirectory));
    }
    return Failure(ErrorText(code));
  }
  // A console, NUL, a serial port or a pipe opens like a file; reading one could wait for ever.
  switch (GetFileType(file.Get())) {
    case FILE_TYPE_DISK:
      break;
    case FILE_TYPE_PIPE:
      return Failure(NotARegularFile(NotRegular::Pipe));
    case FILE_TYPE_CHAR:
      return Failure(NotARegularFile(NotRegular::Device));
    default:
      return Failure(NotARegularFile(NotRegular::Other));
  }
  return ReadHandle(file.Get(), maxBytes);
}

ReadResult ReadStandardInputPrefix(std::size_t maxBytes) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return Failure(ErrorText(ERROR_INVALID_HANDLE));
  if (IsConsole(input)) return ReadConsoleText(input, maxBytes);
  return WithoutByteOrderMark(maxBytes, [input](std::size_t bytes) { return ReadHandle(input, bytes); });
}

bool WriteStandardOutput(std::string_view bytes) { return WriteHandle(STD_OUTPUT_HANDLE, bytes); }
bool WriteStandardError(std::string_view bytes) { return WriteHandle(STD_ERROR_HANDLE, bytes); }

bool StandardOutputIsConsole() { return IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)); }

std::unique_ptr<InputFile> StandardInputFile(std::string_view) { return nullptr; }

TerminalEscapes::TerminalEscapes() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (output == nullptr || output == INVALID_HANDLE_VALUE || !GetConsoleMode(output, &mode)) return;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return;
  if (!SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    refused_ = true;
    return;
  }
  console_ = output;
  oldMode_ = mode;
  restore_ = true;
}

TerminalEscapes::~TerminalEscapes() {
  if (restore_) SetConsoleMode(static_cast<HANDLE>(console_), oldMode_);
}

#else

ReadResult ReadFilePrefix(std::string_view path, std::size_t maxBytes) {
  const std::string name(path);
  // Looked at before it is opened, since opening a device can itself act (a tape rewinds, a
  // terminal becomes the controlling one) and opening a FIFO waits for a writer.
  struct stat status {};
  if (stat(name.c_str(), &status) != 0) return Failure(errno);
  if (std::optional<std::string> refused = RefusedMode(status.st_mode)) return {{}, std::move(*refused)};
  // The name may be swapped for a FIFO between the look and the open: O_NONBLOCK keeps the open
  // from waiting, and the opened file is looked at again.
  const Descriptor file(open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.Get() < 0) return Failure(errno);
  if (fstat(file.Get(), &status) != 0) return Failure(errno);
  if (std::optional<std::string> refused = RefusedMode(status.st_mode)) return {{}, std::move(*refused)};
  return ReadDescriptor(file.Get(), maxBytes);
}

ReadResult ReadStandardInputPrefix(std::size_t maxBytes) {
  return WithoutByteOrderMark(maxBytes,
                              [](std::size_t bytes) { return ReadDescriptor(STDIN_FILENO, bytes); });
}

bool WriteStandardOutput(std::string_view bytes) { return WriteDescriptor(STDOUT_FILENO, bytes); }
bool WriteStandardError(std::string_view bytes) { return WriteDescriptor(STDERR_FILENO, bytes); }

bool StandardOutputIsConsole() { return false; }

namespace {

class DescriptorFile : public InputFile {
 public:
  DescriptorFile(int fd, off_t start) : fd_(fd), start_(start) {}
  DescriptorFile(const DescriptorFile&) = delete;
  DescriptorFile& operator=(const DescriptorFile&) = delete;
  ~DescriptorFile() override {
    if (used_) lseek(fd_, start_ + static_cast<off_t>(end_.load()), SEEK_SET);
  }

  // Safe to call from more than one thread at once.
  std::optional<std::size_t> ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t got = pread(fd_, buffer, size, start_ + static_cast<off_t>(offset));
      used_ = true;
      if (got >= 0) {
        Reached(offset + static_cast<std::uint64_t>(got));
        return static_cast<std::size_t>(got);
      }
      if (errno != EINTR) return std::nullopt;
    }
  }

 protected:
  void Reached(std::uint64_t end) {
    std::uint64_t seen = end_.load();
    while (seen < end && !end_.compare_exchange_weak(seen, end)) {
    }
  }

 private:
  int fd_;
  off_t start_;
  std::atomic<std::uint64_t> end_{0};  // past the last byte read, as a read of everything would leave it
  std::atomic<bool> used_{false};
};

// Below this a file is read twice through the buffer; above it, mapped, its bytes are read
// where they lie instead of copied in by the kernel twice.
constexpr std::uint64_t kMappedBytes = 1u << 20;

// The mapping in use, for the handler of SIGBUS: a fault inside it means that the file was cut
// short under it, and ends the run as a change found between the passes does.
std::atomic<const char*> gMappedBegin{nullptr};
std::atomic<const char*> gMappedEnd{nullptr};
char gCutShortLine[256];
std::size_t gCutShortBytes = 0;

void OnBusError(int, siginfo_t* info, void*) {
  const char* const at = static_cast<const char*>(info->si_addr);
  // A code above 0 is the kernel's, a fault at si_addr; a SIGBUS sent by a program has none.
  if (info->si_code > 0 && at >= gMappedBegin.load() && at < gMappedEnd.load()) {
    const ssize_t written = write(STDERR_FILENO, gCutShortLine, gCutShortBytes);
    (void)written;
    _exit(1);
  }
  // Any other SIGBUS kills the process as it would have without this handler: raised again, it
  // is taken as soon as the handler returns.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGBUS, &fallback, nullptr);
  raise(SIGBUS);
}

// A file mapped whole from where standard input stood; what comes after the last whole page is read
// through the descriptor, which alone tells where the file ends now. While it lives, a fault of a
// page that a truncation took away ends the run with cutShortLine on standard error and status 1.
class MappedFile final : public DescriptorFile {
 public:
  MappedFile(int fd, off_t start, const char* bytes, std::size_t size, std::size_t mappedBytes,
             std::size_t wholePages, std::string_view cutShortLine)
      : DescriptorFile(fd, start),
        bytes_(bytes),
        size_(size),
        mappedBytes_(mappedBytes),
        wholePages_(wholePages) {
    gCutShortBytes = std::min(cutShortLine.size(), sizeof gCutShortLine);
    std::memcpy(gCutShortLine, cutShortLine.data(), gCutShortBytes);
    gMappedBegin = bytes_;
    gMappedEnd = bytes_ + size_;
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previous_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() override {
    munmap(const_cast<char*>(bytes_ - (mappedBytes_ - size_)), mappedBytes_);
    sigaction(SIGBUS, &previous_, nullptr);
    gMappedBegin = nullptr;
    gMappedEnd = nullptr;
  }

  std::optional<std::size_t> ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    if (offset + size > wholePages_) return DescriptorFile::ReadAt(offset, buffer, size);
    std::memcpy(buffer, bytes_ + offset, size);
    Reached(offset + size);
    return size;
  }
  std::string_view Mapped() const override { return {bytes_, size_}; }

 private:
  const char* bytes_;        // the file's bytes from where standard input stood
  std::size_t size_;         // how many there were when it was mapped
  std::size_t mappedBytes_;  // the mapping's length, from the page where standard input stood
  std::size_t wholePages_;   // bytes_ up to the end of the last whole page
  struct sigaction previous_ {};
};

}  // namespace

std::unique_ptr<InputFile> StandardInputFile(std::string_view cutShortLine) {
  struct stat status {};
  if (fstat(STDIN_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  const off_t at = lseek(STDIN_FILENO, 0, SEEK_CUR);
  if (at < 0) return nullptr;
  const std::uint64_t rest = status.st_size > at ? static_cast<std::uint64_t>(status.st_size - at) : 0;
  const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  if (rest >= kMappedBytes && rest <= SIZE_MAX / 2 && page > 0 && gMappedBegin.load() == nullptr) {
    // A mapping starts on a page: from the one where standard input stands.
    const std::uint64_t skip = static_cast<std::uint64_t>(at) % page;
    const auto length = static_cast<std::size_t>(rest + skip);
    void* mapped = mmap(nullptr, length, PROT_READ, MAP_SHARED, STDIN_FILENO, at - static_cast<off_t>(skip));
    if (mapped != MAP_FAILED) {
      const std::uint64_t end = (static_cast<std::uint64_t>(status.st_size) / page) * page;
      const std::uint64_t wholePages =
          end > static_cast<std::uint64_t>(at) ? end - static_cast<std::uint64_t>(at) : 0;
      return std::make_unique<MappedFile>(STDIN_FILENO, at, static_cast<const char*>(mapped) + skip,
                                          static_cast<std::size_t>(rest), length,
                                          static_cast<std::size_t>(wholePages), cutShortLine);
    }
  }
  return std::make_unique<DescriptorFile>(STDIN_FILENO, at);
}

TerminalEscapes::TerminalEscapes() = default;
TerminalEscapes::~TerminalEscapes() = default;

#endif

}  // namespace huesway
