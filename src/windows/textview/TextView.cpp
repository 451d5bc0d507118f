// The text view: its window, the router of its messages, focus and caret, keys, mouse, IME,
// the scroll bar, the context menu and the clipboard.
#include "TextView.h"

#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "Clipboard.h"
#include "Handles.h"
#include "Text.h"
#include "TextViewAccessible.h"

namespace huesway::win {
namespace {

using textview::Motion;

constexpr wchar_t kTextViewClass[] = L"HueswayTextView";
// Space between the frame and the text, left and right, in pixels.
constexpr int kMargin = 1;
// Names the timer that DragTo starts and stops; OnTimer leaves a WM_TIMER with another id
// unanswered.
constexpr UINT_PTR kDragTimer = 1;
// In milliseconds: about ten ticks a second, so at AutoScrollLines' most, 3 lines a tick, a drag
// scrolls some 30 lines a second.
constexpr UINT kDragInterval = 100;

// The context menu's commands, in the edit box's order.
enum MenuCommand : UINT {
  // Starts at 1 because TrackPopupMenu with TPM_RETURNCMD gives 0 when the menu is closed without
  // a choice.
  kMenuUndo = 1,
  kMenuCut,
  kMenuCopy,
  kMenuPaste,
  kMenuDelete,
  kMenuSelectAll,
};

// The high bit of GetKeyState's SHORT marks a key as down, which makes the value negative. The
// state is that of the message being handled, not of the keyboard at this instant.
bool KeyDown(int key) { return GetKeyState(key) < 0; }

// The width stays 1 if the system call fails, and a caret of width 0 is raised to 1.
int CaretWidth() {
  DWORD width = 1;
  SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &width, 0);
  return std::max<int>(1, static_cast<int>(width));
}

// The macros keep the sign: while the box has the capture, a pointer left of or above it gives
// negative coordinates, which LOWORD would turn into large positive ones.
POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

int AutoScrollLines(int distance, int lineHeight) {
  if (distance <= 0) return 0;
  const int lines = distance / std::max(1, lineHeight);
  return lines < 3 ? 1 : lines < 6 ? 2 : 3;
}

// The base takes design.font before design is moved from, as bases are initialized first.
// document_ is handed widths_, so widths_ has to stay declared ahead of it in the class.
TextView::TextView(ControlOwner& form, TwipsRect place, TextViewDesign design)
    : CustomControl(form, place, design.font), design_(std::move(design)), document_(widths_) {}

TextView::~TextView() {
  // While the whole object is there to take the window's last messages.
  DestroyControlWindow();
}

// Puts the view's state back to its start, since the object can have had a window before, and
// loads the design's text. The measuring DC has to exist before the window does: creation already
// brings WM_SIZE and WM_SETFONT, whose handlers lay out and measure.
void TextView::Create() {
  topLine_ = 0;
  focused_ = false;
  selecting_ = false;
  wheelRemainder_ = 0;
  measureDc_.emplace(nullptr);
  widths_.SetDc(measureDc_->Get());
  document_.SetText(design_.text);
  // The creation's WM_SIZE and the WM_SETFONT after it lay the text out.
  CreateCustomWindow(kTextViewClass, LoadCursorW(nullptr, IDC_IBEAM), CS_DBLCLKS, WS_TABSTOP | WS_VSCROLL,
                     WS_EX_CLIENTEDGE);
}

void TextView::OnDestroyed() {
  Control::OnDestroyed();
  hwnd_ = nullptr;
  // Forgotten so that a later window gets its bar set even when the numbers happen to be the same.
  scrollShown_.reset();
  // The font selection was made in measureDc_, so it goes before the DC; widths_ is then told that
  // it has no DC any more.
  measureFont_.reset();
  measureDc_.reset();
  widths_.SetDc(nullptr);
  font_ = nullptr;
}

std::u16string TextView::Text() {
  EnsureLoaded();
  return document_.Text();
}

std::u16string_view TextView::TextInPlace() {
  EnsureLoaded();
  return document_.TextInPlace();
}

void TextView::SetText(std::u16string_view text) {
  EnsureLoaded();
  document_.SetText(text);
  TextReplaced();
}

void TextView::SetText(std::u16string&& text) {
  EnsureLoaded();
  document_.SetText(std::move(text));
  TextReplaced();
}

void TextView::TextReplaced() {
  topLine_ = 0;
  modified_ = false;
  // Without a window there is nothing to draw or announce; the text and the two fields above are
  // already in place for later.
  if (!hwnd_) return;
  Refresh(true);
  // A multi-line edit box tells its parent nothing of a new text; assistive technology hears it.
  NotifyTextView(hwnd_, TextViewChange::Text);
}

// ---------------------------------------------------------------------------------------------
// The router

std::optional<LRESULT> TextView::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A handler returns a value when it has answered the message and nullopt when it has not.
  // Messages without a case of their own go to the edit box's protocol.
  switch (message) {
    case WM_NCCREATE:
      return OnNcCreate(hwnd);
    case WM_NCDESTROY:
      return OnNcDestroy();
    case WM_SETFONT:
      return OnSetFont(reinterpret_cast<HFONT>(wParam));
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
      return OnSize();
    case WM_SETFOCUS:
      return OnSetFocus();
    case WM_KILLFOCUS:
      return OnKillFocus();
    case WM_GETDLGCODE:
      return OnGetDialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
      return OnKeyDown(wParam);
    case WM_SYSKEYDOWN:
      return OnSysKeyDown(wParam, lParam);
    case WM_CHAR:
    case WM_IME_CHAR:
      return OnChar(static_cast<wchar_t>(wParam));
    case WM_IME_COMPOSITION:
      return OnImeComposition(hwnd, wParam, lParam);
    case WM_IME_STARTCOMPOSITION:
      return OnImeStartComposition();
    case WM_LBUTTONDOWN:
      return OnButtonDown(wParam, PointOf(lParam));
    case WM_LBUTTONDBLCLK:
      return OnDoubleClick(PointOf(lParam));
    case WM_MOUSEMOVE:
      return OnMouseMove(wParam, PointOf(lParam));
    case WM_TIMER:
      return OnTimer(wParam);
    case WM_LBUTTONUP:
      return OnButtonUp();
    case WM_CAPTURECHANGED:
      return OnCaptureChanged();
    case WM_RBUTTONDOWN:
      return OnRightButtonDown();
    case WM_CONTEXTMENU:
      return OnContextMenu(lParam);
    case WM_VSCROLL:
      return OnVerticalScroll(LOWORD(wParam));
    case WM_MOUSEWHEEL:
      return OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
    case WM_GETOBJECT:
      return OnGetObject(wParam, lParam);
    case WM_DESTROY:
      // Clients holding the box's objects are told it is gone, while the window still exists.
      ReleaseTextViewObjects(hwnd_);
      return std::nullopt;
    default:
      return OnEditMessage(message, wParam, lParam);
  }
}

