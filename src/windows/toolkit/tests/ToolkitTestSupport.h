// Helpers the toolkit suites share: pumping, repainting, reading pixels back, posting keys.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "toolkit/Form.h"

namespace huesway::win::testing {

// A form that counts its events and runs an optional paint routine.
class EventForm : public Form {
 public:
  explicit EventForm(FormDesign design) : Form(std::move(design)) {}
  ~EventForm() override { Unload(); }

  int loads = 0;
  int queryUnloads = 0;
  // Whether the window still existed when Form_QueryUnload ran.
  bool windowAliveInQueryUnload = false;
  std::function<void()> paint;

 protected:
  void Form_Load() override { ++loads; }
  void Form_QueryUnload() override {
    ++queryUnloads;
    windowAliveInQueryUnload = IsWindow(Hwnd()) != FALSE;
  }
  void Form_Paint() override {
    if (paint) paint();
  }
};

FormDesign TestFormDesign(BorderStyle border = BorderStyle::FixedSingle);

// Repaints the window and all its children now.
void RepaintNow(HWND hwnd);

// The colours of a window's client area, read with GetPixel, row by row.
class ClientPixels {
 public:
  explicit ClientPixels(HWND hwnd);
  int Width() const { return width_; }
  int Height() const { return height_; }
  COLORREF At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  // How many pixels of [left, right) x [top, bottom) have `color`.
  int Count(COLORREF color, RECT area) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<COLORREF> pixels_;
};

// Holds keys down in this thread's keyboard state, as GetKeyState sees it, and lets them
// go at the end of its scope.
class HeldKeys {
 public:
  HeldKeys(std::initializer_list<BYTE> keys);
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;
  ~HeldKeys();

 private:
  BYTE saved_[256]{};
};

// Posts a key press and release to `hwnd`, as the keyboard driver would, so that it goes
// through the message loop's translation.
void PostKey(HWND hwnd, UINT virtualKey);

void Pump();

}  // namespace huesway::win::testing
