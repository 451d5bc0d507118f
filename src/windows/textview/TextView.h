// A multi-line text box of the toolkit's own: it wraps, edits and draws only the lines that
// show, however long its text, and answers the messages of a multi-line edit box.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "CharWidths.h"
#include "CustomControl.h"
#include "Gdi.h"
#include "TextDocument.h"
#include "TextViewKeys.h"
#include "TextViewPainter.h"
#include "TextViewShaping.h"

namespace huesway::win {

// How many lines a drag's timer tick scrolls with the pointer `distance` pixels above or below
// the lines: one near them, a few more only further away, as the system's controls do.
int AutoScrollLines(int distance, int lineHeight);

struct TextViewDesign {
  std::u16string text{};
  FontDesign font{};
};

// Wraps at its width as a multi-line edit does, with a vertical scroll bar; editable by
// keyboard, mouse, clipboard, context menu and IME; one level of undo. Tab and Esc are left
// to the form, Enter breaks the line. The selection shows only while the box has the focus.
//
// The window procedure is a router: each message family goes to a named handler; the edit
// box's protocol (EM_*, WM_GETTEXT and kin, the clipboard messages) is answered apart.
class TextView : public CustomControl {
 public:
  // The limit that EM_SETLIMITTEXT 0 sets, and the box's from the start: the markup box holds
  // far more than an edit box's default.
  static constexpr std::size_t kMostText = 0xFFFFFFFF;

  TextView(ControlOwner& form, TwipsRect place, TextViewDesign design = {});
  ~TextView() override;

  std::u16string Text();
  // The whole text in place, uncopied: valid until the next edit, new text or destruction.
  std::u16string_view TextInPlace();
  // Replaces the whole text; the caret goes to the start and there is nothing to undo.
  void SetText(std::u16string_view text);
  // The same, the box taking text's storage as its own instead of copying it.
  void SetText(std::u16string&& text);
  void SetText(const char16_t* text) { SetText(std::u16string_view(text)); }

  // Draws what the box shows onto dc: the repaint's work, also answering WM_PRINTCLIENT.
  void PaintContent(HDC dc) override;

 private:
  struct Hit {
    std::size_t position = 0;
    // Upstream past the end of the upper of two wrapped lines.
    textview::Affinity affinity = textview::Affinity::Downstream;
  };

  void Create() override;
  void OnDestroyed() override;
  std::optional<LRESULT> Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

