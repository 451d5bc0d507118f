// A top-level window of the program with its controls, menu bar and event handlers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Control.h"
#include "FontDesign.h"
#include "Gdi.h"
#include "Handles.h"
#include "Icons.h"
#include "Menu.h"

namespace huesway::win {

enum class BorderStyle {
  // A frame that cannot be resized, with the system menu, minimise and close but no maximise.
  FixedSingle,
  // A dialog frame without system menu, close, minimise or maximise, and no task-bar button.
  FixedDialog,
};

struct FormDesign {
  std::u16string caption;
  BorderStyle border = BorderStyle::FixedSingle;
  // Client area in twips, the menu bar not included.
  int clientWidth = 0;
  int clientHeight = 0;
  // The font of every control that has none of its own.
  FontDesign font{u"MS Sans Serif", 8.25f};
  // Shown in the title bar and the task bar.
  IconRef icon{};
  // When given, the small icon the window gives the system (WM_SETICON ICON_SMALL) for its
  // taskbar button and other small uses, at the window's DPI; asked again when the DPI changes.
  // The icon stays the caller's. Without it the small icon is `icon`.
  HICON (*smallIconForDpi)(int dpi) = nullptr;
  // Files may be dropped on the window from the shell (WS_EX_ACCEPTFILES); they reach
  // Form_DropFiles.
  bool acceptFiles = false;
};

enum class FormState { Normal = 0, Minimized = 1 };

// A form is loaded (its window and controls exist) or not. Loading raises Form_Load before
// the form is first shown; closing it by any means raises Form_QueryUnload and then destroys
// the window. Reading or writing a property of an unloaded form loads it again, without
// showing it. The program ends when no form is loaded (RunMessageLoop returns).
// Coordinates are twips within the client area, converted at the window's DPI. When the window
// moves to a screen of another DPI (WM_DPICHANGED) it takes the place the system suggests, keeps
// its client area's size in twips, and lays its controls out and makes their fonts anew.
class Form : public ControlOwner, public MenuOwner {
 public:
  explicit Form(FormDesign design);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  // Destroys a loaded form's window without raising Form_QueryUnload: the derived form is
  // gone by then.
  virtual ~Form();

  // Creates the window (hidden, centred on the screen) and the controls, then raises Form_Load.
  void Load() override;
  // Modeless: loads the form when needed, shows it and returns at once.
  void Show();
  // Closes the form by code: Form_QueryUnload, then the window is destroyed.
  void Unload();
  bool IsLoaded() const override { return window_ != nullptr; }
  // Loads the form first when it is not loaded (Form_Load runs), without showing it.
  HWND Hwnd() override;
  // The window's dots per inch; the system's while the form is not loaded.
  int Dpi() const override { return dpi_; }

  // A hidden form takes the state when it is shown.
  FormState WindowState();
  void SetWindowState(FormState state);
  // Outer width, frame included, in twips.
  int Width();
  // The client area's width as designed, in twips.
  int ClientWidthTwips() const override { return design_.clientWidth; }
  HICON Icon() const { return design_.icon.Get(); }

  float CurrentX();
  float CurrentY();
  // A solid line one pixel wide in `color` (0x00BBGGRR, or SystemColor(index));
  // afterwards CurrentX, CurrentY stand on (x2, y2). A point stands for the pixel that
  // contains it, so that (-5, y) lies left of column 0 and a line ending there covers column 0
  // although the last pixel of a line is never drawn. Inside Form_Paint it draws on the paint
  // DC; elsewhere straight onto the window.
  void Line(float x1, float y1, float x2, float y2, std::uint32_t color);

  // Runs Form_Paint onto `dc` (the window's paint DC, or a memory DC in a test).
  void PaintContent(HDC dc);

  // While a batch is open, a control whose look a property write changes (a scroll bar's
  // position, a swatch's colour, a label's text) leaves what it covers to be repainted when
  // the outermost batch closes, all of it in one pass. Without one, each write paints at once.
  // Events run inside the writes either way.
  class PaintBatch {
   public:
    explicit PaintBatch(Form& form);
    PaintBatch(const PaintBatch&) = delete;
    PaintBatch& operator=(const PaintBatch&) = delete;
    ~PaintBatch();

   private:
    Form& form_;
  };
  bool PaintsDeferred() const override { return paintBatches_ > 0; }
  // RedrawWindow(window, area, flags) for a control or the form itself (area null: the whole
  // window), painted at once; in a batch the invalidation too waits until the batch closes.
  void Repaint(HWND window, const RECT* area, UINT flags) override;

  // The parts of a form register as they are constructed and leave as they are destroyed.
  // Controls are created in the order they were added, which is also their tab order, and
  // get ids unique in the form; menus make up the menu bar in the order they were added.
  int AddControl(Control& control) override;
  void RemoveControl(Control& control) override;
  // Enter presses it unless another push button has the focus; null for none.
  void SetDefaultButton(Control* button) override { defaultButton_ = button; }
  Control* DefaultButton() const override { return defaultButton_; }
  // Esc presses it; null for none, and then Esc does nothing.
  void SetCancelButton(Control* button) override { cancelButton_ = button; }
  Control* CancelButton() const override { return cancelButton_; }
  void AddMenu(Menu& menu) override;
  void RemoveMenu(Menu& menu) override;
  // The command id of a new menu item.
  int NewMenuItemId() override { return nextMenuId_++; }

