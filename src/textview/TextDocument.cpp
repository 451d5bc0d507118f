// Selection, caret moves, edits and undo over the buffer and its lines.
#include "TextDocument.h"

namespace huesway::textview {

TextDocument::TextDocument(CharWidths& widths) : widths_(widths), layout_(text_, widths_) {}

void TextDocument::SetText(std::u16string_view text) {
  text_.Assign(text);
  layout_.Reflow();
  anchor_ = caret_ = 0;
  caretAtLineEnd_ = false;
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

std::size_t TextDocument::CaretLine() const {
  const std::size_t line = layout_.LineOf(caret_);
  if (caretAtLineEnd_ && line > 0 && caret_ == layout_.LineStart(line) && !layout_.EndsWithBreak(line - 1)) {
    return line - 1;
  }
  return line;
}

int TextDocument::CaretX() const { return layout_.XOf(CaretLine(), caret_); }

std::size_t TextDocument::Snap(std::size_t position) const {
  const std::size_t p = std::min(position, text_.Size());
  if (p == 0 || p == text_.Size()) return p;
  const char16_t before = text_.At(p - 1);
  const char16_t at = text_.At(p);
  if ((before == u'\r' && at == u'\n') || (IsHighSurrogate(before) && IsLowSurrogate(at))) return p - 1;
  return p;
}

std::size_t TextDocument::CharacterBefore(std::size_t position) const {
  if (position == 0) return 0;
  if (position >= 2) {
    const char16_t first = text_.At(position - 2);
    const char16_t second = text_.At(position - 1);
    if ((first == u'\r' && second == u'\n') || (IsHighSurrogate(first) && IsLowSurrogate(second))) {
      return position - 2;
    }
  }
  return position - 1;
}

std::size_t TextDocument::CharacterAfter(std::size_t position) const {
  const std::size_t size = text_.Size();
  if (position >= size) return size;
  if (position + 1 < size) {
    const char16_t first = text_.At(position);
    const char16_t second = text_.At(position + 1);
    if ((first == u'\r' && second == u'\n') || (IsHighSurrogate(first) && IsLowSurrogate(second))) {
      return position + 2;
    }
  }
  return position + 1;
}

void TextDocument::SetCaret(std::size_t position, bool extend, bool atLineEnd) {
  caret_ = position;
  if (!extend) anchor_ = position;
  caretAtLineEnd_ = atLineEnd;
  goalX_ = -1;
}

void TextDocument::Select(std::size_t anchor, std::size_t caret) {
  anchor_ = Snap(anchor);
  SetCaret(Snap(caret), true, false);
}

void TextDocument::PlaceCaret(std::size_t position, bool extend, bool atLineEnd) {
  SetCaret(Snap(position), extend, atLineEnd);
}

void TextDocument::SelectWordAt(std::size_t position) {
  const Range word = WordAt(text_, position);
  Select(word.begin, word.end);
}

void TextDocument::MoveToLine(std::size_t line, bool extend) {
  const int goal = goalX_ >= 0 ? goalX_ : CaretX();
  const std::size_t position = layout_.PositionAt(line, goal);
  const bool wrapped = line + 1 < layout_.LineCount() && !layout_.EndsWithBreak(line);
  SetCaret(position, extend, wrapped && position == layout_.LineLimit(line));
  goalX_ = goal;
}

void TextDocument::Move(Motion motion, bool extend, std::size_t pageLines) {
  const std::size_t line = CaretLine();
  const std::size_t lastLine = layout_.LineCount() - 1;
  pageLines = std::max<std::size_t>(pageLines, 1);
  switch (motion) {
    case Motion::Left:
      SetCaret(HasSelection() && !extend ? SelectionStart() : CharacterBefore(caret_), extend, false);
      break;
    case Motion::Right:
      SetCaret(HasSelection() && !extend ? SelectionEnd() : CharacterAfter(caret_), extend, false);
      break;
    case Motion::WordLeft:
      SetCaret(Snap(PreviousWordStart(text_, caret_)), extend, false);
      break;
    case Motion::WordRight:
      SetCaret(Snap(NextWordStart(text_, caret_)), extend, false);
      break;
    case Motion::Up:
      if (line > 0) MoveToLine(line - 1, extend);
      break;
    case Motion::Down:
      if (line < lastLine) MoveToLine(line + 1, extend);
      break;
    case Motion::PageUp:
      MoveToLine(line > pageLines ? line - pageLines : 0, extend);
      break;
    case Motion::PageDown:
      MoveToLine(std::min(line + pageLines, lastLine), extend);
      break;
    case Motion::LineStart:
      SetCaret(layout_.LineStart(line), extend, false);
      break;
    case Motion::LineEnd: {
      const bool wrapped = line < lastLine && !layout_.EndsWithBreak(line);
      SetCaret(layout_.LineEnd(line), extend, wrapped);
      break;
    }
    case Motion::TextStart:
      SetCaret(0, extend, false);
      break;
    case Motion::TextEnd:
      SetCaret(text_.Size(), extend, false);
      break;
  }
}

void TextDocument::Edit(std::size_t position, std::size_t count, std::u16string_view text) {
  text_.Replace(position, count, text);
  layout_.Update(position, count, text.size());
}

void TextDocument::ReplaceSelection(std::u16string_view text, bool typed) {
  const std::size_t start = SelectionStart();
  const std::size_t count = SelectionEnd() - start;
  if (text.empty() && count == 0) return;
  if (typed && count == 0 && undo_.valid && undo_.typing && start == undo_.position + undo_.insertedLength) {
    undo_.insertedLength += text.size();
  } else {
    undo_ = {true, typed, start, text_.Substring(start, count), text.size()};
  }
  Edit(start, count, text);
  SetCaret(start + text.size(), false, false);
}

void TextDocument::DeleteBackward() {
  if (HasSelection()) return ReplaceSelection({});
  const std::size_t from = CharacterBefore(caret_);
  if (from == caret_) return;
  undo_ = {true, false, from, text_.Substring(from, caret_ - from), 0};
  Edit(from, caret_ - from, {});
  SetCaret(from, false, false);
}

void TextDocument::DeleteForward() {
  if (HasSelection()) return ReplaceSelection({});
  const std::size_t to = CharacterAfter(caret_);
  if (to == caret_) return;
  undo_ = {true, false, caret_, text_.Substring(caret_, to - caret_), 0};
  Edit(caret_, to - caret_, {});
  SetCaret(caret_, false, false);
}

bool TextDocument::Undo() {
  if (!undo_.valid) return false;
  const UndoRecord record = std::move(undo_);
  std::u16string inserted = text_.Substring(record.position, record.insertedLength);
  Edit(record.position, record.insertedLength, record.removed);
  undo_ = {true, false, record.position, std::move(inserted), record.removed.size()};
  anchor_ = record.position;
  SetCaret(record.position + record.removed.size(), true, false);
  return true;
}

}  // namespace huesway::textview
