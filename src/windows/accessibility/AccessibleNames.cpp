// The name store (a property and a subclass of each named window) and the object that answers with the name.
#include "AccessibleNames.h"

#include <commctrl.h>
#include <oleacc.h>
#include <oleauto.h>

#include <string>

#include "AccessibleBase.h"
#include "Com.h"
#include "Guids.h"

namespace huesway::win {
namespace {

constexpr UINT_PTR kSubclassId = 0x4E414D45;  // "NAME"
// The window property that holds the name, for the objects that read it.
constexpr wchar_t kNamingProperty[] = L"Huesway.AccessibleName";

struct Naming {
  std::u16string name;
  long role = 0;
  NameForm form = NameForm::Fixed;
  // Asked of the system at the first request for the window's object.
  bool annotationTried = false;
  // The system annotates the window itself: its own object then carries the name.
  bool annotated = false;

  // The system's object answers a scroll bar's value as a percentage, and knows nothing of a
  // link's state and action; a name that follows the text would need annotating at every
  // change of it. These windows always answer with the program's object.
  bool NeedsOwnObject() const {
    return form == NameForm::FollowedByText || role == ROLE_SYSTEM_SCROLLBAR || role == ROLE_SYSTEM_LINK;
  }
};

std::u16string WindowTextOf(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
  return std::u16string(text.begin(), text.end());
}

std::u16string NameOf(HWND hwnd, const Naming& naming) {
  return naming.form == NameForm::FollowedByText ? naming.name + WindowTextOf(hwnd) : naming.name;
}

// The system's object for the window, with the name and role of the table; a scroll bar's
// value is its position and a link is a link. Everything else is the system object's answer.
class NamedAccessible final : public AccessibleBase {
 public:
  NamedAccessible(HWND hwnd, IAccessible* inner, const Naming& naming)
      : AccessibleBase(hwnd, OBJID_CLIENT), inner_(inner), naming_(naming) {}

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return inner_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return inner_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return inner_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!IsSelf(child)) return inner_->get_accName(child, name);
    if (!name) return E_POINTER;
    *name = MakeBstr(NameOf(hwnd_, naming_));
    return *name ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!IsSelf(child) || !value || !IsScrollBar()) return inner_->get_accValue(child, value);
    // The position, as the bar's label shows it: 0 to 255 for a channel, never a percentage.
    const LRESULT position = SendMessageW(hwnd_, SBM_GETPOS, 0, 0);
    const std::string digits = std::to_string(position);
    *value = MakeBstr(std::u16string(digits.begin(), digits.end()));
    return *value ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return inner_->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!IsSelf(child) || naming_.role == 0) return inner_->get_accRole(child, role);
    return AnswerRole(child, role, naming_.role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    const HRESULT result = inner_->get_accState(child, state);
    if (!IsLink() || !IsSelf(child) || !state) return result;
    long flags = result == S_OK && state->vt == VT_I4 ? state->lVal : 0;
    flags |= STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == hwnd_) flags |= STATE_SYSTEM_FOCUSED;
    VariantInit(state);
    state->vt = VT_I4;
    state->lVal = flags;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return inner_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return inner_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return inner_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return inner_->get_accFocus(focus); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return inner_->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!IsLink() || !IsSelf(child)) return inner_->get_accDefaultAction(child, action);
    if (!action) return E_POINTER;
    *action = MakeBstr(u"Jump");
    return *action ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return inner_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return inner_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return inner_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return inner_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!IsLink() || !IsSelf(child)) return inner_->accDoDefaultAction(child);
    if (Gone()) return RPC_E_DISCONNECTED;
    // Followed as Enter follows it. Posted, as the system's controls post their clicks: the
    // link closes its window and may show a message, which must not hold the client's call.
    PostMessageW(hwnd_, WM_KEYDOWN, VK_RETURN, 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return inner_->put_accValue(child, value);
  }

 private:
  ~NamedAccessible() override { inner_->Release(); }

  bool IsScrollBar() const {
    wchar_t className[16]{};
    GetClassNameW(hwnd_, className, 16);
    return lstrcmpiW(className, L"ScrollBar") == 0;
  }
  bool IsLink() const { return naming_.role == ROLE_SYSTEM_LINK; }

  IAccessible* inner_;
  Naming naming_;
};

