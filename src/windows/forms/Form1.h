// The main window: the nine channel bars, swatches and labels, the commands, markup box and preview.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Button.h"
#include "CheckBox.h"
#include "FadeSettings.h"
#include "Form.h"
#include "Gradient.h"
#include "Label.h"
#include "Menu.h"
#include "PictureBox.h"
#include "ScrollBar.h"
#include "TextBox.h"
#include "TextView.h"

namespace huesway::win {

class Form2;

inline constexpr std::uint32_t kCaptionStartColor = 0x00FF00FF;

// The controls are public, as the window's parts are: the About window and the tests reach
// them by name. They are declared in tab order.
class Form1 : public Form, public CaptionHost {
 public:
  Form1();
  // The About window that File > About opens.
  void SetAboutWindow(Form2& window) { about_ = &window; }

  // Makes the nine values (canonical order) the current fade and regenerates. Each is
  // rounded half-even; if any is not a number or lies outside 0..255 afterwards, nothing is
  // changed and the result is false.
  bool ApplyFade(const std::array<double, kChannelCount>& values);
  // Shows the records of a fade file (already checked, file order) as Load Fade does: the
  // window ends as applying each in turn through ApplyFade leaves it, with the last one's fade.
  void ApplyFadeRecords(const std::vector<FadeSettings>& records);
  // Loads a fade file named on the command line or dropped on the window exactly as Load Fade
  // loads the one the user picks: the same checks, messages and Generate. More than one name is
  // refused with a message that names the first ten and counts the rest, and the window stays
  // as it was.
  void OpenFadeFiles(const std::vector<std::u16string>& paths);
  // Lets the user pick a colour for target's background; true when one was chosen.
  bool PickColor(HWND owner, PictureBox& target);
  // The nine scroll bars' values, canonical order.
  FadeSettings CurrentSettings();
  // The window's parts by channel (canonical order) and by stop, as its handlers find them.
  ScrollBar& Bar(std::size_t channel);
  PictureBox& Swatch(std::size_t stop);
  Label& ChannelLabel(std::size_t channel);

  HWND Hwnd() override { return Form::Hwnd(); }
  HICON CaptionIconHandle() override { return Icon(); }

  Menu file;
  MenuItem about;
  MenuItem exit;
  Menu presets;
  MenuItem fade1;
  MenuItem fade2;
  MenuItem fade3;
  MenuItem fade4;
  Menu customize;
  MenuItem savefade;
  MenuItem loadfade;

  ScrollBar red1, green1, blue1;
  ScrollBar red2, green2, blue2;
  ScrollBar red3, green3, blue3;
  Button Command1;
  Button Command2;
  Button Command3;
  CheckBox bold;
  CheckBox italic;
  CheckBox underline;
  TextBox Text1;
  TextView Text2;
  PictureBox Picture1;
  PictureBox Picture2;
  PictureBox Picture3;
  PictureBox Picture4;
  std::array<Label, 3> Label1;
  std::array<Label, 3> Label2;
  std::array<Label, 3> Label3;

 protected:
  void Form_Load() override;
  void Form_QueryUnload() override;
  void Form_Paint() override;
  void Form_DropFiles(const std::vector<std::u16string>& paths) override { OpenFadeFiles(paths); }
  // High contrast leaves the title bar to the system, and gives it back when it goes off.
  void Form_SystemColors() override { FollowHighContrast(); }

 private:
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void bold_Click() { Command1.SetValue(true); }
  void italic_Click() { Command1.SetValue(true); }
  void underline_Click() { Command1.SetValue(true); }
  void fade1_Click() { ApplyPreset(0); }
  void fade2_Click() { ApplyPreset(1); }
  void fade3_Click() { ApplyPreset(2); }
  void fade4_Click() { ApplyPreset(3); }
  void exit_Click() { Unload(); }
  void about_Click();
  void savefade_Click();
  void loadfade_Click();
  // Load Fade once the path is known: read, checked and shown, or a message.
  void LoadFadeFile(const std::u16string& path);
  void Picture4_Click();

  // What every bar's Scroll and Change do (red1_Scroll, red1_Change ... blue3_Change): the
  // stop's swatch and the channel's label follow the bar.
  void ShowChannel(std::size_t channel);
  void ApplyPreset(std::size_t index);
  // ApplyFade with whole values.
  void ApplySettings(const FadeSettings& settings);

  Form2* about_ = nullptr;
};

// What a screen reader is told after Copy: "Markup copied, 420 characters".
std::u16string CopiedAnnouncement(std::size_t characters);

// The arguments of a command line after the program's name, split as the system splits them
// (CommandLineToArgvW): quotes keep blanks in a path.
std::vector<std::u16string> FilesOnCommandLine(const wchar_t* commandLine);

}  // namespace huesway::win
