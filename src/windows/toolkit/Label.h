// A label: text on the form's own background, optionally sized to its text, clickable.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Control.h"
#include "Icons.h"
#include "Units.h"

namespace huesway::win {

inline constexpr std::uint32_t kButtonTextColor = SystemColor(COLOR_BTNTEXT);

struct LabelDesign {
  std::u16string caption{};
  // 0x00BBGGRR, or SystemColor(index).
  std::uint32_t foreColor = kButtonTextColor;
  // Sizes the label to its caption at every change of it: width and height when the label
  // does not wrap, otherwise the height at the label's width.
  bool autoSize = false;
  bool wordWrap = false;
  FontDesign font{};
  // Shown while the mouse is over the label.
  CursorRef cursor{};
  // The widest caption an autoSize label is to show. Where an outline form stands in for the
  // font's bitmap face, its height at each DPI lets this caption end inside the form's client area.
  std::u16string widestCaption{};
  // A label that acts as a link: a tab stop with a focus rectangle, clicked by Enter or Space,
  // and in the system's link colour under high contrast.
  bool link = false;
};

// A label shows the form through everything but its text. It is no tab stop and lies under
// the other controls, so that a label overlapping a button never takes the button's clicks.
// Without autoSize the text wraps at the label's width. Whether the label reacts to the
// mouse at all (onClick, cursor) is settled when the form loads: a label without onClick and
// cursor lets clicks through to what lies beneath.
class Label : public Control {
 public:
  Label(ControlOwner& form, TwipsRect place, LabelDesign design);

  std::u16string Caption();
  void SetCaption(std::u16string_view caption);
  void SetForeColor(std::uint32_t color);
  // The colour the text is drawn in: the fore colour, or a system colour under high contrast.
  COLORREF ShownColor() const;

  std::function<void()> onClick;

 private:
  void Create() override;
  void OnDpiChanged(int previousDpi) override;
  void OnCommand(WORD code) override;
  std::optional<LRESULT> OnControlColor(HDC dc) override;
  bool OnSetCursor() override;
  std::optional<TextFit> FontFit() const override;
  // The text lies on the form's background.
  bool PaintsWholeArea() const override { return false; }
  void FitToCaption();
  // The keys and focus rectangle of a tab-stop label, over the static control's own window.
  void EnableKeyboard();
  static LRESULT CALLBACK KeyboardProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR data);
  // Sizes the label to `text` from `place`, where it lies now on the form; returns where it
  // lies afterwards. extraFlags go to the SetWindowPos that sizes it.
  RECT FitToText(const std::wstring& text, RECT place, UINT extraFlags);
  // Repaints the form under the label, then the label: its background is the form's.
  void RepaintUnderneath(const RECT& area);
  RECT PlaceOnForm() const;

  LabelDesign design_;
  std::uint32_t foreColor_ = kButtonTextColor;
};

}  // namespace huesway::win
