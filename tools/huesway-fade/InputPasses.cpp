// Standard input as a file read twice through one small buffer.
#include "InputPasses.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

#include "HtmlEscape.h"
#include "Utf8.h"

namespace huesway {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kStandardInput = "standard input";
constexpr std::string_view kUnreadable = "cannot read standard input";

bool Continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// A thread for `work` that runs beside this one; none (not joinable) when the system has none to
// give.
std::thread ThreadBeside(const std::function<void()>& work) {
  std::thread other;
  try {
    other = std::thread(work);
  } catch (const std::system_error&) {
    return other;
  }
#ifdef __linux__
  // The scheduler tends to start a thread on the core of the one that made it, and to keep two
  // threads that wake each other together there, where they would take turns instead of running
  // side by side: the other thread keeps off this one's core.
  cpu_set_t cores;
  const int here = sched_getcpu();
  if (here >= 0 && here < CPU_SETSIZE && sched_getaffinity(0, sizeof cores, &cores) == 0) {
    CPU_CLR(here, &cores);
    if (CPU_COUNT(&cores) > 0) pthread_setaffinity_np(other.native_handle(), sizeof cores, &cores);
  }
#endif
  return other;
}

// How many threads a text of this many bytes is worth: more than one for a long text on more
// than one core, at most kMostThreads.
std::size_t ThreadsFor(std::uint64_t bytes) {
  constexpr std::size_t kMostThreads = 4;
  if (bytes < InputPasses::kSideBySideBytes) return 1;
  std::size_t cores = std::thread::hardware_concurrency();
#ifdef __linux__
  // The process may be held to fewer cores than the machine has.
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
    cores = std::min(cores, static_cast<std::size_t>(CPU_COUNT(&allowed)));
#endif
  return std::clamp<std::size_t>(cores, 1, kMostThreads);
}

// FindInvalidUtf8 for a text in memory, in as many slices side by side as it is worth, each but
// the first on a thread of its own: each slice starts past the bytes that continue a character of
// the slice before (at most three), so that the first ill-formed sequence is where it is in the
// whole.
std::optional<std::size_t> CheckSideBySide(std::string_view text, std::size_t& characters) {
  struct Slice {
    std::size_t begin = 0, characters = 0;
    std::optional<std::size_t> invalidAt;
    std::thread thread;
  };
  std::vector<Slice> slices(ThreadsFor(text.size()));
  for (std::size_t k = 1; k < slices.size(); ++k) {
    std::size_t begin = text.size() / slices.size() * k;
    for (std::size_t skipped = 0; skipped < 3 && Continues(text[begin]); ++skipped) ++begin;
    slices[k].begin = begin;
  }
  const auto check = [&](std::size_t k) {
    const std::size_t end = k + 1 < slices.size() ? slices[k + 1].begin : text.size();
    slices[k].invalidAt =
        FindInvalidUtf8(text.substr(slices[k].begin, end - slices[k].begin), slices[k].characters);
  };
  for (std::size_t k = 1; k < slices.size(); ++k) slices[k].thread = ThreadBeside([&check, k] { check(k); });
  check(0);
  for (std::size_t k = 0; k < slices.size(); ++k) {
    // A slice with no thread to be had is checked here.
    if (slices[k].thread.joinable()) {
      slices[k].thread.join();
    } else if (k > 0) {
      check(k);
    }
  }
  for (const Slice& slice : slices) {
    if (slice.invalidAt) return slice.begin + *slice.invalidAt;
    characters += slice.characters;
  }
  return std::nullopt;
}

}  // namespace

InputPasses::InputPasses(InputFile& file, std::size_t bufferBytes)
    // Room for the most a writer asks for, past what it has not taken yet of the window before.
    : file_(file), buffer_(std::max(bufferBytes, 2 * kMostAsked)) {}

std::optional<std::size_t> InputPasses::Fill(std::uint64_t offset, char* buffer, std::size_t size) const {
  std::size_t done = 0;
  while (done < size) {
    const std::optional<std::size_t> got = file_.ReadAt(offset + done, buffer + done, size - done);
    if (!got) return std::nullopt;
    if (*got == 0) break;
    done += *got;
  }
  return done;
}

InputPasses::Checked InputPasses::CheckMapped(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) start_ = kByteOrderMark.size();
  const std::string_view text = bytes.substr(static_cast<std::size_t>(start_));
  std::size_t characters = 0;
  const std::optional<std::size_t> invalidAt = CheckSideBySide(text, characters);
  if (invalidAt) return {NotUtf8Message(kStandardInput, *invalidAt), false};
  lineEnd_ = FinalLineEnd(text);
  length_ = text.size() - lineEnd_.size();
  characters_ = characters - lineEnd_.size();
  return {};
}

