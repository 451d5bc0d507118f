// The picture box's accessible object: name and role from the name store, the colour asked of
// the box by its message, the click posted as the keyboard gives it.
#include "PictureAccessible.h"

#include <oleacc.h>
#include <oleauto.h>

#include <string>

#include "AccessibleBase.h"
#include "AccessibleNames.h"
#include "Com.h"
#include "Guids.h"
#include "Text.h"

namespace huesway::win {
namespace {

class PictureAccessible final : public WindowAccessible {
 public:
  explicit PictureAccessible(HWND hwnd) : WindowAccessible(hwnd, OBJID_CLIENT) {}

  // The colour in words a listener can follow: "red 255, green 108, blue 0".
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!value) return E_POINTER;
    *value = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    if (Gone()) return RPC_E_DISCONNECTED;
    const auto color = static_cast<COLORREF>(SendMessageW(hwnd_, PictureQueryMessage(), 0, 0));
    *value = MakeBstr(u"red " + Decimal(GetRValue(color)) + u", green " + Decimal(GetGValue(color)) +
                      u", blue " + Decimal(GetBValue(color)));
    return *value ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    VariantInit(role);
    if (!IsSelf(child)) return E_INVALIDARG;
    const long named = AccessibleRole(hwnd_);
    role->vt = VT_I4;
    role->lVal = named ? named : ROLE_SYSTEM_GRAPHIC;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_POINTER;
    VariantInit(state);
    if (!IsSelf(child)) return E_INVALIDARG;
    if (Gone()) return RPC_E_DISCONNECTED;
    long flags = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_READONLY;
    if (GetFocus() == hwnd_) flags |= STATE_SYSTEM_FOCUSED;
    if (!IsWindowVisible(hwnd_)) flags |= STATE_SYSTEM_INVISIBLE;
    state->vt = VT_I4;
    state->lVal = flags;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!action) return E_POINTER;
    *action = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!Clickable()) return S_FALSE;
    *action = MakeBstr(u"Click");
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    if (Gone()) return RPC_E_DISCONNECTED;
    if (!Clickable()) return DISP_E_MEMBERNOTFOUND;
    // Posted, as the system's controls post their clicks: the click may open a modal dialog,
    // which must not hold the client's call.
    PostMessageW(hwnd_, WM_KEYDOWN, VK_SPACE, 0);
    return S_OK;
  }

 private:
  bool Clickable() const { return SendMessageW(hwnd_, PictureQueryMessage(), 1, 0) != 0; }
};

}  // namespace

UINT PictureQueryMessage() {
  static const UINT message = RegisterWindowMessageW(L"Huesway.PictureQuery");
  return message;
}

LRESULT AnswerPictureObject(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT)
    return DefWindowProcW(hwnd, WM_GETOBJECT, wParam, lParam);
  return AnswerAccessibleObject<PictureAccessible>(hwnd, wParam);
}

}  // namespace huesway::win
