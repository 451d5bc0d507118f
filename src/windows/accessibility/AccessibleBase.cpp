// The shared answers of the program's accessible objects.
#include "AccessibleBase.h"

#include <oleauto.h>

#include "AccessibleNames.h"
#include "Guids.h"

namespace huesway::win {

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

HRESULT AnswerRole(const VARIANT& child, VARIANT* role, long value) {
  if (!role) return E_POINTER;
  VariantInit(role);
  if (!IsSelf(child)) return E_INVALIDARG;
  role->vt = VT_I4;
  role->lVal = value;
  return S_OK;
}

BSTR MakeBstr(std::u16string_view text) {
  if (text.empty()) return nullptr;
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
}

HRESULT AccessibleBase::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualGUID(riid, kIidUnknown) || IsEqualGUID(riid, kIidDispatch) ||
      IsEqualGUID(riid, kIidAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG AccessibleBase::AddRef() { return ++references_; }

ULONG AccessibleBase::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT AccessibleBase::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT AccessibleBase::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT AccessibleBase::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT AccessibleBase::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

HRESULT AccessibleBase::get_accParent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  if (Gone()) return RPC_E_DISCONNECTED;
  // The window object of the same window, as for the system's own controls.
  return AccessibleObjectFromWindow(hwnd_, static_cast<DWORD>(OBJID_WINDOW), kIidDispatch,
                                    reinterpret_cast<void**>(parent));
}

HRESULT AccessibleBase::get_accChildCount(long* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT AccessibleBase::get_accChild(VARIANT, IDispatch** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  return E_INVALIDARG;
}

HRESULT AccessibleBase::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  return IsSelf(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT AccessibleBase::get_accValue(VARIANT child, BSTR* value) {
  if (!value) return E_POINTER;
  *value = nullptr;
  return IsSelf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT AccessibleBase::get_accDescription(VARIANT child, BSTR* description) {
  if (!description) return E_POINTER;
  *description = nullptr;
  return IsSelf(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT AccessibleBase::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_POINTER;
  VariantInit(role);
  return IsSelf(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT AccessibleBase::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_POINTER;
  VariantInit(state);
  if (!IsSelf(child)) return E_INVALIDARG;
  state->vt = VT_I4;
  state->lVal = 0;
  return S_OK;
}

HRESULT AccessibleBase::get_accHelp(VARIANT child, BSTR* help) {
  if (!help) return E_POINTER;
  *help = nullptr;
  return IsSelf(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT AccessibleBase::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
  if (file) *file = nullptr;
  if (topic) *topic = 0;
  return IsSelf(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT AccessibleBase::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  if (!shortcut) return E_POINTER;
  *shortcut = nullptr;
  return IsSelf(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT AccessibleBase::get_accFocus(VARIANT* focus) {
  if (!focus) return E_POINTER;
  VariantInit(focus);
  return S_FALSE;
}

HRESULT AccessibleBase::get_accSelection(VARIANT* selection) {
  if (!selection) return E_POINTER;
  VariantInit(selection);
  return S_FALSE;
}

HRESULT AccessibleBase::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_POINTER;
  *action = nullptr;
  return IsSelf(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT AccessibleBase::accSelect(long, VARIANT child) {
  return IsSelf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

RECT AccessibleBase::ScreenPlace() const {
  RECT place{};
  GetWindowRect(hwnd_, &place);
  return place;
}

HRESULT AccessibleBase::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
  if (!left || !top || !width || !height) return E_POINTER;
  *left = *top = *width = *height = 0;
  if (!IsSelf(child)) return E_INVALIDARG;
  if (Gone()) return RPC_E_DISCONNECTED;
  const RECT place = ScreenPlace();
  if (IsRectEmpty(&place)) return S_FALSE;
  *left = place.left;
  *top = place.top;
  *width = place.right - place.left;
  *height = place.bottom - place.top;
  return S_OK;
}

HRESULT AccessibleBase::accNavigate(long, VARIANT start, VARIANT* end) {
  if (!end) return E_POINTER;
  VariantInit(end);
  return IsSelf(start) ? S_FALSE : E_INVALIDARG;
}

HRESULT AccessibleBase::accHitTest(long x, long y, VARIANT* child) {
  if (!child) return E_POINTER;
  VariantInit(child);
  if (Gone()) return RPC_E_DISCONNECTED;
  const RECT place = ScreenPlace();
  if (!PtInRect(&place, POINT{x, y})) return S_FALSE;
  child->vt = VT_I4;
  child->lVal = CHILDID_SELF;
  return S_OK;
}

HRESULT AccessibleBase::accDoDefaultAction(VARIANT child) {
  return IsSelf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT AccessibleBase::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT AccessibleBase::put_accValue(VARIANT child, BSTR) {
  return IsSelf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT WindowAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  if (!IsSelf(child)) return E_INVALIDARG;
  if (Gone()) return RPC_E_DISCONNECTED;
  *name = MakeBstr(AccessibleName(hwnd_));
  return *name ? S_OK : S_FALSE;
}

HRESULT WindowAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_POINTER;
  VariantInit(focus);
  if (GetFocus() != hwnd_) return S_FALSE;
  focus->vt = VT_I4;
  focus->lVal = CHILDID_SELF;
  return S_OK;
}

HRESULT WindowAccessible::accSelect(long flags, VARIANT child) {
  if (!IsSelf(child)) return E_INVALIDARG;
  if (Gone()) return RPC_E_DISCONNECTED;
  if (flags & SELFLAG_TAKEFOCUS) SetFocus(hwnd_);
  return S_OK;
}

}  // namespace huesway::win
