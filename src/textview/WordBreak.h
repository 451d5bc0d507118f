// Word boundaries for moving by word and for the double-click: words are runs of anything
// but blanks and line breaks.
#pragma once

#include <cstddef>

#include "GapBuffer.h"

namespace huesway::textview {

struct Range {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Where Ctrl+Right goes: past the rest of the word and the blanks after it, or past a CR LF.
std::size_t NextWordStart(const GapBuffer& text, std::size_t position);
// Where Ctrl+Left goes: back over blanks, then to the start of the word; or back over a CR LF.
std::size_t PreviousWordStart(const GapBuffer& text, std::size_t position);
// What a double-click selects: the word at position (or the one it ends), or the run of
// blanks there; empty at a line break.
Range WordAt(const GapBuffer& text, std::size_t position);

}  // namespace huesway::textview
