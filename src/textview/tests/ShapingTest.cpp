// The shaping seam's defaults, which a width source without a shaping engine relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharWidths.h"
#include "TableWidths.h"

namespace huesway::textview {
namespace {

using test::TableWidths;

TEST(DefaultShaping, ARunIsMeasuredPerCharacterWithAStopBeforeEach) {
  TableWidths widths({{u"W", 3}, {u"\U0001F600", 5}});
  RunShape shape;
  widths.ShapeRun(u"aW \U0001F600b  c", shape);
  EXPECT_EQ(shape.advances, (std::vector<int>{1, 3, 1, 5, 0, 1, 1, 1, 1}));
  const std::uint8_t stop = kCaretStop;
  const std::uint8_t word = kCaretStop | kWordStop;
  EXPECT_EQ(shape.flags, (std::vector<std::uint8_t>{word, stop, stop, word, 0, stop, stop, stop, word}))
      << "no stop inside the pair; a word starts after each run of blanks";
}

TEST(DefaultShaping, ALineRunsLeftToRightWithTabStops) {
  TableWidths widths({{u"W", 3}, {u"\U0001F600", 5}});
  LineShape shape;
  widths.ShapeLine(u"W\ta\U0001F600", 8, shape);
  EXPECT_EQ(shape.caretX, (std::vector<int>{0, 3, 8, 9, 9, 14}));
  EXPECT_EQ(shape.width, 14);
  EXPECT_TRUE(widths.IsSimple(u'a'));
}

}  // namespace
}  // namespace huesway::textview
