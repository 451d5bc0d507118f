// Edit boxes: the limit, and a multi-line box that leaves Esc to the form and gives up word
// wrap for very long text.
#include "TextBox.h"

#include "Text.h"

namespace huesway::win {
namespace {

// Wrapping one long paragraph costs an edit control time that grows with the square of its
// length under some implementations (Wine's takes seconds for 30,000 characters and most of
// an hour for the longest markup), so a text longer than this is shown unwrapped.
constexpr std::size_t kLongestWrappedText = 8192;

}  // namespace

TextBox::TextBox(Form& form, TwipsRect place, TextBoxDesign design)
    : Control(form, place, design.font), design_(std::move(design)) {}

TextBox::~TextBox() { DestroyControlWindow(); }

void TextBox::Create() {
  wrapping_ = true;
  if (HWND window = CreateControlWindow(L"EDIT", u"", EditStyle(), WS_EX_CLIENTEDGE)) {
    Prepare(window);
    SetText(design_.text);
  }
}

void TextBox::OnDestroyed() {
  Control::OnDestroyed();
  editProc_ = nullptr;
}

DWORD TextBox::EditStyle() const {
  if (!design_.multiLine) return ES_AUTOHSCROLL | WS_TABSTOP;
  DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP;
  if (!wrapping_) style |= ES_AUTOHSCROLL;
  return style;
}

void TextBox::Prepare(HWND window) {
  // 0 lifts the default limit of 32767 characters to the most the control can hold.
  SendMessageW(window, EM_SETLIMITTEXT, static_cast<WPARAM>(design_.maxLength > 0 ? design_.maxLength : 0),
               0);
  if (design_.multiLine) {
    // An edit box in dialog mode turns Esc into WM_CLOSE for its parent; a form closes only
    // by its own commands.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    editProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TextBox::EditProc)));
  }
}

std::u16string TextBox::Text() { return WindowText(Hwnd()); }

void TextBox::SetText(std::u16string_view text) {
  HWND window = Hwnd();
  if (!window) return;
  // WM_SETTEXT ignores the limit that typing and pasting obey.
  if (design_.maxLength > 0 && text.size() > static_cast<std::size_t>(design_.maxLength)) {
    text = text.substr(0, static_cast<std::size_t>(design_.maxLength));
  }
  if (design_.multiLine && (text.size() <= kLongestWrappedText) != wrapping_) {
    wrapping_ = !wrapping_;
    window = RecreateControlWindow(L"EDIT", u"", EditStyle(), WS_EX_CLIENTEDGE);
    if (!window) return;
    Prepare(window);
  }
  SetWindowTextW(window, ToWide(text).c_str());
}

LRESULT CALLBACK TextBox::EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TextBox*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  WNDPROC previous = self ? self->editProc_ : nullptr;
  if (!previous) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) return 0;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  }
  return CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

}  // namespace huesway::win
