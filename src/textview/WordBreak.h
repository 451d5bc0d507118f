// Word moves for moving by word, deleting by word and the double-click, over the word starts
// of TextStops: after blanks and line breaks, after a run of hyphens or slashes, where the
// shaping of a script says, and on both sides of an emoji sequence or a flag; always at a
// word boundary of Unicode text segmentation, so never beside a joiner inside a sequence.
#pragma once

#include <cstddef>

#include "TextStops.h"

namespace huesway::textview {

struct Range {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Where Ctrl+Right goes: to the next word start, stopping before a line break; or past the
// line break it stands before.
std::size_t NextWordStart(const TextStops& stops, std::size_t position);
// Where Ctrl+Left goes: back to the start of the word it is in or after; or back over the
// line break it stands after.
std::size_t PreviousWordStart(const TextStops& stops, std::size_t position);
// What a double-click selects: the word at position (or the one it ends), or the run of
// blanks there; empty at a line break.
Range WordAt(const TextStops& stops, std::size_t position);

}  // namespace huesway::textview
