// The program's modal dialogs and message boxes, found by their titles and answered from a
// helper thread while the test thread sits in their modal loops.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace huesway::test {

// Every visible dialog of this process that appears while the driver runs is recorded; one
// whose title has an answer gets it, any other is cancelled, so that a wrong turn of the
// program cannot hang the run. Answers run on the helper thread and must post, not send,
// whatever closes a dialog.
class DialogDriver {
 public:
  struct Seen {
    std::u16string title;
    std::u16string text;  // a message box's message
    HWND owner = nullptr;
    // Owned by another dialog, as a file dialog's own questions are.
    bool prompt = false;
  };
  using Answer = std::function<void(HWND)>;

  DialogDriver() = default;
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;
  ~DialogDriver() { Stop(); }

  // Answers the n-th (from 0) dialog with this title that no other dialog owns; later ones
  // take the last answer given for the title.
  DialogDriver& On(const std::u16string& title, Answer answer);
  // The same for a dialog that another dialog owns.
  DialogDriver& OnPrompt(const std::u16string& title, Answer answer);

  void Start();
  // Stops answering; what was seen, in order.
  std::vector<Seen> Stop();
  // Runs `command` on this thread with the driver started; what was seen while it ran.
  std::vector<Seen> Drive(const std::function<void()>& command);

  static std::vector<std::u16string> Titles(const std::vector<Seen>& seen);

 private:
  void Watch();

  std::map<std::u16string, std::vector<Answer>> answers_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Seen> seen_;
  std::thread thread_;
};

// The file dialog's name box (cmb13).
inline constexpr int kFileNameBox = 0x47C;

// Common answers.
void PressOk(HWND dialog);
void PressCancel(HWND dialog);
void PressYes(HWND dialog);
void PressNo(HWND dialog);
// Types a name into a file dialog's name box and presses OK.
void ChooseFile(HWND dialog, const std::u16string& name);
// Sets the colour dialog's red, green and blue boxes and presses OK.
void PickColor(HWND dialog, int red, int green, int blue);

// The text of a message box's static text controls.
std::u16string MessageText(HWND box);

}  // namespace huesway::test
