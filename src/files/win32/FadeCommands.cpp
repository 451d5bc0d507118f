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
  const FileResult<void> written = WriteFileReplacing(path, FormatFadeRecord(settings));
  if (written) return true;
  ShowError(owner,
            u"The fade could not be saved to " + path + u".\r\n\r\n" + *written.error +
                u"\r\n\r\nAny file of that name is as it was.",
            L"Save Fade");
  return false;
}

std::optional<std::vector<FadeSettings>> LoadFadeFrom(HWND owner, const std::u16string& path) {
  const FileResult<std::string> read = ReadWholeFile(path);
  if (!read) {
    ShowError(owner, u"The fade file " + path + u" could not be read.\r\n\r\n" + *read.error, L"Load Fade");
    return std::nullopt;
  }
  FadeFileContents contents = ReadFadeFile(read.value);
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
