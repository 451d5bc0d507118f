// Skipping what cannot reach the canvas's pixels changes nothing visible: a render with the
// canvas's PixelReach against a full render without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "FadeText.h"
#include "RecordingCanvas.h"
#include "RenderPreview.h"

namespace huesway {
namespace {

using test::Call;
using test::RecordingCanvas;

struct Comparison {
  int visiblePrints = 0;
  int fullPrints = 0;
  int fullWidths = 0;
  int skipWidths = 0;
  int skipReachQueries = 0;
};

// What a call is apart from where the text position stood.
std::string Key(const Call& c) {
  return RecordingCanvas::Describe(c) + " | " + RecordingCanvas::Font(c.attributes) + " " +
         std::to_string(c.attributes.scaleMode) + (c.attributes.autoRedraw ? " auto" : "");
}

Comparison Compare(std::u16string_view markup, float right = 249.0f, float bottom = 22.0f,
                   std::optional<float> fixedWidth = std::nullopt) {
  RecordingCanvas full;
  full.reachRight = right;
  full.reachBottom = bottom;
  full.fixedWidth = fixedWidth;
  RecordingCanvas skip = full;
  skip.reachOn = true;
  int fullPumps = 0, skipPumps = 0;
  RenderPreview(full, markup, [&] { ++fullPumps; });
  RenderPreview(skip, markup, [&] { ++skipPumps; });

  EXPECT_EQ(fullPumps, skipPumps);
  EXPECT_EQ(skip.attributes, full.attributes);

  // Every attribute write, in the same order.
  std::vector<std::string> fullSetters, skipSetters;
  for (const Call& c : full.NonDrawing()) fullSetters.push_back(Key(c));
  for (const Call& c : skip.NonDrawing()) skipSetters.push_back(Key(c));
  EXPECT_EQ(skipSetters, fullSetters);

  // The same Print, at the same place in the same attributes, for every character that lies
  // inside the reach, and no other.
  std::vector<Call> visible;
  Comparison result;
  for (const Call& p : full.Prints()) {
    ++result.fullPrints;
    if (full.Visible(p)) visible.push_back(p);
  }
  const std::vector<Call> drawn = skip.Prints();
  EXPECT_EQ(drawn.size(), visible.size());
  for (std::size_t k = 0; k < std::min(drawn.size(), visible.size()); ++k) {
    if (!(drawn[k] == visible[k])) {
      ADD_FAILURE() << "print " << k << ": " << RecordingCanvas::Describe(drawn[k]) << " instead of "
                    << RecordingCanvas::Describe(visible[k]);
      break;
    }
  }
  // Each Print is set up exactly as in the full render: CurrentY, CurrentX, Print, TextWidth.
  for (std::size_t k = 0; k + 3 < skip.calls.size(); ++k) {
    if (skip.calls[k + 2].op != Call::Op::Print) continue;
    EXPECT_EQ(skip.calls[k].op, Call::Op::SetCurrentY);
    EXPECT_EQ(skip.calls[k + 1].op, Call::Op::SetCurrentX);
    EXPECT_EQ(skip.calls[k + 3].op, Call::Op::TextWidth);
  }
  result.visiblePrints = static_cast<int>(visible.size());
  result.fullWidths = full.Count(Call::Op::TextWidth);
  result.skipWidths = skip.Count(Call::Op::TextWidth);
  result.skipReachQueries = skip.reachQueries;
  return result;
}

std::u16string SampleText(std::size_t length) {
  std::u16string text;
  const std::u16string_view words = u"Text To Fade... ";
  while (text.size() < length) text.push_back(words[text.size() % words.size()]);
  return text;
}

TEST(SkippingRender, LongestFade) {
  const std::u16string markup = FadeText(kPresets[0].settings, SampleText(kMaxFadeTextUnits), {});
  ASSERT_EQ(markup.size(), 917'476u);
  const Comparison c = Compare(markup);
  EXPECT_EQ(c.fullPrints, static_cast<int>(kMaxFadeTextUnits));
  EXPECT_GT(c.visiblePrints, 30);
  EXPECT_LT(c.visiblePrints, 60);
  // Past the right edge nothing more is printed or measured.
  EXPECT_EQ(c.skipWidths, c.visiblePrints);
  EXPECT_EQ(c.skipReachQueries, c.visiblePrints + 1);
}

TEST(SkippingRender, LongestFadeWithAllStyles) {
  // The closing style tags stand at the very end, with no character after them on the line.
  const std::u16string markup = FadeText(kPresets[1].settings, SampleText(kMaxFadeTextUnits),
                                         {.bold = true, .italic = true, .underline = true});
  const Comparison c = Compare(markup);
  EXPECT_EQ(c.fullPrints, static_cast<int>(kMaxFadeTextUnits));
  EXPECT_EQ(c.skipWidths, c.visiblePrints);
}

TEST(SkippingRender, LongFadeOverManyLines) {
  std::u16string text;
  for (int line = 0; line < 400; ++line) text += SampleText(70) + u"\r";
  const std::u16string markup = FadeText(kPresets[2].settings, text, {.italic = true});
  const Comparison c = Compare(markup);
  EXPECT_EQ(c.fullPrints, 400 * 70);  // the carriage returns, in elements of their own, break lines
  EXPECT_LT(c.skipWidths, 200);
}

TEST(SkippingRender, AFaceThatReachesFurtherShowsLaterCharacters) {
  // Past 249 pixels, then a face that reaches to 749: those characters are visible, at the
  // positions that every skipped character's width gives.
  const std::u16string markup =
      std::u16string(80, u'x') + u"<font face=\"wide\">yyyy" + u"<font face=arial>zz";
  const Comparison c = Compare(markup);
  EXPECT_EQ(c.visiblePrints, 62 + 4);
  EXPECT_EQ(c.skipWidths, 84);  // measured up to the last tag that has characters after it
}

TEST(SkippingRender, ItalicReachesAFewPixelsFurther) {
  // 61 x's end at 2 + 61 * 4 = 246; an italic y at 246 < 252 is visible, a plain one at 250
  // would not be.
  EXPECT_EQ(Compare(std::u16string(61, u'x') + u"<i>yy").visiblePrints, 63);
  EXPECT_EQ(Compare(std::u16string(62, u'x') + u"<i>y</i>y").visiblePrints, 63);
}

TEST(SkippingRender, LinesBelowTheBottom) {
  // Rows 0 and 16 are inside 22 pixels, row 32 is not, unless face "tall" (42) is in force.
  EXPECT_EQ(Compare(u"a\rb\rc\rd").visiblePrints, 2);
  EXPECT_EQ(Compare(u"a\rb\rc<font face=\"tall\">d\re").visiblePrints, 3);
  EXPECT_EQ(Compare(u"a\rb\r<font face=\"tall\">c\rd<font face=arial>e").visiblePrints, 3);
  EXPECT_EQ(Compare(u"<b>a\rb</b>\rc\rd").visiblePrints, 2);
}

TEST(SkippingRender, RaisedCharactersBelowTheBottom) {
  // With the bottom at 16 the second row is out, unless it is raised by one pixel.
  EXPECT_EQ(Compare(u"a\rc<sup>b</sup>d", 249.0f, 16.0f).visiblePrints, 2);
  EXPECT_EQ(Compare(u"<sub>a\r<sup>b\r</sup>c", 249.0f, 16.0f).visiblePrints, 2);
  EXPECT_EQ(Compare(u"<sup>a\rb\rc", 249.0f, 16.0f).visiblePrints, 2);
}

TEST(SkippingRender, EverythingInsideIsEverythingDrawn) {
  const std::u16string markup = u"<b>ab<i>c\rd<sup>e</sup><u>f\r<sub>g<font face=\"x\">h";
  const Comparison c = Compare(markup, 1e6f, 1e6f);
  EXPECT_EQ(c.visiblePrints, c.fullPrints);
  EXPECT_EQ(c.skipWidths, c.fullWidths);
}

TEST(SkippingRender, NegativeReachHidesEverything) {
  const Comparison c = Compare(u"<b>ab\rcd<i>e", -1.0f, -1.0f);
  EXPECT_EQ(c.visiblePrints, 0);
  EXPECT_EQ(c.skipWidths, 2);  // c and d, before the italic tag that might have shown e
}

// Hand-made pieces in random order: line breaks of both kinds, styles, faces that move the
// reach, shifts, colours, unterminated and empty tags, long runs.
std::u16string RandomMarkup(std::mt19937& rng, int pieces) {
  static const std::u16string_view kPieces[] = {
      u"<b>",
      u"</b>",
      u"<i>",
      u"</i>",
      u"<u>",
      u"</u>",
      u"<s>",
      u"</s>",
      u"<sup>",
      u"</sup>",
      u"<sub>",
      u"</sub>",
      u"<font face=\"wide\">",
      u"<font face=\"tall\">",
      u"<font face=\"Arial\">",
      u"<Font Color=#FF8000>",
      u"<font color=#abc>",
      u"</font>",
      u"\r",
      u"\r\n",
      u"+chr13+",
      u"+chr13",
      u"<>",
      u"<",
      u">",
      u"+",
      u"a",
      u"b",
      u"Hi",
      u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
      u"wwwwwwwwwwwwwwwwwwww",
      u"\U0001F600",
      u" ",
  };
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::u16string out;
  for (int k = 0; k < pieces; ++k) out += kPieces[pick(rng)];
  return out;
}

TEST(SkippingRender, RandomHandMadeMarkup) {
  std::mt19937 rng(20240501u);
  int visible = 0, full = 0;
  for (int round = 0; round < 1500; ++round) {
    const std::u16string markup = RandomMarkup(rng, 1 + round % 120);
    const float right = static_cast<float>(40 + round % 300);
    const float bottom = static_cast<float>(round % 60);
    const Comparison c = Compare(markup, right, bottom);
    visible += c.visiblePrints;
    full += c.fullPrints;
    if (HasFailure()) {
      ADD_FAILURE() << "round " << round << ": " << RecordingCanvas::Narrow(markup);
      break;
    }
  }
  EXPECT_LT(visible, full);  // the rounds do skip something
  EXPECT_GT(visible, 0);
}

TEST(SkippingRender, FractionalWidths) {
  std::mt19937 rng(7u);
  for (int round = 0; round < 200; ++round) {
    Compare(RandomMarkup(rng, 60), 100.0f + static_cast<float>(round) * 0.37f, 20.0f,
            0.1f + 0.01f * static_cast<float>(round));
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace huesway
