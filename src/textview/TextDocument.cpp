// Selection, caret moves, edits and undo over the buffer and its lines.
#include "TextDocument.h"

#include <utility>

namespace huesway::textview {

TextDocument::TextDocument(CharWidths& widths) : widths_(widths), layout_(text_, widths_) {}

void TextDocument::SetText(std::u16string_view text) {
  text_.Assign(text);
  Reset();
}

void TextDocument::SetText(std::u16string&& text) {
  text_.Assign(std::move(text));
  Reset();
}

void TextDocument::Reset() {
  stops_.Changed();
  layout_.Reflow();
  anchor_ = caret_ = 0;
  affinity_ = Affinity::Downstream;
  goalX_ = -1;
  undo_ = {};
}

void TextDocument::FontChanged(int tabWidth) {
  widths_.Clear();
  layout_.SetTabWidth(tabWidth);
}

std::u16string TextDocument::SelectedText() const {
  return text_.Substring(SelectionStart(), SelectionEnd() - SelectionStart());
}

std::size_t TextDocument::CaretLine() const { return layout_.LineOf(caret_, affinity_); }

int TextDocument::CaretX() const { return layout_.XOf(CaretLine(), caret_); }

void TextDocument::SetCaret(std::size_t position, bool extend, Affinity affinity) {
  caret_ = position;
  if (!extend) anchor_ = position;
  affinity_ = affinity;
  goalX_ = -1;
}

void TextDocument::Select(std::size_t anchor, std::size_t caret) {
  anchor_ = Snap(anchor);
  SetCaret(Snap(caret), true, Affinity::Downstream);
}

void TextDocument::PlaceCaret(std::size_t position, bool extend, Affinity affinity) {
  SetCaret(Snap(position), extend, affinity);
}

void TextDocument::SelectWordAt(std::size_t position) {
  const Range word = WordAt(stops_, position);
  Select(word.begin, word.end);
}

std::size_t TextDocument::PositionUnder(std::size_t line, int x) const {
  const std::size_t position = Snap(layout_.PositionAt(line, x));
  const std::size_t start = layout_.LineStart(line);
  const std::size_t end = layout_.LineEnd(line);
  // The character whose ink spans x, on either side of the nearest stop, in either direction
  // of writing.
  const auto under = [&](std::size_t from, std::size_t to) {
    if (from < start || to > end || from >= to) return false;
    const int a = layout_.XOf(line, from);
    const int b = layout_.XOf(line, to);
    return std::min(a, b) <= x && x < std::max(a, b);
  };
  for (const std::size_t from : {position, stops_.PreviousStop(position)}) {
    const std::size_t to = from == position ? stops_.NextStop(position) : position;
    if (under(from, to)) return IsBlankOrBreak(text_.At(from)) ? position : from;
  }
  return position;
}

void TextDocument::SelectWords(std::size_t anchorPosition, std::size_t position) {
  const Range anchorWord = WordAt(stops_, anchorPosition);
  const Range word = WordAt(stops_, position);
  if (word.begin < anchorWord.begin) {
    Select(anchorWord.end, word.begin);
  } else {
    Select(anchorWord.begin, std::max(anchorWord.end, word.end));
  }
}

std::size_t TextDocument::StopOnLine(std::size_t line, std::size_t position, bool down) const {
  const std::size_t before = stops_.StopAtOrBefore(position);
  if (before >= layout_.LineStart(line)) return before;
  const std::size_t after = stops_.StopAtOrAfter(position);
  if (after <= layout_.LineLimit(line)) return after;
  // The whole line lies inside one cluster: the caret goes on the way it was going.
  return down ? after : before;
}

void TextDocument::MoveToLine(std::size_t line, bool extend) {
  const int goal = goalX_ >= 0 ? goalX_ : CaretX();
  const std::size_t position = StopOnLine(line, layout_.PositionAt(line, goal), line > CaretLine());
  SetCaret(position, extend, layout_.AffinityOn(line, position));
  goalX_ = goal;
}

void TextDocument::Move(Motion motion, bool extend, std::size_t pageLines) {
  const std::size_t line = CaretLine();
  const std::size_t lastLine = layout_.LineCount() - 1;
  pageLines = std::max<std::size_t>(pageLines, 1);
  switch (motion) {
    case Motion::Left:
      SetCaret(HasSelection() && !extend ? SelectionStart() : stops_.PreviousStop(caret_), extend,
               Affinity::Downstream);
      break;
    case Motion::Right:
      SetCaret(HasSelection() && !extend ? SelectionEnd() : stops_.NextStop(caret_), extend,
               Affinity::Downstream);
      break;
    case Motion::WordLeft:
      SetCaret(PreviousWordStart(stops_, caret_), extend, Affinity::Downstream);
      break;
    case Motion::WordRight:
      SetCaret(NextWordStart(stops_, caret_), extend, Affinity::Downstream);
      break;
    case Motion::Up:
    case Motion::Down: {
      const bool up = motion == Motion::Up;
      if (up ? line > 0 : line < lastLine) {
        MoveToLine(up ? line - 1 : line + 1, extend);
      } else if (!extend) {
        // Nowhere to go: the caret stays, and the selection collapses onto it.
        anchor_ = caret_;
      }
      break;
    }
    case Motion::PageUp:
      MoveToLine(line - std::min(line, pageLines), extend);
      break;
    case Motion::PageDown:
      MoveToLine(line + std::min(lastLine - line, pageLines), extend);
      break;
    case Motion::LineStart:
      SetCaret(StopOnLine(line, layout_.LineStart(line), false), extend, Affinity::Downstream);
      break;
    case Motion::LineEnd: {
      const std::size_t end = StopOnLine(line, layout_.LineEnd(line), false);
      SetCaret(end, extend, layout_.AffinityOn(line, end));
      break;
    }
    case Motion::TextStart:
      SetCaret(0, extend, Affinity::Downstream);
      break;
    case Motion::TextEnd:
      SetCaret(text_.Size(), extend, Affinity::Downstream);
      break;
  }
}

void TextDocument::Edit(std::size_t position, std::size_t count, std::u16string_view text) {
  text_.Replace(position, count, text);
  stops_.Changed();
  layout_.Update(position, count, text.size());
}

void TextDocument::ReplaceSelection(std::u16string_view text, bool typed) {
  const std::size_t start = SelectionStart();
  const std::size_t count = SelectionEnd() - start;
  if (text.empty() && count == 0) return;
  if (typed && count == 0 && undo_.valid && undo_.step == Step::Typing &&
      start == undo_.position + undo_.insertedLength) {
    undo_.insertedLength += text.size();
  } else {
    undo_ = {true, typed ? Step::Typing : Step::Other, start, text_.Substring(start, count), text.size()};
  }
  Edit(start, count, text);
  // What was typed can join the unit after it (a CR before a LF, a high surrogate before a
  // low one, a letter before a combining mark): the caret goes past the whole character.
  const std::size_t end = start + text.size();
  SetCaret(text.empty() ? stops_.StopAtOrBefore(end) : stops_.StopAtOrAfter(end), false,
           Affinity::Downstream);
}

void TextDocument::DeleteRange(std::size_t from, std::size_t to, bool backward) {
  if (from >= to) return;
  const Step step = backward ? Step::Backspace : Step::Delete;
  std::u16string removed = text_.Substring(from, to - from);
  if (undo_.valid && undo_.step == step && undo_.insertedLength == 0 &&
      undo_.position == (backward ? to : from)) {
    if (backward) {
      undo_.removed.insert(0, removed);
      undo_.position = from;
    } else {
      undo_.removed += removed;
    }
  } else {
    undo_ = {true, step, from, std::move(removed), 0};
  }
  Edit(from, to - from, {});
  // The units on either side can join (a lone CR and a lone LF, the halves of a pair): the
  // caret goes before the character they make.
  SetCaret(Snap(from), false, Affinity::Downstream);
}

void TextDocument::DeleteBackward() {
  if (HasSelection()) return ReplaceSelection({});
  DeleteRange(stops_.BackspaceStart(caret_), caret_, true);
}

void TextDocument::DeleteForward() {
  if (HasSelection()) return ReplaceSelection({});
  DeleteRange(caret_, stops_.NextStop(caret_), false);
}

void TextDocument::DeleteWordBackward() {
  if (HasSelection()) return ReplaceSelection({});
  DeleteRange(PreviousWordStart(stops_, caret_), caret_, true);
}

void TextDocument::DeleteWordForward() {
  if (HasSelection()) return ReplaceSelection({});
  DeleteRange(caret_, NextWordStart(stops_, caret_), false);
}

bool TextDocument::Undo() {
  if (!undo_.valid) return false;
  const UndoRecord record = std::move(undo_);
  std::u16string inserted = text_.Substring(record.position, record.insertedLength);
  Edit(record.position, record.insertedLength, record.removed);
  undo_ = {true, Step::Other, record.position, std::move(inserted), record.removed.size()};
  // What was put back is selected; where its ends join the text around it, the selection
  // takes the whole characters in.
  const std::size_t end = record.position + record.removed.size();
  if (record.removed.empty()) {
    SetCaret(stops_.StopAtOrBefore(end), false, Affinity::Downstream);
  } else {
    anchor_ = stops_.StopAtOrBefore(record.position);
    SetCaret(stops_.StopAtOrAfter(end), true, Affinity::Downstream);
  }
  return true;
}

}  // namespace huesway::textview
