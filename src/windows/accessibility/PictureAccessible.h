// What assistive technology reads of a picture box that shows a colour: its name, its colour
// as the value, and for a box that can be clicked a default action that clicks it.
#pragma once

#include <windows.h>

namespace huesway::win {

// The message a picture box answers for its object: with wParam 0 its colour (COLORREF), with
// wParam 1 whether a click does anything (non-zero when it does).
UINT PictureQueryMessage();

// The reply to WM_GETOBJECT of such a box: its object for OBJID_CLIENT, what the system gives
// for anything else.
LRESULT AnswerPictureObject(HWND hwnd, WPARAM wParam, LPARAM lParam);

}  // namespace huesway::win
