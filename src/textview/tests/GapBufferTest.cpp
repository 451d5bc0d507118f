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

TEST(GapBuffer, AdoptedTextKeepsItsStorageAndEditsLikeACopiedOne) {
  // A short text (held inside the string itself) and one long enough to own its storage.
  const std::u16string texts[] = {u"ab", std::u16string(3000, u'q') + u"end"};
  for (const std::u16string& original : texts) {
    std::u16string moved = original;
    const char16_t* storage = moved.data();
    GapBuffer adopted;
    adopted.Assign(std::move(moved));
    GapBuffer copied(original);
    EXPECT_EQ(adopted.Text(), original);
    if (original.size() > 100) {
      EXPECT_EQ(adopted.Contiguous().data(), storage) << "the text was copied";
    }
    // The same edits, including one past any room the string had, give the same texts.
    struct Edit {
      std::size_t position, count;
      std::u16string text;
    };
    const Edit edits[] = {{0, 0, u"<"}, {1, 1, u""}, {2, 0, std::u16string(5000, u'x')}, {100000, 0, u">"}};
    for (const Edit& edit : edits) {
      adopted.Replace(edit.position, edit.count, edit.text);
      copied.Replace(edit.position, edit.count, edit.text);
      ASSERT_EQ(adopted.Text(), copied.Text()) << "after an edit at " << edit.position;
    }
  }
}

TEST(GapBuffer, ContiguousViewIsTheWholeTextWhereverTheGapWas) {
  struct Case {
    std::size_t insertAt;  // where the gap is left by an insertion before the view is taken
    std::u16string expected;
  };
  const Case cases[] = {{0, u"XYabcdef"}, {3, u"abcXYdef"}, {6, u"abcdefXY"}};
  for (const Case& c : cases) {
    GapBuffer buffer(u"abcdef");
    buffer.Insert(c.insertAt, u"XY");
    const std::u16string_view view = buffer.Contiguous();
    EXPECT_EQ(view, c.expected) << "gap at " << c.insertAt;
    EXPECT_EQ(buffer.Text(), c.expected);
    // An edit after the view is read in full by the next one.
    buffer.Erase(1, 2);
    EXPECT_EQ(buffer.Contiguous(), c.expected.substr(0, 1) + c.expected.substr(3));
  }
}

}  // namespace
}  // namespace huesway::textview