  // The router's handlers, one per message family.
  std::optional<LRESULT> OnNcCreate(HWND hwnd);
  std::optional<LRESULT> OnNcDestroy();
  std::optional<LRESULT> OnSetFont(HFONT font);
  std::optional<LRESULT> OnSize();
  std::optional<LRESULT> OnSetFocus();
  std::optional<LRESULT> OnKillFocus();
  std::optional<LRESULT> OnGetDialogCode(const MSG* message);
  std::optional<LRESULT> OnKeyDown(WPARAM key);
  std::optional<LRESULT> OnSysKeyDown(WPARAM key, LPARAM lParam);
  std::optional<LRESULT> OnChar(wchar_t c);
  std::optional<LRESULT> OnImeComposition(HWND hwnd, WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> OnImeStartComposition();
  std::optional<LRESULT> OnButtonDown(WPARAM keys, POINT at);
  std::optional<LRESULT> OnDoubleClick(POINT at);
  std::optional<LRESULT> OnMouseMove(WPARAM keys, POINT at);
  std::optional<LRESULT> OnTimer(WPARAM id);
  std::optional<LRESULT> OnButtonUp();
  std::optional<LRESULT> OnCaptureChanged();
  std::optional<LRESULT> OnRightButtonDown();
  std::optional<LRESULT> OnContextMenu(LPARAM lParam);
  std::optional<LRESULT> OnVerticalScroll(WORD code);
  std::optional<LRESULT> OnMouseWheel(int delta);
  // The accessibility object's request; answered by the system's default until the box has
  // an object of its own.
  std::optional<LRESULT> OnGetObject(WPARAM wParam, LPARAM lParam);
  // The edit box's protocol (TextViewEdit.cpp); no answer for any other message.
  std::optional<LRESULT> OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void ApplyFont(HFONT font);
  RECT TextArea() const;
  int VisibleLines() const;
  std::size_t MaxTopLine() const;
  void UpdateScrollBar();
  void ScrollTo(std::ptrdiff_t line);
  void ScrollCaretIntoView();
  POINT CaretPoint() const;
  void UpdateCaret();
  // After the text, the selection or the view changed: scroll bar, caret, repaint.
  void Refresh(bool scrollToCaret);
  // After a new text: scrolled to the top, unmodified, redrawn and announced.
  void TextReplaced();
  void Edited();
  // Runs an edit that may change nothing (Backspace at the start): only a change is an edit.
  void EditIfChanged(const std::function<void()>& edit);
  // The line under client y, clamped to the text's lines.
  std::size_t LineAt(int y) const;
  Hit HitTest(int x, int y) const;
  // The position whose word a double-click (or a drag after one) at x, y means.
  std::size_t WordHitTest(int x, int y) const;

  void RunKey(const KeyAction& action);
  // The user's typing, and EM_REPLACESEL: what fits under the limit replaces the selection.
  void TypeText(std::u16string_view text);
  void Replace(std::u16string_view text, bool typed);
  // The part of text that fits in place of the selection under the limit; EN_MAXTEXT to the
  // parent when that is not all of it.
  std::u16string_view Fit(std::u16string_view text);
  bool ReadOnly() const;
  // Tells the parent, as an edit box does: WM_COMMAND with the control's id and the code.
  void Notify(WORD code);
  // The IME's finished composition, typed in.
  void OnImeResult();
  void ShowContextMenu(int screenX, int screenY);
  // The pointer at (x, y) while the button is held: the selection follows it; a timer tick
  // also scrolls the view when it is above or below the lines.
  void DragTo(int x, int y, bool tick);

  void Copy();
  void Cut();
  void Paste();
  void DeleteSelection();
  void Undo();
  LRESULT GetText(WPARAM size, wchar_t* buffer) const;
  LRESULT GetLine(WPARAM line, wchar_t* buffer) const;
  LRESULT Scroll(WPARAM code);
  LRESULT SetReadOnly(bool on);
  LRESULT SetSelection(WPARAM start, LPARAM end);
  LRESULT LineFromChar(WPARAM position) const;
  LRESULT LineLength(WPARAM position) const;
  LRESULT PositionOf(WPARAM position) const;

  TextViewDesign design_;
  HWND hwnd_ = nullptr;
  ShapedCharWidths widths_;
  textview::TextDocument document_;
  TextViewPainter painter_;
  std::optional<MemoryDc> measureDc_;
  std::optional<SelectScope> measureFont_;
  HFONT font_ = nullptr;
  int lineHeight_ = 1;
  int tabWidth_ = 32;
  std::size_t topLine_ = 0;
  bool focused_ = false;
  bool selecting_ = false;
  bool dragTimer_ = false;
  // Where the drag's last move put the pointer, in client pixels. The timer scrolls by it rather
  // than by GetCursorPos, which runs ahead of the moves still queued (and under Wine can still
  // give a position from before the last SetCursorPos): a tick then scrolls by where the moves the
  // box has handled say the pointer is.
  POINT dragPoint_{};
  // Where the double-click that started a drag by words was.
  std::optional<std::size_t> wordAnchor_;
  // The caret shows only on the lines in view.
  bool caretShown_ = false;
  int wheelRemainder_ = 0;
  // EM_GETMODIFY's flag: set by every edit but a new text.
  bool modified_ = false;
  // How many characters the user may bring the text to (EM_SETLIMITTEXT).
  std::size_t limit_ = kMostText;
  // What the scroll bar was last given.
  std::optional<SCROLLINFO> scrollShown_;
};

}  // namespace huesway::win
