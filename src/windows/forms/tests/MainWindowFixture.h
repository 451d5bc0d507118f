// What the main-window suites share: the two forms as WinMain builds them, reading controls,
// pixels and the clipboard back, and a watcher that answers the program's dialogs.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DialogDriver.h"
#include "FadeSettings.h"
#include "FadeText.h"
#include "Gradient.h"
#include "forms/Form1.h"
#include "forms/Form2.h"
#include "toolkit/MessageLoop.h"

namespace huesway::win::formtest {

inline std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string U16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }
inline std::string Narrow(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

inline std::wstring TextOf(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

inline int TwipsToPixels(int twips, int axis) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, axis);
  ReleaseDC(nullptr, screen);
  return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

// ---------------------------------------------------------------------------------------------
// Pixels, as the screen shows them.

class Pixels {
 public:
  // The client area of `hwnd` after every pending repaint of it and its children.
  explicit Pixels(HWND hwnd) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client{};
    GetClientRect(hwnd, &client);
    width_ = client.right;
    height_ = client.bottom;
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
    HDC dc = GetDC(hwnd);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) pixels_[static_cast<std::size_t>(y) * width_ + x] = GetPixel(dc, x, y);
    }
    ReleaseDC(hwnd, dc);
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  COLORREF At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  COLORREF Centre() const { return At(width_ / 2, height_ / 2); }
  int Count(COLORREF color) const {
    int count = 0;
    for (COLORREF pixel : pixels_) count += pixel == color ? 1 : 0;
    return count;
  }
  // How many pixels have one of `colors`.
  int CountAnyOf(const std::set<COLORREF>& colors) const {
    int count = 0;
    for (COLORREF pixel : pixels_) count += colors.count(pixel) ? 1 : 0;
    return count;
  }
  bool operator==(const Pixels& other) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<COLORREF> pixels_;
};

// The character colours a fade markup names (its "#RRGGBB" digits), as colour values.
inline std::set<COLORREF> MarkupColors(std::u16string_view markup) {
  std::set<COLORREF> colors;
  for (std::size_t at = markup.find(u'#'); at != std::u16string_view::npos && at + 7 <= markup.size();
       at = markup.find(u'#', at + 1)) {
    const std::wstring digits = Wide(markup.substr(at + 1, 6));
    wchar_t* end = nullptr;
    const unsigned long rrggbb = std::wcstoul(digits.c_str(), &end, 16);
    if (end != digits.c_str() + 6) continue;
    colors.insert(RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF));
  }
  return colors;
}

// The preview shows the markup's characters drawn in their own colours on `background`: some
// pixels have exactly a colour of the markup, and the background is behind them. (Small
// regular text is drawn without smoothing, bold text with it, so other pixels may blend.)
inline void ExpectPreviewShows(const Pixels& preview, std::u16string_view markup, COLORREF background) {
  EXPECT_GT(preview.CountAnyOf(MarkupColors(markup)), 0) << "no character of the markup is drawn";
  EXPECT_GT(preview.Count(background), preview.Width() * preview.Height() / 2)
      << "background " << std::hex << background << " is not behind the text";
}

// Counts the runs of an event handler, which goes on doing what it did; `after` (if any) runs
// after each. Restores the handler at the end of its scope.
class CallCounter {
 public:
  explicit CallCounter(std::function<void()>& event, std::function<void()> after = {})
      : event_(event), original_(event), after_(std::move(after)) {
    event_ = [this] {
      ++count;
      if (original_) original_();
      if (after_) after_();
    };
  }
  CallCounter(const CallCounter&) = delete;
  CallCounter& operator=(const CallCounter&) = delete;
  ~CallCounter() { event_ = original_; }

  int count = 0;

 private:
  std::function<void()>& event_;
  std::function<void()> original_;
  std::function<void()> after_;
};

// ---------------------------------------------------------------------------------------------
// The clipboard.

inline std::optional<std::wstring> ClipboardText() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::wstring> text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = std::wstring(chars);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

inline bool PutOnClipboard(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  bool done = false;
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!done) GlobalFree(memory);
  }
  CloseClipboard();
  return done;
}

// ---------------------------------------------------------------------------------------------
// Keys, as the keyboard driver queues them, so that they pass the message loop's translation.

