// The text view's answers to the edit box's messages: text, selection, lines, positions,
// scrolling, undo and the clipboard commands.
#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "TextView.h"

namespace huesway::win {
namespace {

// EM_GETSEL and EM_CHARFROMPOS pack two 16-bit values.
LRESULT PackWords(std::size_t low, std::size_t high) {
  // Each value keeps only its low 16 bits, so 65,537 would pack as 1. EM_GETSEL therefore checks
  // both ends before it packs them.
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}

// A WPARAM that the edit box reads as a signed position or line, -1 meaning "the caret's".
std::ptrdiff_t Signed(WPARAM value) { return static_cast<std::ptrdiff_t>(static_cast<INT_PTR>(value)); }

}  // namespace

// Gives the message's result, or nullopt for a message that is not answered here, so that a real
// answer of 0 stays distinct from no answer. Positions and lines come from document_ and its
// layout; the scroll line, the modified flag and the text limit are the view's own fields.
std::optional<LRESULT> TextView::OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETTEXT:
      return GetText(wParam, reinterpret_cast<wchar_t*>(lParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(document_.Length());
    case WM_SETTEXT:
      // A null lParam sets an empty text. It needs its own case, as a string view must not be
      // built from a null pointer.
      SetText(lParam ? std::u16string_view(reinterpret_cast<const char16_t*>(lParam))
                     : std::u16string_view());
      return TRUE;
    case EM_GETSEL: {
      const std::size_t start = document_.SelectionStart();
      const std::size_t end = document_.SelectionEnd();
      // Either pointer may be null. Both receive the full 32-bit position, which the packed return
      // value cannot always hold.
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
      // Selection 10 to 20 returns 0x0014000A, the start in the low word. If either end is above
      // 65,535 the result is -1, and only the pointers give the positions.
      return start > 0xFFFF || end > 0xFFFF ? -1 : PackWords(start, end);
    }
    case EM_SETSEL:
      return SetSelection(wParam, lParam);
    case EM_REPLACESEL: {
      // Also into a read-only box: only the user is kept out.
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      Replace(text ? std::u16string_view(text) : std::u16string_view(), false);
      // With wParam 0 the replacement cannot be undone. The whole undo history goes, not just this
      // step.
      if (!wParam) document_.ClearUndo();
      return 0;
    }
    case EM_GETLINE:
      return GetLine(wParam, reinterpret_cast<wchar_t*>(lParam));
    case EM_SCROLL:
      return Scroll(wParam);
    case EM_GETTHUMB:
      return static_cast<LRESULT>(topLine_);
    case EM_GETMODIFY:
      return modified_ ? TRUE : FALSE;
    case EM_SETMODIFY:
      modified_ = wParam != 0;
      return 0;
    case EM_SETLIMITTEXT:
      // Zero asks for the largest limit, not for a box that takes no text.
      limit_ = wParam == 0 ? kMostText : static_cast<std::size_t>(wParam);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(limit_);
    case EM_SETREADONLY:
      return SetReadOnly(wParam != 0);
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(document_.Layout().LineCount());
    case EM_LINEFROMCHAR:
      return LineFromChar(wParam);
    case EM_LINEINDEX: {
      const std::ptrdiff_t line = Signed(wParam);
      const std::size_t index = line < 0 ? document_.CaretLine() : static_cast<std::size_t>(line);
      // A line past the last one answers -1 before the layout is asked for its start.
      if (index >= document_.Layout().LineCount()) return -1;
      return static_cast<LRESULT>(document_.Layout().LineStart(index));
    }
    case EM_LINELENGTH:
      return LineLength(wParam);
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LRESULT>(topLine_);
    case EM_LINESCROLL:
      Notify(EN_VSCROLL);
      ScrollTo(static_cast<std::ptrdiff_t>(topLine_) + static_cast<int>(lParam));
      return TRUE;
    case EM_SCROLLCARET:
      Refresh(true);
      return TRUE;
    case EM_POSFROMCHAR:
      return PositionOf(wParam);
    case EM_CHARFROMPOS: {
      // These macros extend the sign, so a point left of or above the client area arrives as a
      // negative coordinate, not as one near 65,535.
      const Hit hit = HitTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return PackWords(hit.position, document_.Layout().LineOf(hit.position));
    }
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = TextArea();
      return 0;
    case EM_CANUNDO:
      return document_.CanUndo() ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
      // Checked first because the reply must tell whether there was anything to undo.
      if (!document_.CanUndo()) return FALSE;
      Undo();
      return TRUE;
    case EM_EMPTYUNDOBUFFER:
      document_.ClearUndo();
      return 0;
    case WM_COPY:
      Copy();
      return 0;
    case WM_CUT:
      Cut();
      return 0;
    case WM_PASTE:
      Paste();
      return 0;
    case WM_CLEAR:
      DeleteSelection();
      return 0;
    default:
      return std::nullopt;
  }
}

LRESULT TextView::GetText(WPARAM size, wchar_t* buffer) const {
  // Besides having nowhere to write, a size of 0 would make the subtraction below wrap to the
  // largest size.
  if (!buffer || size == 0) return 0;
  // The size counts the terminating zero: with room for 5, a text of 7 units gives 4 units and the
  // zero, and the result is 4.
  const std::size_t copied = std::min<std::size_t>(document_.Length(), static_cast<std::size_t>(size) - 1);
  document_.Buffer().CopyTo(0, copied, reinterpret_cast<char16_t*>(buffer));
  buffer[copied] = L'\0';
  return static_cast<LRESULT>(copied);
}

LRESULT TextView::GetLine(WPARAM line, wchar_t* buffer) const {
  const auto& layout = document_.Layout();
  if (!buffer || line >= layout.LineCount()) return 0;
  // The buffer's first word gives its size in characters; no terminating zero is written.
  WORD size = 0;
  // Read before the copy, which overwrites this same word with the line's first character.
  std::memcpy(&size, buffer, sizeof(size));
  const std::size_t start = layout.LineStart(line);
  const std::size_t copied = std::min<std::size_t>(layout.LineEnd(line) - start, size);
  document_.Buffer().CopyTo(start, copied, reinterpret_cast<char16_t*>(buffer));
  return static_cast<LRESULT>(copied);
}

// Scrolls by a line or a page and reports the distance really moved. Other scroll codes return
// FALSE before the parent is notified.
LRESULT TextView::Scroll(WPARAM code) {
  const std::ptrdiff_t page = VisibleLines();
  std::ptrdiff_t by = 0;
  switch (code) {
    case SB_LINEDOWN:
      by = 1;
      break;
    case SB_LINEUP:
      by = -1;
      break;
    case SB_PAGEDOWN:
      by = page;
      break;
    case SB_PAGEUP:
      by = -page;
      break;
    default:
      return FALSE;
  }
  Notify(EN_VSCROLL);
  const auto before = static_cast<std::ptrdiff_t>(topLine_);
  ScrollTo(before + by);
  // Measured from topLine_ after the scroll, not taken from the request: if a page of 10 moves the
  // view by only 3 lines, the answer is 3. Three lines up give -3, packed as 0x0001FFFD.
  const std::ptrdiff_t moved = static_cast<std::ptrdiff_t>(topLine_) - before;
  if (moved == 0) return FALSE;
  // The lines scrolled in the low word, as a signed 16-bit count, and TRUE in the high word.
  return static_cast<LRESULT>(MAKELONG(
      static_cast<WORD>(static_cast<short>(std::clamp<std::ptrdiff_t>(moved, -32768, 32767))), TRUE));
}

LRESULT TextView::SetReadOnly(bool on) {
  if (!hwnd_) return FALSE;
  const LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
  // Only the ES_READONLY bit changes; the window's other style bits are written back as they were.
  SetWindowLongW(hwnd_, GWL_STYLE, on ? style | ES_READONLY : style & ~ES_READONLY);
  InvalidateRect(hwnd_, nullptr, FALSE);
  return TRUE;
}

// Both ends are read as signed numbers, since -1 has a meaning of its own in each: as the start it
// drops the selection, as the end it stands for the end of the text.
LRESULT TextView::SetSelection(WPARAM start, LPARAM end) {
  const std::ptrdiff_t from = Signed(start);
  const auto to = static_cast<std::ptrdiff_t>(end);
  const std::size_t length = document_.Length();
  if (from < 0) {
    // -1: no selection, the caret stays.
    document_.PlaceCaret(document_.Caret(), false);
  } else {
    // So 0 and -1 select everything. The ends are passed on unsorted: 5 and 2 keep 5 as the first
    // argument and 2 as the caret's.
    const std::size_t caret = to < 0 ? length : static_cast<std::size_t>(to);
    document_.Select(static_cast<std::size_t>(from), caret);
  }
  // As in the edit box, the view does not move until EM_SCROLLCARET.
  Refresh(false);
  return 0;
}

// For -1 this is the line where the selection starts, which can differ from the caret's line when
// the selection spans several; without a selection it is the caret's line.
LRESULT TextView::LineFromChar(WPARAM wParam) const {
  const std::ptrdiff_t position = Signed(wParam);
  if (position < 0) {
    return static_cast<LRESULT>(document_.HasSelection()
                                    ? document_.Layout().LineOf(document_.SelectionStart())
                                    : document_.CaretLine());
  }
  return static_cast<LRESULT>(document_.Layout().LineOf(static_cast<std::size_t>(position)));
}

// Takes a character position, not a line number, and measures the line that holds it. A negative
// position asks about the selection's lines instead.
LRESULT TextView::LineLength(WPARAM wParam) const {
  const auto& layout = document_.Layout();
  const std::ptrdiff_t position = Signed(wParam);
  if (position < 0) {
    // The characters on the selection's lines that are not selected.
    const std::size_t first = layout.LineOf(document_.SelectionStart());
    const std::size_t last = layout.LineOf(document_.SelectionEnd());
    // On one line of 10 characters with 3 to 5 selected this is 3 + (10 - 5) = 8. The min keeps
    // the second part at 0 when the selection ends beyond the line's end, where the unsigned
    // subtraction would wrap.
    return static_cast<LRESULT>(
        (document_.SelectionStart() - layout.LineStart(first)) +
        (layout.LineEnd(last) - std::min(layout.LineEnd(last), document_.SelectionEnd())));
  }
  const std::size_t line = layout.LineOf(static_cast<std::size_t>(position));
  return static_cast<LRESULT>(layout.LineEnd(line) - layout.LineStart(line));
}

LRESULT TextView::PositionOf(WPARAM wParam) const {
  const auto position = static_cast<std::size_t>(wParam);
  // The position just after the last character is still valid, as the caret can stand there.
  if (position > document_.Length()) return -1;
  const RECT area = TextArea();
  const std::size_t line = document_.Layout().LineOf(position);
  const int x = area.left + document_.Layout().XOf(line, position);
  const int y =
      area.top + static_cast<int>(static_cast<std::ptrdiff_t>(line) - static_cast<std::ptrdiff_t>(topLine_)) *
                     lineHeight_;
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

}  // namespace huesway::win
