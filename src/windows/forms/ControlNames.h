// The names that assistive technology reads for the controls of both windows.
#pragma once

#include <span>
#include <string_view>

#include "AccessibleNames.h"

namespace huesway::win {

class Form1;
class Form2;

struct ControlName {
  // The form's name for the control: "Text1", "red1", "Label2", ...
  std::u16string_view control;
  std::u16string_view name;
  // An MSAA role (ROLE_SYSTEM_...), or 0 to keep the control's own.
  long role = 0;
  // FollowedByText: the name is followed by the control's own text, as it is when read.
  NameForm form = NameForm::Fixed;
};

// Every name, both windows' controls in one table; a control array's members are named
// "Label1(0)" and so on.
std::span<const ControlName> ControlNames();

// Gives the loaded window's controls their names from the table.
void NameControls(Form1& form);
void NameControls(Form2& form);

}  // namespace huesway::win
