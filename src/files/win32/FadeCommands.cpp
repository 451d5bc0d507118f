// Saving the current fade to a file and loading fade files, with their messages.
#include "FadeCommands.h"

#include <utility>

#include "FadeFile.h"
#include "FileIo.h"
#include "Gdi.h"
#include "Text.h"

namespace huesway::win {
namespace {

void ShowError(HWND owner, const std::u16string& text, const wchar_t* caption) {
  MessageBoxW(owner, WidePtr(text), caption, MB_OK | MB_ICONERROR);
}

bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string ShownPath(HWND owner, std::u16string_view path) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const int limit = (monitor.rcWork.right - monitor.rcWork.left) / 2;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  const Font font(CreateFontIndirectW(&metrics.lfMessageFont));
  MemoryDc dc(nullptr);
  SelectScope selected(dc.Get(), font.Get());
  const auto width = [&](std::u16string_view text) {
    SIZE size{};
    GetTextExtentPoint32W(dc.Get(), reinterpret_cast<const wchar_t*>(text.data()),
                          static_cast<int>(text.size()), &size);
    return size.cx;
  };
  if (width(path) <= limit) return std::u16string(path);
  // Two fifths of what is kept from the start, the rest from the end, where the file's name
  // is; the most characters that fit, found by halving.
  const auto shortened = [&](std::size_t kept) {
    std::size_t head = kept * 2 / 5;
    std::size_t tail = kept - head;
    if (head > 0 && IsLowSurrogate(path[head])) --head;
    if (tail > 0 && IsLowSurrogate(path[path.size() - tail])) --tail;
    return std::u16string(path.substr(0, head)) + u"..." + std::u16string(path.substr(path.size() - tail));
  };
  std::size_t fits = 0;
  std::size_t tooMany = path.size();
  while (tooMany - fits > 1) {
    const std::size_t middle = (fits + tooMany) / 2;
    (width(shortened(middle)) <= limit ? fits : tooMany) = middle;
  }
  return shortened(fits);
}

bool SaveFadeTo(HWND owner, const std::u16string& path, const FadeSettings& settings) {
  const FileResult<void> written = WriteFileReplacing(path, FormatFadeRecord(settings));
  if (written) return true;
  ShowError(owner,
            u"The fade could not be saved to " + ShownPath(owner, path) + u".\r\n\r\n" + *written.error +
                u"\r\n\r\nAny file of that name is as it was.",
            L"Save Fade");
  return false;
}

std::optional<std::vector<FadeSettings>> LoadFadeFrom(HWND owner, const std::u16string& path) {
  const FileResult<std::string> read = ReadWholeFile(path);
  if (!read) {
    ShowError(owner,
              u"The fade file " + ShownPath(owner, path) + u" could not be read.\r\n\r\n" + *read.error,
              L"Load Fade");
    return std::nullopt;
  }
  FadeFileContents contents = ReadFadeFile(read.value);
  if (contents.error) {
    ShowError(owner,
              u"The fade file " + ShownPath(owner, path) + u" was not loaded: " +
                  FromUtf8(DescribeFadeFileError(*contents.error)) + u".\r\n\r\nNothing was changed.",
              L"Load Fade");
    return std::nullopt;
  }
  return std::move(contents.records);
}

}  // namespace huesway::win
