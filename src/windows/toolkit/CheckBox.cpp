// Check box.
#include "CheckBox.h"

namespace huesway::win {

CheckBox::CheckBox(ControlOwner& form, TwipsRect place, CheckBoxDesign design)
    : Control(form, place, design.font), design_(std::move(design)) {}

void CheckBox::Create() {
  // The automatic kind toggles itself before it notifies, so Value is current in onClick.
  CreateControlWindow(L"BUTTON", design_.caption, BS_AUTOCHECKBOX | WS_TABSTOP, 0);
}

CheckState CheckBox::Value() {
  HWND window = Hwnd();
  return window && SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED ? CheckState::Checked
                                                                          : CheckState::Unchecked;
}

void CheckBox::OnCommand(WORD code) {
  if (code == BN_CLICKED && onClick) onClick();
}

}  // namespace huesway::win
