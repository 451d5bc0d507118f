// The one-line edit box and its limit.
#include "TextBox.h"

#include "Text.h"

namespace huesway::win {

TextBox::TextBox(ControlOwner& form, TwipsRect place, TextBoxDesign design)
    : Control(form, place, design.font), design_(std::move(design)) {}

TextBox::~TextBox() { DestroyControlWindow(); }

void TextBox::Create() {
  HWND window = CreateControlWindow(L"EDIT", u"", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
  if (!window) return;
  // 0 lifts the default limit of 32767 characters to the most the control can hold.
  SendMessageW(window, EM_SETLIMITTEXT, static_cast<WPARAM>(design_.maxLength > 0 ? design_.maxLength : 0),
               0);
  SetText(design_.text);
}

std::u16string TextBox::Text() { return WindowText(Hwnd()); }

void TextBox::SetText(std::u16string_view text) {
  HWND window = Hwnd();
  if (!window) return;
  // WM_SETTEXT ignores the limit that typing and pasting obey.
  if (design_.maxLength > 0 && text.size() > static_cast<std::size_t>(design_.maxLength)) {
    text = text.substr(0, static_cast<std::size_t>(design_.maxLength));
  }
  SetWindowTextW(window, ToWide(text).c_str());
}

}  // namespace huesway::win
