// Standard input as a file read twice through one small buffer.
#include "InputPasses.h"

#include <algorithm>
#include <cstring>

#include "Utf8.h"

namespace huesway {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUnreadable = "cannot read standard input";

}  // namespace

InputPasses::InputPasses(InputFile& file, std::size_t bufferBytes)
    // Room for the most a writer asks for, past what it has not taken yet of the window before.
    : file_(file), buffer_(std::max(bufferBytes, 2 * kMostAsked)) {}

std::optional<std::size_t> InputPasses::Fill(std::uint64_t offset, char* buffer, std::size_t size) {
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
  if (const std::optional<std::size_t> invalidAt = FindInvalidUtf8(text, characters))
    return {"standard input is not valid UTF-8 (byte " + std::to_string(*invalidAt + 1) + ")", false};
  lineEnd_ = text.ends_with("\r\n") ? "\r\n" : text.ends_with('\n') ? "\n" : "";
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
      return {"standard input is not valid UTF-8 (byte " + std::to_string(at + 1) + ")", false};
    }
    tail += piece.substr(whole - std::min<std::size_t>(whole, 2), std::min<std::size_t>(whole, 2));
    tail.erase(0, tail.size() - std::min<std::size_t>(tail.size(), 2));
    if (atEnd) {
      const std::uint64_t end = offset + from + whole;
      lineEnd_ = tail.ends_with("\r\n") ? "\r\n" : tail.ends_with('\n') ? "\n" : "";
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
  // The whole text read: what the first pass counted, and nothing more after its line end; and
  // the text's last byte would not have made another line end of it.
  const char last = buffer_[end - 1];
  const bool sameEnd = lineEnd_.empty() ? last != '\n' : lineEnd_ != "\n" || last != '\r';
  if (read_ == length_ && (seen_ != characters_ || !sameEnd || !EndsAsBefore())) {
    Fail(std::string(kInputChanged));
    return false;
  }
  return true;
}

std::string_view InputPasses::From(const char* at, std::size_t bytes) {
  if (!started_) {
    started_ = true;
    char mark[3];
    if (start_ != 0 && Fill(0, mark, 3) != std::optional<std::size_t>(3)) Fail(std::string(kInputChanged));
    if (start_ != 0 && std::string_view(mark, 3) != kByteOrderMark) Fail(std::string(kInputChanged));
    if (length_ == 0 && !failed_ && !EndsAsBefore()) Fail(std::string(kInputChanged));
  }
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

}  // namespace huesway
