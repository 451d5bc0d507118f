// The markup box's drawing.
#include "TextViewPainter.h"

#include <algorithm>

#include "Gdi.h"
#include "OffscreenBitmap.h"
#include "Text.h"
#include "TextViewShaping.h"

namespace huesway::win {

// Goes through the lines in view and hands each to DrawLine with its top edge. With an empty
// client area, or when the off-screen bitmap cannot be made, the target is left untouched.
void TextViewPainter::Paint(HDC target, const textview::TextDocument& document, const TextViewFrame& frame) {
  const RECT& client = frame.client;
  if (!target || client.right <= 0 || client.bottom <= 0) return;
  const OffscreenBitmap memory(target, client.right, client.bottom);
  if (!memory) return;
  FillRect(memory.Dc(), &client, GetSysColorBrush(frame.background));
  // DrawRun selects no font itself, so this one must stay in the DC until the last line is drawn.
  const SelectScope selectedFont(memory.Dc(), frame.font);
  const auto& layout = document.Layout();
  // Three lines of text in a view of ten stop the loop at 3. If the top line is past the text, the
  // loop does not run at all.
  const std::size_t last = std::min(layout.LineCount(), frame.topLine + frame.visibleLines);
  for (std::size_t line = frame.topLine; line < last; ++line) {
    DrawLine(memory.Dc(), document, frame, line,
             frame.area.top + static_cast<int>(line - frame.topLine) * frame.lineHeight);
  }
  BitBlt(target, 0, 0, client.right, client.bottom, memory.Dc(), 0, 0, SRCCOPY);
}

// Splits the line at the selection's ends and draws the parts before, inside and after it, or
// passes the line on to DrawShapedLine if it is not simple.
void TextViewPainter::DrawLine(HDC dc, const textview::TextDocument& document, const TextViewFrame& frame,
                               std::size_t line, int y) {
  const auto& layout = document.Layout();
  const std::size_t start = layout.LineStart(line);
  const std::size_t end = layout.LineEnd(line);
  // The background is already filled, so an empty line needs no drawing, even inside a selection.
  if (end == start) return;
  lineText_.resize(end - start);
  document.Buffer().CopyTo(start, end - start, lineText_.data());

  // Both at the line's end mean no selection: the first run then covers the whole line and the
  // other two are empty.
  std::size_t selectedFrom = end;
  std::size_t selectedTo = end;
  if (frame.showSelection && document.HasSelection()) {
    // For a line from 10 to 20, a selection from 5 to 15 becomes 10 to 15, and one from 30 to 40
    // becomes the empty 20 to 20.
    selectedFrom = std::clamp(document.SelectionStart(), start, end);
    selectedTo = std::clamp(document.SelectionEnd(), start, end);
  }
  // This comes before the tabs are replaced, because the shaped path needs them to advance to
  // their stops. It takes the selection relative to the line's start.
  if (!layout.IsSimpleLine(line)) {
    DrawShapedLine(dc, document, frame, line, y, selectedFrom - start, selectedTo - start);
    return;
  }
  // A tab is drawn as the blank it advances over.
  std::replace(lineText_.begin(), lineText_.end(), u'\t', u' ');
  // One advance per code unit, counted from the line's start, so the same offset serves lineText_
  // and advances_.
  layout.Advances(line, start, end, advances_);
  int x = frame.area.left;
  DrawRun(dc, frame, start, selectedFrom, start, x, y, false);
  DrawRun(dc, frame, selectedFrom, selectedTo, start, x, y, true);
  DrawRun(dc, frame, selectedTo, end, start, x, y, false);
}

// Expects the line's text in lineText_, put there by DrawLine. It tries runs in several fonts
// first, then Uniscribe on the whole text, then plain GDI output.
void TextViewPainter::DrawShapedLine(HDC dc, const textview::TextDocument& document,
                                     const TextViewFrame& frame, std::size_t line, int y,
                                     std::size_t selectedFrom, std::size_t selectedTo) {
  const RECT& area = frame.area;
  const RECT box{area.left, y, area.right, std::min<LONG>(y + frame.lineHeight, area.bottom)};
  // Blanks at the end hang past the edge and draw nothing but their selection, which is
  // filled apart: shaping them would cost as much as they are long.
  std::size_t shaped = lineText_.size();
  while (shaped > 0 && (lineText_[shaped - 1] == u' ' || lineText_[shaped - 1] == u'\t')) --shaped;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(frame.background));
  const std::u16string_view text = std::u16string_view(lineText_).substr(0, shaped);
  if (shaped > 0 && frame.shaping && frame.shaping->LayOutFontRuns(dc, text, frame.tabWidth, fontRuns_)) {
    // With 8 units of which the last 3 are blanks, shaped is 5. A selection from 2 to 7 is drawn
    // here as 2 to 5, and the rest is filled below.
    fontRuns_.Draw(dc, area.left, y, box, std::min(selectedFrom, shaped), std::min(selectedTo, shaped));
  } else if (shaped > 0) {
    const ScriptString shapedText(dc, text, UniscribeFallback::On, 0, frame.tabWidth);
    if (shapedText) {
      ScriptStringOut(shapedText.Get(), area.left, y, ETO_CLIPPED, &box,
                      static_cast<int>(std::min(selectedFrom, shaped)),
                      static_cast<int>(std::min(selectedTo, shaped)), FALSE);
    } else {
      // What Uniscribe refuses is still shown, unshaped.
      ExtTextOutW(dc, area.left, y, ETO_CLIPPED, &box, WidePtr(text), static_cast<UINT>(text.size()),
                  nullptr);
    }
  }
  if (selectedTo <= shaped) return;
  const auto& layout = document.Layout();
  const std::size_t start = layout.LineStart(line);
  RECT blanks = box;
  // XOf takes a position in the document, so the line's start is added back. The fill begins at
  // the later of the selection's start and the first trailing blank.
  blanks.left = area.left + layout.XOf(line, start + std::max(selectedFrom, shaped));
  blanks.right = std::min<LONG>(area.right, area.left + layout.XOf(line, start + selectedTo));
  if (blanks.right > blanks.left) FillRect(dc, &blanks, GetSysColorBrush(COLOR_HIGHLIGHT));
}

