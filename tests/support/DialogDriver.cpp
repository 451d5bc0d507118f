// The dialog driver and its answers.
#include "DialogDriver.h"

#include <commdlg.h>

#include <algorithm>
#include <chrono>

#include "Strings.h"
#include "Text.h"

namespace huesway::test {
namespace {

// The colour dialog's red, green and blue boxes, there even while the dialog hides them.
constexpr int kRedBox = 0x2C2;
constexpr int kGreenBox = 0x2C3;
constexpr int kBlueBox = 0x2C4;

// Both kinds of answer share one map, and the prefix keeps them apart: the title "Open" becomes
// "prompt:Open" when another dialog owns it, else "dialog:Open".
std::u16string Key(const std::u16string& title, bool prompt) {
  return (prompt ? u"prompt:" : u"dialog:") + title;
}

// #32770 is the system's class for dialogs, message boxes included. A null handle gives false, so
// a dialog without an owner never counts as a prompt.
bool IsDialog(HWND hwnd) {
  wchar_t cls[64] = {};
  return hwnd && GetClassNameW(hwnd, cls, 64) && std::wstring(cls) == L"#32770";
}

std::vector<HWND> VisibleDialogs() {
  std::vector<HWND> found;
  EnumWindows(
      [](HWND hwnd, LPARAM lp) -> BOOL {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid != GetCurrentProcessId() || !IsWindowVisible(hwnd)) return TRUE;
        if (IsDialog(hwnd)) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

DialogDriver& DialogDriver::On(const std::u16string& title, Answer answer) {
  answers_[Key(title, false)].push_back(std::move(answer));
  return *this;
}

DialogDriver& DialogDriver::OnPrompt(const std::u16string& title, Answer answer) {
  answers_[Key(title, true)].push_back(std::move(answer));
  return *this;
}

void DialogDriver::Start() {
  thread_ = std::thread([this] { Watch(); });
}

std::vector<DialogDriver::Seen> DialogDriver::Stop() {
  // Set before the join, which would otherwise wait for ever on Watch's loop. A second call, such
  // as the destructor's, finds nothing to join.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

std::vector<DialogDriver::Seen> DialogDriver::Drive(const std::function<void()>& command) {
  Start();
  command();
  return Stop();
}

std::vector<std::u16string> DialogDriver::Titles(const std::vector<Seen>& seen) {
  std::vector<std::u16string> titles;
  for (const Seen& s : seen) titles.push_back(s.title);
  return titles;
}

void DialogDriver::Watch() {
  // Each poll finds the open dialogs again; the handles kept here let each be recorded and
  // answered once.
  std::map<HWND, std::chrono::steady_clock::time_point> handled;
  std::map<std::u16string, std::size_t> counts;
  while (!stop_) {
    const auto now = std::chrono::steady_clock::now();
    for (HWND dialog : VisibleDialogs()) {
      if (const auto known = handled.find(dialog); known != handled.end()) {
        // Answered long ago and still open: the program took a turn the test did not
        // expect (a failing test), so back out rather than wait for ever.
        if (now - known->second > std::chrono::seconds(10)) {
          PressCancel(dialog);
          // Restarting the clock spaces repeated cancels by another 10 seconds instead of posting
          // one at every poll.
          known->second = now;
        }
        continue;
      }
      handled[dialog] = now;
      const HWND owner = GetWindow(dialog, GW_OWNER);
      Seen seen{TextOf(dialog), MessageText(dialog), owner, IsDialog(owner)};
      {
        // The lock guards only seen_. The answers are read without it, so On and OnPrompt belong
        // before Start.
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(seen);
      }
      const std::u16string key = Key(seen.title, seen.prompt);
      const auto found = answers_.find(key);
      if (found == answers_.end()) {
        // Unexpected: cancelled, and so is the dialog that asked, if one did.
        PressCancel(dialog);
        if (seen.prompt) {
          // Gives the prompt up to 5 seconds (500 waits of 10 ms) to close before its owner is
          // cancelled in turn.
          for (int wait = 0; wait < 500 && IsWindow(dialog); ++wait) Sleep(10);
          PressCancel(owner);
        }
        continue;
      }
      // With two answers, the first three dialogs of a title take indexes 0, 1 and 1. A listed
      // title has at least one answer, so the subtraction cannot wrap.
      const std::size_t index = std::min(counts[key]++, found->second.size() - 1);
      found->second[index](dialog);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Posting returns at once, so the helper thread never waits for the dialog to close.
void PressOk(HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); }
void PressCancel(HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }
void PressYes(HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDYES, 0); }
void PressNo(HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDNO, 0); }

// Both ways of setting the name return after the dialog's thread has handled them, so the text is
// in place before OK is posted.
void ChooseFile(HWND dialog, const std::u16string& name) {
  SendMessageW(dialog, CDM_SETCONTROLTEXT, kFileNameBox, reinterpret_cast<LPARAM>(win::WidePtr(name)));
  SetDlgItemTextW(dialog, kFileNameBox, win::WidePtr(name));
  PressOk(dialog);
}

void PickColor(HWND dialog, int red, int green, int blue) {
  SetDlgItemInt(dialog, kRedBox, static_cast<UINT>(red), FALSE);
  SetDlgItemInt(dialog, kGreenBox, static_cast<UINT>(green), FALSE);
  SetDlgItemInt(dialog, kBlueBox, static_cast<UINT>(blue), FALSE);
  PressOk(dialog);
}

std::u16string MessageText(HWND box) {
  std::u16string all;
  // The texts are joined in enumeration order with nothing between them; a box without static
  // controls gives an empty string.
  EnumChildWindows(
      box,
      [](HWND child, LPARAM lp) -> BOOL {
        wchar_t cls[32] = {};
        GetClassNameW(child, cls, 32);
        if (std::wstring(cls) == L"Static") *reinterpret_cast<std::u16string*>(lp) += win::WindowText(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

}  // namespace huesway::test
