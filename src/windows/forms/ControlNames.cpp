// The one table of the controls' accessible names, and where each named control is found.
#include "ControlNames.h"

#include <oleacc.h>

#include <array>
#include <utility>

#include "AccessibleNames.h"
#include "Form1.h"
#include "Form2.h"

namespace huesway::win {
namespace {

// The bars, swatches and preview say nothing of their own; the input box and the markup box
// are edit boxes without a label; the link is a static text that acts as a link; the value
// labels read "Red: 0" in each of the three stops, so their stop goes before it.
constexpr ControlName kControlNames[] = {
    {u"Text1", u"Text to fade"},
    {u"Text2", u"Markup"},
    {u"red1", u"Start colour, red", ROLE_SYSTEM_SCROLLBAR},
    {u"green1", u"Start colour, green", ROLE_SYSTEM_SCROLLBAR},
    {u"blue1", u"Start colour, blue", ROLE_SYSTEM_SCROLLBAR},
    {u"red2", u"Middle colour, red", ROLE_SYSTEM_SCROLLBAR},
    {u"green2", u"Middle colour, green", ROLE_SYSTEM_SCROLLBAR},
    {u"blue2", u"Middle colour, blue", ROLE_SYSTEM_SCROLLBAR},
    {u"red3", u"End colour, red", ROLE_SYSTEM_SCROLLBAR},
    {u"green3", u"End colour, green", ROLE_SYSTEM_SCROLLBAR},
    {u"blue3", u"End colour, blue", ROLE_SYSTEM_SCROLLBAR},
    {u"Picture1", u"Start colour", ROLE_SYSTEM_GRAPHIC},
    {u"Picture2", u"Middle colour", ROLE_SYSTEM_GRAPHIC},
    {u"Picture3", u"End colour", ROLE_SYSTEM_GRAPHIC},
    {u"Picture4", u"Preview; press Space to choose its background colour", ROLE_SYSTEM_GRAPHIC},
    {u"Label1(0)", u"Start colour, ", 0, NameForm::FollowedByText},
    {u"Label2(0)", u"Start colour, ", 0, NameForm::FollowedByText},
    {u"Label3(0)", u"Start colour, ", 0, NameForm::FollowedByText},
    {u"Label1(1)", u"Middle colour, ", 0, NameForm::FollowedByText},
    {u"Label2(1)", u"Middle colour, ", 0, NameForm::FollowedByText},
    {u"Label3(1)", u"Middle colour, ", 0, NameForm::FollowedByText},
    {u"Label1(2)", u"End colour, ", 0, NameForm::FollowedByText},
    {u"Label2(2)", u"End colour, ", 0, NameForm::FollowedByText},
    {u"Label3(2)", u"End colour, ", 0, NameForm::FollowedByText},
    {u"Label2", u"Velmar's Domain", ROLE_SYSTEM_LINK},
};

using Named = std::pair<std::u16string_view, Control*>;

template <std::size_t N>
void Apply(const std::array<Named, N>& controls) {
  for (const ControlName& entry : kControlNames) {
    for (const auto& [designName, control] : controls) {
      if (designName == entry.control) SetAccessibleName(control->Hwnd(), entry.name, entry.role, entry.form);
    }
  }
}

}  // namespace

std::span<const ControlName> ControlNames() { return kControlNames; }

void NameControls(Form1& form) {
  Apply(std::array<Named, 24>{
      {{u"Text1", &form.Text1},         {u"Text2", &form.Text2},         {u"red1", &form.red1},
       {u"green1", &form.green1},       {u"blue1", &form.blue1},         {u"red2", &form.red2},
       {u"green2", &form.green2},       {u"blue2", &form.blue2},         {u"red3", &form.red3},
       {u"green3", &form.green3},       {u"blue3", &form.blue3},         {u"Picture1", &form.Picture1},
       {u"Picture2", &form.Picture2},   {u"Picture3", &form.Picture3},   {u"Picture4", &form.Picture4},
       {u"Label1(0)", &form.Label1[0]}, {u"Label2(0)", &form.Label2[0]}, {u"Label3(0)", &form.Label3[0]},
       {u"Label1(1)", &form.Label1[1]}, {u"Label2(1)", &form.Label2[1]}, {u"Label3(1)", &form.Label3[1]},
       {u"Label1(2)", &form.Label1[2]}, {u"Label2(2)", &form.Label2[2]}, {u"Label3(2)", &form.Label3[2]}}});
}

void NameControls(Form2& form) { Apply(std::array<Named, 1>{{{u"Label2", &form.Label2}}}); }

}  // namespace huesway::win
