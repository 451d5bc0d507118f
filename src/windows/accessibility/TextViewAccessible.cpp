// The text box's accessible objects: its text as an editable value, and its caret.
#include "TextViewAccessible.h"

#include <oleacc.h>
#include <oleauto.h>

#include <string>

#include "AccessibleBase.h"
#include "AccessibleNames.h"
#include "AutomationInterfaces.h"
#include "Com.h"
#include "EditWindow.h"
#include "Guids.h"
#include "TextViewAutomation.h"

namespace huesway::win {
namespace {

class TextAccessible final : public WindowAccessible {
 public:
  explicit TextAccessible(HWND hwnd) : WindowAccessible(hwnd, OBJID_CLIENT), edit_(hwnd) {}

  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!value) return E_POINTER;
    *value = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    if (Gone()) return RPC_E_DISCONNECTED;
    // An empty text is an empty value, not a missing one.
    *value = edit_.TextBstr();
    return *value ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    if (Gone()) return RPC_E_DISCONNECTED;
    if (!IsWindowEnabled(hwnd_)) return E_ACCESSDENIED;
    edit_.SetText(value ? std::u16string_view(reinterpret_cast<const char16_t*>(value), SysStringLen(value))
                        : std::u16string_view());
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return AnswerRole(child, role, ROLE_SYSTEM_TEXT);
  }

  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_POINTER;
    VariantInit(state);
    if (!IsSelf(child)) return E_INVALIDARG;
    if (Gone()) return RPC_E_DISCONNECTED;
    long flags = STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == hwnd_) flags |= STATE_SYSTEM_FOCUSED;
    if (!IsWindowVisible(hwnd_)) flags |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(hwnd_)) flags |= STATE_SYSTEM_UNAVAILABLE;
    state->vt = VT_I4;
    state->lVal = flags;
    return S_OK;
  }

 private:
  EditWindow edit_;
};

// The system caret while it stands in the box; the box draws it with CreateCaret and
// SetCaretPos, so the thread's GUI information tells where.
class CaretAccessible final : public AccessibleBase {
 public:
  explicit CaretAccessible(HWND hwnd) : AccessibleBase(hwnd, OBJID_CARET) {}

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_POINTER;
    *name = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    *name = MakeBstr(u"Caret");
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return AnswerRole(child, role, ROLE_SYSTEM_CARET);
  }

  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_POINTER;
    VariantInit(state);
    if (!IsSelf(child)) return E_INVALIDARG;
    const RECT place = Place();
    state->vt = VT_I4;
    state->lVal = IsRectEmpty(&place) ? STATE_SYSTEM_INVISIBLE : 0;
    return S_OK;
  }

 protected:
  RECT ScreenPlace() const override { return Place(); }

 private:
  RECT Place() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(hwnd_, nullptr), &info) || info.hwndCaret != hwnd_)
      return RECT{};
    RECT place = info.rcCaret;
    MapWindowPoints(hwnd_, HWND_DESKTOP, reinterpret_cast<POINT*>(&place), 2);
    return place;
  }
};

}  // namespace

LRESULT AnswerTextViewObject(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const auto objectId = static_cast<LONG>(static_cast<DWORD>(lParam));
  if (objectId == OBJID_CLIENT) return AnswerAccessibleObject<TextAccessible>(hwnd, wParam);
  if (objectId == OBJID_CARET) return AnswerAccessibleObject<CaretAccessible>(hwnd, wParam);
  if (objectId == uia::kRootObjectId) {
    if (const LRESULT provider = AnswerTextViewAutomation(hwnd, wParam, lParam)) return provider;
  }
  return DefWindowProcW(hwnd, WM_GETOBJECT, wParam, lParam);
}

void ReleaseTextViewObjects(HWND hwnd) { ReleaseTextViewAutomation(hwnd); }

void NotifyTextView(HWND hwnd, TextViewChange change) {
  switch (change) {
    case TextViewChange::Text:
      NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
      RaiseTextViewAutomationEvent(hwnd, uia::kTextChangedEventId);
      break;
    case TextViewChange::Selection:
      NotifyWinEvent(EVENT_OBJECT_TEXTSELECTIONCHANGED, hwnd, OBJID_CLIENT, CHILDID_SELF);
      NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd, OBJID_CARET, CHILDID_SELF);
      RaiseTextViewAutomationEvent(hwnd, uia::kTextSelectionChangedEventId);
      break;
  }
}

}  // namespace huesway::win
