// Clipboard text through the program's clipboard scope.
#include "ClipboardText.h"

#include "Clipboard.h"
#include "Text.h"

namespace huesway::test {

std::optional<std::wstring> ClipboardText() {
  const win::Clipboard clipboard(nullptr);
  const std::optional<std::u16string> text = clipboard.Text();
  if (!text) return std::nullopt;
  return win::ToWide(*text);
}

bool PutOnClipboard(std::wstring_view text, HWND owner) {
  win::Clipboard clipboard(owner);
  return clipboard.Empty() && clipboard.SetText(win::FromWide(text));
}

}  // namespace huesway::test
