// Caption painter arithmetic: band layout, gradient ramp and caption text.
#include "CaptionGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace huesway {
namespace {

// Dialog frame 3, caption 18, caption buttons 18 x 18.
constexpr CaptionMetrics kMetrics{3, 18, 18, 18};

int WindowWidthFor(int captionWidth, const CaptionMetrics& m) {
  return captionWidth + 2 * m.frame + 3 * m.buttonWidth - 6;
}

int Width(const Rect& r) { return r.right - r.left; }

// The bands run gap-free from the frame, each as high as the caption less its last row, all but the
// last as wide as the band width; the last ends at the right limit (or, alone, at the caption's end).
testing::AssertionResult BandsTileTheCaption(const CaptionLayout& layout, const CaptionMetrics& m) {
  const auto& bands = layout.bands;
  if (bands.empty()) return testing::AssertionFailure() << "no bands";
  if (bands.front().left != m.frame)
    return testing::AssertionFailure() << "first band at " << bands.front().left;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    if (bands[i].top != m.frame || bands[i].bottom != m.frame + m.captionHeight - 1) {
      return testing::AssertionFailure()
             << "band " << i << " rows " << bands[i].top << ".." << bands[i].bottom;
    }
    if (i + 1 < bands.size()) {
      if (Width(bands[i]) != layout.bandWidth) {
        return testing::AssertionFailure() << "band " << i << " is " << Width(bands[i]) << " wide";
      }
      if (bands[i + 1].left != bands[i].right) return testing::AssertionFailure() << "gap after band " << i;
    }
  }
  const int expectedEnd =
      bands.size() == 1 ? m.frame + layout.captionWidth : m.frame + layout.captionWidth - 4;
  if (bands.back().right != expectedEnd) {
    return testing::AssertionFailure()
           << "last band ends at " << bands.back().right << ", not " << expectedEnd;
  }
  return testing::AssertionSuccess();
}

// A 400-pixel window with an icon: 42 bands of 8 pixels and a last one of 6 that ends at the right
// limit, every rectangle the paint uses, and the first, next-to-last and last colours of the ramp.
TEST(CaptionLayout, FourHundredPixelWindowWithIcon) {
  const CaptionLayout layout = LayoutCaption(400, kMetrics, true);
  EXPECT_EQ(layout.captionWidth, 346);
  EXPECT_EQ(layout.rightLimit, 345);
  EXPECT_EQ(layout.bandCount, 43);
  EXPECT_EQ(layout.bandWidth, 8);
  EXPECT_EQ(layout.colorCount, 44u);

  ASSERT_EQ(layout.bands.size(), 43u);
  for (int i = 0; i <= 41; ++i) {
    EXPECT_EQ(layout.bands[i], (Rect{3 + 8 * i, 3, 11 + 8 * i, 20})) << "band " << i;
  }
  EXPECT_EQ(layout.bands[41], (Rect{331, 3, 339, 20}));
  EXPECT_EQ(layout.bands[42], (Rect{339, 3, 345, 20}));
  EXPECT_EQ(layout.afterBands, (Rect{347, 3, 353, 20}));

  EXPECT_EQ(layout.icon, (IconPlacement{4, 4, 16, 16}));
  EXPECT_EQ(layout.text, (Rect{25, 3, 343, 20}));
  // The copy is exactly the excluded rectangle, the bottom row included.
  EXPECT_EQ(layout.copy, (BlockCopy{3, 3, 341, 18}));
  EXPECT_EQ(layout.excluded, (Rect{3, 3, 344, 21}));

  const std::vector<std::uint32_t> colors = CaptionColors(layout, 0x00FF00FFu, 0x00800000u);
  ASSERT_EQ(colors.size(), 44u);
  EXPECT_EQ(colors[0], 0x00FD00F9u);
  EXPECT_EQ(colors[42], 0x00810000u);
  EXPECT_EQ(colors[43], 0x007E0000u);
}

