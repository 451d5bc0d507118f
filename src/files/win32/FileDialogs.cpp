// The system's open and save dialogs for fade files.
#include "FileDialogs.h"

#include <commdlg.h>

#include <vector>

#include "Text.h"

namespace huesway::win {
namespace {

// Room for long paths; the name box starts empty.
constexpr DWORD kPathBufferChars = 32768;

std::u16string RunFileDialog(HWND owner, std::u16string_view filter, const std::u16string* defaultExtension,
                             std::u16string_view title, std::u16string_view initialDirectory, DWORD flags,
                             BOOL(WINAPI* dialog)(LPOPENFILENAMEW)) {
  const std::u16string convertedFilter = ConvertFilter(filter);
  const std::u16string titleText(title);
  const std::u16string directory(initialDirectory);
  std::vector<wchar_t> file(kPathBufferChars, L'\0');
  std::vector<wchar_t> fileTitle(kPathBufferChars, L'\0');

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.hInstance = GetModuleHandleW(nullptr);
  ofn.lpstrFilter = WidePtr(convertedFilter);
  ofn.nFilterIndex = 0;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = kPathBufferChars;
  ofn.lpstrFileTitle = fileTitle.data();
  ofn.nMaxFileTitle = kPathBufferChars;
  ofn.lpstrInitialDir = directory.empty() ? nullptr : WidePtr(directory);
  ofn.lpstrTitle = WidePtr(titleText);
  ofn.Flags = flags;
  ofn.lpstrDefExt = defaultExtension ? WidePtr(*defaultExtension) : nullptr;
  if (!dialog(&ofn)) return {};
  return FromWide(file.data());
}

}  // namespace

std::u16string ConvertFilter(std::u16string_view filter) {
  std::u16string converted(filter);
  if (converted.empty() || converted.back() != u'|') converted.push_back(u'|');
  for (char16_t& c : converted) {
    if (c == u'|') c = u'\0';
  }
  return converted;
}

std::u16string ShowSaveDialog(HWND owner, std::u16string_view filter, std::u16string_view defaultExtension,
                              std::u16string_view title, std::u16string_view initialDirectory) {
  const std::u16string extension(defaultExtension);
  return RunFileDialog(owner, filter, &extension, title, initialDirectory,
                       OFN_CREATEPROMPT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, GetSaveFileNameW);
}

std::u16string ShowOpenDialog(HWND owner, std::u16string_view filter, std::u16string_view title,
                              std::u16string_view initialDirectory) {
  return RunFileDialog(owner, filter, nullptr, title, initialDirectory, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       GetOpenFileNameW);
}

}  // namespace huesway::win
