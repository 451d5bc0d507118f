// The About window: layout, the link and the way back to the main window.
#include "Form2.h"

#include <shellapi.h>

#include "ControlNames.h"
#include "Form1.h"
#include "Groove.h"
#include "Links.h"
#include "Resources.h"
#include "Text.h"

namespace huesway::win {
namespace {

constexpr std::uint32_t kLinkBlue = 0xFF0000;  // red 0, green 0, blue 255

// Loaded once and kept until the program ends, however many windows show it.
HCURSOR LinkPointer() {
  static const Cursor pointer = LoadCursorResource(IDC_LINK_POINTER);
  return pointer.Get();
}

FormDesign AboutWindowDesign() {
  FormDesign design;
  design.caption = u"About Huesway";
  design.border = BorderStyle::FixedDialog;
  design.clientWidth = 4815;
  design.clientHeight = 2355;
  return design;
}

LabelDesign ParagraphDesign() {
  LabelDesign design;
  design.caption = AboutText();
  design.wordWrap = true;
  design.font = {u"Arial", 8.25f};
  return design;
}

LabelDesign LinkDesign() {
  LabelDesign design;
  design.caption = u"Velmar's Domain";
  design.foreColor = kLinkBlue;
  design.autoSize = true;
  design.font = {u"MS Sans Serif", 12.0f, true, false, true};
  design.cursor = LinkPointer();
  design.link = true;
  return design;
}

}  // namespace

std::u16string AboutText() {
  return u"This program allows you to easily \"fade\" text colors in HTML documents for added effect.  "
         u"Simply select the RGB colors  you would like to fade with the scrollbars, then use the buttons "
         u"below to generate the HTML so you can copy it into your web page.  "
         u"If you use these fades in your own pages, please put up a link to Huesway or to Velmar's "
         u"site so that others can find it too.  "
         u"Comments and ideas are always welcome at " +
         std::u16string(kContactAddress) +
         u".  "
         u"Thank you for your interest, and enjoy fading!";
}

Form2::Form2(Form1& main)
    : Form(AboutWindowDesign()),
      Label1(*this, {120, 120, 4575, 1935}, ParagraphDesign()),
      Command1(*this, {2160, 1920, 2535, 375},
               {u"Close About Dialog", {u"MS Sans Serif", 9.75f}, true, true}),
      Label2(*this, {120, 2000, 1860, 300}, LinkDesign()),
      main_(main) {
  Command1.onClick = [this] { Command1_Click(); };
  Label2.onClick = [this] { Label2_Click(); };
}

void Form2::Form_Load() {
  InstallCaptionPainter(*this, kCaptionStartColor);
  NameControls(*this);
}

void Form2::Form_QueryUnload() {
  RemoveCaptionPainter();
  // Naming the main window loads it again if it was closed meanwhile.
  InstallCaptionPainter(main_, kCaptionStartColor);
  SetWindowState(FormState::Minimized);
  main_.SetWindowState(FormState::Normal);
  // A main window loaded afresh is still hidden; the program never runs on with none shown.
  if (!IsWindowVisible(main_.Hwnd())) main_.Show();
}

void Form2::Form_Paint() { PaintGroove(*this); }

void Form2::Label2_Click() {
  // The shell's open verb hands the address to the user's browser; no program is looked up
  // on a search path.
  const std::wstring address = ToWide(kHomePageAddress);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) {
    const std::wstring text = L"The home page could not be opened. Its address is:\r\n\r\n" + address;
    MessageBoxW(Form::Hwnd(), text.c_str(), L"About Huesway", MB_OK | MB_ICONINFORMATION);
  }
  Unload();
}

}  // namespace huesway::win
