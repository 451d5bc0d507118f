// The clipboard as a scope: opened on construction, closed on destruction.
#pragma once

#include <windows.h>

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
// What a clipboard read gives back: the data, or why there is none (the clipboard is not open,
// holds nothing in that format, or its data cannot be read).
using ClipboardTextResult = Result<std::u16string, std::u16string>;
using ClipboardBytesResult = Result<std::string, std::u16string>;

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

  // The Unicode text on the clipboard, up to its first zero.
  ClipboardTextResult Text() const;
  // The data of a format as bytes, up to its first zero byte.
  ClipboardBytesResult Bytes(UINT format) const;

 private:
  ClipboardResult SetMemory(UINT format, const void* data, std::size_t size);
  // The data of a format up to its first zero unit, or why there is none.
  template <typename Unit>
  Result<std::basic_string<Unit>, std::u16string> Read(UINT format) const;
  // Why the clipboard is not open.
  ClipboardResult NotOpen() const;

  bool open_ = false;
  DWORD openError_ = 0;
};

}  // namespace huesway::win
