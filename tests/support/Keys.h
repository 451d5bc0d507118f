// Keys as the keyboard driver gives them: held down, pressed, typed.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string_view>

namespace huesway::test {

// Holds keys down in this thread's keyboard state, as GetKeyState and the accelerator
// translation read it, and lets them go at the end of its scope.
class HeldKeys {
 public:
  HeldKeys(std::initializer_list<BYTE> keys);
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;
  ~HeldKeys();

 private:
  BYTE saved_[256]{};
};

// Posts a key press and release to `hwnd`, so that it goes through the message loop's
// translation.
void PostKey(HWND hwnd, UINT virtualKey);

// Characters typed into an edit box: WM_CHAR as TranslateMessage would make them.
void PostTyping(HWND hwnd, std::u16string_view text);

}  // namespace huesway::test