  // Whether the controls draw their focus rectangles: not from loading until a key moves the
  // focus, as the system's UI state says.
  bool ShowsFocusCues() const override;

  // What the controls draw with unless they have a font of their own.
  const FontDesign& DesignFont() const override { return design_.font; }
  HFONT FontHandle() const override { return font_.Get(); }

  // The window procedure's target.
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The menu shortcuts and dialog keys of a message bound for this form or one of its
  // controls; true when the message has been handled. False for other windows' messages.
  bool TranslateKeys(MSG& message);

 protected:
  virtual void Form_Load() {}
  virtual void Form_QueryUnload() {}
  virtual void Form_Paint() {}
  // The full paths of the files dropped on a form that accepts them, in the shell's order.
  virtual void Form_DropFiles(const std::vector<std::u16string>&) {}
  // The system's colours or settings changed (WM_SYSCOLORCHANGE, WM_SETTINGCHANGE), before
  // the form and its controls are drawn again.
  virtual void Form_SystemColors() {}

 private:
  // Loading: the window centred at the outer size its client area asks for (that size, or
  // nothing when there is no window), then what the client area still lacks, then shortcuts.
  std::optional<SIZE> CreateFormWindow();
  // Puts the window at `outer` size with its top left at `at`, or centred on the screen without
  // one, then corrects the size by what the client area lacks of its size in twips.
  void PlaceWindow(std::optional<POINT> at, SIZE outer);
  // A minimised window keeps a restored place to come back to; `at` is in screen coordinates.
  void PlaceMinimized(POINT at, SIZE outer);
  // The client area and the outer size that frames it, at the window's DPI.
  SIZE ClientPixels() const;
  SIZE OuterSize() const;
  AcceleratorTable BuildAccelerators() const;
  // Focus rectangles stay hidden from loading until a key moves the focus (Tab, the arrows).
  void HideFocusUntilKeyboard();
  void ShowFocusForKeyboard(const MSG& message);
  MenuHandle BuildMenuBar();

  // One handler per message; no value sends the message on to DefWindowProcW.
  std::optional<LRESULT> Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> OnNcCreate(HWND hwnd);
  // dropHandle is the HDROP that WM_DROPFILES carries.
  std::optional<LRESULT> OnDropFiles(WPARAM dropHandle);
  // The small icon for the window's DPI, where the design gives one.
  void SetSmallIcon();
  std::optional<LRESULT> OnEraseBackground(HDC dc);
  std::optional<LRESULT> OnPaint();
  std::optional<LRESULT> OnPrintClient(HDC dc);
  std::optional<LRESULT> OnClose();
  std::optional<LRESULT> OnCommand(WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> OnHorizontalScroll(HWND bar, WPARAM wParam);
  std::optional<LRESULT> OnControlColorStatic(HWND control, HDC dc);
  std::optional<LRESULT> OnSetCursor(HWND under, LPARAM lParam);
  std::optional<LRESULT> OnGetDefaultId();
  std::optional<LRESULT> OnSystemColors();
  std::optional<LRESULT> OnNextDialogControl(WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> OnActivate(WPARAM wParam);
  std::optional<LRESULT> OnSysCommand(WPARAM wParam);
  std::optional<LRESULT> OnShowWindow(WPARAM wParam);
  std::optional<LRESULT> OnSetFocus();
  std::optional<LRESULT> OnSize(WPARAM wParam);
  std::optional<LRESULT> OnDpiChanged(WPARAM wParam, const RECT* suggested);
  std::optional<LRESULT> OnNcDestroy();

  void SaveFocus();
  Control* ControlFromWindow(HWND hwnd) const;
  MenuItem* MenuItemFromId(int id) const;

  FormDesign design_;
  HWND window_ = nullptr;
  int dpi_;
  Font font_;
  std::vector<Control*> controls_;
  std::vector<Menu*> menus_;
  int nextControlId_;
  int nextMenuId_;
  Control* defaultButton_ = nullptr;
  Control* cancelButton_ = nullptr;
  AcceleratorTable accelerators_;
  HDC paintDc_ = nullptr;
  HWND lastFocus_ = nullptr;
  float currentX_ = 0.0f;
  float currentY_ = 0.0f;
  FormState pendingState_ = FormState::Normal;
  bool unloading_ = false;
  bool focusCues_ = false;
  int paintBatches_ = 0;
  // What Repaint was given while a batch was open, in order.
  struct PendingRepaint {
    HWND window;
    std::optional<RECT> area;
    UINT flags;
  };
  std::vector<PendingRepaint> pendingRepaints_;
  // Moved to another DPI while minimised: the client area is checked when it is restored.
  bool fitOnRestore_ = false;
};

// How many forms are loaded.
int LoadedFormCount();

// The keyboard translation of a message bound for a loaded form: its menu shortcuts first
// (so that they win over an edit box that has the focus), then the dialog keys (Tab,
// Shift+Tab, Enter for the default button). True when the message has been handled and must
// not be dispatched again. The message loop calls it for every message.
bool PreTranslateFormMessage(MSG& message);

}  // namespace huesway::win
