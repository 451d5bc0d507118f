// The one-line edit box with a length limit.
#pragma once

#include <string>
#include <string_view>

#include "Control.h"

namespace huesway::win {

struct TextBoxDesign {
  std::u16string text{};
  // The most characters the box holds, typed, pasted or set by code; 0 for as many as the
  // edit control can hold.
  int maxLength = 0;
  FontDesign font{};
};

// The system's edit control. The multi-line box is a TextView.
class TextBox : public Control {
 public:
  TextBox(ControlOwner& form, TwipsRect place, TextBoxDesign design);
  ~TextBox() override;

  std::u16string Text();
  // Replaces the whole text; beyond the length limit it is cut off there.
  void SetText(std::u16string_view text);

 private:
  void Create() override;

  TextBoxDesign design_;
};

}  // namespace huesway::win
