// A check box whose Value has already changed when its Click runs.
#pragma once

#include <functional>
#include <string>

#include "Control.h"

namespace huesway::win {

enum class CheckState { Unchecked = 0, Checked = 1 };

struct CheckBoxDesign {
  std::u16string caption{};
  FontDesign font{};
};

// Starts unchecked at every load.
class CheckBox : public Control {
 public:
  CheckBox(ControlOwner& form, TwipsRect place, CheckBoxDesign design);

  CheckState Value();

  // After a click (mouse, space bar, BM_CLICK) has toggled the box.
  std::function<void()> onClick;

 private:
  void Create() override;
  void OnCommand(WORD code) override;

  CheckBoxDesign design_;
};

}  // namespace huesway::win
