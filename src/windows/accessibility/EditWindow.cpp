// The edit box's messages, and the 16-bit replies widened back to full positions.
#include "EditWindow.h"

#include <oleauto.h>

#include <algorithm>

namespace huesway::win {
namespace {

constexpr std::size_t kWord = 0x10000;

// The smallest value from `floor` on whose low 16 bits are `low`.
std::size_t Widen(std::size_t low, std::size_t floor) {
  return floor + ((low - (floor % kWord)) % kWord + kWord) % kWord;
}

}  // namespace

std::size_t EditWindow::Length() const {
  const LRESULT length = SendMessageW(hwnd_, WM_GETTEXTLENGTH, 0, 0);
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

BSTR EditWindow::TextBstr() const {
  const std::size_t length = Length();
  BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(length));
  if (!text) return nullptr;
  const LRESULT copied = SendMessageW(hwnd_, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text));
  const auto got = static_cast<std::size_t>(std::max<LRESULT>(copied, 0));
  if (got != length) {
    // The text changed between the two messages: the BSTR's length must be what it holds.
    BSTR exact = SysAllocStringLen(text, static_cast<UINT>(std::min(got, length)));
    SysFreeString(text);
    return exact;
  }
  return text;
}

void EditWindow::SetText(std::u16string_view text) const {
  const std::u16string terminated(text);
  SendMessageW(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str()));
}