TEST(CaptionLayout, WideCaptionsUseEightPixelBandsAndAShortLastOne) {
  for (const CaptionMetrics& m : {kMetrics, CaptionMetrics{4, 23, 24, 22}}) {
    for (int cw = 64; cw <= 4000; ++cw) {
      const CaptionLayout layout = LayoutCaption(WindowWidthFor(cw, m), m, true);
      SCOPED_TRACE(testing::Message() << "caption width " << cw << ", frame " << m.frame);
      ASSERT_EQ(layout.captionWidth, cw);
      ASSERT_EQ(layout.bandWidth, 8);
      ASSERT_EQ(layout.bands.size(), static_cast<std::size_t>(cw / 8));
      ASSERT_TRUE(BandsTileTheCaption(layout, m));
      const int last = Width(layout.bands.back());
      ASSERT_GE(last, 4);
      ASSERT_LE(last, 11);
    }
  }
}

TEST(CaptionLayout, NarrowCaptionsUseBandsOfEightToFifteen) {
  for (int cw = 8; cw <= 63; ++cw) {
    const CaptionLayout layout = LayoutCaption(WindowWidthFor(cw, kMetrics), kMetrics, true);
    SCOPED_TRACE(testing::Message() << "caption width " << cw);
    EXPECT_GE(layout.bandWidth, 8);
    EXPECT_LE(layout.bandWidth, 15);
    EXPECT_TRUE(BandsTileTheCaption(layout, kMetrics));
    if (cw <= 15) {
      // A single band spans the whole caption width; the right limit, 4 pixels shorter, is never applied.
      ASSERT_EQ(layout.bands.size(), 1u);
      EXPECT_EQ(layout.bands[0], (Rect{3, 3, 3 + cw, 20}));
      EXPECT_EQ(layout.rightLimit, 3 + cw - 4);
    }
  }
}

TEST(CaptionLayout, CaptionsBelowOneBandPaintNothingButIconAndText) {
  for (int cw = -7; cw <= 7; ++cw) {
    const CaptionLayout layout = LayoutCaption(WindowWidthFor(cw, kMetrics), kMetrics, true);
    SCOPED_TRACE(testing::Message() << "caption width " << cw);
    EXPECT_EQ(layout.captionWidth, cw);
    EXPECT_EQ(layout.bandCount, 0);
    EXPECT_EQ(layout.bandWidth, 0);
    EXPECT_TRUE(layout.bands.empty());
    // The band's right edge is never set, so the text rectangle ends left of where it starts.
    EXPECT_EQ(layout.afterBands, (Rect{3, 3, 0, 20}));
    EXPECT_EQ(layout.text, (Rect{25, 3, -10, 20}));
    EXPECT_EQ(layout.icon, (IconPlacement{4, 4, 16, 16}));
    // The array is made, but the ramp cannot divide by an upper bound of 0.
    EXPECT_EQ(CaptionColors(layout, 0x00FF00FFu, 0x00800000u), std::vector<std::uint32_t>{0u});
  }
}

TEST(CaptionLayout, NegativeBandCountsMakeNoColorsAndNoBands) {
  const struct {
    int captionWidth;
    int bandCount;  // truncated toward zero
  } cases[] = {{-8, -1}, {-15, -1}, {-16, -2}, {-100, -12}, {-1001, -125}};
  for (const auto& c : cases) {
    const CaptionLayout layout = LayoutCaption(WindowWidthFor(c.captionWidth, kMetrics), kMetrics, true);
    SCOPED_TRACE(testing::Message() << "caption width " << c.captionWidth);
    EXPECT_EQ(layout.bandCount, c.bandCount);
    EXPECT_TRUE(layout.bands.empty());
    EXPECT_EQ(layout.colorCount, 0u);
    EXPECT_TRUE(CaptionColors(layout, 0x00FF00FFu, 0x00800000u).empty());
    EXPECT_TRUE(layout.icon.has_value());
  }
}

TEST(CaptionLayout, TheIconOnlyMovesTheTextStart) {
  for (const int cw : {346, 10, 0, -20}) {
    SCOPED_TRACE(testing::Message() << "caption width " << cw);
    const int width = WindowWidthFor(cw, kMetrics);
    const CaptionLayout with = LayoutCaption(width, kMetrics, true);
    const CaptionLayout without = LayoutCaption(width, kMetrics, false);
    EXPECT_EQ(with.text.left, 3 + 18 + 4);
    EXPECT_EQ(without.text.left, 3 + 2);
    EXPECT_FALSE(without.icon.has_value());
    EXPECT_EQ(without.bands, with.bands);
    EXPECT_EQ(without.text.right, with.text.right);
    EXPECT_EQ(without.copy, with.copy);
    EXPECT_EQ(without.excluded, with.excluded);
  }
}

