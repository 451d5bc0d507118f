// Standard input read twice when it is a file: once to check and count the text, once to write
// its fade, both a piece at a time through one small buffer that stays in the cache, instead of
// into fresh memory as large as the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FadeFormats.h"

namespace huesway {

// A file that can be read from any place, counted from where the input started.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads at most `size` bytes at `offset` into buffer: how many were read, 0 at the end, nothing
  // when reading fails. Fewer than asked do not mean the end.
  virtual std::optional<std::size_t> ReadAt(std::uint64_t offset, char* buffer, std::size_t size) = 0;
  // The file's bytes in memory, where it is mapped, as they stood when it was: the first pass
  // checks them where they lie. Empty otherwise.
  virtual std::string_view Mapped() const { return {}; }
};

// Why a run stops when the file no longer holds what the first pass saw.
inline constexpr std::string_view kInputChanged =
    "standard input changed while it was read; the output is cut short";

// The text of such a file less a leading byte order mark and one final line end (LF or CR LF),
// as standard input's text is taken.
class InputPasses final : public Utf8Text {
 public:
  // The bytes of the buffer both passes read into.
  static constexpr std::size_t kBufferBytes = 128 * 1024;

  explicit InputPasses(InputFile& file, std::size_t bufferBytes = kBufferBytes);

  // The first pass: the text checked as UTF-8 and its characters counted. On failure, the
  // message, and whether the file could not be read (rather than held text that is not UTF-8).
  struct Checked {
    std::optional<std::string> problem;
    bool unreadable = false;
  };
  Checked Check();

  // The second pass, for a writer: the same text again, checked again as it comes. When the file
  // no longer holds the text the first pass saw (another length, bytes that are not UTF-8,
  // another count of characters), or cannot be read, Failed() says so from then on, and the
  // windows hold blanks, so that the writer runs to its end without harm.
  std::size_t Characters() const override { return characters_; }
  std::string_view From(const char* at, std::size_t bytes) override;
  void Finish() override;
  // A text of kSideBySideBytes or more, where more than one core is there, is read, checked
  // and escaped in pieces by as many threads as cores (up to four), each taking the pieces in turn,
  // and handed on in order; the first pass over a file in memory checks its parts side by side too.
  std::optional<bool> WriteEscapedHtml(std::string_view before,
                                       const std::function<bool(std::string_view)>& write) override;
  static constexpr std::uint64_t kSideBySideBytes = 512 * 1024;
  // The pieces they take: small enough that a thread's two stay in its core's cache, large
  // enough that handing them over costs little.
  static constexpr std::size_t kPieceBytes = 64 * 1024;

  // Why the second pass failed, if it did.
  const std::optional<std::string>& Failed() const { return failed_; }

 private:
  // One piece of the text for WriteEscapedHtml: the bytes read, their escape, and what was found.
  struct EscapedPiece;

  // Reads until `size` bytes or the end; nothing when reading fails.
  std::optional<std::size_t> Fill(std::uint64_t offset, char* buffer, std::size_t size) const;
  // The checks of the second pass before its first window.
  void Start();
  // Piece k of the text read, checked and escaped into `piece`; safe beside other threads' calls.
  void EscapePiece(std::size_t k, EscapedPiece& piece) const;
  // Whether the whole text, read, is what the first pass counted, with the same end after it.
  bool EndsAsChecked(char last);
  // The first pass over a file in memory.
  Checked CheckMapped(std::string_view bytes);
  void Fail(std::string why);
  // Reads more of the text behind the window, checked; false at its end or on failure.
  bool ReadMore();
  // Whether what follows the text is still the line end the first pass saw, and then the end.
  bool EndsAsBefore();

  InputFile& file_;
  std::vector<char> buffer_;
  // From the first pass: where the text starts (past a mark) and how long it is, its
  // characters, and the line end after it.
  std::uint64_t start_ = 0, length_ = 0;
  std::size_t characters_ = 0;
  std::string lineEnd_;
  // The second pass: the window is buffer_[0, checked_), well-formed whole characters, and
  // buffer_[checked_, filled_) the start of a character still to be completed; read_ bytes of
  // the text have been read, and seen_ characters checked.
  std::size_t checked_ = 0, filled_ = 0;
  std::uint64_t read_ = 0;
  std::size_t seen_ = 0;
  bool started_ = false;
  // After a failure: the blanks still to be handed out.
  std::size_t blanks_ = 0;
  std::optional<std::string> failed_;
};

}  // namespace huesway
