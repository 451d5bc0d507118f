// The text box for UI Automation: a provider with the Edit control type, the Value pattern and
// the Text pattern, built over the box's edit messages as the accessible objects are. Each box
// has one provider, made on the first request and released when the box is destroyed.
#pragma once

#include <windows.h>

#include <uiautomationcore.h>

#include <string_view>

namespace huesway::win {

// The box's provider, made on the first call (one reference, the caller's); null for a window
// that is gone.
IRawElementProviderSimple* TextViewProviderOf(HWND hwnd);

// The reply to WM_GETOBJECT for UiaRootObjectId where the system has UI Automation; none
// (0) where it has not. The first request loads the library.
LRESULT AnswerTextViewAutomation(HWND hwnd, WPARAM wParam, LPARAM lParam);

// At WM_DESTROY: the system lets go of the box's provider and the box releases its own.
void ReleaseTextViewAutomation(HWND hwnd);

// Raises the UI Automation event of a text or selection change, when a client listens.
void RaiseTextViewAutomationEvent(HWND hwnd, int eventId);

// Tells listening clients that an action on the box is done ("Markup cleared"), as a UI
// Automation notification; activityId names the kind of action. True when one was raised:
// false where the system has no notifications or no client listens. The library is not loaded
// for it unless a client has asked the program something or a screen reader runs.
bool AnnounceTextViewAction(HWND hwnd, std::u16string_view text, std::u16string_view activityId);

}  // namespace huesway::win
