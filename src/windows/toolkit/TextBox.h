// One-line and multi-line edit boxes with a length limit.
#pragma once

#include <string>
#include <string_view>

#include "Control.h"

namespace huesway::win {

struct TextBoxDesign {
  std::u16string text{};
  // Multi-line: a vertical scroll bar, Enter inserts a line break, and the text wraps at the
  // box's width unless a program write makes it longer than about 8,000 characters. Such a
  // text is shown unwrapped, in a new window in the same place: take Hwnd() afresh after
  // SetText.
  bool multiLine = false;
  // The most characters the box holds, typed, pasted or set by code; 0 for as many as the
  // edit control can hold.
  int maxLength = 0;
  FontDesign font{};
};

class TextBox : public Control {
 public:
  TextBox(Form& form, TwipsRect place, TextBoxDesign design);
  ~TextBox() override;

  std::u16string Text();
  // Replaces the whole text; beyond the length limit it is cut off there.
  void SetText(std::u16string_view text);

 private:
  void Create() override;
  void OnDestroyed() override;
  DWORD EditStyle() const;
  void Prepare(HWND window);
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  TextBoxDesign design_;
  WNDPROC editProc_ = nullptr;
  bool wrapping_ = true;
};

}  // namespace huesway::win
