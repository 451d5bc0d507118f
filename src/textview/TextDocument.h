// The text of a box with its lines, selection, caret moves and one level of undo.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
// or a click past that line's end) or at the start of the lower one, at the same position:
// its Affinity says which. Neither end of the selection ever stands inside a CR LF, a
// surrogate pair, a grapheme cluster or a shaped cluster, whatever the edit: where an edit joins two halves
// (a CR typed before a lone LF, Backspace between a lone CR and a lone LF), the caret moves
// past what was typed, or back before what a deletion joined.
class TextDocument {
 public:
  explicit TextDocument(CharWidths& widths);

  // A new text: the caret at the start, nothing to undo.
  void SetText(std::u16string_view text);
  // The same, adopting text's storage rather than copying it.
  void SetText(std::u16string&& text);
  void SetText(const char16_t* text) { SetText(std::u16string_view(text)); }
  std::u16string Text() const { return text_.Text(); }
  // The whole text in place, valid until the next edit or new text.
  std::u16string_view TextInPlace() { return text_.Contiguous(); }
  std::size_t Length() const { return text_.Size(); }
  const GapBuffer& Buffer() const { return text_; }
  const LineLayout& Layout() const { return layout_; }
  const TextStops& Stops() const { return stops_; }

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
  Affinity CaretAffinity() const { return affinity_; }
  // The line the caret shows on, and its distance from that line's start.
  std::size_t CaretLine() const;
  int CaretX() const;

  // Positions are clamped to the text and moved back off the inside of a CR LF, a pair or a
  // cluster.
  void Select(std::size_t anchor, std::size_t caret);
  void SelectAll() { Select(0, Length()); }
  // Where a click lands: the caret at position, the anchor kept when extending; Upstream
  // when the click was past the end of the upper of two wrapped lines (LineLayout::AffinityOn).
  void PlaceCaret(std::size_t position, bool extend, Affinity affinity = Affinity::Downstream);
  void SelectWordAt(std::size_t position);
  // The position whose word a double-click at x on line means: the start of the character
  // under the pointer when that character belongs to a word, so that a click on the right
  // half of an emoji sequence glued to a word takes the sequence; else the stop nearest x.
  std::size_t PositionUnder(std::size_t line, int x) const;
  // A double-click at anchorPosition, then a drag to position: whole words from the one
  // double-clicked to the one under the pointer, the caret on the pointer's side.
  void SelectWords(std::size_t anchorPosition, std::size_t position);
  // Keyboard moves; extend keeps the anchor (Shift), else a selection collapses, even where
  // the caret cannot go further. Pages move by pageLines lines, at most to the first or
  // last line.
  void Move(Motion motion, bool extend, std::size_t pageLines = 1);

  // Typing, pasting and EM_REPLACESEL: the selection gives way to text and the caret follows
  // it. Typed characters in a row undo together.
  void ReplaceSelection(std::u16string_view text, bool typed = false);
  // Backspace and Delete: the selection, else what TextStops::BackspaceStart says before the
  // caret (one mark of a letter with marks, an emoji sequence whole), or the whole character
  // after it. A run of Backspaces, or of Deletes, undoes together.
  void DeleteBackward();
  void DeleteForward();
  // Ctrl+Backspace and Ctrl+Delete: the selection, else back to the start of the word (where
  // Ctrl+Left goes) or on to the start of the next (where Ctrl+Right goes). They undo with
  // the Backspaces or Deletes around them.
  void DeleteWordBackward();
  void DeleteWordForward();

  bool CanUndo() const { return undo_.valid; }
  // Puts back the text from before the last edit (a run of typing, Backspaces or Deletes as
  // one) and selects it; a second Undo redoes it.
  bool Undo();
  void ClearUndo() { undo_ = {}; }

 private:
  // After a new text: laid out again, the caret at the start, nothing to undo.
  void Reset();
  enum class Step : std::uint8_t { Other, Typing, Backspace, Delete };
  struct UndoRecord {
    bool valid = false;
    Step step = Step::Other;
    std::size_t position = 0;
    std::u16string removed;
    std::size_t insertedLength = 0;
  };

  // Replaces count code units at position, laying out again from the change.
  void Edit(std::size_t position, std::size_t count, std::u16string_view text);
  // Takes from..to away as a Backspace (backward) or a Delete, and the caret to from.
  void DeleteRange(std::size_t from, std::size_t to, bool backward);
  std::size_t Snap(std::size_t position) const { return stops_.StopAtOrBefore(position); }
  // The caret stop at or before position, or after it where that would leave the line: a line
  // wrapped inside a grapheme cluster (its parts measured as simple units) starts inside it.
  // down says which way to go when the whole line lies inside one cluster.
  std::size_t StopOnLine(std::size_t line, std::size_t position, bool down) const;
  // The caret on a line, goal x kept: at the limit of a wrapped line it stays on that line.
  void MoveToLine(std::size_t line, bool extend);
  void SetCaret(std::size_t position, bool extend, Affinity affinity);

  GapBuffer text_;
  WidthCache widths_;
  LineLayout layout_;
  TextStops stops_{layout_.Shaped()};
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  Affinity affinity_ = Affinity::Downstream;
  // The x that Up and Down aim for, held from the last move that was not vertical.
  int goalX_ = -1;
  UndoRecord undo_;
};

}  // namespace huesway::textview
