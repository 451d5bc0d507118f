// Push button.
#include "Button.h"

#include "Text.h"

namespace huesway::win {

Button::Button(ControlOwner& form, TwipsRect place, ButtonDesign design)
    : Control(form, place, design.font), design_(std::move(design)) {
  if (design_.isDefault) form.SetDefaultButton(this);
  if (design_.isCancel) form.SetCancelButton(this);
}

Button::~Button() {
  if (Parent().DefaultButton() == this) Parent().SetDefaultButton(nullptr);
  if (Parent().CancelButton() == this) Parent().SetCancelButton(nullptr);
}

void Button::Create() {
  CreateControlWindow(L"BUTTON", design_.caption,
                      (design_.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, 0);
}

std::u16string Button::Caption() { return WindowText(Hwnd()); }

void Button::SetCaption(std::u16string_view caption) {
  if (HWND window = Hwnd()) SetWindowTextW(window, ToWide(caption).c_str());
}

void Button::SetValue(bool pressed) {
  EnsureLoaded();
  if (pressed && onClick) onClick();
}

void Button::OnCommand(WORD code) {
  if (code == BN_CLICKED && onClick) onClick();
}

}  // namespace huesway::win
