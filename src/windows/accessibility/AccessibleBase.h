// The common part of the program's own accessible objects: reference counting, the
// interfaces they answer, and the answers of an object that has no children and no actions.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <atomic>
#include <string_view>

#include "Com.h"
#include "Guids.h"

namespace huesway::win {

// Whether a VARIANT names the object itself.
bool IsSelf(const VARIANT& child);
// The VARIANT that names the object itself, as a client passes it.
VARIANT Self();
// A role's answer for the object itself: the role as VT_I4; for a child, E_INVALIDARG.
HRESULT AnswerRole(const VARIANT& child, VARIANT* role, long value);
// A BSTR of the text, or null for an empty one.
BSTR MakeBstr(std::u16string_view text);

class AccessibleBase : public IAccessible {
 public:
  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IDispatch: no type information; clients call the IAccessible methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override;

  // IAccessible, for an object of one window without children.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

 protected:
  // objectId: OBJID_CLIENT, OBJID_CARET, ... of the window that the object speaks for.
  AccessibleBase(HWND hwnd, LONG objectId) : hwnd_(hwnd), objectId_(objectId) {}
  virtual ~AccessibleBase() = default;

  // The rectangle the object takes on the screen; empty for none.
  virtual RECT ScreenPlace() const;
  // A window that has gone leaves its objects disconnected.
  bool Gone() const { return IsWindow(hwnd_) == FALSE; }

  HWND hwnd_;
  LONG objectId_;

 private:
  std::atomic<ULONG> references_{1};
};

// The object of a whole focusable window: its name from the name store, the focus while the
// window has it, and selection as taking the focus.
class WindowAccessible : public AccessibleBase {
 public:
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;

 protected:
  using AccessibleBase::AccessibleBase;
};

// WM_GETOBJECT's answer: a new Object of the window, handed to the client.
template <typename Object>
LRESULT AnswerAccessibleObject(HWND hwnd, WPARAM wParam) {
  EnsureComOnThisThread();
  auto* object = new Object(hwnd);
  const LRESULT result = LresultFromObject(kIidAccessible, wParam, static_cast<IAccessible*>(object));
  object->Release();
  return result;
}

}  // namespace huesway::win
