// The system's UI Automation functions. The library is loaded on the first need of it (a
// client's first request, or a notification), never at start: most runs have no client.
#pragma once

#include <windows.h>

#include <oleauto.h>
#include <uiautomationcore.h>

namespace huesway::win {

struct AutomationFunctions {
  LRESULT(WINAPI* returnRawElementProvider)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*) = nullptr;
  HRESULT(WINAPI* hostProviderFromHwnd)(HWND, IRawElementProviderSimple**) = nullptr;
  HRESULT(WINAPI* raiseAutomationEvent)(IRawElementProviderSimple*, int) = nullptr;
  BOOL(WINAPI* clientsAreListening)() = nullptr;
  HRESULT(WINAPI* reservedNotSupportedValue)(IUnknown**) = nullptr;
  // Windows 10 1709 and later; kind and processing are NotificationKind and
  // NotificationProcessing.
  HRESULT(WINAPI* raiseNotificationEvent)
  (IRawElementProviderSimple*, int kind, int processing, BSTR text, BSTR activityId) = nullptr;
};

// The functions, loading the library on the first call; each is null where the system lacks it.
const AutomationFunctions& Automation();
// Whether Automation() has been asked for, without asking: what needs a client that has already
// spoken to the program checks this first.
bool AutomationLoaded();

// For tests: answers Automation() with `replacement` (null: the system's again) and counts as
// loaded. Returns the previous replacement.
const AutomationFunctions* SetAutomationFunctions(const AutomationFunctions* replacement);

}  // namespace huesway::win
