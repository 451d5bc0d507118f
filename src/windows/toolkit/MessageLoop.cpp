// The message loop: menu shortcuts, then dialog keys, then the ordinary dispatch.
#include "MessageLoop.h"

#include <windows.h>

#include "Form.h"

namespace huesway::win {
namespace {

void Handle(MSG& message) {
  if (PreTranslateFormMessage(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

void DoEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    Handle(message);
  }
}

void RunMessageLoop() {
  MSG message;
  while (LoadedFormCount() > 0) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == -1) return;
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    Handle(message);
  }
}

}  // namespace huesway::win
