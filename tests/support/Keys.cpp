// Held, pressed and typed keys.
#include "Keys.h"

namespace huesway::test {

HeldKeys::HeldKeys(std::initializer_list<BYTE> keys) {
  GetKeyboardState(saved_);
  BYTE state[256];
  GetKeyboardState(state);
  for (BYTE key : keys) state[key] = 0x80;
  SetKeyboardState(state);
}

HeldKeys::~HeldKeys() { SetKeyboardState(saved_); }

void PostKey(HWND hwnd, UINT virtualKey) {
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(hwnd, WM_KEYDOWN, virtualKey, scan | 1);
  PostMessageW(hwnd, WM_KEYUP, virtualKey, scan | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

void PostTyping(HWND hwnd, std::u16string_view text) {
  for (char16_t c : text) PostMessageW(hwnd, WM_CHAR, c, 1);
}

}  // namespace huesway::test