TEST(CaptionLayout, OversizedValuesFailOnlyTheirOwnStatement) {
  {
    // The right limit no longer fits 16 bits: it stays 0 and the last band ends at column 0.
    const CaptionLayout layout = LayoutCaption(WindowWidthFor(32769, kMetrics), kMetrics, true);
    EXPECT_EQ(layout.rightLimit, 0);
    ASSERT_EQ(layout.bands.size(), 4096u);
    EXPECT_EQ(layout.bands.back(), (Rect{3 + 4095 * 8, 3, 0, 20}));
    EXPECT_EQ(layout.afterBands.right, 8);
    EXPECT_EQ(LayoutCaption(WindowWidthFor(32768, kMetrics), kMetrics, true).rightLimit, 32767);
  }
  {
    // The loops' 16-bit counters stop after index 32767: later bands are not filled and later
    // colours stay 0.
    const CaptionLayout layout = LayoutCaption(WindowWidthFor(40000 * 8, kMetrics), kMetrics, true);
    EXPECT_EQ(layout.bandCount, 40000);
    EXPECT_EQ(layout.colorCount, 40001u);
    EXPECT_EQ(layout.bands.size(), 32768u);
    const std::vector<std::uint32_t> colors = CaptionColors(layout, 0x00FF00FFu, 0x00800000u);
    ASSERT_EQ(colors.size(), 40001u);
    EXPECT_NE(colors[32767], 0u);
    EXPECT_TRUE(std::all_of(colors.begin() + 32768, colors.end(), [](std::uint32_t c) { return c == 0; }));
  }
  {
    // The caption width overflows 32 bits and keeps 0; the steps after it still run.
    const CaptionMetrics noFrame{0, 18, 0, 18};
    const CaptionLayout layout = LayoutCaption(std::numeric_limits<int>::max(), noFrame, false);
    EXPECT_EQ(layout.captionWidth, 0);
    EXPECT_EQ(layout.rightLimit, -4);
    EXPECT_EQ(layout.bandCount, 0);
    EXPECT_EQ(layout.colorCount, 1u);
    EXPECT_EQ(layout.text, (Rect{2, 0, -10, 17}));
  }
}

