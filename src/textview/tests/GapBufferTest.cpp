// The gap buffer against a plain string under the same edits.
#include "GapBuffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace huesway::textview {
namespace {

std::u16string Joined(const GapBuffer& buffer) {
  return std::u16string(buffer.Front()) + std::u16string(buffer.Back());
}

TEST(GapBuffer, EditsAtScatteredPlacesMatchAPlainString) {
  GapBuffer buffer(u"hello world");
  std::u16string expected = u"hello world";
  std::mt19937 random(7);
  for (int step = 0; step < 2000; ++step) {
    const std::size_t position = random() % (expected.size() + 1);
    const std::size_t count = std::min<std::size_t>(random() % 6, expected.size() - position);
    // Now and then a long insertion, so that the storage has to grow past its spare gap.
    const std::size_t length = step % 97 == 0 ? 5000 : random() % 5;
    const std::u16string text(length, static_cast<char16_t>(u'a' + step % 26));
    buffer.Replace(position, count, text);
    expected.replace(position, count, text);
    ASSERT_EQ(buffer.Size(), expected.size()) << "step " << step;
  }
  EXPECT_EQ(buffer.Text(), expected);
  EXPECT_EQ(Joined(buffer), expected);
  for (std::size_t i = 0; i < expected.size(); i += 101) EXPECT_EQ(buffer.At(i), expected[i]);
}

TEST(GapBuffer, CopiesAcrossTheGapAndClampsRanges) {
  GapBuffer buffer(u"abcdef");
  buffer.Insert(3, u"XY");  // the gap now sits after "abcXY"
  ASSERT_EQ(buffer.Front(), u"abcXY");
  ASSERT_EQ(buffer.Back(), u"def");
  EXPECT_EQ(buffer.Substring(2, 5), u"cXYde");
  EXPECT_EQ(buffer.Substring(6, 100), u"ef");
  EXPECT_EQ(buffer.Substring(100, 3), u"");
  buffer.Replace(7, 100, u"!");  // a count past the end removes to the end
  EXPECT_EQ(buffer.Text(), u"abcXYde!");
  buffer.Erase(0, 3);
  EXPECT_EQ(buffer.Text(), u"XYde!");
  EXPECT_EQ(buffer.AtOrNull(5), u'\0');
}

TEST(GapBuffer, EmptyBufferTakesItsFirstText) {
  GapBuffer buffer;
  EXPECT_TRUE(buffer.Empty());
  EXPECT_EQ(buffer.Text(), u"");
  buffer.Insert(0, u"x");
  EXPECT_EQ(buffer.Text(), u"x");
  buffer.Assign(u"");
  EXPECT_TRUE(buffer.Empty());
}

}  // namespace
}  // namespace huesway::textview
