// Clipboard text through the program's clipboard scope.
#include "ClipboardText.h"

#include "Clipboard.h"

namespace huesway::test {

std::optional<std::u16string> ClipboardText() {
  const win::Clipboard clipboard(nullptr);
  win::ClipboardTextResult text = clipboard.Text();
  if (!text) return std::nullopt;
  return std::move(text.value);
}

bool PutOnClipboard(std::u16string_view text, HWND owner) {
  win::Clipboard clipboard(owner);
  // SetText runs only after Empty has succeeded, so false means either step failed, and after a
  // failed SetText the old contents are already gone.
  return clipboard.Empty() && clipboard.SetText(text);
}

}  // namespace huesway::test
