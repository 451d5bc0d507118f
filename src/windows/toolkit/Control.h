// The base of every control: its place on the form in twips, its font and its window.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "FontDesign.h"
#include "Gdi.h"

namespace huesway::win {

class Form;

// Left and top within the form's client area, width and height, all in twips.
struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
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
  Form& Parent() const { return form_; }
  int Id() const { return id_; }
  // The place the design gives, in twips.
  const TwipsRect& Place() const { return place_; }

 protected:
  Control(Form& form, TwipsRect place, FontDesign font);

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

  Form& form_;
  TwipsRect place_;
  FontDesign font_;
  int id_;
  HWND window_ = nullptr;
  Font ownFont_;
};

}  // namespace huesway::win
