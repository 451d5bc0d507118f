// A push button: caption, Click, and the form's default and cancel buttons that Enter and Esc press.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Control.h"

namespace huesway::win {

struct ButtonDesign {
  std::u16string caption{};
  FontDesign font{};
  // The form's default button: Enter presses it unless another push button has the focus.
  bool isDefault = false;
  // The form's cancel button: Esc presses it, wherever the focus is in the form.
  bool isCancel = false;
};

class Button : public Control {
 public:
  Button(ControlOwner& form, TwipsRect place, ButtonDesign design);
  ~Button() override;

  std::u16string Caption();
  void SetCaption(std::u16string_view caption);
  // Writing true presses the button in code: onClick runs before the write returns. False
  // does nothing; the button never stays pressed.
  void SetValue(bool pressed);

  std::function<void()> onClick;

 private:
  void Create() override;
  void OnCommand(WORD code) override;
  bool IsPushButton() const override { return true; }
  void Press() override { SetValue(true); }

  ButtonDesign design_;
};

}  // namespace huesway::win
