// What the markup box shows: the whole lines in view of a document, drawn from its layout.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "TextDocument.h"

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
};

class TextViewPainter {
 public:
  // Draws off screen and copies the client area to target at once, so that a repaint never
  // flickers.
  void Paint(HDC target, const textview::TextDocument& document, const TextViewFrame& frame);

 private:
  void DrawLine(HDC dc, const textview::TextDocument& document, const TextViewFrame& frame, std::size_t line,
                int y);
  void DrawRun(HDC dc, const TextViewFrame& frame, std::size_t from, std::size_t to, std::size_t lineStart,
               int& x, int y, bool selected);

  // The text and advances of the line being drawn, kept between lines to save allocations.
  std::u16string lineText_;
  std::vector<int> advances_;
};

}  // namespace huesway::win
