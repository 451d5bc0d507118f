// Test probe for the end-to-end suites: where a top-level window of a given title and its
// controls are on the screen, as a person sees them, and waits for what a person waits for.
// It stays up for a whole suite, so that Wine starts it once: one request a line on standard
// input, its answer on standard output, each answer ended by a line ".". It says "ready" first.
//   window TITLE   -> "left top right bottom clientLeft clientTop iconic visible foreground"
//                     (the last three 1 or 0) or "none"
//   shown TITLE    -> the same, once the window is visible (up to 10 s), or "none"
//   gone TITLE     -> "gone" once no visible window has the title (up to 10 s), or "shown"
//   settle TITLE   -> "settled" once the window's thread has handled all the input it has been
//                     given and has painted the window and its controls (up to 10 s), or "busy"
//   controls TITLE -> one line per child window in tab order: "class left top right bottom text",
//                     the rectangle in the window's client pixels; a scroll bar's line ends in the
//                     length of its arrow buttons instead of a text
//   focus TITLE    -> "class left top right bottom" of the control that has the keyboard focus
//                     in the window's thread, in the window's client pixels; "none" when none has it
//   point X Y      -> the title of the top-level window that shows at that point of the screen,
//                     or "none"
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

#include "Text.h"

namespace {

constexpr DWORD kPatienceMs = 10000;
constexpr DWORD kPollMs = 10;

std::string Utf8(const wchar_t* text, int length) {
  return huesway::win::ToUtf8(huesway::win::FromWide(std::wstring_view(text, std::max(length, 0))));
}

std::string ClassOf(HWND window) {
  wchar_t name[64]{};
  return Utf8(name, GetClassNameW(window, name, 64));
}

RECT RectInClient(HWND control, HWND window) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Polls a condition until it holds or the patience runs out.
template <typename Condition>
bool WaitFor(Condition holds) {
  const ULONGLONG deadline = GetTickCount64() + kPatienceMs;
  while (!holds()) {
    if (GetTickCount64() > deadline) return false;
    Sleep(kPollMs);
  }
  return true;
}

void PrintWindow(HWND window) {
  WINDOWINFO info{};
  info.cbSize = sizeof(info);
  GetWindowInfo(window, &info);
  const RECT& frame = info.rcWindow;
  std::printf("%ld %ld %ld %ld %ld %ld %d %d %d\n", frame.left, frame.top, frame.right, frame.bottom,
              info.rcClient.left, info.rcClient.top, IsIconic(window) ? 1 : 0,
              IsWindowVisible(window) ? 1 : 0, GetForegroundWindow() == window ? 1 : 0);
}

void PrintControls(HWND window) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::string className = ClassOf(child);
    const RECT rect = RectInClient(child, window);
    std::string tail;
    if (lstrcmpiA(className.c_str(), "ScrollBar") == 0) {
      // Wine hands no scroll bar thumb to another process; at the lowest value the thumb
      // starts right after the arrow.
      const bool vertical = (GetWindowLongPtrW(child, GWL_STYLE) & SBS_VERT) != 0;
      tail = std::to_string(GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL));
    } else {
      wchar_t text[256]{};
      tail = Utf8(text, GetWindowTextW(child, text, 256));
    }
    std::printf("%s %ld %ld %ld %ld %s\n", className.c_str(), rect.left, rect.top, rect.right, rect.bottom,
                tail.c_str());
  }
}

void PrintFocus(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus) {
    std::printf("none\n");
    return;
  }
  const RECT rect = RectInClient(info.hwndFocus, window);
  std::printf("%s %ld %ld %ld %ld\n", ClassOf(info.hwndFocus).c_str(), rect.left, rect.top, rect.right,
              rect.bottom);
}

// True while the window or one of its visible descendants still has a part to paint.
bool HasUnpaintedPart(HWND window) {
  if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) return true;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (HasUnpaintedPart(child)) return true;
  }
  return false;
}

// A thread takes a paint message only when no input is waiting for it, so once a part marked for
// painting here has been painted, the input queued before the mark has been handled. The message
// sent last returns once the paint handler has finished, not merely begun.
bool Settle(HWND window) {
  const RECT corner{0, 0, 1, 1};
  InvalidateRect(window, &corner, FALSE);
  if (!WaitFor([window] { return !HasUnpaintedPart(window); })) return false;
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, &ignored) != 0;
}

HWND Shown(const wchar_t* title) {
  HWND found = nullptr;
  WaitFor([&] {
    found = FindWindowW(nullptr, title);
    return found && IsWindowVisible(found);
  });
  return found && IsWindowVisible(found) ? found : nullptr;
}

// The top-level window a click at (x, y) of the screen would reach.
void PrintWindowAt(const std::wstring& point) {
  POINT at{};
  if (std::swscanf(point.c_str(), L"%ld %ld", &at.x, &at.y) != 2) {
    std::printf("none\n");
    return;
  }
  HWND top = GetAncestor(WindowFromPoint(at), GA_ROOT);
  wchar_t text[256]{};
  const int length = top ? GetWindowTextW(top, text, 256) : 0;
  std::printf("%s\n", top ? Utf8(text, length).c_str() : "none");
}

// The argument is a window title for every request but point.
void Answer(const std::string& command, const std::wstring& argument) {
  if (command == "point") {
    PrintWindowAt(argument);
    return;
  }
  if (command == "shown") {
    if (HWND window = Shown(argument.c_str())) {
      PrintWindow(window);
    } else {
      std::printf("none\n");
    }
    return;
  }
  if (command == "gone") {
    const bool gone = WaitFor([&] {
      HWND window = FindWindowW(nullptr, argument.c_str());
      return !window || !IsWindowVisible(window);
    });
    std::printf(gone ? "gone\n" : "shown\n");
    return;
  }
  HWND window = FindWindowW(nullptr, argument.c_str());
  if (!window) {
    std::printf("none\n");
  } else if (command == "window") {
    PrintWindow(window);
  } else if (command == "settle") {
    std::printf(Settle(window) ? "settled\n" : "busy\n");
  } else if (command == "controls") {
    PrintControls(window);
  } else if (command == "focus") {
    PrintFocus(window);
  } else {
    std::printf("unknown request %s\n", command.c_str());
  }
}

}  // namespace

int wmain() {
  std::printf("ready\n.\n");
  std::fflush(stdout);
  char line[1024];
  while (std::fgets(line, sizeof(line), stdin)) {
    std::string request(line);
    while (!request.empty() && (request.back() == '\n' || request.back() == '\r')) request.pop_back();
    const std::size_t space = request.find(' ');
    const std::string command = request.substr(0, space);
    const std::string argument = space == std::string::npos ? std::string() : request.substr(space + 1);
    Answer(command, huesway::win::ToWide(huesway::win::FromUtf8(argument)));
    std::printf(".\n");
    std::fflush(stdout);
  }
  return 0;
}