InputPasses::Checked InputPasses::Check() {
  if (const std::string_view mapped = file_.Mapped(); !mapped.empty()) return CheckMapped(mapped);
  char* const buffer = buffer_.data();
  // buffer[0, carried) is the start of a character left over from the piece before; the buffer
  // holds the file's bytes from `offset`.
  std::uint64_t offset = 0;
  std::size_t carried = 0, characters = 0;
  std::string tail;
  for (;;) {
    const std::optional<std::size_t> got = Fill(offset + carried, buffer + carried, buffer_.size() - carried);
    if (!got) return {std::string(kUnreadable), true};
    const std::size_t size = carried + *got;
    const bool atEnd = size < buffer_.size();
    if (offset == 0 && std::string_view(buffer, size).starts_with(kByteOrderMark))
      start_ = kByteOrderMark.size();
    const std::size_t from = offset == 0 ? static_cast<std::size_t>(start_) : 0;
    const std::string_view piece(buffer + from, size - from);
    const std::size_t whole = atEnd ? piece.size() : WholeCharacterBytes(piece);
    if (const std::optional<std::size_t> invalidAt = FindInvalidUtf8(piece.substr(0, whole), characters)) {
      const std::uint64_t at = offset + from + *invalidAt - start_;
      return {NotUtf8Message(kStandardInput, at), false};
    }
    tail += piece.substr(whole - std::min<std::size_t>(whole, 2), std::min<std::size_t>(whole, 2));
    tail.erase(0, tail.size() - std::min<std::size_t>(tail.size(), 2));
    if (atEnd) {
      const std::uint64_t end = offset + from + whole;
      lineEnd_ = FinalLineEnd(tail);
      length_ = end - start_ - lineEnd_.size();
      characters_ = characters - lineEnd_.size();
      return {};
    }
    carried = piece.size() - whole;
    std::memmove(buffer, piece.data() + whole, carried);
    offset += from + whole;
  }
}

void InputPasses::Fail(std::string why) {
  if (!failed_) failed_ = std::move(why);
}

bool InputPasses::EndsAsBefore() {
  char after[3];
  const std::optional<std::size_t> got = Fill(start_ + length_, after, lineEnd_.size() + 1);
  return got && *got == lineEnd_.size() && std::string_view(after, *got) == lineEnd_;
}

bool InputPasses::ReadMore() {
  const std::uint64_t left = length_ - read_;
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size() - filled_, left));
  if (want == 0) return false;
  const std::optional<std::size_t> got = Fill(start_ + read_, buffer_.data() + filled_, want);
  if (!got) {
    Fail(std::string(kUnreadable));
    return false;
  }
  if (*got < want) {
    Fail(std::string(kInputChanged));
    return false;
  }
  read_ += *got;
  const std::size_t end = filled_ + *got;
  const std::string_view fresh(buffer_.data() + checked_, end - checked_);
  const std::size_t whole = read_ == length_ ? fresh.size() : WholeCharacterBytes(fresh);
  if (FindInvalidUtf8(fresh.substr(0, whole), seen_) || seen_ > characters_) {
    Fail(std::string(kInputChanged));
    return false;
  }
  checked_ += whole;
  filled_ = end;
  if (read_ == length_ && !EndsAsChecked(buffer_[end - 1])) {
    Fail(std::string(kInputChanged));
    return false;
  }
  return true;
}

bool InputPasses::EndsAsChecked(char last) {
  // What the first pass counted, and nothing more after its line end; and the text's last byte
  // would not have made another line end of it.
  const bool sameEnd = lineEnd_.empty() ? last != '\n' : lineEnd_ != "\n" || last != '\r';
  return seen_ == characters_ && sameEnd && EndsAsBefore();
}

void InputPasses::Start() {
  started_ = true;
  char mark[3];
  if (start_ != 0 && Fill(0, mark, 3) != std::optional<std::size_t>(3)) Fail(std::string(kInputChanged));
  if (start_ != 0 && std::string_view(mark, 3) != kByteOrderMark) Fail(std::string(kInputChanged));
  if (length_ == 0 && !failed_ && !EndsAsBefore()) Fail(std::string(kInputChanged));
}

std::string_view InputPasses::From(const char* at, std::size_t bytes) {
  if (!started_) Start();
  if (!failed_) {
    // What the writer has taken goes; the rest moves to the front, and more is read behind it.
    const std::size_t taken = at == nullptr ? 0 : static_cast<std::size_t>(at - buffer_.data());
    std::memmove(buffer_.data(), buffer_.data() + taken, filled_ - taken);
    checked_ -= taken;
    filled_ -= taken;
    while (checked_ < bytes && ReadMore()) {
    }
    if (!failed_) return {buffer_.data(), checked_};
    // Blanks from here on, as many as the writer could still take: no more characters than the
    // first pass counted.
    blanks_ = characters_;
    std::fill(buffer_.begin(), buffer_.end(), ' ');
  } else if (at != nullptr) {
    blanks_ -= static_cast<std::size_t>(at - buffer_.data());
  }
  return {buffer_.data(), std::min(bytes, blanks_)};
}

void InputPasses::Finish() {
  if (!started_) From(nullptr, 0);
  // Characters past those the writer took mean another count: read on to find them.
  while (!failed_ && read_ < length_) {
    std::memmove(buffer_.data(), buffer_.data() + checked_, filled_ - checked_);
    filled_ -= checked_;
    checked_ = 0;
    ReadMore();
  }
}

