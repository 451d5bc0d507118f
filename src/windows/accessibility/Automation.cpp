// The UI Automation library, found at run time, so that the program starts where
// uiautomationcore.dll is missing and loads it only when a client asks.
#include "Automation.h"

namespace huesway::win {
namespace {

template <typename Function>
void Find(HMODULE module, const char* name, Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const AutomationFunctions* replacement = nullptr;
bool loaded = false;

const AutomationFunctions& SystemFunctions() {
  static const AutomationFunctions functions = [] {
    AutomationFunctions found;
    HMODULE module = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) return found;
    Find(module, "UiaReturnRawElementProvider", found.returnRawElementProvider);
    Find(module, "UiaHostProviderFromHwnd", found.hostProviderFromHwnd);
    Find(module, "UiaRaiseAutomationEvent", found.raiseAutomationEvent);
    Find(module, "UiaClientsAreListening", found.clientsAreListening);
    Find(module, "UiaGetReservedNotSupportedValue", found.reservedNotSupportedValue);
    Find(module, "UiaRaiseNotificationEvent", found.raiseNotificationEvent);
    return found;
  }();
  return functions;
}

}  // namespace

const AutomationFunctions& Automation() {
  loaded = true;
  return replacement ? *replacement : SystemFunctions();
}

bool AutomationLoaded() { return loaded; }

const AutomationFunctions* SetAutomationFunctions(const AutomationFunctions* functions) {
  const AutomationFunctions* previous = replacement;
  replacement = functions;
  loaded = true;
  return previous;
}

}  // namespace huesway::win