std::optional<LRESULT> TextView::OnNcCreate(HWND hwnd) {
  // The control learns its window only when CreateWindowEx returns; the first WM_SIZE arrives
  // before that.
  hwnd_ = hwnd;
  return std::nullopt;
}

// WM_NCDESTROY is the last message a window gets. From here on the methods that test hwnd_ do
// nothing instead of using a dead handle.
std::optional<LRESULT> TextView::OnNcDestroy() {
  hwnd_ = nullptr;
  return std::nullopt;
}

std::optional<LRESULT> TextView::OnSetFont(HFONT font) {
  // The font comes first, because Refresh works out the visible lines and the caret's place from
  // the new line height.
  ApplyFont(font);
  Refresh(false);
  return 0;
}

std::optional<LRESULT> TextView::OnSize() {
  const RECT area = TextArea();
  // Wrapping depends on the width alone. A change of height skips the new layout and only alters
  // how many lines show, which Refresh takes into account.
  if (document_.Layout().LineWidth() != area.right - area.left)
    document_.SetLineWidth(area.right - area.left);
  Refresh(false);
  return 0;
}

std::optional<LRESULT> TextView::OnGetObject(WPARAM wParam, LPARAM lParam) {
  return AnswerTextViewObject(hwnd_, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Geometry, scrolling and the caret

void TextView::ApplyFont(HFONT font) {
  font_ = font;
  measureFont_.reset();
  // WM_SETFONT with a null font means the system font, so that is what gets measured.
  if (measureDc_) measureFont_.emplace(measureDc_->Get(), font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  if (measureDc_) GetTextMetricsW(measureDc_->Get(), &metrics);
  // Never 0, even without a DC, when the metrics stay zeroed: VisibleLines and LineAt divide by
  // it.
  lineHeight_ = std::max<int>(1, metrics.tmHeight);
  // The widths drop the old font before the document hears of the change, since the document
  // measures through them.
  widths_.FontChanged();
  // Tab stops every eight average characters, as the edit box sets them by default.
  tabWidth_ = std::max<int>(1, 8 * metrics.tmAveCharWidth);
  document_.FontChanged(tabWidth_);
  // The caret is as high as a line, so it is made anew. CreateCaret replaces the old one with a
  // hidden one, hence the cleared flag; the next UpdateCaret shows it.
  if (focused_) {
    CreateCaret(hwnd_, nullptr, CaretWidth(), lineHeight_);
    caretShown_ = false;
  }
}

// In client pixels: a client area 200 wide gives 1 to 199, a line width of 198. Without a window,
// or in a very narrow one, the width is 0 and not negative.
RECT TextView::TextArea() const {
  RECT client{};
  if (hwnd_) GetClientRect(hwnd_, &client);
  client.left += kMargin;
  client.right = std::max(client.left, client.right - kMargin);
  return client;
}

// Whole lines only: 100 pixels at 16 a line make 6, and the 4 pixels left over do not count. At
// least 1, so that paging always moves.
int TextView::VisibleLines() const {
  const RECT area = TextArea();
  return std::max(1, static_cast<int>(area.bottom - area.top) / lineHeight_);
}

// The top line at which the last line stands at the bottom: 50 lines with 6 visible give 44. The
// comparison keeps the unsigned subtraction from wrapping when the text is shorter than the view.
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
  // The last line's index, not the count. The system lets the thumb go to nMax - nPage + 1, so 50
  // lines with 6 visible give 49 - 6 + 1 = 44, the same as MaxTopLine.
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

// Takes a signed line so that callers can subtract freely: a target above the first line becomes
// 0, one past the end MaxTopLine. When the view is there already, nothing is repainted.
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
  // A caret far out of view is placed just outside it. This keeps the row within int and the
  // product below small, however many lines lie between.
  const std::ptrdiff_t rows = std::clamp<std::ptrdiff_t>(row, -1, VisibleLines() + 1);
  return {x, area.top + static_cast<int>(rows) * lineHeight_};
}

void TextView::UpdateCaret() {
  if (!focused_ || !hwnd_) return;
  const POINT point = CaretPoint();
  const auto row = static_cast<std::ptrdiff_t>(document_.CaretLine()) - static_cast<std::ptrdiff_t>(topLine_);
  // Only whole lines show; a caret off them would stand in the strip below or over the frame.
  const bool inView = row >= 0 && row < VisibleLines();
  if (inView) {
    SetCaretPos(point.x, point.y);
    // Windows counts calls of HideCaret, and each needs its own ShowCaret. caretShown_ keeps the
    // two in step, so that a caret hidden once is not hidden again.
    if (!caretShown_) ShowCaret(hwnd_);
    caretShown_ = true;
  } else if (caretShown_) {
    HideCaret(hwnd_);
    caretShown_ = false;
  }
  // The IME's composition window is moved along even when the caret is out of view; CaretPoint
  // then gives a place next to the visible lines.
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
  // Needed without scrolling to the caret too: the text may have become shorter or the box taller
  // since. The steps below all read topLine_, so it is settled before them.
  topLine_ = std::min(topLine_, MaxTopLine());
  UpdateScrollBar();
  InvalidateRect(hwnd_, nullptr, FALSE);
  UpdateCaret();
  NotifyTextView(hwnd_, TextViewChange::Selection);
}

// The flag is set and the view brought up to date before the parent hears of the edit. Its handler
// runs inside Notify and may read the text or set a new one, which clears modified_; setting the
// flag afterwards would undo that.
void TextView::Edited() {
  modified_ = true;
  Refresh(true);
  NotifyTextView(hwnd_, TextViewChange::Text);
  Notify(EN_UPDATE);
  Notify(EN_CHANGE);
}

// SendMessageW returns only when the parent has handled the code, so the text, the focus or the
// window itself may be different afterwards. hwnd_ is therefore tested at each call.
void TextView::Notify(WORD code) {
  if (!hwnd_) return;
  if (HWND parent = GetParent(hwnd_)) {
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), code),
                 reinterpret_cast<LPARAM>(hwnd_));
  }
}

