// The base of every control: its place on the form in twips, its font and its window.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "FontDesign.h"
#include "Gdi.h"

namespace huesway::win {

class Control;
class Form;

// Left and top within the form's client area, width and height, all in twips.
struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// What a control asks of the form it belongs to. The form implements it; a control knows its
// form only through it, so that the controls sit below the form and include nothing of it.
class ControlOwner {
 public:
  // Registration as the control is constructed and destroyed: the id it gets is unique in the
  // form.
  virtual int AddControl(Control& control) = 0;
  virtual void RemoveControl(Control& control) = 0;
  virtual bool IsLoaded() const = 0;
  // Creates the window and the controls when the form is not loaded.
  virtual void Load() = 0;
  // The form's window; loads the form first when it is not loaded.
  virtual HWND Hwnd() = 0;
  virtual int Dpi() const = 0;
  // The client area's width as designed, in twips.
  virtual int ClientWidthTwips() const = 0;
  // What the controls draw with unless they have a font of their own.
  virtual const FontDesign& DesignFont() const = 0;
  virtual HFONT FontHandle() const = 0;
  // Whether a paint batch is open, and the repaint that waits for it (see Form::PaintBatch).
  virtual bool PaintsDeferred() const = 0;
  virtual void Repaint(HWND window, const RECT* area, UINT flags) = 0;
  // Whether the controls draw their focus rectangles.
  virtual bool ShowsFocusCues() const = 0;
  // Enter presses the default button unless another push button has the focus; Esc presses
  // the cancel button. Null for none.
  virtual void SetDefaultButton(Control* button) = 0;
  virtual Control* DefaultButton() const = 0;
  virtual void SetCancelButton(Control* button) = 0;
  virtual Control* CancelButton() const = 0;

 protected:
  ~ControlOwner() = default;
};

// A control belongs to one form for its whole life and registers with it on construction:
// the form creates the controls' windows in the order the controls were constructed, which
// is also their tab order. Declare controls as members of the form, after nothing that they
// need. A control's window exists while its form is loaded; properties that need it load the
// form first, as naming any part of an unloaded form does.
class Control {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  // The control's window; loads the form when it is not loaded.
  HWND Hwnd();
  ControlOwner& Parent() const { return form_; }
  int Id() const { return id_; }
  // The place the design gives, in twips.
  const TwipsRect& Place() const { return place_; }

 protected:
  Control(ControlOwner& form, TwipsRect place, FontDesign font);

  // Creates the window, called by the form as it loads. Implementations start from the
  // control's design values again, as a freshly loaded form does.
  virtual void Create() = 0;
  // The form's window and with it the control's have gone.
  virtual void OnDestroyed();
  // The form has moved to a screen of another DPI (it already has the new one, and its font is
  // made for it): the window takes its place at the new DPI and a font made for it, which it
  // gets as WM_SETFONT. A control that keeps pixels of its own (an image, a drawing position,
  // measured text) overrides this, calls it first and then converts those.
  virtual void OnDpiChanged(int previousDpi);

  // Notifications the form passes on from its window procedure.
  virtual void OnCommand(WORD /*code*/) {}
  virtual void OnHorizontalScroll(WORD /*code*/, int /*position*/) {}
  virtual std::optional<LRESULT> OnControlColor(HDC /*dc*/) { return std::nullopt; }
  virtual bool OnSetCursor() { return false; }
  // A text the control's font must fit at the form's DPI; with one, the control has a font of its
  // own even when it shows the form's design (CreateFontFromDesign with a TextFit).
  virtual std::optional<TextFit> FontFit() const { return std::nullopt; }
  // Whether the control paints every pixel of its window: the form then leaves its place out
  // when it erases its background. A control that shows the form through it says no.
  virtual bool PaintsWholeArea() const { return true; }
  // Whether the window draws with the font it is given (WM_SETFONT). One that makes its fonts
  // itself when it draws is given none, and no own font is made for it.
  virtual bool TakesWindowFont() const { return true; }
  // Whether Enter presses the control when it has the focus, in place of the form's default
  // button: a push button says yes.
  virtual bool IsPushButton() const { return false; }
  // Pressed in code, as Esc presses the form's cancel button.
  virtual void Press() {}

  // Creates the control's window at its place with its font, both at the form's DPI.
  HWND CreateControlWindow(const wchar_t* className, std::u16string_view text, DWORD style, DWORD exStyle,
                           void* createParam = nullptr);
  // Destroys the window now; a control with its own window procedure calls this from its
  // destructor, while the whole object is still there to receive the last messages.
  void DestroyControlWindow();
  void EnsureLoaded();
  // The window, without loading the form: null while it is not loaded.
  HWND Window() const { return window_; }
  // The place in the form's client pixels at the form's DPI.
  RECT PixelPlace() const;
  // The font the control draws with: its own, or the form's when it has none.
  const FontDesign& EffectiveFont() const;
  // The control's own font at the form's DPI: from its design or for its FontFit; none when it
  // draws in the form's font.
  Font MakeOwnFont() const;
  HFONT FontHandle() const;

 private:
  friend class Form;

  ControlOwner& form_;
  TwipsRect place_;
  FontDesign font_;
  int id_;
  HWND window_ = nullptr;
  Font ownFont_;
};

}  // namespace huesway::win
