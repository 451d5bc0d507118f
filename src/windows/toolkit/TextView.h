// A multi-line text box of the toolkit's own: it wraps, edits and draws only the lines that
// show, however long its text, and answers the messages of a multi-line edit box.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CharWidths.h"
#include "Control.h"
#include "Gdi.h"
#include "TextDocument.h"

namespace huesway::win {

struct TextViewDesign {
  std::u16string text{};
  FontDesign font{};
};

// Advances of the font selected into a DC.
class DcCharWidths : public textview::CharWidths {
 public:
  void SetDc(HDC dc) { dc_ = dc; }
  int Measure(std::u16string_view character) override;

 private:
  HDC dc_ = nullptr;
};

// Wraps at its width as a multi-line edit does, with a vertical scroll bar; editable by
// keyboard, mouse, clipboard, context menu and IME; one level of undo. Tab and Esc are left
// to the form, Enter breaks the line. The selection shows only while the box has the focus.
class TextView : public Control {
 public:
  TextView(Form& form, TwipsRect place, TextViewDesign design = {});
  ~TextView() override;

  std::u16string Text();
  // Replaces the whole text; the caret goes to the start and there is nothing to undo.
  void SetText(std::u16string_view text);

  // Draws what the box shows onto dc: the repaint's work, also answering WM_PRINTCLIENT.
  void PaintContent(HDC dc);

 private:
  template <typename Owner>
  friend LRESULT CALLBACK ThunkWindowProc(HWND, UINT, WPARAM, LPARAM);

  struct Hit {
    std::size_t position = 0;
    bool atLineEnd = false;
  };

  void Create() override;
  void OnDestroyed() override;
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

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
  void Edited();
  Hit HitTest(int x, int y) const;

  bool OnKeyDown(WPARAM key);
  void OnChar(wchar_t c);
  void OnVerticalScroll(WORD code);
  void OnMouseWheel(int delta);
  // The IME's finished composition, typed in.
  void OnImeResult();
  void ShowContextMenu(int screenX, int screenY);
  void DragTo(int x, int y);

  void Copy();
  void Cut();
  void Paste();
  void DeleteSelection();
  void Undo();
  LRESULT GetText(WPARAM size, wchar_t* buffer) const;
  LRESULT SetSelection(WPARAM start, LPARAM end);

  void DrawLine(HDC dc, std::size_t line, int y, const RECT& area);
  void DrawRun(HDC dc, std::size_t from, std::size_t to, std::size_t lineStart, int& x, int y,
               const RECT& area, bool selected);

  TextViewDesign design_;
  HWND hwnd_ = nullptr;
  DcCharWidths widths_;
  textview::TextDocument document_;
  std::optional<MemoryDc> measureDc_;
  std::optional<SelectScope> measureFont_;
  HFONT font_ = nullptr;
  int lineHeight_ = 1;
  std::size_t topLine_ = 0;
  bool focused_ = false;
  bool selecting_ = false;
  bool dragTimer_ = false;
  int wheelRemainder_ = 0;
  // What the scroll bar was last given.
  std::optional<SCROLLINFO> scrollShown_;
  // The text and advances of the line being drawn, kept between lines to save allocations.
  std::u16string lineText_;
  std::vector<int> advances_;
};

}  // namespace huesway::win