// The window's style is the one place that holds this state. Without a window the box counts as
// editable.
bool TextView::ReadOnly() const { return hwnd_ && (GetWindowLongW(hwnd_, GWL_STYLE) & ES_READONLY) != 0; }

std::u16string_view TextView::Fit(std::u16string_view text) {
  // The selection makes room, as it is about to be replaced. With a limit of 10, 8 units of text
  // and 3 of them selected, 5 are kept and 5 more fit. A text already over its limit leaves a room
  // of 0.
  const std::size_t kept = document_.Length() - (document_.SelectionEnd() - document_.SelectionStart());
  const std::size_t room = limit_ > kept ? limit_ - kept : 0;
  if (text.size() <= room) return text;
  // From here text is longer than room, so text[fits] below is a valid index.
  std::size_t fits = room;
  // A pair or a CR LF goes in whole or not at all.
  if (fits > 0 && ((textview::IsHighSurrogate(text[fits - 1]) && textview::IsLowSurrogate(text[fits])) ||
                   (text[fits - 1] == u'\r' && text[fits] == u'\n'))) {
    --fits;
  }
  Notify(EN_MAXTEXT);
  // A view into the caller's characters, not a copy: it lasts no longer than they do.
  return text.substr(0, fits);
}

void TextView::Replace(std::u16string_view text, bool typed) {
  const std::u16string_view fitting = Fit(text);
  // With a selection an empty text still goes on, and the replacement deletes what is selected.
  // Read-only is not tested here; TypeText and Paste do that before they call.
  if (fitting.empty() && !document_.HasSelection()) {
    // Nothing changes, and the parent hears of an update and a change all the same, as from an
    // edit box at its limit.
    Notify(EN_UPDATE);
    Notify(EN_CHANGE);
    return;
  }
  document_.ReplaceSelection(fitting, typed);
  Edited();
}

