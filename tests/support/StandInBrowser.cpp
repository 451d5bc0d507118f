// The stand-in browser: its command, its run and its record.
#include "StandInBrowser.h"

#include <windows.h>

// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include "Handles.h"
#include "TempFolder.h"
#include "Text.h"

namespace huesway::test {
namespace {

std::u16string SelfPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return win::FromWide(path);
}

}  // namespace

std::u16string StandInBrowserCommand(const std::u16string& record) {
  return u"\"" + SelfPath() + u"\" " + kRecordUrlFlag + u" \"" + record + u"\" \"%1\"";
}

std::optional<int> RunAsStandInBrowser() {
  int count = 0;
  const win::LocalMemory<LPWSTR*> args(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!args || count != 4 || win::FromWide(args.Get()[1]) != kRecordUrlFlag) return std::nullopt;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  GetStartupInfoW(&startup);
  const std::u16string show =
      (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? win::Decimal(startup.wShowWindow) : u"default";
  const std::u16string record = win::FromWide(args.Get()[3]) + u"\nshow " + show;
  // Written aside and then renamed, so that the test never reads half a record.
  const std::u16string target = win::FromWide(args.Get()[2]);
  const std::u16string partial = target + u".part";
  {
    const win::File file(
        CreateFileW(win::WidePtr(partial), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file) return 1;
    DWORD written = 0;
    WriteFile(file.Get(), record.data(), static_cast<DWORD>(record.size() * sizeof(char16_t)), &written,
              nullptr);
  }
  MoveFileExW(win::WidePtr(partial), win::WidePtr(target), MOVEFILE_REPLACE_EXISTING);
  return 0;
}

std::optional<std::u16string> ReadBrowserRecord(const std::u16string& record) {
  const std::optional<std::string> bytes = TempFolder::Read(record);
  if (!bytes) return std::nullopt;
  return std::u16string(reinterpret_cast<const char16_t*>(bytes->data()), bytes->size() / sizeof(char16_t));
}

}  // namespace huesway::test
