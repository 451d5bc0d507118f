// The toolkit frees every GDI object it creates: forms with all kinds of control are loaded,
// drawn on and unloaded again and again, and the process's GDI handle count stays put.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Button.h"
#include "CheckBox.h"
#include "EventForm.h"
#include "FadeText.h"
#include "GdiHandleCount.h"
#include "Label.h"
#include "Menu.h"
#include "MessageLoop.h"
#include "PictureBox.h"
#include "Pixels.h"
#include "ScrollBar.h"
#include "TextBox.h"
#include "TextView.h"
#include "Units.h"

namespace huesway::win {
namespace {

class EveryControlForm : public test::EventForm {
 public:
  EveryControlForm() : EventForm(test::TestFormDesign()) {
    paint = [this] { Line(0, 0, static_cast<float>(Width()), 0, SystemColor(COLOR_BTNSHADOW)); };
    bar.onChange = [this] { swatch.SetBackColor(RGB(bar.Value(), 0, 0)); };
  }
  Menu file{*this, u"&File"};
  MenuItem exit{file, u"E&xit", 'X'};
  ScrollBar bar{*this, {120, 645, 1095, 200}, {.max = 255, .largeChange = 10}};
  Button button{*this,
                {120, 1320, 855, 255},
                {.caption = u"Generate", .font = {u"Small Fonts", 6.0f}, .isDefault = true}};
  CheckBox box{*this, {120, 2270, 855, 210}, {.caption = u"Bold", .font = {u"Arial", 8.0f}}};
  TextBox input{*this,
                {1080, 1320, 2775, 255},
                {.text = u"Text To Fade...", .maxLength = static_cast<int>(kMaxFadeTextUnits)}};
  TextView markup{*this, {1080, 1620, 2775, 1300}, {.font = {u"Courier New", 9.0f}}};
  PictureBox swatch{*this, {120, 120, 495, 495}, {.backColor = 0, .font = {u"MS Sans Serif", 8.25f}}};
  PictureBox preview{
      *this, {120, 2970, 3735, 330}, {.backColor = 0, .toolTip = u"Click to set background color."}};
  Label value{
      *this, {675, 120, 390, 165}, {.caption = u"Red: 0", .foreColor = RGB(255, 0, 0), .autoSize = true}};
  Label link{*this,
             {120, 2000, 1860, 300},
             {.caption = u"Velmar's Domain",
              .autoSize = true,
              .font = {u"MS Sans Serif", 12.0f, true, false, true}}};
};

void Exercise() {
  EveryControlForm form;
  form.Show();
  test::RepaintNow(form.Hwnd());
  for (int v = 0; v < 40; ++v) form.bar.SetValue(v * 6);
  form.value.SetCaption(u"Red: 255");
  form.link.SetForeColor(RGB(0, 0, 255));
  form.markup.SetText(std::u16string(20000, u'x'));
  SetFocus(form.markup.Hwnd());
  SendMessageW(form.markup.Hwnd(), EM_SETSEL, 10, 500);
  test::RepaintNow(form.markup.Hwnd());
  form.markup.SetText(u"short again");
  PictureBox& canvas = form.preview;
  canvas.SetScaleMode(ScaleUnit::Pixels);
  canvas.SetAutoRedraw(true);
  canvas.Cls();
  const char16_t* faces[] = {u"arial", u"courier new", u"Times New Roman"};
  for (int i = 0; i < 60; ++i) {
    canvas.SetFontName(faces[i % 3]);
    canvas.SetFontBold(i % 2 == 0);
    canvas.SetFontItalic(i % 3 == 0);
    canvas.SetFontUnderline(i % 5 == 0);
    canvas.SetFontStrikethru(i % 7 == 0);
    canvas.SetForeColor(RGB(i * 4, 255 - i * 4, 128));
    canvas.SetCurrentX(static_cast<float>(i * 5));
    canvas.SetCurrentY(2);
    canvas.Print(u"W");
    canvas.TextWidth(u"W");
  }
  canvas.SetBackColor(RGB(20, 40, 60));
  canvas.SetAutoRedraw(false);
  canvas.Print(u"direct");
  form.Line(0, 100, 3000, 100, RGB(1, 2, 3));
  test::RepaintNow(form.Hwnd());
  DoEvents();
  form.Unload();
  // The same form loads again from its design values and goes again.
  form.Show();
  test::RepaintNow(form.Hwnd());
  form.Unload();
  DoEvents();
}

TEST(GdiLeaks, LoadingDrawingAndUnloadingFormsFreesEveryObject) {
  Exercise();
  const int baseline = test::LiveGdiHandleCount();
  ASSERT_GT(baseline, 0) << "the handle table could not be read";
  for (int round = 0; round < 5; ++round) Exercise();
  EXPECT_EQ(test::LiveGdiHandleCount(), baseline);
}

}  // namespace
}  // namespace huesway::win