std::size_t TextView::LineAt(int y) const {
  const RECT area = TextArea();
  // Above the area the division is turned round, since C++ rounds towards zero and would put y =
  // -1 on row 0. With the top at 0 and lines of 16, -1 to -16 give row -1, and -17 gives row -2.
  const int rowFromTop = y >= area.top ? (y - area.top) / lineHeight_ : -1 - (area.top - y - 1) / lineHeight_;
  // The clamp needs an upper bound of at least 0, so it counts on the layout having a line even
  // for an empty text.
  const std::ptrdiff_t line =
      std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(topLine_) + rowFromTop, 0,
                                 static_cast<std::ptrdiff_t>(document_.Layout().LineCount()) - 1);
  return static_cast<std::size_t>(line);
}

TextView::Hit TextView::HitTest(int x, int y) const {
  const auto& layout = document_.Layout();
  const std::size_t line = LineAt(y);
  const std::size_t position = layout.PositionAt(line, x - TextArea().left);
  // Where a line wraps, one position is both the end of the upper line and the start of the lower.
  // The affinity keeps the caret on the line that was hit.
  return {position, layout.AffinityOn(line, position)};
}

std::size_t TextView::WordHitTest(int x, int y) const {
  return document_.PositionUnder(LineAt(y), x - TextArea().left);
}

// ---------------------------------------------------------------------------------------------
// Focus

std::optional<LRESULT> TextView::OnSetFocus() {
  // Set first, because UpdateCaret returns at once without the focus.
  focused_ = true;
  // The system has one caret for each message queue, so the box makes it on getting the focus and
  // destroys it on losing it.
  CreateCaret(hwnd_, nullptr, CaretWidth(), lineHeight_);
  caretShown_ = false;
  UpdateCaret();
  InvalidateRect(hwnd_, nullptr, FALSE);
  Notify(EN_SETFOCUS);
  return 0;
}

