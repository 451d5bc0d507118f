// Test probe for the end-to-end suite: where a top-level window of a given title and its
// controls are on the screen, as a person sees them.
//   huesway-probe.exe TITLE
//     -> "left top right bottom clientLeft clientTop iconic visible"
//   huesway-probe.exe TITLE --controls
//     -> one line per child window in tab order: "class left top right bottom text", the
//        rectangle in the window's client pixels; a scroll bar's line ends in the length of
//        its arrow buttons instead of a text.
//   huesway-probe.exe TITLE --focus
//     -> "class left top right bottom" of the control that has the keyboard focus in the
//        window's thread, in the window's client pixels; "none" when none has it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Text.h"

namespace {

std::string Utf8(const wchar_t* text, int length) {
  return huesway::win::ToUtf8(huesway::win::FromWide(std::wstring_view(text, std::max(length, 0))));
}

void PrintControls(HWND window) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[64]{};
    const int classLength = GetClassNameW(child, className, 64);
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
    std::string tail;
    if (lstrcmpiW(className, L"ScrollBar") == 0) {
      // Wine hands no scroll bar thumb to another process; at the lowest value the thumb
      // starts right after the arrow.
      const bool vertical = (GetWindowLongPtrW(child, GWL_STYLE) & SBS_VERT) != 0;
      tail = std::to_string(GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL));
    } else {
      wchar_t text[256]{};
      tail = Utf8(text, GetWindowTextW(child, text, 256));
    }
    std::printf("%s %ld %ld %ld %ld %s\n", Utf8(className, classLength).c_str(), rect.left, rect.top,
                rect.right, rect.bottom, tail.c_str());
  }
}

void PrintFocus(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus) {
    std::printf("none\n");
    return;
  }
  wchar_t className[64]{};
  const int classLength = GetClassNameW(info.hwndFocus, className, 64);
  RECT rect{};
  GetWindowRect(info.hwndFocus, &rect);
  MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
  std::printf("%s %ld %ld %ld %ld\n", Utf8(className, classLength).c_str(), rect.left, rect.top, rect.right,
              rect.bottom);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool controls = argc == 3 && lstrcmpW(argv[2], L"--controls") == 0;
  const bool focus = argc == 3 && lstrcmpW(argv[2], L"--focus") == 0;
  if (argc != 2 && !controls && !focus) {
    std::fprintf(stderr, "usage: huesway-probe TITLE [--controls | --focus]\n");
    return 2;
  }
  HWND window = FindWindowW(nullptr, argv[1]);
  if (!window) {
    std::printf("none\n");
    return 1;
  }
  if (controls) {
    PrintControls(window);
    return 0;
  }
  if (focus) {
    PrintFocus(window);
    return 0;
  }
  RECT rect{};
  GetWindowRect(window, &rect);
  POINT client{0, 0};
  ClientToScreen(window, &client);
  std::printf("%ld %ld %ld %ld %ld %ld %d %d\n", rect.left, rect.top, rect.right, rect.bottom, client.x,
              client.y, IsIconic(window) ? 1 : 0, IsWindowVisible(window) ? 1 : 0);
  return 0;
}
