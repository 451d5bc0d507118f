// Forms: window creation in twips, loading and unloading, the message handling they share.
#include "Form.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Button.h"
#include "Control.h"
#include "Units.h"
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

void RegisterFormClasses() {
  static const bool registered = [] {
    WNDCLASSEXW form{};
    form.cbSize = sizeof(form);
    form.lpfnWndProc = ThunkWindowProc<Form>;
    form.hInstance = GetModuleHandleW(nullptr);
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    form.lpszClassName = kFormClass;
    RegisterClassExW(&form);

    WNDCLASSEXW owner{};
    owner.cbSize = sizeof(owner);
    owner.lpfnWndProc = DefWindowProcW;
    owner.hInstance = GetModuleHandleW(nullptr);
    owner.lpszClassName = kOwnerClass;
    RegisterClassExW(&owner);
    return true;
  }();
  (void)registered;
}

// A window that is never shown and owns the forms that must have no task-bar button: the
// shell gives a button only to unowned windows. A hidden owner, unlike another form, is never
// minimised, so it never takes its owned windows down with it.
HWND HiddenOwner() {
  static const HWND owner = CreateWindowExW(0, kOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                            GetModuleHandleW(nullptr), nullptr);
  return owner;
}

}  // namespace

Form::Form(FormDesign design)
    : design_(std::move(design)), nextControlId_(kFirstControlId), nextMenuId_(kFirstMenuId) {}

Form::~Form() {
  // The derived form and its controls are gone already, so no handler runs from here on.
  if (window_) DestroyWindow(window_);
}

void Form::Load() {
  if (window_) return;
  RegisterFormClasses();

  DWORD style = WS_OVERLAPPED | WS_CAPTION;
  DWORD exStyle = 0;
  HWND owner = nullptr;
  if (design_.border == BorderStyle::FixedSingle) {
    style |= WS_SYSMENU | WS_MINIMIZEBOX;
  } else {
    exStyle |= WS_EX_DLGMODALFRAME;
    owner = HiddenOwner();
  }

  HMENU menuBar = BuildMenuBar();
  const int clientWidth = TwipsToPixelsX(design_.clientWidth);
  const int clientHeight = TwipsToPixelsY(design_.clientHeight);
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, style, menuBar != nullptr, exStyle);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);

  font_ = CreateFontFromDesign(design_.font);
  const std::wstring caption = ToWide(design_.caption);
  // WM_NCCREATE stores the handle in window_.
  HWND hwnd = CreateWindowExW(exStyle, kFormClass, caption.c_str(), style, (screenWidth - width) / 2,
                              (screenHeight - height) / 2, width, height, owner, menuBar,
                              GetModuleHandleW(nullptr), this);
  if (!hwnd) {
    if (menuBar) DestroyMenu(menuBar);
    font_.Reset();
    window_ = nullptr;
    return;
  }

  // A menu bar too wide for one line wraps and takes client height that AdjustWindowRectEx
  // does not know of; correct the size by what the real client area lacks.
  RECT client{};
  GetClientRect(hwnd, &client);
  if (client.right != clientWidth || client.bottom != clientHeight) {
    width += clientWidth - client.right;
    height += clientHeight - client.bottom;
    SetWindowPos(hwnd, nullptr, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (design_.icon) {
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(design_.icon));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(design_.icon));
  }

  std::vector<ACCEL> shortcuts;
  for (const Menu* menu : menus_) {
    for (const MenuItem* item : menu->items_) {
      if (item->ctrlKey_ == 0) continue;
      shortcuts.push_back(ACCEL{FCONTROL | FVIRTKEY, static_cast<WORD>(ShortcutKey(item->ctrlKey_)),
                                static_cast<WORD>(item->id_)});
    }
  }
  accelerators_ = AcceleratorTable(std::move(shortcuts));

  LoadedForms().push_back(this);
  pendingState_ = 0;
  currentX_ = 0.0f;
  currentY_ = 0.0f;
  for (Control* control : controls_) control->Create();
  Form_Load();
}