std::optional<LRESULT> TextView::OnKillFocus() {
  focused_ = false;
  DestroyCaret();
  caretShown_ = false;
  // The selection shows only with the focus, so it has to be painted away.
  InvalidateRect(hwnd_, nullptr, FALSE);
  Notify(EN_KILLFOCUS);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Keyboard and IME

std::optional<LRESULT> TextView::OnGetDialogCode(const MSG* message) {
  // A multi-line edit box takes every key but Tab (Ctrl+Tab types one) and Esc, which the
  // form's dialog keys handle.
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  // The message is null when the caller asks in general and not about one key. That counts as no
  // dialog key, and the box then claims them all.
  const bool dialogKey =
      message && message->message == WM_KEYDOWN &&
      ((message->wParam == VK_TAB && !KeyDown(VK_CONTROL)) || message->wParam == VK_ESCAPE);
  if (!dialogKey) code |= DLGC_WANTALLKEYS;
  return code;
}

// TranslateMessage posts a key's WM_CHAR whatever is returned here. A combination mapped both in
// ActionForKey and in CommandForChar would therefore run twice.
std::optional<LRESULT> TextView::OnKeyDown(WPARAM key) {
  const std::optional<KeyAction> action =
      ActionForKey(static_cast<UINT>(key), KeyDown(VK_CONTROL), KeyDown(VK_SHIFT));
  if (!action) return std::nullopt;
  RunKey(*action);
  return 0;
}

void TextView::RunKey(const KeyAction& action) {
  const auto page = static_cast<std::size_t>(VisibleLines());
  switch (action.command) {
    case KeyCommand::Move:
      // The page keys move the view by a page and the caret with it.
      if (action.motion == Motion::PageUp) topLine_ = topLine_ > page ? topLine_ - page : 0;
      // Stops at the last full view: with 44 as the greatest top line and a page of 6, 10 goes to
      // 16 but 42 only to 44. The Refresh below corrects the view if the caret still ends up
      // outside it.
      if (action.motion == Motion::PageDown) topLine_ = std::min(topLine_ + page, MaxTopLine());
      document_.Move(action.motion, action.extend, page);
      Refresh(true);
      return;
    case KeyCommand::DeleteForward:
      // The document knows nothing of the read-only style, so the deletions test it here. Cut,
      // Paste, TypeText and Undo see to it themselves.
      if (ReadOnly()) return;
      EditIfChanged([this] { document_.DeleteForward(); });
      return;
    case KeyCommand::DeleteWordBackward:
      if (ReadOnly()) return;
      EditIfChanged([this] { document_.DeleteWordBackward(); });
      return;
    case KeyCommand::DeleteWordForward:
      if (ReadOnly()) return;
      EditIfChanged([this] { document_.DeleteWordForward(); });
      return;
    case KeyCommand::Cut:
      Cut();
      return;
    case KeyCommand::Copy:
      Copy();
      return;
    case KeyCommand::Paste:
      Paste();
      return;
    case KeyCommand::TypeTab:
      TypeText(u"\t");
      return;
    case KeyCommand::Undo:
      Undo();
      return;
  }
}

std::optional<LRESULT> TextView::OnSysKeyDown(WPARAM key, LPARAM lParam) {
  // Alt+Backspace undoes, as in the edit box.
  if (key == VK_BACK && (lParam & (LPARAM{1} << 29))) {
    RunKey({KeyCommand::Undo});
    return 0;
  }
  return std::nullopt;
}

std::optional<LRESULT> TextView::OnChar(wchar_t c) {
  switch (CommandForChar(c, KeyDown(VK_CONTROL))) {
    case CharCommand::Type: {
      // One UTF-16 unit a message: a character beyond U+FFFF arrives as two, one for each
      // surrogate.
      const char16_t unit = static_cast<char16_t>(c);
      TypeText(std::u16string_view(&unit, 1));
      break;
    }
    case CharCommand::Backspace:
      if (ReadOnly()) break;
      EditIfChanged([this] { document_.DeleteBackward(); });
      break;
    case CharCommand::NewLine:
      // Enter is stored as CR LF and takes two units of the limit. With room for just one, Fit
      // lets in neither.
      TypeText(u"\r\n");
      break;
    case CharCommand::SelectAll:
      document_.SelectAll();
      // The view stays where it is, though the whole text is selected, instead of jumping to the
      // caret.
      Refresh(false);
      break;
    case CharCommand::Copy:
      Copy();
      break;
    case CharCommand::Paste:
      Paste();
      break;
    case CharCommand::Cut:
      Cut();
      break;
    case CharCommand::Undo:
      Undo();
      break;
    case CharCommand::Ignore:
      break;
  }
  return 0;
}

void TextView::TypeText(std::u16string_view text) {
  if (ReadOnly()) return;
  Replace(text, true);
}

std::optional<LRESULT> TextView::OnImeComposition(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (!(lParam & GCS_RESULTSTR)) return std::nullopt;
  OnImeResult();
  // The composition window still shows what is left; the result is in the text already and
  // must not come again as WM_IME_CHAR.
  const LPARAM rest = lParam & ~(GCS_RESULTSTR | GCS_RESULTREADSTR | GCS_RESULTCLAUSE | GCS_RESULTREADCLAUSE);
  // When lParam held nothing but result flags, the rest is 0 and the default procedure is not
  // called.
  return rest ? DefWindowProcW(hwnd, WM_IME_COMPOSITION, wParam, rest) : 0;
}

std::optional<LRESULT> TextView::OnImeStartComposition() {
  // Places the composition window at the caret before it opens; the font set below makes its text
  // match the box's.
  UpdateCaret();
  if (HIMC context = ImmGetContext(hwnd_)) {
    LOGFONTW logFont{};
    if (font_ && GetObjectW(font_, sizeof(logFont), &logFont)) ImmSetCompositionFontW(context, &logFont);
    ImmReleaseContext(hwnd_, context);
  }
  return std::nullopt;
}

void TextView::OnImeResult() {
  HIMC context = ImmGetContext(hwnd_);
  if (!context) return;
  // With no buffer the call gives the size in bytes, without a terminator, or a negative error
  // code. 10 bytes make 5 units; zero or less leaves the result empty, and nothing is typed.
  const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
  std::u16string result;
  if (bytes > 0) {
    result.resize(static_cast<std::size_t>(bytes) / sizeof(wchar_t));
    ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(), static_cast<DWORD>(bytes));
  }
  // Released before typing, since that notifies the parent and has UpdateCaret fetch the context
  // for itself.
  ImmReleaseContext(hwnd_, context);
  if (result.empty()) return;
  TypeText(result);
}

