// The text of a box with its lines, selection, caret moves and one level of undo.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "CharWidths.h"
#include "GapBuffer.h"
#include "LineLayout.h"
#include "WordBreak.h"

namespace huesway::textview {

enum class Motion {
  Left,
  Right,
  WordLeft,
  WordRight,
  Up,
  Down,
  PageUp,
  PageDown,
  LineStart,
  LineEnd,
  TextStart,
  TextEnd,
};

// The selection runs from the anchor to the caret, either way round; an empty one is just
// the caret. Where a line wraps, the caret can stand at the end of the upper line (after End,
// or a click past that line's end) or at the start of the lower one, at the same position.
class TextDocument {
 public:
  explicit TextDocument(CharWidths& widths);

  // A new text: the caret at the start, nothing to undo.
  void SetText(std::u16string_view text);
  std::u16string Text() const { return text_.Text(); }
  std::size_t Length() const { return text_.Size(); }
  const GapBuffer& Buffer() const { return text_; }
  const LineLayout& Layout() const { return layout_; }

  // A new width or font: the lines are laid out again, the selection stays.
  void SetLineWidth(int width) { layout_.SetLineWidth(width); }
  void SetTabWidth(int width) { layout_.SetTabWidth(width); }
  // Every advance is measured again, with tab stops tabWidth apart.
  void FontChanged(int tabWidth);

  std::size_t Anchor() const { return anchor_; }
  std::size_t Caret() const { return caret_; }
  std::size_t SelectionStart() const { return std::min(anchor_, caret_); }
  std::size_t SelectionEnd() const { return std::max(anchor_, caret_); }
  bool HasSelection() const { return anchor_ != caret_; }
  std::u16string SelectedText() const;
  // The line the caret shows on, and its distance from that line's start.
  std::size_t CaretLine() const;
  int CaretX() const;

  // Positions are clamped to the text and moved off the inside of a CR LF or a pair.
  void Select(std::size_t anchor, std::size_t caret);
  void SelectAll() { Select(0, Length()); }
  // Where a click lands: the caret at position, the anchor kept when extending; atLineEnd
  // when the click was past the end of the upper of two wrapped lines.
  void PlaceCaret(std::size_t position, bool extend, bool atLineEnd = false);
  void SelectWordAt(std::size_t position);
  // Keyboard moves; extend keeps the anchor (Shift). Pages move by pageLines lines.
  void Move(Motion motion, bool extend, std::size_t pageLines = 1);

  // Typing, pasting and EM_REPLACESEL: the selection gives way to text and the caret follows
  // it. Typed characters in a row undo together.
  void ReplaceSelection(std::u16string_view text, bool typed = false);
  // Backspace and Delete: the selection, else the character before or after the caret (a
  // CR LF or a pair as one).
  void DeleteBackward();
  void DeleteForward();

  bool CanUndo() const { return undo_.valid; }
  // Puts back the text from before the last edit; a second Undo redoes it.
  bool Undo();
  void ClearUndo() { undo_ = {}; }

 private:
  struct UndoRecord {
    bool valid = false;
    bool typing = false;
    std::size_t position = 0;
    std::u16string removed;
    std::size_t insertedLength = 0;
  };

  // Replaces count code units at position, laying out again from the change.
  void Edit(std::size_t position, std::size_t count, std::u16string_view text);
  std::size_t Snap(std::size_t position) const;
  std::size_t CharacterBefore(std::size_t position) const;
  std::size_t CharacterAfter(std::size_t position) const;
  // The caret on a line, goal x kept: at the limit of a wrapped line it stays on that line.
  void MoveToLine(std::size_t line, bool extend);
  void SetCaret(std::size_t position, bool extend, bool atLineEnd);

  GapBuffer text_;
  WidthCache widths_;
  LineLayout layout_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  bool caretAtLineEnd_ = false;
  // The x that Up and Down aim for, held from the last move that was not vertical.
  int goalX_ = -1;
  UndoRecord undo_;
};

}  // namespace huesway::textview
