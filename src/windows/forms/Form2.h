// The About window: a paragraph about the program, the author's link and a close button.
#pragma once

#include "Button.h"
#include "Form.h"
#include "Gradient.h"
#include "Label.h"

namespace huesway::win {

class Form1;

class Form2 : public Form, public CaptionHost {
 public:
  explicit Form2(Form1& main);

  HWND Hwnd() override { return Form::Hwnd(); }
  HICON CaptionIconHandle() override { return Icon(); }

  // In tab order: the button has the focus when the window opens, the link comes next. The
  // button is both the default and the cancel button: Enter and Esc close the window.
  Label Label1;
  Button Command1;
  Label Label2;

 protected:
  void Form_Load() override;
  void Form_QueryUnload() override;
  void Form_Paint() override;
  // High contrast leaves the title bar to the system, and gives it back when it goes off.
  void Form_SystemColors() override { FollowHighContrast(); }

 private:
  void Command1_Click() { Unload(); }
  void Label2_Click();

  Form1& main_;
};

// The paragraph Label1 shows.
std::u16string AboutText();

}  // namespace huesway::win