EditWindow::Selection EditWindow::GetSelection() const {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

void EditWindow::Select(std::size_t start, std::size_t end) const {
  SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

void EditWindow::ReplaceSelection(std::u16string_view text) const {
  const std::u16string terminated(text);
  SendMessageW(hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(terminated.c_str()));
}

std::size_t EditWindow::LineCount() const {
  const LRESULT count = SendMessageW(hwnd_, EM_GETLINECOUNT, 0, 0);
  return count > 0 ? static_cast<std::size_t>(count) : 1;
}

std::size_t EditWindow::LineFromChar(std::size_t position) const {
  const LRESULT line = SendMessageW(hwnd_, EM_LINEFROMCHAR, static_cast<WPARAM>(position), 0);
  return line > 0 ? static_cast<std::size_t>(line) : 0;
}

std::size_t EditWindow::LineStart(std::size_t line) const {
  const LRESULT start = SendMessageW(hwnd_, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
  return start > 0 ? static_cast<std::size_t>(start) : 0;
}

std::size_t EditWindow::LineLength(std::size_t line) const {
  const LRESULT length = SendMessageW(hwnd_, EM_LINELENGTH, static_cast<WPARAM>(LineStart(line)), 0);
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

std::size_t EditWindow::LineLimit(std::size_t line) const {
  if (line + 1 >= LineCount()) return Length();
  return LineStart(line + 1);
}

std::size_t EditWindow::FirstVisibleLine() const {
  const LRESULT line = SendMessageW(hwnd_, EM_GETFIRSTVISIBLELINE, 0, 0);
  return line > 0 ? static_cast<std::size_t>(line) : 0;
}

int EditWindow::LineHeight() const {
  HDC dc = GetDC(hwnd_);
  if (!dc) return 1;
  const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
  HGDIOBJ previous = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(hwnd_, dc);
  return std::max<int>(1, metrics.tmHeight);
}

RECT EditWindow::TextArea() const {
  RECT area{};
  GetClientRect(hwnd_, &area);
  SendMessageW(hwnd_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  return area;
}

std::size_t EditWindow::VisibleLineCount() const {
  const RECT area = TextArea();
  return static_cast<std::size_t>(std::max<LONG>(1, (area.bottom - area.top) / LineHeight()));
}

std::optional<POINT> EditWindow::PosFromChar(std::size_t position) const {
  const LRESULT reply = SendMessageW(hwnd_, EM_POSFROMCHAR, static_cast<WPARAM>(position), 0);
  if (reply == -1) return std::nullopt;
  // The reply's y counts from the first visible line; far from it, 16 bits do not hold it.
  const std::size_t line = LineFromChar(position);
  const std::size_t first = FirstVisibleLine();
  const std::size_t distance = line > first ? line - first : first - line;
  if (distance * static_cast<std::size_t>(LineHeight()) >= 0x7FFF) return std::nullopt;
  return POINT{static_cast<short>(LOWORD(reply)), static_cast<short>(HIWORD(reply))};
}

std::size_t EditWindow::CharFromPos(POINT client) const {
  const LRESULT reply = SendMessageW(hwnd_, EM_CHARFROMPOS, 0, MAKELPARAM(client.x, client.y));
  const std::size_t lowPosition = LOWORD(reply);
  const std::size_t lowLine = HIWORD(reply);
  // The line the point is on, from the view; the reply's 16 bits of it pick among neighbours.
  const RECT area = TextArea();
  const std::size_t count = LineCount();
  const auto row =
      static_cast<std::ptrdiff_t>(client.y - area.top) / LineHeight() - (client.y < area.top ? 1 : 0);
  const std::ptrdiff_t guess = std::clamp<std::ptrdiff_t>(
      static_cast<std::ptrdiff_t>(FirstVisibleLine()) + row, 0, static_cast<std::ptrdiff_t>(count) - 1);
  std::size_t line = static_cast<std::size_t>(guess);
  for (std::ptrdiff_t step : {0, -1, 1, -2, 2}) {
    const std::ptrdiff_t candidate = guess + step;
    if (candidate >= 0 && candidate < static_cast<std::ptrdiff_t>(count) &&
        static_cast<std::size_t>(candidate) % kWord == lowLine) {
      line = static_cast<std::size_t>(candidate);
      break;
    }
  }
  const std::size_t start = LineStart(line);
  return std::min(Widen(lowPosition, start), LineLimit(line));
}

std::optional<std::u16string> EditWindow::Line(std::size_t line, std::size_t length) const {
  if (length == 0) return std::u16string();
  if (length >= kWord) return std::nullopt;
  // The buffer's first word tells the box its size; it must hold that word even for one unit.
  std::u16string buffer(std::max<std::size_t>(length, 2), u'\0');
  buffer[0] = static_cast<char16_t>(length);
  const LRESULT copied =
      SendMessageW(hwnd_, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer.data()));
  if (copied <= 0) return std::nullopt;
  buffer.resize(std::min(static_cast<std::size_t>(copied), length));
  return buffer;
}

std::u16string EditWindow::Prefix(std::size_t count) const {
  std::u16string text(count + 1, u'\0');
  const LRESULT copied =
      SendMessageW(hwnd_, WM_GETTEXT, static_cast<WPARAM>(count + 1), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(copied, 0, static_cast<LRESULT>(count))));
  return text;
}

std::u16string EditWindow::Range(std::size_t start, std::size_t end) const {
  end = std::min(end, Length());
  if (start >= end) return {};
  // From the start, the text up to end is exactly what is asked for.
  if (start == 0) return Prefix(end);
  const std::size_t from = start;
  std::u16string result;
  result.reserve(end - start);
  const std::size_t last = LineFromChar(end);
  for (std::size_t line = LineFromChar(start); line <= last && start < end; ++line) {
    const std::size_t lineStart = LineStart(line);
    const std::size_t length = LineLength(line);
    const std::size_t lineEnd = lineStart + length;
    const std::size_t limit = LineLimit(line);
    if (start < lineEnd) {
      const std::optional<std::u16string> text = Line(line, length);
      if (!text || text->size() != length) return Prefix(end).substr(from);
      const std::size_t to = std::min(end, lineEnd);
      result.append(*text, start - lineStart, to - start);
      start = to;
    }
    if (start < end && start < limit) {
      // A line break is CR LF, as in the edit box.
      static constexpr std::u16string_view kBreak = u"\r\n";
      if (limit - lineEnd != kBreak.size()) return Prefix(end).substr(from);
      const std::size_t to = std::min(end, limit);
      result.append(kBreak.substr(start - lineEnd, to - start));
      start = to;
    }
  }
  return result;
}

}  // namespace huesway::win
