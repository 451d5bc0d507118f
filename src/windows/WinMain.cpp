// The program's entry point: load and show the main window, run until no window is loaded.
#include <windows.h>

#include <commctrl.h>

#include "Form1.h"
#include "Form2.h"
#include "MessageLoop.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  huesway::win::Form1 main;
  huesway::win::Form2 about(main);
  main.SetAboutWindow(about);
  main.Show();
  // "huesway.exe FILE", as Open With and a file association start it: the file is loaded once
  // the window is there to show it, or to own the message about it.
  main.OpenFadeFiles(huesway::win::FilesOnCommandLine(GetCommandLineW()));
  huesway::win::RunMessageLoop();
  return 0;
}
