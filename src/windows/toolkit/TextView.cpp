// The text view: its window class, the edit box's messages, keys, mouse, clipboard, IME, the
// scroll bar and the drawing of the visible lines.
#include "TextView.h"

#include <imm.h>
#include <windowsx.h>

#include <algorithm>

#include "Clipboard.h"
#include "OffscreenBitmap.h"
#include "Text.h"
#include "WindowClass.h"
#include "WindowThunk.h"

namespace huesway::win {
namespace {

using textview::Motion;

constexpr wchar_t kTextViewClass[] = L"HueswayTextView";
// Space between the frame and the text, left and right, in pixels.
constexpr int kMargin = 1;
constexpr UINT_PTR kDragTimer = 1;
constexpr UINT kDragInterval = 50;

// The context menu's commands, in the edit box's order.
enum MenuCommand : UINT {
  kMenuUndo = 1,
  kMenuCut,
  kMenuCopy,
  kMenuPaste,
  kMenuDelete,
  kMenuSelectAll,
};

bool KeyDown(int key) { return GetKeyState(key) < 0; }

int CaretWidth() {
  DWORD width = 1;
  SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &width, 0);
  return std::max<int>(1, static_cast<int>(width));
}

// EM_GETSEL and EM_CHARFROMPOS pack two 16-bit values.
LRESULT PackWords(std::size_t low, std::size_t high) {
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}

}  // namespace

int DcCharWidths::Measure(std::u16string_view character) {
  SIZE size{};
  if (!dc_ || !GetTextExtentPoint32W(dc_, WidePtr(character), static_cast<int>(character.size()), &size))
    return 0;
  return size.cx;
}

TextView::TextView(Form& form, TwipsRect place, TextViewDesign design)
    : Control(form, place, design.font), design_(std::move(design)), document_(widths_) {}

TextView::~TextView() {
  // While the whole object is there to take the window's last messages.
  DestroyControlWindow();
}

void TextView::Create() {
  RegisterClassOnce(
      {kTextViewClass, ThunkWindowProc<TextView>, LoadCursorW(nullptr, IDC_IBEAM), nullptr, CS_DBLCLKS});
  topLine_ = 0;
  focused_ = false;
  selecting_ = false;
  wheelRemainder_ = 0;
  measureDc_.emplace(nullptr);
  widths_.SetDc(measureDc_->Get());
  document_.SetText(design_.text);
  // The creation's WM_SIZE and the WM_SETFONT after it lay the text out.
  CreateControlWindow(kTextViewClass, u"", WS_TABSTOP | WS_VSCROLL, WS_EX_CLIENTEDGE, this);
}

void TextView::OnDestroyed() {
  Control::OnDestroyed();
  hwnd_ = nullptr;
  scrollShown_.reset();
  measureFont_.reset();
  measureDc_.reset();
  widths_.SetDc(nullptr);
  font_ = nullptr;
}

std::u16string TextView::Text() {
  EnsureLoaded();
  return document_.Text();
}

void TextView::SetText(std::u16string_view text) {
  EnsureLoaded();
  document_.SetText(text);
  topLine_ = 0;
  if (hwnd_) Edited();
}

// ---------------------------------------------------------------------------------------------
// Geometry, scrolling and the caret

