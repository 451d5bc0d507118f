// The clipboard as a scope: opened on construction, closed on destruction.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "Result.h"

namespace huesway::win {

// The registered clipboard format of HTML, "HTML Format".
UINT HtmlClipboardFormat();

// The data of "HTML Format" for a UTF-8 fragment: the description header, whose offsets count
// bytes from the start of the data, then a document that holds the fragment between the
// StartFragment and EndFragment comments.
std::string HtmlFormatData(std::string_view utf8Fragment);

// What a clipboard write gives back: nothing, or the system's reason for failing.
using ClipboardResult = Result<void, std::u16string>;

class Clipboard {
 public:
  // Opens the clipboard for owner (null: this task). Another program may hold it for a
  // moment, so opening is tried a few times before it is given up; then every write fails with
  // the reason the last try met.
  explicit Clipboard(HWND owner);
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;
  ~Clipboard();

  // Empties the clipboard and makes owner its owner; needed before the first Set.
  ClipboardResult Empty();
  // Puts text on the clipboard as Unicode text.
  ClipboardResult SetText(std::u16string_view text);
  // Puts bytes in the given format; a terminating zero byte is added.
  ClipboardResult SetBytes(UINT format, std::string_view bytes);
  // Puts an HTML fragment on the clipboard as "HTML Format", which rich editors paste as
  // formatted text.
  ClipboardResult SetHtml(std::u16string_view fragment);

  // Null when the clipboard is not open or holds no such data.
  std::optional<std::u16string> Text() const;
  // The data of a format as bytes, up to its first zero byte.
  std::optional<std::string> Bytes(UINT format) const;

 private:
  ClipboardResult SetMemory(UINT format, const void* data, std::size_t size);
  // Why the clipboard is not open, or the last error after a call that failed.
  ClipboardResult NotOpen() const;

  bool open_ = false;
  DWORD openError_ = 0;
};

}  // namespace huesway::win