TEST(BuildGradient, ExactRamps) {
  const struct {
    const char* what;
    std::uint32_t start;
    std::uint32_t end;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      // Red runs 2.5, 5.0, 7.5.
      {"ties go to the even integer", 0x000000u, 0x000005u, {0x000002u, 0x000005u, 0x000008u}},
      // Green and blue start at 256.0; without the clamp they would carry into the next channel.
      {"255 in green and blue is clamped", 0xFFFFFFu, 0xFFFFFFu, {0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu}},
      {"a downward step takes 256.0 below the clamp", 0x00FF00u, 0x000000u, {0x008000u, 0u, 0u}},
      // Red 127.5 -> 128, green and blue 128, then 255, then one step past the end.
      {"upward past the end", 0x000000u, 0xFFFFFFu, {0x808080u, 0xFFFFFFu, 0xFFFFFFu}},
      {"downward past the end", 0xFFFFFFu, 0x000000u, {0x808080u, 0u, 0u}},
      {"the top byte is ignored", 0xFF000000u, 0x01000005u, {0x000002u, 0x000005u, 0x000008u}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint32_t> colors(c.expected.size(), 0u);
    BuildGradient(colors, c.start, c.end);
    EXPECT_EQ(colors, c.expected) << c.what;
  }
}

TEST(BuildGradient, TheClampedValueIsWhereTheRampGoesOn) {
  // Green from 256.0 to 0 over 512 steps of exactly -0.5: the first element clamps 255.5 to 255,
  // and the next ones continue from 255, not from 255.5.
  std::vector<std::uint32_t> colors(513, 0u);
  BuildGradient(colors, 0x00FF00u, 0x000000u);
  const struct {
    std::size_t index;
    std::uint32_t color;
  } expected[] = {{0, 0xFF00u},   {1, 0xFE00u},   {2, 0xFE00u},   {3, 0xFE00u},  {4, 0xFD00u},
                  {508, 0x0100u}, {509, 0x0000u}, {511, 0x0000u}, {512, 0x0000u}};
  for (const auto& e : expected) EXPECT_EQ(colors[e.index], e.color) << "element " << e.index;
}

TEST(BuildGradient, EveryRampIsMonotoneAndReachesTheEndOneElementEarly) {
  const struct {
    std::uint32_t color;
    bool clampsAtFirst;  // green or blue 255 starts at 256.0 and may lose up to 1 to the clamp
  } starts[] = {{0x000000u, false}, {0x123456u, false}, {0xFE7F01u, false},
                {0xFFFFFFu, true},  {0xFF00FFu, true},  {0x00FF00u, true}};
  const struct {
    std::uint32_t end;
    std::uint32_t atEnd;  // the end colour after scaling and rounding
  } ends[] = {{0x800000u, 0x810000u},
              {0xFFFFFFu, 0xFFFFFFu},
              {0x000000u, 0x000000u},
              {0x408000u, 0x408100u},
              {0x7F017Fu, 0x7F017Fu}};
  const int shifts[] = {0, 8, 16};
  for (const auto& start : starts) {
    for (const auto& e : ends) {
      for (const std::size_t size : {2u, 3u, 44u, 257u, 1000u}) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << start.color << " to " << e.end << std::dec << ", " << size);
        std::vector<std::uint32_t> colors(size, 0u);
        BuildGradient(colors, start.color, e.end);
        for (const int shift : shifts) {
          const auto channelOf = [shift](std::uint32_t c) { return static_cast<int>((c >> shift) & 0xFFu); };
          const int reached = channelOf(colors[size - 2]);
          const int wanted = channelOf(e.atEnd);
          if (start.clampsAtFirst) {
            EXPECT_LE(reached, wanted) << "channel at bit " << shift;
            EXPECT_GE(reached, wanted - 1) << "channel at bit " << shift;
          } else {
            EXPECT_EQ(reached, wanted) << "channel at bit " << shift;
          }
          std::vector<int> channel;
          for (const std::uint32_t c : colors) channel.push_back(channelOf(c));
          EXPECT_TRUE(std::is_sorted(channel.begin(), channel.end()) ||
                      std::is_sorted(channel.begin(), channel.end(), std::greater<>()))
              << "channel at bit " << shift;
        }
      }
    }
  }
}

TEST(BuildGradient, FewerThanTwoElementsAreLeftAsTheyWere) {
  std::vector<std::uint32_t> one{0x12345678u};
  BuildGradient(one, 0x00FF00FFu, 0x00800000u);
  EXPECT_EQ(one, std::vector<std::uint32_t>{0x12345678u});
  BuildGradient(std::span<std::uint32_t>(), 0x00FF00FFu, 0x00800000u);
}

TEST(CaptionTextToDraw, CutsAndDropsLeadingSpaces) {
  const std::u16string x300(300, u'x');
  const struct {
    const char* what;
    std::u16string text;
    std::u16string drawn;
  } cases[] = {
      {"empty", u"", u""},
      {"only spaces", u"    ", u""},
      {"leading dropped, trailing kept", u"  Huesway 2.0  ", u"Huesway 2.0  "},
      {"a tab is not a space", u"\tHuesway", u"\tHuesway"},
      {"254 characters stay whole", std::u16string(254, u'y'), std::u16string(254, u'y')},
      {"255 characters lose the last", std::u16string(255, u'y'), std::u16string(254, u'y')},
      {"longer texts are cut", x300, x300.substr(0, 254)},
      {"cut before the spaces go", u"  " + std::u16string(260, u'a'), std::u16string(252, u'a')},
      {"text past the cut is never seen", std::u16string(254, u' ') + u"late", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(CaptionTextToDraw(c.text), c.drawn) << c.what;
}

}  // namespace
}  // namespace huesway