IAccPropServices* PropServices() {
  EnsureComOnThisThread();
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(kClsidAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIidAccPropServices,
                              reinterpret_cast<void**>(&services)))) {
    return nullptr;
  }
  return services;
}

void ClearAnnotation(HWND hwnd) {
  IAccPropServices* services = PropServices();
  if (!services) return;
  MSAAPROPID properties[] = {kPropIdAccName, kPropIdAccRole};
  services->ClearHwndProps(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties, 2);
  services->Release();
}

// The system's annotation of the name and role; false where it is not offered.
bool AnnotateWithTheSystem(HWND hwnd, std::u16string_view name, long role) {
  IAccPropServices* services = PropServices();
  if (!services) return false;
  const std::wstring text(name.begin(), name.end());
  bool done = SUCCEEDED(services->SetHwndPropStr(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                                 kPropIdAccName, text.c_str()));
  if (done && role != 0) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = role;
    done = SUCCEEDED(
        services->SetHwndProp(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kPropIdAccRole, value));
  }
  services->Release();
  return done;
}

NameAnnotation annotation = &AnnotateWithTheSystem;

void Annotate(HWND hwnd, Naming& naming) {
  naming.annotationTried = true;
  naming.annotated = !naming.NeedsOwnObject() && annotation(hwnd, naming.name, naming.role);
}

LRESULT CALLBACK NamingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                            DWORD_PTR data) {
  auto* naming = reinterpret_cast<Naming*>(data);
  if (message == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
    if (!naming->annotationTried) Annotate(hwnd, *naming);
    // An annotated window's own answer is the system's object, which carries the name.
    if (naming->annotated) return DefSubclassProc(hwnd, message, wParam, lParam);
    // A control that answers with an object of its own reads the name from here.
    const LRESULT own = DefSubclassProc(hwnd, message, wParam, lParam);
    if (own != 0) return own;
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(hwnd, OBJID_CLIENT, kIidAccessible,
                                         reinterpret_cast<void**>(&standard))) ||
        !standard) {
      return 0;
    }
    EnsureComOnThisThread();
    auto* named = new NamedAccessible(hwnd, standard, *naming);
    const LRESULT result = LresultFromObject(kIidAccessible, wParam, static_cast<IAccessible*>(named));
    named->Release();
    return result;
  }
  if (message == WM_NCDESTROY) {
    if (naming->annotated) ClearAnnotation(hwnd);
    RemoveWindowSubclass(hwnd, NamingProc, id);
    RemovePropW(hwnd, kNamingProperty);
    delete naming;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

Naming* NamingOf(HWND hwnd) { return static_cast<Naming*>(GetPropW(hwnd, kNamingProperty)); }

}  // namespace

void SetAccessibleName(HWND hwnd, std::u16string_view name, long role, NameForm form) {
  if (!IsWindow(hwnd)) return;
  Naming* naming = NamingOf(hwnd);
  if (!naming) {
    naming = new Naming;
    if (!SetPropW(hwnd, kNamingProperty, naming)) {
      delete naming;
      return;
    }
    if (!SetWindowSubclass(hwnd, NamingProc, kSubclassId, reinterpret_cast<DWORD_PTR>(naming))) {
      RemovePropW(hwnd, kNamingProperty);
      delete naming;
      return;
    }
  }
  const bool wasAnnotated = naming->annotated;
  naming->name = std::u16string(name);
  naming->role = role;
  naming->form = form;
  naming->annotated = false;
  if (wasAnnotated) ClearAnnotation(hwnd);
  // A window a client has asked for already is annotated again at once; any other waits for
  // its first request.
  if (naming->annotationTried) Annotate(hwnd, *naming);
}

std::u16string AccessibleName(HWND hwnd) {
  const Naming* naming = NamingOf(hwnd);
  return naming ? NameOf(hwnd, *naming) : std::u16string();
}

long AccessibleRole(HWND hwnd) {
  const Naming* naming = NamingOf(hwnd);
  return naming ? naming->role : 0;
}

NameAnnotation SetNameAnnotation(NameAnnotation replacement) {
  const NameAnnotation previous = annotation;
  annotation = replacement ? replacement : &AnnotateWithTheSystem;
  return previous;
}

}  // namespace huesway::win
