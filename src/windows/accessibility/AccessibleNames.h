// Names (and roles) that assistive technology reads for windows whose own text does not say
// what they are. A plain name is the system's dynamic annotation where it is offered; where the
// system's object would answer the rest wrongly (a scroll bar's value, a link's state and
// action, a name that follows the window's text), or where annotation is not offered, the
// window answers with an object over the system's own.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace huesway::win {

enum class NameForm {
  // The name as given.
  Fixed,
  // The name as given, then the window's own text as it is at the moment it is read: "Start
  // colour, " and "Red: 37".
  FollowedByText,
};

// role 0 keeps the window's own role. The name lasts as long as the window; a second call
// replaces it. The window must belong to the calling thread. Nothing is asked of the system
// until a client first asks for the window's object.
void SetAccessibleName(HWND hwnd, std::u16string_view name, long role = 0, NameForm form = NameForm::Fixed);
// The name a client reads, empty when none was given; its role, 0 when none was.
std::u16string AccessibleName(HWND hwnd);
long AccessibleRole(HWND hwnd);

// The system's annotation of a window's name and role: true when the system's object now
// carries them. Replaceable for tests (null: the system's again); returns the previous one.
using NameAnnotation = bool (*)(HWND hwnd, std::u16string_view name, long role);
NameAnnotation SetNameAnnotation(NameAnnotation annotation);

}  // namespace huesway::win
