// The fade markup generator: exact markup of short texts, the split, rounding ties, edge cases.
#include "FadeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace huesway {
namespace {

const FadeSettings kRgb = FadeSettings::FromArray({255, 0, 0, 0, 255, 0, 0, 0, 255});

std::u16string Element(std::u16string_view hex, std::u16string_view ch) {
  return u"<Font Color=#" + std::u16string(hex) + u">" + std::u16string(ch) + u"</font>";
}

// The hex colours of the elements of a markup, in order.
std::vector<std::u16string> Colors(const std::u16string& markup) {
  std::vector<std::u16string> out;
  const std::u16string key = u"<Font Color=#";
  for (std::size_t p = markup.find(key); p != std::u16string::npos; p = markup.find(key, p + 1)) {
    out.push_back(markup.substr(p + key.size(), 6));
  }
  return out;
}

std::vector<int> Reds(const std::vector<std::u16string>& colors) {
  std::vector<int> out;
  for (const auto& c : colors) out.push_back(std::stoi(std::string(c.begin(), c.begin() + 2), nullptr, 16));
  return out;
}

TEST(ColorToHex, PadsToSixDigits) {
  EXPECT_EQ(ColorToHex(0), u"000000");
  EXPECT_EQ(ColorToHex(255), u"0000FF");
  EXPECT_EQ(ColorToHex(65280), u"00FF00");
  EXPECT_EQ(ColorToHex(16711680), u"FF0000");
  EXPECT_EQ(ColorToHex(0xABCDEF), u"ABCDEF");
  EXPECT_EQ(ColorToHex(0x1000000), u"1000000");  // longer numbers are left as they are
}

TEST(FadeText, HelloSplitsTwoAndThreeWithATieToEven) {
  const std::u16string markup = FadeText(kRgb, u"Hello", {});
  EXPECT_EQ(markup,
            u"<Font Color=#808000>H</font><Font Color=#00FF00>e</font><Font Color=#00AA55>l</font>"
            u"<Font Color=#0055AA>l</font><Font Color=#0000FF>o</font>");
  EXPECT_EQ(markup.size(), 140u);
}

TEST(FadeText, InitialTextWithYellowGreenRoundsTiesBothWays) {
  const std::u16string markup = FadeText(kPresets[0].settings, u"Text To Fade...", {});
  EXPECT_EQ(markup.size(), 420u);
  const std::vector<std::u16string> expected = {u"E4FF0E", u"C8FF1B", u"ADFF28", u"92FF36", u"77FF44",
                                                u"5CFF51", u"40FF5E", u"25FF6C", u"20FF5D", u"1AFF4D",
                                                u"15FF3E", u"10FF2E", u"0BFF1F", u"05FF0F", u"00FF00"};
  EXPECT_EQ(Colors(markup), expected);
  EXPECT_EQ(markup.substr(0, 28), Element(u"E4FF0E", u"T"));
  EXPECT_EQ(markup.substr(28 * 7, 28), Element(u"25FF6C", u" "));  // the blank after "To"
}

TEST(FadeText, SinglePrecisionStepDecidesATie) {
  FadeSettings up;
  up.red2 = 255;
  FadeSettings down;
  down.red1 = 255;
  const std::u16string text(28, u'x');
  const auto upReds = Reds(Colors(FadeText(up, text, {})));
  const auto downReds = Reds(Colors(FadeText(down, text, {})));
  const std::vector<int> upHead = {18, 36, 55, 73, 91, 109, 127, 146, 164, 182, 200, 219, 237, 255};
  const std::vector<int> downHead = {237, 219, 200, 182, 164, 146, 128, 109, 91, 73, 55, 36, 18, 0};
  EXPECT_EQ(std::vector<int>(upReds.begin(), upReds.begin() + 14), upHead);
  EXPECT_EQ(std::vector<int>(downReds.begin(), downReds.begin() + 14), downHead);
}

TEST(FadeText, BoldAndUnderlineAroundTwoCharacters) {
  EXPECT_EQ(FadeText(kRgb, u"Hi", {.bold = true, .italic = false, .underline = true}),
            u"<B><U><Font Color=#00FF00>H</font><Font Color=#0000FF>i</font></B></U>");
}

TEST(FadeText, StyleTagsOpenAndCloseInTheSameOrder) {
  const struct {
    FadeStyle style;
    std::u16string_view expected;
  } cases[] = {
      {{}, u""},
      {{true, false, false}, u"<B></B>"},
      {{false, true, false}, u"<I></I>"},
      {{false, false, true}, u"<U></U>"},
      {{true, true, false}, u"<B><I></B></I>"},
      {{false, true, true}, u"<I><U></I></U>"},
      {{true, true, true}, u"<B><I><U></B></I></U>"},
  };
  for (const auto& c : cases) EXPECT_EQ(FadeText(kRgb, u"", c.style), c.expected);
  const std::u16string all = FadeText(kRgb, u"ab", {true, true, true});
  EXPECT_EQ(all.size(), 28u * 2 + 21);
  EXPECT_EQ(all.substr(0, 9), u"<B><I><U>");
  EXPECT_EQ(all.substr(all.size() - 12), u"</B></I></U>");
}

TEST(FadeText, SplitOfHeadAndTail) {
  // n -> head length; the last head character carries stop 2, the last tail one stop 3.
  const struct {
    int n;
    int head;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {7, 4}, {9, 4}, {11, 6}, {15, 8}};
  for (const auto& c : cases) {
    const auto colors = Colors(FadeText(kRgb, std::u16string(c.n, u'a'), {}));
    ASSERT_EQ(colors.size(), static_cast<std::size_t>(c.n));
    if (c.head > 0) {
      EXPECT_EQ(colors[c.head - 1], u"00FF00") << c.n;
    }
    if (c.head > 1) {
      EXPECT_NE(colors[c.head - 2], u"00FF00") << c.n;
    }
    EXPECT_EQ(colors.back(), u"0000FF") << c.n;
    if (c.n - c.head > 1) {
      EXPECT_NE(colors[c.n - 2], u"0000FF") << c.n;
    }
  }
}

TEST(FadeText, ShortTexts) {
  EXPECT_EQ(FadeText(kRgb, u"x", {}), Element(u"0000FF", u"x"));
  EXPECT_EQ(FadeText(kRgb, u"xy", {}), Element(u"00FF00", u"x") + Element(u"0000FF", u"y"));
  EXPECT_EQ(FadeText(kRgb, u"xyz", {}),
            Element(u"808000", u"x") + Element(u"00FF00", u"y") + Element(u"0000FF", u"z"));
}

TEST(FadeText, EqualStopsColorEveryCharacterAlike) {
  const FadeSettings same = FadeSettings::FromArray({12, 34, 56, 12, 34, 56, 12, 34, 56});
  for (const auto& c : Colors(FadeText(same, u"Seventeen letters", {}))) EXPECT_EQ(c, u"0C2238");
}

TEST(FadeText, CharactersAreCopiedUnescaped) {
  const FadeSettings s = FadeSettings::FromArray({0, 0, 0, 255, 255, 255, 0, 0, 0});
  EXPECT_EQ(FadeText(s, u"a<b", {}),
            Element(u"808080", u"a") + Element(u"FFFFFF", u"<") + Element(u"000000", u"b"));
  EXPECT_EQ(FadeText(s, u"&\"", {}), Element(u"FFFFFF", u"&") + Element(u"000000", u"\""));
}

TEST(FadeText, SurrogatePairIsOneCharacter) {
  const std::u16string smile = u"\U0001F600";  // two code units
  ASSERT_EQ(smile.size(), 2u);
  EXPECT_EQ(FadeCharacterCount(u"a" + smile), 2u);
  // "a" + emoji is two characters: stop 2 then stop 3, the pair inside one element.
  EXPECT_EQ(FadeText(kRgb, u"a" + smile, {}), Element(u"00FF00", u"a") + Element(u"0000FF", smile));
  // Three characters split 2 + 1, as any other three-character text.
  EXPECT_EQ(Colors(FadeText(kRgb, smile + smile + smile, {})),
            (std::vector<std::u16string>{u"808000", u"00FF00", u"0000FF"}));
}

TEST(FadeText, UnpairedSurrogatesStayCharactersOfTheirOwn) {
  const std::u16string lone = {u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};
  EXPECT_EQ(FadeCharacterCount(lone), 4u);
  const std::u16string markup = FadeText(kRgb, lone, {});
  EXPECT_EQ(markup.size(), 4u * 28);
  EXPECT_EQ(markup.substr(28 + 20, 1), std::u16string(1, char16_t(0xD800)));
  // A low surrogate before a high one is no pair either.
  const std::u16string reversed = {char16_t(0xDC00), char16_t(0xD800)};
  EXPECT_EQ(FadeCharacterCount(reversed), 2u);
}

TEST(FadeText, MarkupLengthMatchesTheGenerator) {
  const std::u16string text = u"x\U0001F600yz";
  const FadeStyle style{true, false, true};
  EXPECT_EQ(FadeText(kRgb, text, style).size(),
            FadeMarkupLength(text.size(), FadeCharacterCount(text), style));
  EXPECT_EQ(FadeMarkupLength(kMaxFadeTextUnits, kMaxFadeTextUnits, {}), 917476u);
  EXPECT_EQ(FadeMarkupLength(kMaxFadeTextUnits, kMaxFadeTextUnits, {true, true, true}), kMaxFadeMarkupLength);
}

// A channel exactly as the generator's arithmetic is defined: a 16-bit difference, the step
// divided in double precision and held in single precision, the product and the sum each
// rounded to single precision, then rounded half-even.
int DefinedChannel(int s, int e, int i, int length) {
  const auto d = static_cast<std::int16_t>(e - s);
  const auto step = static_cast<float>(static_cast<double>(d) / length);
  const auto p = static_cast<float>(static_cast<double>(i) * static_cast<double>(step));
  const auto v = static_cast<float>(static_cast<double>(p) + s);
  return static_cast<int>(RoundHalfEven(v));
}

// The markup of a text of `head` + `tail` characters as the definition builds it, element by
// element.
std::u16string DefinedMarkup(const FadeSettings& settings, const std::u16string& text, int head) {
  std::u16string markup;
  const int n = static_cast<int>(text.size());
  for (int k = 0; k < n; ++k) {
    const bool inHead = k < head;
    const Rgb from = settings.Stop(inHead ? 0 : 1);
    const Rgb to = settings.Stop(inHead ? 1 : 2);
    const int length = inHead ? head : n - head;
    const int i = (inHead ? k : k - head) + 1;
    const auto number = static_cast<std::uint32_t>(DefinedChannel(from.red, to.red, i, length) * 65536 +
                                                   DefinedChannel(from.green, to.green, i, length) * 256 +
                                                   DefinedChannel(from.blue, to.blue, i, length));
    markup += u"<Font Color=#" + ColorToHex(number) + u">" + text[static_cast<std::size_t>(k)] + u"</font>";
  }
  return markup;
}

TEST(FadeText, EveryColourFollowsTheDefinedArithmetic) {
  // Runs of many lengths, each channel rising and falling by every difference (sampled on the
  // longest runs), starting from both ends of the range and from the middle.
  const int lengths[] = {1, 2, 3, 4, 5, 7, 13, 14, 63, 64, 65, 100, 127, 128, 129, 255, 1000, 16383, 16384};
  for (const int length : lengths) {
    const int stride = length > 1000 ? 37 : 1;
    std::u16string text;
    for (int k = 0; k < 2 * length; ++k) text += static_cast<char16_t>(u'!' + k % 90);
    for (int d = 0; d <= 255; d += stride) {
      const FadeSettings settings = FadeSettings::FromArray(
          {0, static_cast<std::int16_t>(255 - d), static_cast<std::int16_t>(128 - d / 2),
           static_cast<std::int16_t>(d), 255, static_cast<std::int16_t>(127 + (d + 1) / 2), 0,
           static_cast<std::int16_t>(d), static_cast<std::int16_t>(255 - d)});
      ASSERT_EQ(FadeText(settings, text, {}), DefinedMarkup(settings, text, length))
          << "run of " << length << ", difference " << d;
    }
  }
}

std::u16string Hex(const Rgb& color) {
  return ColorToHex((static_cast<std::uint32_t>(color.red) << 16) |
                    (static_cast<std::uint32_t>(color.green) << 8) | static_cast<std::uint32_t>(color.blue));
}

TEST(FadeCharacters, SplitAndColorsAreThoseOfTheMarkup) {
  const std::u16string smile = u"\U0001F600";
  const struct {
    FadeSettings settings;
    std::u16string text;
  } cases[] = {
      {kRgb, u""},
      {kRgb, u"x"},
      {kRgb, u"Hello"},
      {kPresets[0].settings, u"Text To Fade..."},
      {kPresets[3].settings, std::u16string(28, u'x')},
      {FadeSettings::FromArray({0, 0, 0, 255, 255, 255, 0, 0, 0}), u"a<b&\"c"},
      {kPresets[1].settings, u"a" + smile + u"b" + smile},
      {kPresets[2].settings, smile + smile + smile},
      {kRgb, {u'a', char16_t(0xD800), u'b', char16_t(0xDC00), char16_t(0xDC00), char16_t(0xD800)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    const std::vector<FadeCharacter> characters = FadeCharacters(c.settings, c.text);
    ASSERT_EQ(characters.size(), FadeCharacterCount(c.text));
    std::u16string elements;
    std::u16string joined;
    for (const FadeCharacter& character : characters) {
      EXPECT_TRUE(character.text.size() == 1 || character.text.size() == 2);
      elements += Element(Hex(character.color), character.text);
      joined += character.text;
    }
    EXPECT_EQ(joined, c.text);
    EXPECT_EQ(elements, FadeText(c.settings, c.text, {}));
  }
}

TEST(FadeCharacters, ViewsPointIntoTheText) {
  const std::u16string text = u"a\U0001F600b";
  const std::vector<FadeCharacter> characters = FadeCharacters(kRgb, text);
  ASSERT_EQ(characters.size(), 3u);
  EXPECT_EQ(characters[0], (FadeCharacter{std::u16string_view(text).substr(0, 1), Rgb{128, 128, 0}}));
  EXPECT_EQ(characters[1].text.data(), text.data() + 1);
  EXPECT_EQ(characters[1].text.size(), 2u);
  EXPECT_EQ(characters[1].color, (Rgb{0, 255, 0}));
  EXPECT_EQ(characters[2].text.data(), text.data() + 3);
  EXPECT_EQ(characters[2].color, (Rgb{0, 0, 255}));
}

}  // namespace
}  // namespace huesway
