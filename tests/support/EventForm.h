// A toolkit form for the toolkit's own suites: it counts its events and paints on request.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

#include "Form.h"

namespace huesway::test {

class EventForm : public win::Form {
 public:
  explicit EventForm(win::FormDesign design) : Form(std::move(design)) {}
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

// The main window's size and font, with the given border.
win::FormDesign TestFormDesign(win::BorderStyle border = win::BorderStyle::FixedSingle);

}  // namespace huesway::test