struct InputPasses::EscapedPiece {
  char *in = nullptr, *out = nullptr;
  std::size_t outBytes = 0, characters = 0;
  char last = 0;  // the piece's last byte
  std::optional<std::string_view> problem;
  std::atomic<std::size_t> ready{0};  // 1 + the piece it holds, once escaped
};

void InputPasses::EscapePiece(std::size_t k, EscapedPiece& piece) const {
  const std::uint64_t pieceBytes = kPieceBytes;
  const std::uint64_t from = k * pieceBytes, to = std::min(length_, from + pieceBytes);
  // Up to three bytes more: the rest of the character that the piece's last byte may start.
  const auto want = static_cast<std::size_t>(std::min(length_, to + 3) - from);
  piece.problem.reset();
  const std::optional<std::size_t> got = Fill(start_ + from, piece.in, want);
  if (!got || *got < want) {
    piece.problem = got ? kInputChanged : kUnreadable;
    return;
  }
  // The first bytes that continue a character belong to the piece before, which ends with it.
  std::size_t begin = 0;
  while (k > 0 && begin < 3 && begin < want && Continues(piece.in[begin])) ++begin;
  auto end = static_cast<std::size_t>(to - from);
  while (end < want && Continues(piece.in[end])) ++end;
  end = std::max(end, begin);
  const std::string_view bytes(piece.in + begin, end - begin);
  piece.characters = 0;
  if (FindInvalidUtf8(bytes, piece.characters)) {
    piece.problem = kInputChanged;
    return;
  }
  piece.last = bytes.empty() ? '\0' : bytes.back();
  piece.outBytes = static_cast<std::size_t>(EscapeHtmlBytes(bytes, piece.out) - piece.out);
}

std::optional<bool> InputPasses::WriteEscapedHtml(std::string_view before,
                                                  const std::function<bool(std::string_view)>& write) {
  const std::size_t threads = ThreadsFor(length_);
  if (started_ || threads < 2) return std::nullopt;
  const std::size_t pieceBytes = kPieceBytes;
  const auto count = static_cast<std::size_t>((length_ + pieceBytes - 1) / pieceBytes);
  // Piece k is escaped by thread k % threads (the main thread's are those of 0) into slot
  // k % slotCount, which is free once piece k - slotCount is written: each thread has two, one to
  // escape into while the other waits to be written.
  const std::size_t slotCount = 2 * threads;
  const auto slots = std::make_unique<EscapedPiece[]>(slotCount);
  // One block for all, touched only as far as the pieces need.
  const std::size_t inBytes = pieceBytes + 3, outBytes = inBytes * kLongestHtmlEscape + kHtmlEscapeSlack;
  const auto memory = std::make_unique_for_overwrite<char[]>(slotCount * (inBytes + outBytes));
  for (std::size_t s = 0; s < slotCount; ++s) {
    slots[s].in = memory.get() + s * (inBytes + outBytes);
    slots[s].out = slots[s].in + inBytes;
  }
  // How many pieces are written; kStop once the main thread writes no more.
  constexpr std::size_t kStop = static_cast<std::size_t>(-1);
  std::atomic<std::size_t> written{0};
  const auto escapeFrom = [&](std::size_t first) {
    for (std::size_t k = first; k < count; k += threads) {
      std::size_t w = written.load();
      for (; w != kStop && w + slotCount <= k; w = written.load()) written.wait(w);
      if (w == kStop) return;
      EscapedPiece& piece = slots[k % slotCount];
      EscapePiece(k, piece);
      piece.ready.store(k + 1);
      piece.ready.notify_one();
    }
  };
  std::vector<std::thread> others;
  const auto stop = [&] {
    written.store(kStop);
    written.notify_all();
    for (std::thread& other : others) other.join();
  };
  for (std::size_t t = 1; t < threads; ++t) {
    others.push_back(ThreadBeside([&escapeFrom, t] { escapeFrom(t); }));
    if (!others.back().joinable()) {
      // Not every thread to be had: the writer reads the windows itself.
      others.pop_back();
      stop();
      return std::nullopt;
    }
  }
  Start();
  bool ok = true;
  try {
    for (std::size_t k = 0; ok && !failed_ && k < count; ++k) {
      EscapedPiece& piece = slots[k % slotCount];
      if (k % threads == 0) {
        EscapePiece(k, piece);
      } else {
        for (std::size_t r = piece.ready.load(); r != k + 1; r = piece.ready.load()) piece.ready.wait(r);
      }
      seen_ += piece.characters;
      if (piece.problem) {
        Fail(std::string(*piece.problem));
      } else if (k + 1 == count && !EndsAsChecked(piece.last)) {
        Fail(std::string(kInputChanged));
      } else {
        ok = (k > 0 || before.empty() || write(before)) && write(std::string_view(piece.out, piece.outBytes));
      }
      written.store(k + 1);
      written.notify_all();
    }
  } catch (...) {
    // A writer that throws: the threads end before the pieces they use go.
    stop();
    throw;
  }
  stop();
  read_ = length_;
  return ok;
}

}  // namespace huesway