// ---------------------------------------------------------------------------------------------
// Mouse

std::optional<LRESULT> TextView::OnButtonDown(WPARAM keys, POINT at) {
  // The focus comes before the hit test: taking it notifies the parent, whose handler may change
  // the text or the view that the point is looked up in.
  if (GetFocus() != hwnd_) SetFocus(hwnd_);
  const Hit hit = HitTest(at.x, at.y);
  document_.PlaceCaret(hit.position, (keys & MK_SHIFT) != 0, hit.affinity);
  // Without an anchor, DragTo extends by characters and not by words.
  wordAnchor_.reset();
  selecting_ = true;
  // With the capture, moves and the button's release arrive even when they happen outside the
  // window. Losing it ends the drag in OnCaptureChanged.
  SetCapture(hwnd_);
  Refresh(true);
  return 0;
}

// With CS_DBLCLKS the second press comes as this message in place of WM_LBUTTONDOWN, so the drag
// has to be set up here as well.
std::optional<LRESULT> TextView::OnDoubleClick(POINT at) {
  if (GetFocus() != hwnd_) SetFocus(hwnd_);
  const std::size_t position = WordHitTest(at.x, at.y);
  document_.SelectWordAt(position);
  // Dragging on with the button held extends by whole words.
  wordAnchor_ = position;
  selecting_ = true;
  SetCapture(hwnd_);
  Refresh(true);
  return 0;
}

