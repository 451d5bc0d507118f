// What the markup box shows: the whole lines in view of a document, drawn from its layout.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "TextDocument.h"
#include "TextViewShaping.h"

namespace huesway::win {

// Where and how the box draws, fixed for one paint.
struct TextViewFrame {
  RECT client{};
  // The client area less the margins: where the lines stand.
  RECT area{};
  int lineHeight = 1;
  std::size_t topLine = 0;
  // Whole lines only, as the edit box shows them.
  std::size_t visibleLines = 1;
  bool showSelection = false;
  HFONT font = nullptr;
  // The system colour behind the text.
  int background = COLOR_WINDOW;
  // Tabs advance to multiples of this width from the line's start.
  int tabWidth = 32;
  // The box's shaping, which keeps the faces that stand in where its font lacks characters.
  ShapedCharWidths* shaping = nullptr;
};

// Lines of simple text go to GDI in one text-out per run with the layout's advances; a line
// that holds anything else is shaped and drawn by Uniscribe, its selection with it.
class TextViewPainter {
 public:
  // Draws off screen and copies the client area to target at once, so that a repaint never
  // flickers.
  void Paint(HDC target, const textview::TextDocument& document, const TextViewFrame& frame);

 private:
  void DrawLine(HDC dc, const textview::TextDocument& document, const TextViewFrame& frame, std::size_t line,
                int y);
  void DrawShapedLine(HDC dc, const textview::TextDocument& document, const TextViewFrame& frame,
                      std::size_t line, int y, std::size_t selectedFrom, std::size_t selectedTo);
  void DrawRun(HDC dc, const TextViewFrame& frame, std::size_t from, std::size_t to, std::size_t lineStart,
               int& x, int y, bool selected);

  // The text and advances of the line being drawn, kept between lines to save allocations.
  std::u16string lineText_;
  std::vector<int> advances_;
  FontRunLayout fontRuns_;
};

}  // namespace huesway::win
