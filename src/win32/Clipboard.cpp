// The clipboard scope.
#include "Clipboard.h"

#include <cstring>

namespace huesway::win {

Clipboard::Clipboard(HWND owner) {
  for (int attempt = 0; attempt < 10 && !(open_ = OpenClipboard(owner) != 0); ++attempt) Sleep(20);
}

Clipboard::~Clipboard() {
  if (open_) CloseClipboard();
}

bool Clipboard::Empty() { return open_ && EmptyClipboard() != 0; }

bool Clipboard::SetText(std::u16string_view text) {
  std::u16string terminated(text);
  return SetMemory(CF_UNICODETEXT, terminated.c_str(), (terminated.size() + 1) * sizeof(char16_t));
}

bool Clipboard::SetBytes(UINT format, std::string_view bytes) {
  std::string terminated(bytes);
  return SetMemory(format, terminated.c_str(), terminated.size() + 1);
}

bool Clipboard::SetMemory(UINT format, const void* data, std::size_t size) {
  if (!open_) return false;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return false;
  void* target = GlobalLock(memory);
  if (!target) {
    GlobalFree(memory);
    return false;
  }
  std::memcpy(target, data, size);
  GlobalUnlock(memory);
  // Once set, the memory belongs to the clipboard.
  if (!SetClipboardData(format, memory)) {
    GlobalFree(memory);
    return false;
  }
  return true;
}

std::optional<std::u16string> Clipboard::Text() const {
  if (!open_) return std::nullopt;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return std::nullopt;
  const auto* chars = static_cast<const char16_t*>(GlobalLock(data));
  if (!chars) return std::nullopt;
  const std::size_t limit = GlobalSize(data) / sizeof(char16_t);
  std::size_t length = 0;
  while (length < limit && chars[length] != u'\0') ++length;
  std::u16string text(chars, length);
  GlobalUnlock(data);
  return text;
}

std::optional<std::string> Clipboard::Bytes(UINT format) const {
  if (!open_) return std::nullopt;
  HANDLE data = GetClipboardData(format);
  if (!data) return std::nullopt;
  const auto* bytes = static_cast<const char*>(GlobalLock(data));
  if (!bytes) return std::nullopt;
  const std::size_t limit = GlobalSize(data);
  std::size_t length = 0;
  while (length < limit && bytes[length] != '\0') ++length;
  std::string result(bytes, length);
  GlobalUnlock(data);
  return result;
}

}  // namespace huesway::win