std::optional<LRESULT> TextView::OnMouseMove(WPARAM keys, POINT at) {
  if (selecting_ && (keys & MK_LBUTTON)) {
    // Stored before DragTo, the one place that starts the timer, so the first tick already finds a
    // point.
    dragPoint_ = at;
    DragTo(at.x, at.y, false);
  }
  return 0;
}

std::optional<LRESULT> TextView::OnTimer(WPARAM id) {
  if (id != kDragTimer || !selecting_) return std::nullopt;
  DragTo(dragPoint_.x, dragPoint_.y, true);
  return 0;
}

std::optional<LRESULT> TextView::OnButtonUp() {
  // Releasing sends WM_CAPTURECHANGED, and that handler clears up the drag. It does the same when
  // another window takes the capture.
  if (selecting_) ReleaseCapture();
  return 0;
}

std::optional<LRESULT> TextView::OnCaptureChanged() {
  selecting_ = false;
  wordAnchor_.reset();
  if (dragTimer_) KillTimer(hwnd_, kDragTimer);
  dragTimer_ = false;
  return 0;
}

void TextView::DragTo(int x, int y, bool tick) {
  const RECT area = TextArea();
  // Below the last whole line, not the client's edge. With the top at 0 and 6 lines of 16 this is
  // 96: y = 95 is still inside, y = 96 is 1 pixel below and scrolls.
  const int linesBottom = area.top + VisibleLines() * lineHeight_;
  const int above = area.top - y;
  const int below = y - (linesBottom - 1);
  // Moves of the pointer never scroll; the timer does, at a steady rate while the pointer
  // stays above or below the lines, also when it keeps still there.
  if (tick && above > 0)
    ScrollTo(static_cast<std::ptrdiff_t>(topLine_) - AutoScrollLines(above, lineHeight_));
  if (tick && below > 0)
    ScrollTo(static_cast<std::ptrdiff_t>(topLine_) + AutoScrollLines(below, lineHeight_));
  const bool outside = above > 0 || below > 0;
  // The timer is touched only on crossing the edge. Setting it at each move would restart its
  // interval, and a pointer kept moving outside would hold off the ticks.
  if (outside != dragTimer_) {
    if (outside) {
      SetTimer(hwnd_, kDragTimer, kDragInterval, nullptr);
    } else {
      KillTimer(hwnd_, kDragTimer);
    }
    dragTimer_ = outside;
  }
  // Outside, the selection reaches the nearest line in view.
  const int clampedY = std::clamp(y, static_cast<int>(area.top), linesBottom - 1);
  // By now a tick has scrolled, so the hit test finds the line newly in view. The anchor stays
  // where the double-click was, and the selection can grow either way from it.
  if (wordAnchor_) {
    document_.SelectWords(*wordAnchor_, WordHitTest(x, clampedY));
  } else {
    const Hit hit = HitTest(x, clampedY);
    document_.PlaceCaret(hit.position, true, hit.affinity);
  }
  Refresh(false);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

std::optional<LRESULT> TextView::OnVerticalScroll(WORD code) {
  Notify(EN_VSCROLL);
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
  return 0;
}

std::optional<LRESULT> TextView::OnMouseWheel(int delta) {
  // Stays in use if the system does not tell the setting.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // Fine wheels send less than a notch, 120, at a time, and the rest is carried over. Three deltas
  // of 50 add up to 150: one notch, with 30 left. The division rounds towards zero, so it works
  // downwards as well.
  wheelRemainder_ += delta;
  const int notches = wheelRemainder_ / WHEEL_DELTA;
  wheelRemainder_ -= notches * WHEEL_DELTA;
  if (notches == 0 || lines == 0) return 0;
  Notify(EN_VSCROLL);
  const std::ptrdiff_t step = lines == WHEEL_PAGESCROLL ? VisibleLines() : static_cast<std::ptrdiff_t>(lines);
  // A positive delta turns the wheel away from the user and scrolls up. One notch at 3 lines takes
  // the top line from 10 to 7.
  ScrollTo(static_cast<std::ptrdiff_t>(topLine_) - notches * step);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Context menu

std::optional<LRESULT> TextView::OnRightButtonDown() {
  // Caret and selection stay as they are, so that the context menu's commands act on what was
  // selected.
  if (GetFocus() != hwnd_) SetFocus(hwnd_);
  return 0;
}

std::optional<LRESULT> TextView::OnContextMenu(LPARAM lParam) {
  int x = GET_X_LPARAM(lParam);
  int y = GET_Y_LPARAM(lParam);
  if (lParam == -1) {
    // From the keyboard: at the caret.
    POINT point = CaretPoint();
    // One line down, so that the menu opens below the caret's line and does not cover it.
    point.y += lineHeight_;
    ClientToScreen(hwnd_, &point);
    x = point.x;
    y = point.y;
  }
  ShowContextMenu(x, y);
  return 0;
}

void TextView::ShowContextMenu(int screenX, int screenY) {
  HWND hwnd = hwnd_;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  const bool selection = document_.HasSelection();
  const bool canPaste = IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
  const MenuHandle owned(CreatePopupMenu());
  const HMENU menu = owned.Get();
  const auto item = [menu](UINT id, const wchar_t* caption, bool enabled) {
    AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, caption);
  };
  const bool editable = !ReadOnly();
  // Graying only shows what was possible when the menu opened; the commands below test the
  // selection and the read-only style again.
  item(kMenuUndo, L"&Undo", editable && document_.CanUndo());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  item(kMenuCut, L"Cu&t", editable && selection);
  item(kMenuCopy, L"&Copy", selection);
  item(kMenuPaste, L"&Paste", editable && canPaste);
  item(kMenuDelete, L"&Delete", editable && selection);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  item(kMenuSelectAll, L"Select &All", document_.Length() > 0);
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                     screenX, screenY, 0, hwnd, nullptr));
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
  // Returns before the clipboard is touched, so that copying nothing keeps what it holds.
  if (!document_.HasSelection()) return;
  Clipboard clipboard(hwnd_);
  if (clipboard.Empty()) clipboard.SetText(document_.SelectedText());
}