void Form::Show() {
  Load();
  if (window_ && !IsWindowVisible(window_)) {
    ShowWindow(window_, pendingState_ == 1 ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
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

int Form::WindowState() {
  Load();
  if (window_ && IsWindowVisible(window_)) return IsIconic(window_) ? 1 : 0;
  return pendingState_;
}

void Form::SetWindowState(int state) {
  Load();
  if (!window_ || (state != 0 && state != 1)) return;
  if (!IsWindowVisible(window_)) {
    // Showing a window is Show's business; a hidden form keeps the state for then.
    pendingState_ = state;
    return;
  }
  const bool minimised = IsIconic(window_) != FALSE;
  if (state == 1 && !minimised) {
    SaveFocus();
    ShowWindow(window_, SW_MINIMIZE);
  }
  if (state == 0 && minimised) ShowWindow(window_, SW_RESTORE);
}

int Form::Width() {
  Load();
  RECT frame{};
  if (window_) GetWindowRect(window_, &frame);
  return static_cast<int>(std::lround(PixelsToTwipsX(frame.right - frame.left)));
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
    MoveToEx(dc, TwipsToPixelColumn(x1), TwipsToPixelRow(y1), nullptr);
    LineTo(dc, TwipsToPixelColumn(x2), TwipsToPixelRow(y2));
  }
  currentX_ = x2;
  currentY_ = y2;
}

void Form::PaintContent(HDC dc) {
  HDC previous = std::exchange(paintDc_, dc);
  Form_Paint();
  paintDc_ = previous;
}

LRESULT Form::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      window_ = hwnd;
      break;
    case WM_PAINT: {
      PaintScope paint(hwnd);
      PaintContent(paint.Get());
      return 0;
    }
    case WM_PRINTCLIENT: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      RECT client{};
      GetClientRect(hwnd, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
      PaintContent(dc);
      return 0;
    }
    case WM_CLOSE:
      // The close box, the system menu and Alt+F4 close the form as Unload does.
      Unload();
      return 0;
    case WM_COMMAND:
      return OnCommand(wParam, lParam);
    case WM_HSCROLL:
      if (Control* control = ControlFromWindow(reinterpret_cast<HWND>(lParam))) {
        // The 16 bits of the thumb position cover every range a scroll bar here has.
        control->OnHorizontalScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
      if (Control* control = ControlFromWindow(reinterpret_cast<HWND>(lParam))) {
        if (auto brush = control->OnControlColor(reinterpret_cast<HDC>(wParam))) return *brush;
      }
      break;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        Control* control = ControlFromWindow(reinterpret_cast<HWND>(wParam));
        if (control && control->OnSetCursor()) return TRUE;
      }
      break;
    case DM_GETDEFID: {
      // Enter presses a focused push button, or else the form's default button.
      if (auto* focused = dynamic_cast<Button*>(ControlFromWindow(GetFocus()))) {
        return MAKELRESULT(focused->Id(), DC_HASDEFID);
      }
      if (defaultButton_) return MAKELRESULT(defaultButton_->Id(), DC_HASDEFID);
      return 0;
    }
    case WM_NEXTDLGCTL: {
      // Sent by the dialog manager for Tab and Shift+Tab; a plain window must answer it itself.
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0 ? TRUE : FALSE);
      if (target) SetFocus(target);
      return 0;
    }
    // Where the focus was, for when the form is active again: minimising may move it away
    // before the form hears that it is inactive.
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) SaveFocus();
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) SaveFocus();
      break;
    case WM_SHOWWINDOW:
      if (!wParam) SaveFocus();
      break;
    case WM_SETFOCUS: {
      // The form itself takes no keys: pass the focus to the control that had it last, or
      // to the first one in the tab order.
      HWND target = lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd, lastFocus_)
                        ? lastFocus_
                        : GetNextDlgTabItem(hwnd, nullptr, FALSE);
      if (target) SetFocus(target);
      return 0;
    }
    case WM_NCDESTROY:
      OnNcDestroy();
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Form::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND from = reinterpret_cast<HWND>(lParam);
  if (from) {
    if (Control* control = ControlFromWindow(from)) control->OnCommand(HIWORD(wParam));
    return 0;
  }
  // From the menu (0) or an accelerator (1).
  if (MenuItem* item = MenuItemFromId(LOWORD(wParam)); item && item->onClick) item->onClick();
  return 0;
}

void Form::SaveFocus() {
  HWND focus = GetFocus();
  if (focus && IsChild(window_, focus)) lastFocus_ = focus;
}

void Form::OnNcDestroy() {
  for (Control* control : controls_) control->OnDestroyed();
  accelerators_.Reset();
  font_.Reset();
  lastFocus_ = nullptr;
  paintDc_ = nullptr;
  std::erase(LoadedForms(), this);
  window_ = nullptr;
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

HMENU Form::BuildMenuBar() {
  if (menus_.empty()) return nullptr;
  HMENU bar = CreateMenu();
  for (const Menu* menu : menus_) {
    HMENU popup = CreatePopupMenu();
    for (const MenuItem* item : menu->items_) {
      std::wstring text = ToWide(item->caption_);
      if (item->ctrlKey_ != 0) {
        text += L"\tCtrl+";
        text += ShortcutKey(item->ctrlKey_);
      }
      AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(item->id_), text.c_str());
    }
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), ToWide(menu->caption_).c_str());
  }
  return bar;
}

bool Form::TranslateForForm(MSG& message) {
  if (accelerators_.Get() && TranslateAcceleratorW(window_, accelerators_.Get(), &message)) return true;
  return IsDialogMessageW(window_, &message) != FALSE;
}

int LoadedFormCount() { return static_cast<int>(LoadedForms().size()); }

bool PreTranslateFormMessage(MSG& message) {
  if (!message.hwnd) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  for (Form* form : LoadedForms()) {
    if (form->window_ == root) return form->TranslateForForm(message);
  }
  return false;
}

}  // namespace huesway::win
