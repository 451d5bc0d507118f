// What assistive technology reads of a multi-line text box that draws itself: an editable
// text object for its client area and the system caret's place, built over the box's
// edit messages alone.
#pragma once

#include <windows.h>

namespace huesway::win {

// The reply to WM_GETOBJECT: the text object for OBJID_CLIENT, the caret object for
// OBJID_CARET, the UI Automation provider where the system has UI Automation, and for anything
// else what the system gives.
LRESULT AnswerTextViewObject(HWND hwnd, WPARAM wParam, LPARAM lParam);
// At WM_DESTROY: the objects handed out for the box are let go of with it.
void ReleaseTextViewObjects(HWND hwnd);

enum class TextViewChange {
  // The text is another.
  Text,
  // The selection or the caret moved.
  Selection,
};

// Tells the listening clients of a change.
void NotifyTextView(HWND hwnd, TextViewChange change);

}  // namespace huesway::win
