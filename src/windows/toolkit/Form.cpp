// Forms: window creation in twips, loading and unloading, the message handling they share.
#include "Form.h"

// shellapi.h needs the types of windows.h, which Form.h brings.
#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "SystemFunctions.h"
#include "Text.h"
#include "Units.h"
#include "WindowClass.h"
#include "WindowThunk.h"

namespace huesway::win {
namespace {

constexpr int kFirstControlId = 100;
// Well clear of IDOK and IDCANCEL, which the dialog manager sends for Enter and Esc when no
// button takes them.
constexpr int kFirstMenuId = 40001;
constexpr wchar_t kFormClass[] = L"HueswayForm";
constexpr wchar_t kOwnerClass[] = L"HueswayFormOwner";

// The virtual-key code of a shortcut letter, which is the upper-case letter.
wchar_t ShortcutKey(char letter) {
  return static_cast<wchar_t>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
}

std::vector<Form*>& LoadedForms() {
  static std::vector<Form*> forms;
  return forms;
}

// A window that is never shown and owns the forms that must have no task-bar button: the
// shell gives a button only to unowned windows. A hidden owner, unlike another form, is never
// minimised, so it never takes its owned windows down with it.
HWND HiddenOwner() {
  static const HWND owner = [] {
    RegisterClassOnce({kOwnerClass});
    return CreateWindowExW(0, kOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }();
  return owner;
}

struct FrameStyle {
  DWORD style;
  DWORD exStyle;
  HWND owner;
};

FrameStyle StyleOf(BorderStyle border) {
  if (border == BorderStyle::FixedSingle) {
    return {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, nullptr};
  }
  return {WS_OVERLAPPED | WS_CAPTION, WS_EX_DLGMODALFRAME, HiddenOwner()};
}

POINT CentredOnScreen(SIZE outer) {
  return {(GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2};
}

void MoveWindowTo(HWND hwnd, POINT at, SIZE outer) {
  RECT now{};
  GetWindowRect(hwnd, &now);
  if (now.left == at.x && now.top == at.y && now.right - now.left == outer.cx &&
      now.bottom - now.top == outer.cy) {
    return;
  }
  SetWindowPos(hwnd, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Whether a WM_SETTINGCHANGE is about what a window draws: high contrast, fonts and their
// smoothing, the window metrics, focus cues and captions. The rest (the mouse, the wallpaper,
// the work area, ...) leaves the window as it is drawn.
bool ChangesWhatIsDrawn(UINT action, LPARAM lParam) {
  switch (action) {
    case SPI_SETHIGHCONTRAST:
    case SPI_SETNONCLIENTMETRICS:
    case SPI_SETICONMETRICS:
    case SPI_SETICONTITLELOGFONT:
    case SPI_SETFONTSMOOTHING:
    case SPI_SETFONTSMOOTHINGTYPE:
    case SPI_SETFONTSMOOTHINGCONTRAST:
    case SPI_SETFONTSMOOTHINGORIENTATION:
    case SPI_SETBORDER:
    case SPI_SETKEYBOARDCUES:
    case SPI_SETFLATMENU:
    case SPI_SETGRADIENTCAPTIONS:
      return true;
    case 0: {
      // A change made through the registry names its section instead.
      const auto* section = reinterpret_cast<const wchar_t*>(lParam);
      return section && lstrcmpiW(section, L"WindowMetrics") == 0;
    }
    default:
      return false;
  }
}

}  // namespace

Form::Form(FormDesign design)
    : design_(std::move(design)),
      dpi_(static_cast<int>(SystemDpi())),
      nextControlId_(kFirstControlId),
      nextMenuId_(kFirstMenuId) {}

Form::~Form() {
  // The derived form and its controls are gone already, so no handler runs from here on.
  if (window_) DestroyWindow(window_);
}

void Form::Load() {
  if (window_) return;
  const std::optional<SIZE> requested = CreateFormWindow();
  if (!requested) return;
  PlaceWindow(std::nullopt, *requested);
  accelerators_ = BuildAccelerators();

  LoadedForms().push_back(this);
  pendingState_ = FormState::Normal;
  currentX_ = 0.0f;
  currentY_ = 0.0f;
  for (Control* control : controls_) control->Create();
  HideFocusUntilKeyboard();
  Form_Load();
}

void Form::HideFocusUntilKeyboard() {
  // As Windows starts a dialog: focus rectangles show once the keyboard moves the focus. The
  // form keeps the state itself too, for systems without the UI-state messages (Wine).
  focusCues_ = false;
  SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
}

bool Form::ShowsFocusCues() const {
  return focusCues_ && !(SendMessageW(window_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

void Form::ShowFocusForKeyboard(const MSG& message) {
  const bool navigation =
      message.message == WM_KEYDOWN &&
      (message.wParam == VK_TAB || message.wParam == VK_LEFT || message.wParam == VK_RIGHT ||
       message.wParam == VK_UP || message.wParam == VK_DOWN);
  if (!navigation || focusCues_) return;
  focusCues_ = true;
  SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

std::optional<SIZE> Form::CreateFormWindow() {
  RegisterClassOnce({kFormClass, ThunkWindowProc<Form>, LoadCursorW(nullptr, IDC_ARROW),
                     reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1))});
  const FrameStyle frame = StyleOf(design_.border);
  MenuHandle menuBar = BuildMenuBar();
  // Sized at the system's DPI until the window exists and knows the DPI of its screen.
  dpi_ = static_cast<int>(SystemDpi());
  const SIZE initial = OuterSize();
  const POINT at = CentredOnScreen(initial);
  // WM_NCCREATE stores the handle in window_ and takes the window's DPI.
  HWND hwnd = CreateWindowExW(frame.exStyle | (design_.acceptFiles ? WS_EX_ACCEPTFILES : 0), kFormClass,
                              ToWide(design_.caption).c_str(), frame.style, at.x, at.y, initial.cx,
                              initial.cy, frame.owner, menuBar.Get(), GetModuleHandleW(nullptr), this);
  if (!hwnd) {
    window_ = nullptr;
    dpi_ = static_cast<int>(SystemDpi());
    return std::nullopt;
  }
  // The window destroys its menu bar.
  menuBar.Release();
  font_ = CreateFontFromDesign(design_.font, dpi_);
  // The small icon is given once: the design's own image for the DPI, where it has one. Each
  // icon given costs the system a conversion for the task bar.
  if (design_.icon) {
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(design_.icon.Get()));
    if (!design_.smallIconForDpi)
      SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(design_.icon.Get()));
  }
  SetSmallIcon();
  return OuterSize();
}

SIZE Form::ClientPixels() const {
  return {TwipsToPixels(design_.clientWidth, dpi_), TwipsToPixels(design_.clientHeight, dpi_)};
}

SIZE Form::OuterSize() const {
  const FrameStyle frame = StyleOf(design_.border);
  const SIZE client = ClientPixels();
  RECT outer{0, 0, client.cx, client.cy};
  AdjustWindowRectForDpi(outer, frame.style, !menus_.empty(), frame.exStyle, static_cast<UINT>(dpi_));
  return {outer.right - outer.left, outer.bottom - outer.top};
}

void Form::PlaceWindow(std::optional<POINT> at, SIZE outer) {
  MoveWindowTo(window_, at ? *at : CentredOnScreen(outer), outer);
  // A menu bar too wide for one line wraps and takes client height that the frame's arithmetic
  // does not know of, and a suggested rectangle may have been reckoned with another frame;
  // correct the size by what the real client area lacks.
  const SIZE wanted = ClientPixels();
  RECT client{};
  GetClientRect(window_, &client);
  if (client.right == wanted.cx && client.bottom == wanted.cy) return;
  const SIZE corrected{outer.cx + wanted.cx - client.right, outer.cy + wanted.cy - client.bottom};
  MoveWindowTo(window_, at ? *at : CentredOnScreen(corrected), corrected);
}

void Form::PlaceMinimized(POINT at, SIZE outer) {
  // The suggested size was reckoned for the frame the system expects at the new DPI; the client
  // area is measured and corrected once the window is restored.
  fitOnRestore_ = true;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (!GetWindowPlacement(window_, &placement)) return;
  RECT restored{at.x, at.y, at.x + outer.cx, at.y + outer.cy};
  // The restored place is given in work-area coordinates: from the corner of the monitor's work
  // area, which a task bar at the top or left moves away from the screen's.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfoW(MonitorFromRect(&restored, MONITOR_DEFAULTTONEAREST), &monitor)) {
    OffsetRect(&restored, monitor.rcMonitor.left - monitor.rcWork.left,
               monitor.rcMonitor.top - monitor.rcWork.top);
  }
  placement.rcNormalPosition = restored;
  placement.flags = 0;
  placement.showCmd = SW_SHOWMINNOACTIVE;
  SetWindowPlacement(window_, &placement);
}

AcceleratorTable Form::BuildAccelerators() const {
  std::vector<ACCEL> shortcuts;
  for (const Menu* menu : menus_) {
    for (const MenuItem* item : menu->items_) {
      if (item->ctrlKey_ == 0) continue;
      shortcuts.push_back(ACCEL{FCONTROL | FVIRTKEY, static_cast<WORD>(ShortcutKey(item->ctrlKey_)),
                                static_cast<WORD>(item->id_)});
    }
  }
  return AcceleratorTable(std::move(shortcuts));
}

MenuHandle Form::BuildMenuBar() {
  if (menus_.empty()) return {};
  MenuHandle bar(CreateMenu());
  for (const Menu* menu : menus_) {
    MenuHandle popup(CreatePopupMenu());
    for (const MenuItem* item : menu->items_) {
      std::wstring text = ToWide(item->caption_);
      if (item->ctrlKey_ != 0) {
        text += L"\tCtrl+";
        text += ShortcutKey(item->ctrlKey_);
      }
      AppendMenuW(popup.Get(), MF_STRING, static_cast<UINT_PTR>(item->id_), text.c_str());
    }
    // The bar destroys the pop-ups it holds.
    if (AppendMenuW(bar.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Get()),
                    ToWide(menu->caption_).c_str())) {
      popup.Release();
    }
  }
  return bar;
}

void Form::Show() {
  Load();
  if (window_ && !IsWindowVisible(window_)) {
    ShowWindow(window_, pendingState_ == FormState::Minimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
  }
}

void Form::Unload() {
  if (!window_ || unloading_) return;
  unloading_ = true;
  Form_QueryUnload();
  if (window_) DestroyWindow(window_);
  unloading_ = false;
}

HWND Form::Hwnd() {
  Load();
  return window_;
}

FormState Form::WindowState() {
  Load();
  if (window_ && IsWindowVisible(window_))
    return IsIconic(window_) ? FormState::Minimized : FormState::Normal;
  return pendingState_;
}

void Form::SetWindowState(FormState state) {
  Load();
  if (!window_) return;
  if (!IsWindowVisible(window_)) {
    // Showing a window is Show's business; a hidden form keeps the state for then.
    pendingState_ = state;
    return;
  }
  const bool minimized = IsIconic(window_) != FALSE;
  if (state == FormState::Minimized && !minimized) {
    SaveFocus();
    ShowWindow(window_, SW_MINIMIZE);
  }
  if (state == FormState::Normal && minimized) ShowWindow(window_, SW_RESTORE);
}

int Form::Width() {
  Load();
  RECT frame{};
  if (window_) GetWindowRect(window_, &frame);
  return static_cast<int>(std::lround(PixelsToTwips(frame.right - frame.left, dpi_)));
}

float Form::CurrentX() {
  Load();
  return currentX_;
}

float Form::CurrentY() {
  Load();
  return currentY_;
}

void Form::Line(float x1, float y1, float x2, float y2, std::uint32_t color) {
  Load();
  if (!window_) return;
  std::optional<WindowDc> windowDc;
  HDC dc = paintDc_;
  if (!dc) {
    windowDc.emplace(window_, WindowDc::Area::Client);
    dc = windowDc->Get();
  }
  Pen pen(CreatePen(PS_SOLID, 1, ResolveColor(color)));
  {
    SelectScope selected(dc, pen.Get());
    MoveToEx(dc, TwipsToPixelCell(x1, dpi_), TwipsToPixelCell(y1, dpi_), nullptr);
    LineTo(dc, TwipsToPixelCell(x2, dpi_), TwipsToPixelCell(y2, dpi_));
  }
  currentX_ = x2;
  currentY_ = y2;
}

Form::PaintBatch::PaintBatch(Form& form) : form_(form) { ++form_.paintBatches_; }

Form::PaintBatch::~PaintBatch() {
  if (--form_.paintBatches_ != 0) return;
  const std::vector<PendingRepaint> pending = std::exchange(form_.pendingRepaints_, {});
  if (!form_.window_) return;
  // Invalidated only now: Wine moves and sizes a window much more slowly while windows around
  // it have updates pending.
  for (const PendingRepaint& repaint : pending) {
    RedrawWindow(repaint.window, repaint.area ? &*repaint.area : nullptr, nullptr, repaint.flags);
  }
  RedrawWindow(form_.window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Form::Repaint(HWND window, const RECT* area, UINT flags) {
  if (!window) return;
  if (paintBatches_ > 0) {
    // A whole window asked for again (a swatch follows each of its stop's three bars) is
    // repainted once.
    for (const PendingRepaint& pending : pendingRepaints_) {
      if (!area && !pending.area && pending.window == window && pending.flags == flags) return;
    }
    pendingRepaints_.push_back({window, area ? std::optional<RECT>(*area) : std::nullopt, flags});
    return;
  }
  RedrawWindow(window, area, nullptr, flags | RDW_UPDATENOW);
}

void Form::PaintContent(HDC dc) {
  HDC previous = std::exchange(paintDc_, dc);
  Form_Paint();
  paintDc_ = previous;
}

int Form::AddControl(Control& control) {
  controls_.push_back(&control);
  return nextControlId_++;
}

void Form::RemoveControl(Control& control) { std::erase(controls_, &control); }

void Form::AddMenu(Menu& menu) { menus_.push_back(&menu); }

void Form::RemoveMenu(Menu& menu) { std::erase(menus_, &menu); }

LRESULT Form::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const std::optional<LRESULT> result = Dispatch(hwnd, message, wParam, lParam);
  return result ? *result : DefWindowProcW(hwnd, message, wParam, lParam);
}

std::optional<LRESULT> Form::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      return OnNcCreate(hwnd);
    case WM_ERASEBKGND:
      return OnEraseBackground(reinterpret_cast<HDC>(wParam));
    case WM_PAINT:
      return OnPaint();
    case WM_PRINTCLIENT:
      return OnPrintClient(reinterpret_cast<HDC>(wParam));
    case WM_CLOSE:
      return OnClose();
    case WM_COMMAND:
      return OnCommand(wParam, lParam);
    case WM_HSCROLL:
      return OnHorizontalScroll(reinterpret_cast<HWND>(lParam), wParam);
    case WM_CTLCOLORSTATIC:
      return OnControlColorStatic(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
    case WM_SETCURSOR:
      return OnSetCursor(reinterpret_cast<HWND>(wParam), lParam);
    case DM_GETDEFID:
      return OnGetDefaultId();
    case WM_NEXTDLGCTL:
      return OnNextDialogControl(wParam, lParam);
    case WM_ACTIVATE:
      return OnActivate(wParam);
    case WM_SYSCOMMAND:
      return OnSysCommand(wParam);
    case WM_SHOWWINDOW:
      return OnShowWindow(wParam);
    case WM_SETFOCUS:
      return OnSetFocus();
    case WM_SIZE:
      return OnSize(wParam);
    case WM_DPICHANGED:
      return OnDpiChanged(wParam, reinterpret_cast<const RECT*>(lParam));
    case WM_DROPFILES:
      return OnDropFiles(wParam);
    case WM_SETTINGCHANGE:
      if (!ChangesWhatIsDrawn(static_cast<UINT>(wParam), lParam)) return std::nullopt;
      return OnSystemColors();
    case WM_SYSCOLORCHANGE:
      return OnSystemColors();
    case WM_NCDESTROY:
      return OnNcDestroy();
    default:
      return std::nullopt;
  }
}

std::optional<LRESULT> Form::OnNcCreate(HWND hwnd) {
  window_ = hwnd;
  dpi_ = static_cast<int>(DpiForWindow(hwnd));
  return std::nullopt;
}

void Form::SetSmallIcon() {
  if (!design_.smallIconForDpi || !window_) return;
  if (HICON icon = design_.smallIconForDpi(dpi_))
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

std::optional<LRESULT> Form::OnDropFiles(WPARAM dropHandle) {
  const auto drop = reinterpret_cast<HDROP>(dropHandle);
  // Each name is asked for its length first, so that paths past MAX_PATH arrive whole.
  std::vector<std::u16string> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
    paths.push_back(FromWide(path));
  }
  // The receiver frees the drop, whatever it does with the names.
  DragFinish(drop);
  if (design_.acceptFiles && !paths.empty()) Form_DropFiles(paths);
  return 0;
}

std::optional<LRESULT> Form::OnEraseBackground(HDC dc) {
  // Around the controls that paint all of their place: drawn there too, the button face would
  // show until each control paints, a grey flash where a swatch is black or an edit box white.
  // The labels show the form through them, so it is erased under them.
  const int saved = SaveDC(dc);
  for (const Control* control : controls_) {
    if (!control->window_ || !control->PaintsWholeArea() || !IsWindowVisible(control->window_)) continue;
    RECT place{};
    GetWindowRect(control->window_, &place);
    MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&place), 2);
    ExcludeClipRect(dc, place.left, place.top, place.right, place.bottom);
  }
  RECT client{};
  GetClientRect(window_, &client);
  FillRect(dc, &client, reinterpret_cast<HBRUSH>(GetClassLongPtrW(window_, GCLP_HBRBACKGROUND)));
  RestoreDC(dc, saved);
  return 1;
}

std::optional<LRESULT> Form::OnPaint() {
  PaintScope paint(window_);
  PaintContent(paint.Get());
  return 0;
}

std::optional<LRESULT> Form::OnPrintClient(HDC dc) {
  RECT client{};
  GetClientRect(window_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  PaintContent(dc);
  return 0;
}

std::optional<LRESULT> Form::OnClose() {
  // The close box, the system menu and Alt+F4 close the form as Unload does.
  Unload();
  return 0;
}

std::optional<LRESULT> Form::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND from = reinterpret_cast<HWND>(lParam);
  if (from) {
    if (Control* control = ControlFromWindow(from)) control->OnCommand(HIWORD(wParam));
    return 0;
  }
  // Esc, from the dialog manager, when no control of the form has the id IDCANCEL.
  if (LOWORD(wParam) == IDCANCEL) {
    if (cancelButton_) cancelButton_->Press();
    return 0;
  }
  // From the menu (0) or an accelerator (1).
  if (MenuItem* item = MenuItemFromId(LOWORD(wParam)); item && item->onClick) item->onClick();
  return 0;
}

std::optional<LRESULT> Form::OnHorizontalScroll(HWND bar, WPARAM wParam) {
  Control* control = ControlFromWindow(bar);
  if (!control) return std::nullopt;
  // The 16 bits of the thumb position cover every range a scroll bar here has.
  control->OnHorizontalScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
  return 0;
}

std::optional<LRESULT> Form::OnControlColorStatic(HWND control, HDC dc) {
  Control* owner = ControlFromWindow(control);
  if (!owner) return std::nullopt;
  return owner->OnControlColor(dc);
}

std::optional<LRESULT> Form::OnSetCursor(HWND under, LPARAM lParam) {
  if (LOWORD(lParam) != HTCLIENT) return std::nullopt;
  Control* control = ControlFromWindow(under);
  if (control && control->OnSetCursor()) return TRUE;
  return std::nullopt;
}

std::optional<LRESULT> Form::OnSystemColors() {
  // High contrast may have come or gone: everything is drawn again in the colours it takes.
  Form_SystemColors();
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  return std::nullopt;
}

std::optional<LRESULT> Form::OnGetDefaultId() {
  // Enter presses a focused push button, or else the form's default button.
  if (const Control* focused = ControlFromWindow(GetFocus()); focused && focused->IsPushButton()) {
    return MAKELRESULT(focused->Id(), DC_HASDEFID);
  }
  if (defaultButton_) return MAKELRESULT(defaultButton_->Id(), DC_HASDEFID);
  return 0;
}

std::optional<LRESULT> Form::OnNextDialogControl(WPARAM wParam, LPARAM lParam) {
  // Sent by the dialog manager for Tab and Shift+Tab; a plain window must answer it itself.
  HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                               : GetNextDlgTabItem(window_, GetFocus(), wParam != 0 ? TRUE : FALSE);
  if (target) SetFocus(target);
  return 0;
}

// Where the focus was, for when the form is active again: minimising may move it away before
// the form hears that it is inactive. The next three only take note and let the message go on.
std::optional<LRESULT> Form::OnActivate(WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) SaveFocus();
  return std::nullopt;
}

std::optional<LRESULT> Form::OnSysCommand(WPARAM wParam) {
  if ((wParam & 0xFFF0) == SC_MINIMIZE) SaveFocus();
  return std::nullopt;
}

std::optional<LRESULT> Form::OnShowWindow(WPARAM wParam) {
  if (!wParam) SaveFocus();
  return std::nullopt;
}

std::optional<LRESULT> Form::OnSetFocus() {
  // The form itself takes no keys: pass the focus to the control that had it last, or to the
  // first one in the tab order.
  HWND target = lastFocus_ && IsWindow(lastFocus_) && IsChild(window_, lastFocus_)
                    ? lastFocus_
                    : GetNextDlgTabItem(window_, nullptr, FALSE);
  if (target) SetFocus(target);
  return 0;
}

std::optional<LRESULT> Form::OnDpiChanged(WPARAM wParam, const RECT* suggested) {
  const int dpi = LOWORD(wParam);
  if (dpi <= 0) return 0;
  const int previousDpi = std::exchange(dpi_, dpi);
  // The controls that use the form's font draw with the old one until each has the new one.
  const Font previousFont = std::exchange(font_, CreateFontFromDesign(design_.font, dpi_));
  SetSmallIcon();
  RECT target{};
  if (suggested) {
    target = *suggested;
  } else {
    GetWindowRect(window_, &target);
  }
  const POINT at{target.left, target.top};
  if (IsIconic(window_)) {
    PlaceMinimized(at, SIZE{target.right - target.left, target.bottom - target.top});
  } else {
    PlaceWindow(at, SIZE{target.right - target.left, target.bottom - target.top});
  }
  for (Control* control : controls_) control->OnDpiChanged(previousDpi);
  RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  return 0;
}

std::optional<LRESULT> Form::OnSize(WPARAM wParam) {
  if (wParam == SIZE_RESTORED && fitOnRestore_) {
    fitOnRestore_ = false;
    RECT window{};
    GetWindowRect(window_, &window);
    PlaceWindow(POINT{window.left, window.top}, SIZE{window.right - window.left, window.bottom - window.top});
  }
  return std::nullopt;
}

std::optional<LRESULT> Form::OnNcDestroy() {
  for (Control* control : controls_) control->OnDestroyed();
  accelerators_.Reset();
  font_.Reset();
  dpi_ = static_cast<int>(SystemDpi());
  fitOnRestore_ = false;
  lastFocus_ = nullptr;
  paintDc_ = nullptr;
  std::erase(LoadedForms(), this);
  window_ = nullptr;
  return std::nullopt;
}

void Form::SaveFocus() {
  HWND focus = GetFocus();
  if (focus && IsChild(window_, focus)) lastFocus_ = focus;
}

Control* Form::ControlFromWindow(HWND hwnd) const {
  if (!hwnd) return nullptr;
  for (Control* control : controls_) {
    if (control->window_ == hwnd) return control;
  }
  return nullptr;
}

MenuItem* Form::MenuItemFromId(int id) const {
  for (const Menu* menu : menus_) {
    for (MenuItem* item : menu->items_) {
      if (item->id_ == id) return item;
    }
  }
  return nullptr;
}

bool Form::TranslateKeys(MSG& message) {
  if (!window_ || !message.hwnd || GetAncestor(message.hwnd, GA_ROOT) != window_) return false;
  if (accelerators_.Get() && TranslateAcceleratorW(window_, accelerators_.Get(), &message)) return true;
  ShowFocusForKeyboard(message);
  return IsDialogMessageW(window_, &message) != FALSE;
}

int LoadedFormCount() { return static_cast<int>(LoadedForms().size()); }

bool PreTranslateFormMessage(MSG& message) {
  for (Form* form : LoadedForms()) {
    if (form->TranslateKeys(message)) return true;
  }
  return false;
}

}  // namespace huesway::win
