// The clipboard scope.
#include "Clipboard.h"

#include <cstdio>
#include <cstring>

#include "Text.h"

namespace huesway::win {

UINT HtmlClipboardFormat() {
  static const UINT format = RegisterClipboardFormatW(L"HTML Format");
  return format;
}

std::string HtmlFormatData(std::string_view utf8Fragment) {
  constexpr std::string_view kBefore = "<html>\r\n<body>\r\n<!--StartFragment-->";
  constexpr std::string_view kAfter = "<!--EndFragment-->\r\n</body>\r\n</html>";
  // Every offset is written with ten digits, so the header's length is known before its values.
  const auto header = [](std::size_t startHtml, std::size_t endHtml, std::size_t startFragment,
                         std::size_t endFragment) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\n"
                  "EndFragment:%010zu\r\n",
                  startHtml, endHtml, startFragment, endFragment);
    return std::string(text);
  };
  const std::size_t startHtml = header(0, 0, 0, 0).size();
  const std::size_t startFragment = startHtml + kBefore.size();
  const std::size_t endFragment = startFragment + utf8Fragment.size();
  const std::size_t endHtml = endFragment + kAfter.size();
  std::string data = header(startHtml, endHtml, startFragment, endFragment);
  data.reserve(endHtml);
  data += kBefore;
  data += utf8Fragment;
  data += kAfter;
  return data;
}

namespace {

ClipboardResult LastError() { return ClipboardResult::Failure(SystemErrorText(GetLastError())); }

}  // namespace

Clipboard::Clipboard(HWND owner) {
  for (int attempt = 0; attempt < 10 && !(open_ = OpenClipboard(owner) != 0); ++attempt) Sleep(20);
  if (!open_) openError_ = GetLastError();
}

Clipboard::~Clipboard() {
  if (open_) CloseClipboard();
}

ClipboardResult Clipboard::NotOpen() const { return ClipboardResult::Failure(SystemErrorText(openError_)); }

ClipboardResult Clipboard::Empty() {
  if (!open_) return NotOpen();
  if (!EmptyClipboard()) return LastError();
  return {};
}

ClipboardResult Clipboard::SetText(std::u16string_view text) {
  std::u16string terminated(text);
  return SetMemory(CF_UNICODETEXT, terminated.c_str(), (terminated.size() + 1) * sizeof(char16_t));
}

ClipboardResult Clipboard::SetBytes(UINT format, std::string_view bytes) {
  std::string terminated(bytes);
  return SetMemory(format, terminated.c_str(), terminated.size() + 1);
}

ClipboardResult Clipboard::SetMemory(UINT format, const void* data, std::size_t size) {
  if (!open_) return NotOpen();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return LastError();
  void* target = GlobalLock(memory);
  if (!target) {
    const ClipboardResult failure = LastError();
    GlobalFree(memory);
    return failure;
  }
  std::memcpy(target, data, size);
  GlobalUnlock(memory);
  // Once set, the memory belongs to the clipboard.
  if (!SetClipboardData(format, memory)) {
    const ClipboardResult failure = LastError();
    GlobalFree(memory);
    return failure;
  }
  return {};
}

ClipboardResult Clipboard::SetHtml(std::u16string_view fragment) {
  const UINT format = HtmlClipboardFormat();
  if (format == 0) return LastError();
  return SetBytes(format, HtmlFormatData(ToUtf8(fragment)));
}

template <typename Unit>
Result<std::basic_string<Unit>, std::u16string> Clipboard::Read(UINT format) const {
  using Outcome = Result<std::basic_string<Unit>, std::u16string>;
  if (!open_) return Outcome::Failure(*NotOpen().error);
  HANDLE data = GetClipboardData(format);
  if (!data) {
    const DWORD error = GetLastError();
    if (!IsClipboardFormatAvailable(format))
      return Outcome::Failure(u"The clipboard holds no data in this format.");
    return Outcome::Failure(SystemErrorText(error));
  }
  const auto* units = static_cast<const Unit*>(GlobalLock(data));
  if (!units) return Outcome::Failure(SystemErrorText(GetLastError()));
  const std::size_t limit = GlobalSize(data) / sizeof(Unit);
  std::size_t length = 0;
  while (length < limit && units[length] != Unit{}) ++length;
  Outcome read{std::basic_string<Unit>(units, length)};
  GlobalUnlock(data);
  return read;
}

ClipboardTextResult Clipboard::Text() const { return Read<char16_t>(CF_UNICODETEXT); }

ClipboardBytesResult Clipboard::Bytes(UINT format) const { return Read<char>(format); }

}  // namespace huesway::win