void TextView::Cut() {
  if (!document_.HasSelection()) return;
  // In a read-only box DeleteSelection does nothing, so the text is still copied.
  Copy();
  DeleteSelection();
}

void TextView::Paste() {
  if (ReadOnly()) return;
  ClipboardTextResult text;
  {
    // In a block of its own, so that the clipboard object is gone before Replace notifies the
    // parent, whose handler may want the clipboard itself.
    const Clipboard clipboard(hwnd_);
    text = clipboard.Text();
  }
  // An empty clipboard text leaves the selection standing instead of deleting it.
  if (!text || text.value.empty()) return;
  Replace(text.value, false);
}

void TextView::DeleteSelection() {
  if (!document_.HasSelection() || ReadOnly()) return;
  document_.ReplaceSelection({});
  Edited();
}

void TextView::Undo() {
  if (ReadOnly() || !document_.Undo()) return;
  Edited();
  // The edit box's undo tells of the change a second time.
  Notify(EN_CHANGE);
}

// Tells a change by the length and the caret, which suits the deletions it is given: Backspace at
// the start alters neither, so the parent hears nothing. A replacement of equal length that left
// the caret in place would pass as no change.
void TextView::EditIfChanged(const std::function<void()>& edit) {
  const std::size_t length = document_.Length();
  const std::size_t caret = document_.Caret();
  edit();
  if (document_.Length() != length || document_.Caret() != caret) {
    Edited();
  } else {
    Refresh(true);
  }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TextView::PaintContent(HDC target) {
  if (!hwnd_) return;
  // The painter gets the view's state through this frame. widths_ goes in by address, and painting
  // measures with the same widths as the layout.
  TextViewFrame frame;
  GetClientRect(hwnd_, &frame.client);
  frame.area = TextArea();
  frame.lineHeight = lineHeight_;
  frame.topLine = topLine_;
  frame.visibleLines = static_cast<std::size_t>(VisibleLines());
  frame.showSelection = focused_;
  frame.font = font_;
  frame.tabWidth = tabWidth_;
  frame.shaping = &widths_;
  // A read-only edit box stands on the dialog's face, as a static text does.
  frame.background = ReadOnly() ? COLOR_BTNFACE : COLOR_WINDOW;
  painter_.Paint(target, document_, frame);
}

}  // namespace huesway::win
