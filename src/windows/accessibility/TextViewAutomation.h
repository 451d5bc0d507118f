// The text box for UI Automation: a provider with the Edit control type, the Value pattern and
// the Text pattern, built over the box's edit messages as the accessible objects are.
#pragma once

#include <windows.h>

#include <uiautomationcore.h>

namespace huesway::win {

// A new provider for the box (one reference, the caller's).
IRawElementProviderSimple* CreateTextViewProvider(HWND hwnd);

// The reply to WM_GETOBJECT for UiaRootObjectId where the system has UI Automation; none
// (0) where it has not.
LRESULT AnswerTextViewAutomation(HWND hwnd, WPARAM wParam, LPARAM lParam);

// Raises the UI Automation event of a text or selection change, when a client listens.
void RaiseTextViewAutomationEvent(HWND hwnd, int eventId);

}  // namespace huesway::win
