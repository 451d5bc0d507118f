// A horizontal scroll bar with a fixed thumb over its range, and its Scroll and Change events.
#pragma once

#include <functional>

#include "Control.h"

namespace huesway::win {

struct ScrollBarDesign {
  int min = 0;
  int max = 32767;
  // The step of a click in the track beside the thumb; the arrows step by 1.
  int largeChange = 1;
  int value = 0;
};

class ScrollBar : public Control {
 public:
  ScrollBar(ControlOwner& form, TwipsRect place, ScrollBarDesign design = {});

  int Value();
  // Clamped to the range. A value different from the current one moves the thumb and runs
  // onChange before returning; an equal one raises nothing.
  void SetValue(int value);
  // A new upper bound pulls Value into the range, which raises onChange when it moves it.
  void SetMax(int max);

  // Repeatedly while the thumb is dragged, Value already following it.
  std::function<void()> onScroll;
  // After every other change of Value: arrows, track clicks, keys, the end of a drag, and a
  // program write of a different value.
  std::function<void()> onChange;

 private:
  void Create() override;
  void OnHorizontalScroll(WORD code, int position) override;
  void ApplyRange();
  // Stores the value and moves the thumb; true when it changed.
  bool Move(int value);

  ScrollBarDesign design_;
  int min_ = 0;
  int max_ = 0;
  int largeChange_ = 1;
  int value_ = 0;
  bool dragging_ = false;
  int dragStart_ = 0;
};

}  // namespace huesway::win