void TextView::ApplyFont(HFONT font) {
  font_ = font;
  measureFont_.reset();
  if (measureDc_) measureFont_.emplace(measureDc_->Get(), font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  if (measureDc_) GetTextMetricsW(measureDc_->Get(), &metrics);
  lineHeight_ = std::max<int>(1, metrics.tmHeight);
  // Tab stops every eight average characters, as the edit box sets them by default.
  document_.FontChanged(std::max<int>(1, 8 * metrics.tmAveCharWidth));
  if (focused_) {
    CreateCaret(hwnd_, nullptr, CaretWidth(), lineHeight_);
    ShowCaret(hwnd_);
  }
}

RECT TextView::TextArea() const {
  RECT client{};
  if (hwnd_) GetClientRect(hwnd_, &client);
  client.left += kMargin;
  client.right = std::max(client.left, client.right - kMargin);
  return client;
}

int TextView::VisibleLines() const {
  const RECT area = TextArea();
  return std::max(1, static_cast<int>(area.bottom - area.top) / lineHeight_);
}

std::size_t TextView::MaxTopLine() const {
  const std::size_t lines = document_.Layout().LineCount();
  const auto visible = static_cast<std::size_t>(VisibleLines());
  return lines > visible ? lines - visible : 0;
}

void TextView::UpdateScrollBar() {
  if (!hwnd_) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  // Always there, disabled while everything shows, so that the text width never changes.
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = static_cast<int>(document_.Layout().LineCount()) - 1;
  info.nPage = static_cast<UINT>(VisibleLines());
  info.nPos = static_cast<int>(topLine_);
  // Setting the bar repaints it, which costs more than a key's whole edit: only on a change.
  if (scrollShown_ && info.nMax == scrollShown_->nMax && info.nPage == scrollShown_->nPage &&
      info.nPos == scrollShown_->nPos) {
    return;
  }
  scrollShown_ = info;
  SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
}

void TextView::ScrollTo(std::ptrdiff_t line) {
  const auto target = static_cast<std::size_t>(
      std::clamp<std::ptrdiff_t>(line, 0, static_cast<std::ptrdiff_t>(MaxTopLine())));
  if (target == topLine_) return;
  topLine_ = target;
  UpdateScrollBar();
  InvalidateRect(hwnd_, nullptr, FALSE);
  UpdateCaret();
}

void TextView::ScrollCaretIntoView() {
  const std::size_t line = document_.CaretLine();
  const auto visible = static_cast<std::size_t>(VisibleLines());
  if (line < topLine_) {
    topLine_ = line;
  } else if (line >= topLine_ + visible) {
    topLine_ = line - visible + 1;
  }
  topLine_ = std::min(topLine_, MaxTopLine());
}

POINT TextView::CaretPoint() const {
  const RECT area = TextArea();
  const std::size_t line = document_.CaretLine();
  // Blanks that hang past the edge do not take the caret out of the box.
  const int x = std::min<int>(area.left + document_.CaretX(), std::max<int>(area.left, area.right - 1));
  const auto row = static_cast<std::ptrdiff_t>(line) - static_cast<std::ptrdiff_t>(topLine_);
  const std::ptrdiff_t rows = std::clamp<std::ptrdiff_t>(row, -1, VisibleLines() + 1);
  return {x, area.top + static_cast<int>(rows) * lineHeight_};
}

void TextView::UpdateCaret() {
  if (!focused_ || !hwnd_) return;
  const POINT point = CaretPoint();
  SetCaretPos(point.x, point.y);
  if (HIMC context = ImmGetContext(hwnd_)) {
    COMPOSITIONFORM form{};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = point;
    ImmSetCompositionWindow(context, &form);
    ImmReleaseContext(hwnd_, context);
  }
}

void TextView::Refresh(bool scrollToCaret) {
  if (!hwnd_) return;
  if (scrollToCaret) ScrollCaretIntoView();
  topLine_ = std::min(topLine_, MaxTopLine());
  UpdateScrollBar();
  InvalidateRect(hwnd_, nullptr, FALSE);
  UpdateCaret();
}

void TextView::Edited() {
  Refresh(true);
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

TextView::Hit TextView::HitTest(int x, int y) const {
  const RECT area = TextArea();
  const auto& layout = document_.Layout();
  const int rowFromTop = y >= area.top ? (y - area.top) / lineHeight_ : -1 - (area.top - y - 1) / lineHeight_;
  const std::ptrdiff_t line =
      std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(topLine_) + rowFromTop, 0,
                                 static_cast<std::ptrdiff_t>(layout.LineCount()) - 1);
  const auto index = static_cast<std::size_t>(line);
  const std::size_t position = layout.PositionAt(index, x - area.left);
  const bool wrapped = index + 1 < layout.LineCount() && !layout.EndsWithBreak(index);
  return {position, wrapped && position == layout.LineLimit(index)};
}

// ---------------------------------------------------------------------------------------------
// Messages

LRESULT TextView::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      // The control learns its window only when CreateWindowEx returns; the first WM_SIZE
      // arrives before that.
      hwnd_ = hwnd;
      break;
    case WM_NCDESTROY:
      hwnd_ = nullptr;
      break;
    case WM_SETFONT:
      ApplyFont(reinterpret_cast<HFONT>(wParam));
      Refresh(false);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE: {
      const RECT area = TextArea();
      if (document_.Layout().LineWidth() != area.right - area.left)
        document_.SetLineWidth(area.right - area.left);
      Refresh(false);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PaintScope paint(hwnd);
      PaintContent(paint.Get());
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintContent(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_SETFOCUS:
      focused_ = true;
      CreateCaret(hwnd, nullptr, CaretWidth(), lineHeight_);
      UpdateCaret();
      ShowCaret(hwnd);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      DestroyCaret();
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE: {
      // A multi-line edit box takes every key but Tab (Ctrl+Tab types one) and Esc, which
      // the form's dialog keys handle.
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      const bool dialogKey = msg && msg->message == WM_KEYDOWN &&
                             ((msg->wParam == VK_TAB && !KeyDown(VK_CONTROL)) || msg->wParam == VK_ESCAPE);
      if (!dialogKey) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_KEYDOWN:
      if (OnKeyDown(wParam)) return 0;
      break;
    case WM_SYSKEYDOWN:
      // Alt+Backspace undoes, as in the edit box.
      if (wParam == VK_BACK && (lParam & (LPARAM{1} << 29))) {
        Undo();
        return 0;
      }
      break;
    case WM_CHAR:
      OnChar(static_cast<wchar_t>(wParam));
      return 0;
    case WM_IME_CHAR:
      OnChar(static_cast<wchar_t>(wParam));
      return 0;
    case WM_IME_COMPOSITION:
      if (lParam & GCS_RESULTSTR) {
        OnImeResult();
        // The composition window still shows what is left; the result is in the text already
        // and must not come again as WM_IME_CHAR.
        const LPARAM rest =
            lParam & ~(GCS_RESULTSTR | GCS_RESULTREADSTR | GCS_RESULTCLAUSE | GCS_RESULTREADCLAUSE);
        return rest ? DefWindowProcW(hwnd, message, wParam, rest) : 0;
      }
      break;
    case WM_IME_STARTCOMPOSITION:
      UpdateCaret();
      if (HIMC context = ImmGetContext(hwnd)) {
        LOGFONTW logFont{};
        if (font_ && GetObjectW(font_, sizeof(logFont), &logFont)) ImmSetCompositionFontW(context, &logFont);
        ImmReleaseContext(hwnd, context);
      }
      break;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      const Hit hit = HitTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      document_.PlaceCaret(hit.position, (wParam & MK_SHIFT) != 0,
                           hit.atLineEnd ? textview::Affinity::Upstream : textview::Affinity::Downstream);
      selecting_ = true;
      SetCapture(hwnd);
      Refresh(true);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      const Hit hit = HitTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      document_.SelectWordAt(hit.position);
      Refresh(true);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (selecting_ && (wParam & MK_LBUTTON)) DragTo(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_TIMER:
      if (wParam == kDragTimer && selecting_) {
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(hwnd, &cursor);
        DragTo(cursor.x, cursor.y);
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      if (selecting_) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      selecting_ = false;
      if (dragTimer_) KillTimer(hwnd, kDragTimer);
      dragTimer_ = false;
      return 0;
    case WM_RBUTTONDOWN:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      return 0;
    case WM_CONTEXTMENU: {
      int x = GET_X_LPARAM(lParam);
      int y = GET_Y_LPARAM(lParam);
      if (lParam == -1) {
        // From the keyboard: at the caret.
        POINT point = CaretPoint();
        point.y += lineHeight_;
        ClientToScreen(hwnd, &point);
        x = point.x;
        y = point.y;
      }
      ShowContextMenu(x, y);
      return 0;
    }
    case WM_VSCROLL:
      OnVerticalScroll(LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;

    case WM_GETTEXT:
      return GetText(wParam, reinterpret_cast<wchar_t*>(lParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(document_.Length());
    case WM_SETTEXT:
      SetText(lParam ? std::u16string_view(reinterpret_cast<const char16_t*>(lParam))
                     : std::u16string_view());
      return TRUE;
    case EM_GETSEL: {
      const std::size_t start = document_.SelectionStart();
      const std::size_t end = document_.SelectionEnd();
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
      return start > 0xFFFF || end > 0xFFFF ? -1 : PackWords(start, end);
    }
    case EM_SETSEL:
      return SetSelection(wParam, lParam);
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      document_.ReplaceSelection(text ? std::u16string_view(text) : std::u16string_view());
      if (!wParam) document_.ClearUndo();
      Edited();
      return 0;
    }
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(document_.Layout().LineCount());
    case EM_LINEFROMCHAR: {
      const auto position = static_cast<std::ptrdiff_t>(static_cast<INT_PTR>(wParam));
      if (position < 0) {
        return static_cast<LRESULT>(document_.HasSelection()
                                        ? document_.Layout().LineOf(document_.SelectionStart())
                                        : document_.CaretLine());
      }
      return static_cast<LRESULT>(document_.Layout().LineOf(static_cast<std::size_t>(position)));
    }
    case EM_LINEINDEX: {
      const auto line = static_cast<std::ptrdiff_t>(static_cast<INT_PTR>(wParam));
      const std::size_t index = line < 0 ? document_.CaretLine() : static_cast<std::size_t>(line);
      if (index >= document_.Layout().LineCount()) return -1;
      return static_cast<LRESULT>(document_.Layout().LineStart(index));
    }
    case EM_LINELENGTH: {
      const auto& layout = document_.Layout();
      const auto position = static_cast<std::ptrdiff_t>(static_cast<INT_PTR>(wParam));
      if (position < 0) {
        // The characters on the selection's lines that are not selected.
        const std::size_t first = layout.LineOf(document_.SelectionStart());
        const std::size_t last = layout.LineOf(document_.SelectionEnd());
        return static_cast<LRESULT>(
            (document_.SelectionStart() - layout.LineStart(first)) +
            (layout.LineEnd(last) - std::min(layout.LineEnd(last), document_.SelectionEnd())));
      }
      const std::size_t line = layout.LineOf(static_cast<std::size_t>(position));
      return static_cast<LRESULT>(layout.LineEnd(line) - layout.LineStart(line));
    }
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LRESULT>(topLine_);
    case EM_LINESCROLL:
      ScrollTo(static_cast<std::ptrdiff_t>(topLine_) + static_cast<int>(lParam));
      return TRUE;
    case EM_SCROLLCARET:
      Refresh(true);
      return TRUE;
    case EM_POSFROMCHAR: {
      const std::size_t position = static_cast<std::size_t>(wParam);
      if (position > document_.Length()) return -1;
      const RECT area = TextArea();
      const std::size_t line = document_.Layout().LineOf(position);
      const int x = area.left + document_.Layout().XOf(line, position);
      const int y = area.top + static_cast<int>(static_cast<std::ptrdiff_t>(line) -
                                                static_cast<std::ptrdiff_t>(topLine_)) *
                                   lineHeight_;
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    case EM_CHARFROMPOS: {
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
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT TextView::GetText(WPARAM size, wchar_t* buffer) const {
  if (!buffer || size == 0) return 0;
  const std::size_t copied = std::min<std::size_t>(document_.Length(), static_cast<std::size_t>(size) - 1);
  document_.Buffer().CopyTo(0, copied, reinterpret_cast<char16_t*>(buffer));
  buffer[copied] = L'\0';
  return static_cast<LRESULT>(copied);
}

LRESULT TextView::SetSelection(WPARAM start, LPARAM end) {
  const auto from = static_cast<std::ptrdiff_t>(static_cast<INT_PTR>(start));
  const auto to = static_cast<std::ptrdiff_t>(end);
  const std::size_t length = document_.Length();
  if (from < 0) {
    // -1: no selection, the caret stays.
    document_.PlaceCaret(document_.Caret(), false);
  } else {
    const std::size_t caret = to < 0 ? length : static_cast<std::size_t>(to);
    document_.Select(static_cast<std::size_t>(from), caret);
  }
  // As in the edit box, the view does not move until EM_SCROLLCARET.
  Refresh(false);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Keyboard, mouse, scrolling

bool TextView::OnKeyDown(WPARAM key) {
  const bool shift = KeyDown(VK_SHIFT);
  const bool control = KeyDown(VK_CONTROL);
  const auto page = static_cast<std::size_t>(VisibleLines());
  switch (key) {
    case VK_LEFT:
      document_.Move(control ? Motion::WordLeft : Motion::Left, shift);
      break;
    case VK_RIGHT:
      document_.Move(control ? Motion::WordRight : Motion::Right, shift);
      break;
    case VK_UP:
      document_.Move(Motion::Up, shift);
      break;
    case VK_DOWN:
      document_.Move(Motion::Down, shift);
      break;
    case VK_HOME:
      document_.Move(control ? Motion::TextStart : Motion::LineStart, shift);
      break;
    case VK_END:
      document_.Move(control ? Motion::TextEnd : Motion::LineEnd, shift);
      break;
    case VK_PRIOR:
      // The view moves by a page and the caret with it.
      topLine_ = topLine_ > page ? topLine_ - page : 0;
      document_.Move(Motion::PageUp, shift, page);
      break;
    case VK_NEXT:
      topLine_ = std::min(topLine_ + page, MaxTopLine());
      document_.Move(Motion::PageDown, shift, page);
      break;
    case VK_DELETE:
      if (shift) {
        Cut();
        return true;
      }
      document_.DeleteForward();
      Edited();
      return true;
    case VK_TAB:
      // Tab itself moves the focus; Ctrl+Tab types one, as in a multi-line edit box.
      if (!control) return false;
      document_.ReplaceSelection(u"\t", true);
      Edited();
      return true;
    case VK_INSERT:
      if (shift) {
        Paste();
      } else if (control) {
        Copy();
      }
      return true;
    default:
      return false;
  }
  Refresh(true);
  return true;
}

void TextView::OnChar(wchar_t c) {
  switch (c) {
    case L'\b':
      document_.DeleteBackward();
      Edited();
      return;
    case L'\r':
    case L'\n':
      document_.ReplaceSelection(u"\r\n", true);
      Edited();
      return;
    case 0x01:  // Ctrl+A, when no menu shortcut took it
      document_.SelectAll();
      Refresh(false);
      return;
    case 0x03:  // Ctrl+C
      Copy();
      return;
    case 0x16:  // Ctrl+V
      Paste();
      return;
    case 0x18:  // Ctrl+X
      Cut();
      return;
    case 0x1A:  // Ctrl+Z
      Undo();
      return;
    default:
      break;
  }
  // Other control characters (Esc, Ctrl+Backspace's 0x7F) type nothing; a tab does, unless
  // it comes from the Ctrl+Tab that typed one already.
  if ((c < 0x20 && c != L'\t') || c == 0x7F || (c == L'\t' && KeyDown(VK_CONTROL))) return;
  const char16_t unit = static_cast<char16_t>(c);
  document_.ReplaceSelection(std::u16string_view(&unit, 1), true);
  Edited();
}

void TextView::OnImeResult() {
  HIMC context = ImmGetContext(hwnd_);
  if (!context) return;
  const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
  std::u16string result;
  if (bytes > 0) {
    result.resize(static_cast<std::size_t>(bytes) / sizeof(wchar_t));
    ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(), static_cast<DWORD>(bytes));
  }
  ImmReleaseContext(hwnd_, context);
  if (result.empty()) return;
  document_.ReplaceSelection(result, true);
  Edited();
}

void TextView::DragTo(int x, int y) {
  const RECT area = TextArea();
  // Past the top or bottom the view follows the mouse a line at a time, also while it keeps
  // still there.
  const bool outside = y < area.top || y >= area.bottom;
  if (outside) ScrollTo(static_cast<std::ptrdiff_t>(topLine_) + (y < area.top ? -1 : 1));
  if (outside != dragTimer_) {
    if (outside) {
      SetTimer(hwnd_, kDragTimer, kDragInterval, nullptr);
    } else {
      KillTimer(hwnd_, kDragTimer);
    }
    dragTimer_ = outside;
  }
  const Hit hit = HitTest(x, y);
  document_.PlaceCaret(hit.position, true,
                       hit.atLineEnd ? textview::Affinity::Upstream : textview::Affinity::Downstream);
  Refresh(true);
}

void TextView::OnVerticalScroll(WORD code) {
  const auto top = static_cast<std::ptrdiff_t>(topLine_);
  const std::ptrdiff_t page = VisibleLines();
  switch (code) {
    case SB_LINEUP:
      ScrollTo(top - 1);
      break;
    case SB_LINEDOWN:
      ScrollTo(top + 1);
      break;
    case SB_PAGEUP:
      ScrollTo(top - page);
      break;
    case SB_PAGEDOWN:
      ScrollTo(top + page);
      break;
    case SB_TOP:
      ScrollTo(0);
      break;
    case SB_BOTTOM:
      ScrollTo(static_cast<std::ptrdiff_t>(MaxTopLine()));
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The message carries 16 bits of the position; the bar itself holds all 32.
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_TRACKPOS;
      if (GetScrollInfo(hwnd_, SB_VERT, &info)) ScrollTo(info.nTrackPos);
      break;
    }
    default:
      break;
  }
}

void TextView::OnMouseWheel(int delta) {
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  wheelRemainder_ += delta;
  const int notches = wheelRemainder_ / WHEEL_DELTA;
  wheelRemainder_ -= notches * WHEEL_DELTA;
  if (notches == 0 || lines == 0) return;
  const std::ptrdiff_t step = lines == WHEEL_PAGESCROLL ? VisibleLines() : static_cast<std::ptrdiff_t>(lines);
  ScrollTo(static_cast<std::ptrdiff_t>(topLine_) - notches * step);
}

void TextView::ShowContextMenu(int screenX, int screenY) {
  HWND hwnd = hwnd_;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  const bool selection = document_.HasSelection();
  bool canPaste = false;
  if (IsClipboardFormatAvailable(CF_UNICODETEXT)) canPaste = true;
  HMENU menu = CreatePopupMenu();
  const auto item = [menu](UINT id, const wchar_t* caption, bool enabled) {
    AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, caption);
  };
  item(kMenuUndo, L"&Undo", document_.CanUndo());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  item(kMenuCut, L"Cu&t", selection);
  item(kMenuCopy, L"&Copy", selection);
  item(kMenuPaste, L"&Paste", canPaste);
  item(kMenuDelete, L"&Delete", selection);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  item(kMenuSelectAll, L"Select &All", document_.Length() > 0);
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                     screenX, screenY, 0, hwnd, nullptr));
  DestroyMenu(menu);
  switch (chosen) {
    case kMenuUndo:
      Undo();
      break;
    case kMenuCut:
      Cut();
      break;
    case kMenuCopy:
      Copy();
      break;
    case kMenuPaste:
      Paste();
      break;
    case kMenuDelete:
      DeleteSelection();
      break;
    case kMenuSelectAll:
      document_.SelectAll();
      Refresh(false);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Clipboard and undo

void TextView::Copy() {
  if (!document_.HasSelection()) return;
  Clipboard clipboard(hwnd_);
  if (clipboard.Empty()) clipboard.SetText(document_.SelectedText());
}

void TextView::Cut() {
  if (!document_.HasSelection()) return;
  Copy();
  DeleteSelection();
}

void TextView::Paste() {
  std::optional<std::u16string> text;
  {
    const Clipboard clipboard(hwnd_);
    text = clipboard.Text();
  }
  if (!text || text->empty()) return;
  document_.ReplaceSelection(*text);
  Edited();
}

void TextView::DeleteSelection() {
  if (!document_.HasSelection()) return;
  document_.ReplaceSelection({});
  Edited();
}

void TextView::Undo() {
  if (document_.Undo()) Edited();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TextView::PaintContent(HDC target) {
  HWND hwnd = hwnd_;
  if (!hwnd || !target) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  // Drawn off screen and copied at once, so that a repaint never flickers.
  const OffscreenBitmap memory(target, client.right, client.bottom);
  if (!memory) return;
  FillRect(memory.Dc(), &client, GetSysColorBrush(COLOR_WINDOW));
  const SelectScope selectedFont(memory.Dc(), font_);
  const RECT area = TextArea();
  const auto& layout = document_.Layout();
  // Whole lines only, as the edit box shows them.
  const std::size_t last = std::min(layout.LineCount(), topLine_ + static_cast<std::size_t>(VisibleLines()));
  for (std::size_t line = topLine_; line < last; ++line) {
    DrawLine(memory.Dc(), line, area.top + static_cast<int>(line - topLine_) * lineHeight_, area);
  }
  BitBlt(target, 0, 0, client.right, client.bottom, memory.Dc(), 0, 0, SRCCOPY);
}

void TextView::DrawLine(HDC dc, std::size_t line, int y, const RECT& area) {
  const auto& layout = document_.Layout();
  const std::size_t start = layout.LineStart(line);
  const std::size_t end = layout.LineEnd(line);
  if (end == start) return;
  lineText_.resize(end - start);
  document_.Buffer().CopyTo(start, end - start, lineText_.data());
  // A tab is drawn as the blank it advances over.
  std::replace(lineText_.begin(), lineText_.end(), u'\t', u' ');
  layout.Advances(line, start, end, advances_);

  std::size_t selectedFrom = end;
  std::size_t selectedTo = end;
  if (focused_ && document_.HasSelection()) {
    selectedFrom = std::clamp(document_.SelectionStart(), start, end);
    selectedTo = std::clamp(document_.SelectionEnd(), start, end);
  }
  int x = area.left;
  DrawRun(dc, start, selectedFrom, start, x, y, area, false);
  DrawRun(dc, selectedFrom, selectedTo, start, x, y, area, true);
  DrawRun(dc, selectedTo, end, start, x, y, area, false);
}

void TextView::DrawRun(HDC dc, std::size_t from, std::size_t to, std::size_t lineStart, int& x, int y,
                       const RECT& area, bool selected) {
  const int left = x;
  if (from >= to || left >= area.right) return;
  // Only the stretch of the run inside the box goes to GDI, so that no coordinate runs past the
  // box however long the line (hanging blanks); a pair cut by the edge stays whole.
  const std::size_t offset = from - lineStart;
  const std::size_t count = to - from;
  std::size_t shown = 0;
  int right = left;
  while (shown < count && right < area.right) right += advances_[offset + shown++];
  if (shown < count && textview::IsHighSurrogate(lineText_[offset + shown - 1]))
    right += advances_[offset + shown++];
  x = right;
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const RECT box{left, y, std::min<LONG>(right, area.right), std::min<LONG>(y + lineHeight_, area.bottom)};
  ExtTextOutW(dc, left, y, ETO_CLIPPED | ETO_OPAQUE, &box, WidePtr(lineText_) + offset,
              static_cast<UINT>(shown), advances_.data() + offset);
}

}  // namespace huesway::win
