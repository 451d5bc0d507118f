// Label: a static control painted with a hollow brush over the form.
#include "Label.h"

#include <commctrl.h>

#include "HighContrast.h"
#include "Text.h"

namespace huesway::win {

Label::Label(ControlOwner& form, TwipsRect place, LabelDesign design)
    : Control(form, place, design.font), design_(std::move(design)) {}

void Label::Create() {
  foreColor_ = design_.foreColor;
  DWORD style = design_.autoSize && !design_.wordWrap ? SS_LEFTNOWORDWRAP : SS_LEFT;
  if (onClick || design_.cursor) style |= SS_NOTIFY;
  if (design_.link) style |= WS_TABSTOP;
  HWND window = CreateControlWindow(L"STATIC", design_.caption, style, 0);
  if (!window) return;
  SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (design_.autoSize) FitToCaption();
  if (design_.link) EnableKeyboard();
}

void Label::EnableKeyboard() {
  SetWindowSubclass(Window(), KeyboardProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK Label::KeyboardProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR data) {
  auto* label = reinterpret_cast<Label*>(data);
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter opens the link instead of pressing the form's default button.
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return DLGC_WANTMESSAGE;
      break;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_SPACE) {
        if (!(lParam & (LPARAM{1} << 30)) && label->onClick) label->onClick();
        return 0;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE: {
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      // The text lies on the form: the form under it repaints first, then the label.
      label->RepaintUnderneath(label->PlaceOnForm());
      return result;
    }
    case WM_PAINT: {
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      if (GetFocus() == hwnd && label->Parent().ShowsFocusCues()) {
        // Dots in the text's colour, drawn over what is there rather than inverting it: the
        // label has no background of its own to restore.
        WindowDc dc(hwnd, WindowDc::Area::Client);
        RECT client{};
        GetClientRect(hwnd, &client);
        const LOGBRUSH ink{BS_SOLID, label->ShownColor(), 0};
        Pen dots(ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &ink, 0, nullptr));
        SelectScope pen(dc.Get(), dots.Get());
        SelectScope hollow(dc.Get(), GetStockObject(NULL_BRUSH));
        Rectangle(dc.Get(), client.left, client.top, client.right, client.bottom);
      }
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, KeyboardProc, id);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

std::optional<TextFit> Label::FontFit() const {
  if (!design_.autoSize || design_.wordWrap || design_.widestCaption.empty()) return std::nullopt;
  const int dpi = Parent().Dpi();
  return TextFit{design_.widestCaption,
                 TwipsToPixels(Parent().ClientWidthTwips(), dpi) - TwipsToPixels(Place().left, dpi)};
}

void Label::OnDpiChanged(int previousDpi) {
  Control::OnDpiChanged(previousDpi);
  if (Window() && design_.autoSize) FitToCaption();
}

std::u16string Label::Caption() { return WindowText(Hwnd()); }

void Label::SetCaption(std::u16string_view caption) {
  HWND window = Hwnd();
  if (!window) return;
  const RECT before = PlaceOnForm();
  const bool deferred = Parent().PaintsDeferred();
  const std::wstring text = ToWide(caption);
  if (deferred) {
    // The static control draws its new text at once, over the old. In a batch the label is
    // painted when the batch closes, so the text is only stored, by the default window
    // procedure, as the control itself stores it.
    DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  } else {
    SetWindowTextW(window, text.c_str());
  }
  // In a batch the places before and after are repainted when it closes: the resize needs
  // neither draw nor copy anything meanwhile.
  const RECT after =
      design_.autoSize
          ? FitToText(text, before, deferred ? SWP_NOREDRAW | SWP_NOCOPYBITS | SWP_DEFERERASE : 0)
          : before;
  RECT both{};
  UnionRect(&both, &before, &after);
  RepaintUnderneath(both);
}

void Label::SetForeColor(std::uint32_t color) {
  EnsureLoaded();
  if (color == foreColor_) return;
  foreColor_ = color;
  if (Window()) RepaintUnderneath(PlaceOnForm());
}

void Label::FitToCaption() { FitToText(ToWide(WindowText(Window())), PlaceOnForm(), 0); }

RECT Label::FitToText(const std::wstring& text, RECT place, UINT extraFlags) {
  HWND window = Window();
  RECT measured{0, 0, place.right - place.left, 0};
  UINT format = DT_CALCRECT | DT_EXPANDTABS | DT_LEFT;
  if (design_.wordWrap) format |= DT_WORDBREAK;
  {
    // Measured off screen: a memory DC takes the font as the label's own DC does.
    MemoryDc dc(nullptr);
    SelectScope font(dc.Get(), FontHandle());
    DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &measured, format);
  }
  const int width = design_.wordWrap ? place.right - place.left : measured.right - measured.left;
  const int height = measured.bottom - measured.top;
  if (width == place.right - place.left && height == place.bottom - place.top) return place;
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | extraFlags);
  return {place.left, place.top, place.left + width, place.top + height};
}

RECT Label::PlaceOnForm() const {
  RECT place{};
  if (HWND window = Window()) {
    GetWindowRect(window, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
  }
  return place;
}

void Label::RepaintUnderneath(const RECT& area) {
  // The form does not clip its children, so erasing it there wipes the old text; the label
  // is part of the same update and paints after it.
  Parent().Repaint(GetParent(Window()), &area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Label::OnCommand(WORD code) {
  if (code == STN_CLICKED && onClick) onClick();
}

COLORREF Label::ShownColor() const {
  // Under high contrast the user's colours, whatever the program chose: a label lies on the
  // button face, whose text colour is the button text's.
  if (HighContrastOn()) return GetSysColor(design_.link ? COLOR_HOTLIGHT : COLOR_BTNTEXT);
  return ResolveColor(foreColor_);
}

std::optional<LRESULT> Label::OnControlColor(HDC dc) {
  SetTextColor(dc, ShownColor());
  SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
}

bool Label::OnSetCursor() {
  if (!design_.cursor) return false;
  SetCursor(design_.cursor.Get());
  return true;
}

}  // namespace huesway::win