// Draws one stretch in one pair of colours and moves x to its end, where the next run starts. The
// calls for a line must therefore go from left to right.
void TextViewPainter::DrawRun(HDC dc, const TextViewFrame& frame, std::size_t from, std::size_t to,
                              std::size_t lineStart, int& x, int y, bool selected) {
  const RECT& area = frame.area;
  const int left = x;
  // Once a run has reached the right edge, the later runs of the line stop here.
  if (from >= to || left >= area.right) return;
  // Only the stretch of the run inside the box goes to GDI, so that no coordinate runs past the
  // box however long the line (hanging blanks); a pair cut by the edge stays whole.
  const std::size_t offset = from - lineStart;
  const std::size_t count = to - from;
  std::size_t shown = 0;
  // With the edge at 100, a run from 90 with advances of 8 takes two characters and ends at 106.
  // The first check guarantees at least one, so shown - 1 below cannot wrap.
  int right = left;
  while (shown < count && right < area.right) right += advances_[offset + shown++];
  if (shown < count && textview::IsHighSurrogate(lineText_[offset + shown - 1]))
    right += advances_[offset + shown++];
  x = right;
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : frame.background));
  const RECT box{left, y, std::min<LONG>(right, area.right),
                 std::min<LONG>(y + frame.lineHeight, area.bottom)};
  // The opaque box paints the background with the text, which is what makes selected blanks and
  // tabs visible. Passing the layout's advances keeps the glyphs where the layout places the
  // caret.
  ExtTextOutW(dc, left, y, ETO_CLIPPED | ETO_OPAQUE, &box, WidePtr(lineText_) + offset,
              static_cast<UINT>(shown), advances_.data() + offset);
}

}  // namespace huesway::win
