// Saving the current fade to a file and loading fade files, with their messages.
#include "FadeCommands.h"

#include <utility>

#include "FadeFile.h"
#include "FileIo.h"
#include "Text.h"

namespace huesway::win {
namespace {

void ShowError(HWND owner, const std::u16string& text, const wchar_t* caption) {
  MessageBoxW(owner, WidePtr(text), caption, MB_OK | MB_ICONERROR);
}

}  // namespace

bool SaveFadeTo(HWND owner, const std::u16string& path, const FadeSettings& settings) {
  const auto failure = WriteFileReplacing(path, FormatFadeRecord(settings));
  if (!failure) return true;
  ShowError(owner,
            u"The fade could not be saved to " + path + u".\r\n\r\n" + *failure +
                u"\r\n\r\nAny file of that name is as it was.",
            L"Save Fade");
  return false;
}

std::optional<std::vector<FadeSettings>> LoadFadeFrom(HWND owner, const std::u16string& path) {
  std::string bytes;
  if (const auto failure = ReadWholeFile(path, bytes)) {
    ShowError(owner, u"The fade file " + path + u" could not be read.\r\n\r\n" + *failure, L"Load Fade");
    return std::nullopt;
  }
  FadeFileContents contents = ReadFadeFile(bytes);
  if (contents.error) {
    ShowError(owner,
              u"The fade file " + path + u" was not loaded: " +
                  FromUtf8(DescribeFadeFileError(*contents.error)) + u".\r\n\r\nNothing was changed.",
              L"Load Fade");
    return std::nullopt;
  }
  return std::move(contents.records);
}

}  // namespace huesway::win
