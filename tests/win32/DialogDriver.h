// Test support: finds the program's own dialogs by title and answers them from a second
// thread while the test thread sits in the dialog's modal loop.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <commdlg.h>

namespace huesway::test {

// The first visible top-level window of this process with that class and title, or null.
inline HWND FindOwnWindow(const std::wstring& title, const wchar_t* className = L"#32770") {
  struct Search {
    const std::wstring* title;
    const wchar_t* className;
    HWND found;
  } search{&title, className, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid != GetCurrentProcessId() || !IsWindowVisible(hwnd)) return TRUE;
        wchar_t cls[64] = {};
        GetClassNameW(hwnd, cls, 64);
        if (s->className && std::wstring(cls) != s->className) return TRUE;
        wchar_t text[256] = {};
        GetWindowTextW(hwnd, text, 256);
        if (*s->title != text) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline HWND WaitForOwnWindow(const std::wstring& title, std::chrono::milliseconds timeout = std::chrono::seconds(20),
                             const wchar_t* className = L"#32770") {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (HWND hwnd = FindOwnWindow(title, className)) return hwnd;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

// Runs steps on a helper thread, each waiting for a dialog by title and acting on it.
// Actions must post, not send, whatever closes a dialog.
class DialogScript {
 public:
  using Action = std::function<void(HWND)>;
  DialogScript& Then(std::wstring title, Action action) {
    steps_.push_back({std::move(title), std::move(action)});
    return *this;
  }
  void Start() {
    thread_ = std::thread([this] {
      for (auto& step : steps_) {
        HWND dialog = WaitForOwnWindow(step.title);
        if (!dialog) {
          missed_ = step.title;
          return;
        }
        step.action(dialog);
        ++done_;
      }
    });
  }
  // Joins the thread; true when every step found its dialog.
  bool Finish() {
    if (thread_.joinable()) thread_.join();
    return missed_.empty() && done_ == steps_.size();
  }
  const std::wstring& Missed() const { return missed_; }
  ~DialogScript() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  struct Step {
    std::wstring title;
    Action action;
  };
  std::vector<Step> steps_;
  std::thread thread_;
  std::wstring missed_;
  std::size_t done_ = 0;
};

// Common answers.
inline void PressOk(HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); }
inline void PressCancel(HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }
inline void PressYes(HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDYES, 0); }

// Types a name into a file dialog's name box and presses OK.
inline void ChooseFile(HWND dialog, const std::wstring& name) {
  SendMessageW(dialog, CDM_SETCONTROLTEXT, 0x47C, reinterpret_cast<LPARAM>(name.c_str()));
  SetDlgItemTextW(dialog, 0x47C, name.c_str());
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

// Sets the colour dialog's red, green and blue boxes and presses OK.
inline void ChooseColor(HWND dialog, int red, int green, int blue) {
  SetDlgItemInt(dialog, 0x2C2, static_cast<UINT>(red), FALSE);
  SetDlgItemInt(dialog, 0x2C3, static_cast<UINT>(green), FALSE);
  SetDlgItemInt(dialog, 0x2C4, static_cast<UINT>(blue), FALSE);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

// The text of a message box's static text control.
inline std::wstring MessageText(HWND box) {
  std::wstring all;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM lp) -> BOOL {
        wchar_t cls[32] = {};
        GetClassNameW(child, cls, 32);
        if (std::wstring(cls) == L"Static") {
          wchar_t text[2048] = {};
          GetWindowTextW(child, text, 2048);
          *reinterpret_cast<std::wstring*>(lp) += text;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

}  // namespace huesway::test
