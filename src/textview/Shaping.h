// What the font's shaping engine tells the text core about text that cannot be measured one
// code unit at a time: advances and stops of a run in logical order, and the visual geometry
// of a line.
#pragma once

#include <cstdint>
#include <vector>

namespace huesway::textview {

// Per code unit of a shaped run.
enum RunFlag : std::uint8_t {
  // A caret may stand before this unit: it starts a cluster.
  kCaretStop = 1,
  // A word starts at this unit (Ctrl+Left/Right and the double-click stop here).
  kWordStop = 2,
};

struct RunShape {
  // One per code unit, in logical order: a cluster's advance on its first unit, 0 on the rest.
  std::vector<int> advances;
  // One per code unit: RunFlag bits.
  std::vector<std::uint8_t> flags;
};

struct LineShape {
  // The visual x of the caret at each code-unit boundary 0..length of the line, measured
  // from the line's left edge; inside a cluster, the x of the cluster's leading boundary.
  std::vector<int> caretX;
  // The width of the whole line.
  int width = 0;
};

}  // namespace huesway::textview