inline void PostKey(HWND hwnd, UINT virtualKey) {
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(hwnd, WM_KEYDOWN, virtualKey, scan | 1);
  PostMessageW(hwnd, WM_KEYUP, virtualKey, scan | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

// Characters typed into an edit box: WM_CHAR as TranslateMessage would make them.
inline void PostTyping(HWND hwnd, std::wstring_view text) {
  for (wchar_t c : text) PostMessageW(hwnd, WM_CHAR, c, 1);
}

// Holds Ctrl down in this thread's keyboard state, as the accelerator translation reads it.
class CtrlHeld {
 public:
  CtrlHeld() {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_CONTROL] = 0x80;
    state[VK_LCONTROL] = 0x80;
    SetKeyboardState(state);
  }
  CtrlHeld(const CtrlHeld&) = delete;
  CtrlHeld& operator=(const CtrlHeld&) = delete;
  ~CtrlHeld() { SetKeyboardState(saved_); }

 private:
  BYTE saved_[256]{};
};

// ---------------------------------------------------------------------------------------------
// The program's modal dialogs, answered from a helper thread while the test thread sits in
// their modal loops. Every visible dialog of this process that appears while the watch runs is
// recorded; one whose title has an answer gets it, any other is cancelled so that a wrong turn
// of the program cannot hang the run.

class DialogWatch {
 public:
  struct Seen {
    std::wstring title;
    std::wstring text;  // a message box's message
    HWND owner = nullptr;
    // Owned by another dialog, as a file dialog's own questions are.
    bool prompt = false;
  };
  using Answer = std::function<void(HWND)>;

  DialogWatch() = default;
  DialogWatch(const DialogWatch&) = delete;
  DialogWatch& operator=(const DialogWatch&) = delete;
  ~DialogWatch() { Stop(); }

  // Answers the n-th (from 0) dialog with this title that no other dialog owns; later ones
  // take the last answer given for the title.
  DialogWatch& On(const std::wstring& title, Answer answer) {
    answers_[Key(title, false)].push_back(std::move(answer));
    return *this;
  }
  // The same for a dialog that another dialog owns.
  DialogWatch& OnPrompt(const std::wstring& title, Answer answer) {
    answers_[Key(title, true)].push_back(std::move(answer));
    return *this;
  }

  void Start() {
    thread_ = std::thread([this] {
      std::map<HWND, std::chrono::steady_clock::time_point> handled;
      std::map<std::wstring, std::size_t> counts;
      while (!stop_) {
        const auto now = std::chrono::steady_clock::now();
        for (HWND dialog : VisibleDialogs()) {
          if (const auto known = handled.find(dialog); known != handled.end()) {
            // Answered long ago and still open: the program took a turn the test did not
            // expect (a failing test), so back out rather than wait for ever.
            if (now - known->second > std::chrono::seconds(10)) {
              test::PressCancel(dialog);
              known->second = now;
            }
            continue;
          }
          handled[dialog] = now;
          const HWND owner = GetWindow(dialog, GW_OWNER);
          Seen seen{TextOf(dialog), test::MessageText(dialog), owner, IsDialog(owner)};
          {
            std::lock_guard<std::mutex> lock(mutex_);
            seen_.push_back(seen);
          }
          const std::wstring key = Key(seen.title, seen.prompt);
          const auto found = answers_.find(key);
          if (found == answers_.end()) {
            // Unexpected: cancelled, and so is the dialog that asked, if one did.
            test::PressCancel(dialog);
            if (seen.prompt) {
              for (int wait = 0; wait < 500 && IsWindow(dialog); ++wait) Sleep(10);
              test::PressCancel(owner);
            }
            continue;
          }
          const std::size_t index = std::min(counts[key]++, found->second.size() - 1);
          found->second[index](dialog);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }

  // Stops watching; what was seen, in order.
  std::vector<Seen> Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

  static std::vector<std::wstring> Titles(const std::vector<Seen>& seen) {
    std::vector<std::wstring> titles;
    for (const Seen& s : seen) titles.push_back(s.title);
    return titles;
  }

 private:
  static std::wstring Key(const std::wstring& title, bool prompt) { return (prompt ? L"prompt:" : L"dialog:") + title; }

  static bool IsDialog(HWND hwnd) {
    wchar_t cls[64] = {};
    return hwnd && GetClassNameW(hwnd, cls, 64) && std::wstring(cls) == L"#32770";
  }

  static std::vector<HWND> VisibleDialogs() {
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

  std::map<std::wstring, std::vector<Answer>> answers_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Seen> seen_;
  std::thread thread_;
};

// ---------------------------------------------------------------------------------------------
// The two windows as WinMain builds them, the main window shown.

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    main.SetAboutWindow(about);
    main.Show();
    DoEvents();
    ASSERT_TRUE(main.IsLoaded());
  }

  void TearDown() override {
    about.Unload();
    main.Unload();
    DoEvents();
    RemoveCaptionPainter();
  }

  // A menu choice arrives as WM_COMMAND with the item's id.
  void Choose(MenuItem& item) {
    PostMessageW(main.Hwnd(), WM_COMMAND, MAKEWPARAM(item.Id(), 0), 0);
    DoEvents();
  }

  // A click on a button or check box, as the mouse gives it.
  void Click(HWND control) {
    SendMessageW(control, BM_CLICK, 0, 0);
    DoEvents();
  }

  // A mouse click in the middle of a control.
  void MouseClick(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    const LPARAM at = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(control, WM_LBUTTONUP, 0, at);
    DoEvents();
  }

  // Replaces the markup box's whole text as the user would: select it all, type.
  void HandEditMarkup(std::wstring_view text) {
    HWND box = main.Text2.Hwnd();
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
    PostTyping(box, text);
    DoEvents();
  }

  std::array<ScrollBar*, kChannelCount> Bars() {
    return {&main.red1, &main.green1, &main.blue1, &main.red2, &main.green2,
            &main.blue2, &main.red3, &main.green3, &main.blue3};
  }
  // The value label of a channel in canonical order.
  Label& ValueLabel(std::size_t channel) {
    std::array<Label, 3>* rows[3] = {&main.Label1, &main.Label2, &main.Label3};
    return (*rows[channel % 3])[channel / 3];
  }
  PictureBox& Swatch(std::size_t stop) {
    PictureBox* swatches[kStopCount] = {&main.Picture1, &main.Picture2, &main.Picture3};
    return *swatches[stop];
  }

  FadeSettings BarValues() {
    FadeSettings settings;
    for (std::size_t i = 0; i < kChannelCount; ++i) settings[i] = static_cast<std::int16_t>(Bars()[i]->Value());
    return settings;
  }

  FadeStyle Style() {
    return {main.bold.Value() == CheckState::Checked, main.italic.Value() == CheckState::Checked,
            main.underline.Value() == CheckState::Checked};
  }

  // What Generate makes of the window's current bars, input text and style boxes.
  std::u16string ExpectedMarkup() { return FadeText(BarValues(), main.Text1.Text(), Style()); }

  // The swatches show their stops and every label its channel, with nothing else in sight.
  void ExpectMirrors(const FadeSettings& settings) {
    static constexpr const wchar_t* kPrefix[3] = {L"Red: ", L"Green: ", L"Blue: "};
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
      EXPECT_EQ(Bars()[channel]->Value(), settings[channel]) << "bar " << channel;
      EXPECT_EQ(Wide(ValueLabel(channel).Caption()), kPrefix[channel % 3] + std::to_wstring(settings[channel]))
          << "label of channel " << channel;
      EXPECT_EQ(TextOf(ValueLabel(channel).Hwnd()), kPrefix[channel % 3] + std::to_wstring(settings[channel]))
          << "window text of the label of channel " << channel;
    }
    for (std::size_t stop = 0; stop < kStopCount; ++stop) {
      const Rgb rgb = settings.Stop(stop);
      const COLORREF expected = RGB(rgb.red, rgb.green, rgb.blue);
      EXPECT_EQ(Swatch(stop).BackColor(), expected) << "BackColor of swatch " << stop;
      const Pixels shown(Swatch(stop).Hwnd());
      EXPECT_EQ(shown.Count(expected), shown.Width() * shown.Height())
          << "swatch " << stop << " shows " << std::hex << shown.Centre() << ", not " << expected;
    }
  }

  // Counts the Change events of all nine bars.
  std::vector<std::unique_ptr<CallCounter>> CountBarChanges() {
    std::vector<std::unique_ptr<CallCounter>> counters;
    for (ScrollBar* bar : Bars()) counters.push_back(std::make_unique<CallCounter>(bar->onChange));
    return counters;
  }
  static int Total(const std::vector<std::unique_ptr<CallCounter>>& counters) {
    int total = 0;
    for (const auto& counter : counters) total += counter->count;
    return total;
  }

  Form1 main;
  Form2 about{main};
};

inline FadeSettings PresetSettings(std::size_t index) { return kPresets[index].settings; }

}  // namespace huesway::win::formtest
