// The tests' accessible-object helpers.
#include "AccessibleTestSupport.h"

#include <oleauto.h>

#include "Guids.h"

namespace huesway::test {
namespace {

std::vector<EventRecorder::Event>& Recorded() {
  static std::vector<EventRecorder::Event> events;
  return events;
}

std::optional<std::wstring> Take(HRESULT result, BSTR text) {
  std::optional<std::wstring> taken;
  if (result == S_OK && text) taken = std::wstring(text, SysStringLen(text));
  SysFreeString(text);
  return taken;
}

}  // namespace

AccessibleRef ObjectOf(HWND hwnd, LONG objectId) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(objectId), win::kIidAccessible,
                                        reinterpret_cast<void**>(&object)))) {
    return AccessibleRef();
  }
  return AccessibleRef(object);
}

std::optional<std::wstring> NameOf(IAccessible* object) {
  BSTR text = nullptr;
  const HRESULT result = object->get_accName(Self(), &text);
  return Take(result, text);
}

std::optional<std::wstring> ValueOf(IAccessible* object) {
  BSTR text = nullptr;
  const HRESULT result = object->get_accValue(Self(), &text);
  // An empty value is a BSTR of no characters, or null with S_OK.
  if (result == S_OK && !text) return std::wstring();
  return Take(result, text);
}

std::optional<std::wstring> ShortcutOf(IAccessible* object) {
  BSTR text = nullptr;
  const HRESULT result = object->get_accKeyboardShortcut(Self(), &text);
  return Take(result, text);
}

long RoleOf(IAccessible* object) {
  VARIANT role;
  VariantInit(&role);
  if (object->get_accRole(Self(), &role) != S_OK || role.vt != VT_I4) return -1;
  return role.lVal;
}

long StateOf(IAccessible* object) {
  VARIANT state;
  VariantInit(&state);
  if (object->get_accState(Self(), &state) != S_OK || state.vt != VT_I4) return -1;
  return state.lVal;
}

RECT LocationOf(IAccessible* object) {
  long left = 0;
  long top = 0;
  long width = 0;
  long height = 0;
  if (object->accLocation(&left, &top, &width, &height, Self()) != S_OK) return RECT{};
  return RECT{left, top, left + width, top + height};
}

EventRecorder::EventRecorder() {
  Recorded().clear();
  hook_ = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Callback, GetCurrentProcessId(), 0,
                          WINEVENT_OUTOFCONTEXT);
}

EventRecorder::~EventRecorder() {
  if (hook_) UnhookWinEvent(hook_);
}

void CALLBACK EventRecorder::Callback(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG objectId, LONG, DWORD,
                                      DWORD) {
  Recorded().push_back({event, hwnd, objectId});
}

bool EventRecorder::Saw(DWORD event, HWND hwnd, LONG objectId) const {
  for (const Event& seen : Recorded()) {
    if (seen.event == event && seen.hwnd == hwnd && seen.objectId == objectId) return true;
  }
  return false;
}

void EventRecorder::Clear() { Recorded().clear(); }

}  // namespace huesway::test
