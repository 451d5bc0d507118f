// Saving the current fade to a file and loading fade files, with their messages.
#include "FadeCommands.h"

#include "FadeFile.h"
#include "FileIo.h"

#include <utility>

namespace huesway::win {
namespace {

std::u16string FromUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string out(static_cast<std::size_t>(length), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<wchar_t*>(out.data()),
                      length);
  return out;
}

void ShowError(HWND owner, const std::u16string& text, const wchar_t* caption) {
  MessageBoxW(owner, reinterpret_cast<const wchar_t*>(text.c_str()), caption, MB_OK | MB_ICONERROR);
}

}  // namespace

bool SaveFadeTo(HWND owner, const std::u16string& path, const FadeSettings& settings) {
  const auto failure = WriteFileReplacing(path, FormatFadeRecord(settings));
  if (!failure) return true;
  ShowError(owner, u"The fade could not be saved to " + path + u".\r\n\r\n" + *failure +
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
              u"The fade file " + path + u" was not loaded: " + FromUtf8(DescribeFadeFileError(*contents.error)) +
                  u".\r\n\r\nNothing was changed.",
              L"Load Fade");
    return std::nullopt;
  }
  return std::move(contents.records);
}

}  // namespace huesway::win
