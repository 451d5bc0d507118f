// The main window as the program shows it, for the Windows benchmarks that drive it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "Form1.h"
#include "Gradient.h"
#include "MessageLoop.h"

namespace huesway::bench {

class MainWindow {
 public:
  MainWindow() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    form.Show();
    win::DoEvents();
  }
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow() {
    form.Unload();
    win::DoEvents();
    RemoveCaptionPainter();
  }
  // Every repaint still pending, done: the window as the user sees it afterwards.
  void FinishPainting() { RedrawWindow(form.Hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }
  win::Form1 form;
};

}  // namespace huesway::bench
