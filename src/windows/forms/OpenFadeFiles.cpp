// Fade files named on the command line or dropped on the main window.
#include "Form1.h"

// shellapi.h needs the types of windows.h, which Form1.h brings.
#include <shellapi.h>

#include <string>
#include <vector>

#include "FadeCommands.h"
#include "Handles.h"
#include "Text.h"

namespace huesway::win {

std::vector<std::u16string> FilesOnCommandLine(const wchar_t* commandLine) {
  std::vector<std::u16string> files;
  int count = 0;
  const LocalMemory<LPWSTR*> args(CommandLineToArgvW(commandLine, &count));
  if (!args) return files;
  for (int i = 1; i < count; ++i) files.push_back(FromWide(args.Get()[i]));
  return files;
}

void Form1::OpenFadeFiles(const std::vector<std::u16string>& paths) {
  if (paths.empty()) return;
  if (paths.size() == 1) {
    LoadFadeFile(paths.front());
    return;
  }
  // Ten names at most, one a line, and how many more: a box of every name would grow past
  // the screen, its button out of reach.
  constexpr std::size_t kNamesShown = 10;
  std::u16string names;
  for (std::size_t i = 0; i < paths.size() && i < kNamesShown; ++i)
    names += u"\r\n" + ShownPath(Hwnd(), paths[i]);
  if (paths.size() > kNamesShown)
    names += u"\r\nand " + Decimal(static_cast<long long>(paths.size() - kNamesShown)) + u" more";
  const std::u16string text = u"The fade files" + names +
                              u"\r\n\r\nwere not loaded: Huesway loads one fade file at a time.\r\n\r\n"
                              u"Nothing was changed.";
  MessageBoxW(Hwnd(), WidePtr(text), L"Load Fade", MB_OK | MB_ICONERROR);
}

}  // namespace huesway::win
