// The control base: registration with the form, window creation in twips, fonts.
#include "Control.h"

#include <string>
#include <utility>

#include "Text.h"
#include "Units.h"

namespace huesway::win {

Control::Control(ControlOwner& form, TwipsRect place, FontDesign font)
    : form_(form), place_(place), font_(std::move(font)), id_(form.AddControl(*this)) {}

Control::~Control() {
  DestroyControlWindow();
  form_.RemoveControl(*this);
}

HWND Control::Hwnd() {
  EnsureLoaded();
  return window_;
}

void Control::OnDestroyed() {
  window_ = nullptr;
  ownFont_.Reset();
}

HWND Control::CreateControlWindow(const wchar_t* className, std::u16string_view text, DWORD style,
                                  DWORD exStyle, void* createParam) {
  if (!form_.IsLoaded()) return nullptr;
  if (!ownFont_ && TakesWindowFont()) ownFont_ = MakeOwnFont();
  const std::wstring caption = ToWide(text);
  const RECT place = PixelPlace();
  window_ = CreateWindowExW(exStyle, className, caption.c_str(), WS_CHILD | WS_VISIBLE | style, place.left,
                            place.top, place.right - place.left, place.bottom - place.top, form_.Hwnd(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), GetModuleHandleW(nullptr),
                            createParam);
  if (window_ && TakesWindowFont())
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
  return window_;
}

void Control::DestroyControlWindow() {
  if (window_) {
    HWND window = std::exchange(window_, nullptr);
    DestroyWindow(window);
  }
  ownFont_.Reset();
}

void Control::OnDpiChanged(int /*previousDpi*/) {
  if (!window_) return;
  const RECT place = PixelPlace();
  SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (!TakesWindowFont()) return;
  // The old font stays until the window has the new one.
  Font previous;
  if (!font_.face.empty() || FontFit()) previous = std::exchange(ownFont_, MakeOwnFont());
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), TRUE);
}

RECT Control::PixelPlace() const {
  const int dpi = form_.Dpi();
  const int left = TwipsToPixels(place_.left, dpi);
  const int top = TwipsToPixels(place_.top, dpi);
  return RECT{left, top, left + TwipsToPixels(place_.width, dpi), top + TwipsToPixels(place_.height, dpi)};
}

void Control::EnsureLoaded() { form_.Load(); }

Font Control::MakeOwnFont() const {
  if (const std::optional<TextFit> fit = FontFit())
    return CreateFontFromDesign(EffectiveFont(), form_.Dpi(), *fit);
  if (!font_.face.empty()) return CreateFontFromDesign(font_, form_.Dpi());
  return Font();
}

const FontDesign& Control::EffectiveFont() const { return font_.face.empty() ? form_.DesignFont() : font_; }

HFONT Control::FontHandle() const { return ownFont_ ? ownFont_.Get() : form_.FontHandle(); }

}  // namespace huesway::win
