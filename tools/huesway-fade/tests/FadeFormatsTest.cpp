// The output formats: literal output of short texts, FadeText's colours in each, styles, escapes.
#include "FadeFormats.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "FadeTool.h"
#include "Utf8.h"

namespace huesway {
namespace {

const FadeSettings kRgb = FadeSettings::FromArray({255, 0, 0, 0, 255, 0, 0, 0, 255});
const std::string kEsc = "\x1B";

struct Element {
  std::string hex;        // RRGGBB
  std::string character;  // UTF-8
};

// The colours and characters of FadeText's markup, read back from the markup itself.
std::vector<Element> FadeTextElements(const FadeSettings& settings, std::u16string_view text) {
  const std::string markup = Utf16ToUtf8(FadeText(settings, text, {})).value();
  const std::string open = "<Font Color=#";
  const std::string close = "</font>";
  std::vector<Element> elements;
  for (std::size_t pos = 0; pos < markup.size();) {
    EXPECT_EQ(markup.compare(pos, open.size(), open), 0);
    const std::size_t characterStart = pos + open.size() + 7;
    const std::size_t end = markup.find(close, characterStart + 1);
    elements.push_back(
        {markup.substr(pos + open.size(), 6), markup.substr(characterStart, end - characterStart)});
    pos = end + close.size();
  }
  return elements;
}

std::string Decimal(const std::string& hex, int channel) {
  return std::to_string(std::stoi(hex.substr(2 * static_cast<std::size_t>(channel), 2), nullptr, 16));
}

std::string EscapedHtml(const std::string& character) {
  if (character == "&") return "&amp;";
  if (character == "<") return "&lt;";
  if (character == ">") return "&gt;";
  return character;
}

TEST(FadeFormats, ShortTextInEveryFormat) {
  const struct {
    FadeFormat format;
    FadeStyle style;
    std::string expected;
  } cases[] = {
      {FadeFormat::Font,
       {true, false, false},
       "<B><Font Color=#808000>H</font><Font Color=#00FF00><</font><Font Color=#0000FF>i</font></B>"},
      {FadeFormat::Span,
       {true, false, true},
       "<b><u><span style=\"color:#808000\">H</span><span style=\"color:#00FF00\">&lt;</span>"
       "<span style=\"color:#0000FF\">i</span></u></b>"},
      {FadeFormat::Bbcode,
       {false, true, false},
       "[i][color=#808000]H[/color][color=#00FF00]<[/color][color=#0000FF]i[/color][/i]"},
      {FadeFormat::Ansi,
       {true, true, true},
       "\x1B[1m\x1B[3m\x1B[4m\x1B[38;2;128;128;0mH\x1B[38;2;0;255;0m<\x1B[38;2;0;0;255mi\x1B[0m"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteFade(c.format, kRgb, u"H<i", c.style), c.expected);
  }
}

// Whatever the text and the fade, every format carries the colours FadeText gives, character
// for character.
TEST(FadeFormats, EveryFormatCarriesFadeTextsColours) {
  const struct {
    FadeSettings settings;
    std::u16string text;
  } texts[] = {
      {kRgb, u""},
      {kRgb, u"x"},
      {kRgb, u"Hello"},
      {kPresets[0].settings, u"Text To Fade..."},
      {kPresets[1].settings, std::u16string(28, u'x')},
      {kPresets[2].settings, u"caf\u00E9 \u20AC\U0001F600\U0001F600!"},
      {kPresets[3].settings, u"<a href=\"x\">&amp;</a> [b]"},
      {FadeSettings::FromArray({0, 0, 0, 255, 255, 255, 0, 0, 0}), u"a<b"},
  };
  const struct {
    FadeFormat format;
    std::string (*element)(const Element&);
    std::string reset;
  } formats[] = {
      {FadeFormat::Span,
       [](const Element& e) {
         return "<span style=\"color:#" + e.hex + "\">" + EscapedHtml(e.character) + "</span>";
       },
       ""},
      {FadeFormat::Bbcode,
       [](const Element& e) { return "[color=#" + e.hex + "]" + e.character + "[/color]"; }, ""},
      {FadeFormat::Ansi,
       [](const Element& e) {
         return kEsc + "[38;2;" + Decimal(e.hex, 0) + ";" + Decimal(e.hex, 1) + ";" + Decimal(e.hex, 2) +
                "m" + e.character;
       },
       kEsc + "[0m"},
  };
  for (const auto& t : texts) {
    const std::vector<Element> elements = FadeTextElements(t.settings, t.text);
    ASSERT_EQ(elements.size(), FadeCharacterCount(t.text));
    for (const auto& f : formats) {
      std::string expected;
      for (const Element& e : elements) expected += f.element(e);
      expected += f.reset;
      EXPECT_EQ(WriteFade(f.format, t.settings, t.text, {}), expected) << Utf16ToUtf8(t.text).value();
    }
    EXPECT_EQ(WriteFade(FadeFormat::Font, t.settings, t.text, {}),
              Utf16ToUtf8(FadeText(t.settings, t.text, {})));
  }
}

// The font markup keeps the window's order on closing; the others nest.
TEST(FadeFormats, StylesOpenInOrderAndTheOthersCloseInReverse) {
  const FadeStyle styles[] = {
      {},
      {true, false, false},
      {false, true, false},
      {false, false, true},
      {true, false, true},
      {true, true, true},
  };
  const struct {
    FadeFormat format;
    std::string expected[std::extent_v<decltype(styles)>];
  } cases[] = {
      {FadeFormat::Font, {"", "<B></B>", "<I></I>", "<U></U>", "<B><U></B></U>", "<B><I><U></B></I></U>"}},
      {FadeFormat::Span, {"", "<b></b>", "<i></i>", "<u></u>", "<b><u></u></b>", "<b><i><u></u></i></b>"}},
      {FadeFormat::Bbcode, {"", "[b][/b]", "[i][/i]", "[u][/u]", "[b][u][/u][/b]", "[b][i][u][/u][/i][/b]"}},
      {FadeFormat::Ansi,
       {"\x1B[0m", "\x1B[1m\x1B[0m", "\x1B[3m\x1B[0m", "\x1B[4m\x1B[0m", "\x1B[1m\x1B[4m\x1B[0m",
        "\x1B[1m\x1B[3m\x1B[4m\x1B[0m"}},
  };
  for (const auto& c : cases) {
    for (std::size_t i = 0; i < std::size(styles); ++i) {
      EXPECT_EQ(WriteFade(c.format, kRgb, u"", styles[i]), c.expected[i]) << i;
    }
  }
}

TEST(FadeFormats, OnlySpanEscapesAndOnlyTheThreeMarkupCharacters) {
  const FadeSettings grey = FadeSettings::FromArray({9, 9, 9, 9, 9, 9, 9, 9, 9});
  const std::u16string text = u"<&>\"'[/]";
  std::string span, bbcode, ansi;
  for (const char* shown : {"&lt;", "&amp;", "&gt;", "\"", "'", "[", "/", "]"}) {
    span += "<span style=\"color:#090909\">" + std::string(shown) + "</span>";
  }
  for (const char character : std::string("<&>\"'[/]")) {
    bbcode += "[color=#090909]" + std::string(1, character) + "[/color]";
    ansi += "\x1B[38;2;9;9;9m" + std::string(1, character);
  }
  EXPECT_EQ(WriteFade(FadeFormat::Span, grey, text, {}), span);
  EXPECT_EQ(WriteFade(FadeFormat::Bbcode, grey, text, {}), bbcode);
  EXPECT_EQ(WriteFade(FadeFormat::Ansi, grey, text, {}), ansi + "\x1B[0m");
  // An entity in the text is written as text, not passed through.
  EXPECT_EQ(WriteFade(FadeFormat::Span, grey, u"&", {}), "<span style=\"color:#090909\">&amp;</span>");
}

TEST(FadeFormats, SurrogatePairStaysOneCharacter) {
  const std::string grin = "\xF0\x9F\x98\x80";
  const std::u16string text = u"a\U0001F600";
  EXPECT_EQ(WriteFade(FadeFormat::Span, kRgb, text, {}),
            "<span style=\"color:#00FF00\">a</span><span style=\"color:#0000FF\">" + grin + "</span>");
  EXPECT_EQ(WriteFade(FadeFormat::Bbcode, kRgb, text, {}),
            "[color=#00FF00]a[/color][color=#0000FF]" + grin + "[/color]");
  EXPECT_EQ(WriteFade(FadeFormat::Ansi, kRgb, text, {}),
            "\x1B[38;2;0;255;0ma\x1B[38;2;0;0;255m" + grin + "\x1B[0m");
}

// Written from the bytes of UTF-8 or from its UTF-16, a fade is the same, in every format and
// look, short and long (a long one crosses pieces, runs of one colour and escapes), and every
// piece handed on is whole characters.
TEST(FadeFormats, TheBytesAndTheirUtf16GiveTheSameFade) {
  std::mt19937 random(2929);
  const char* pieces[] = {
      "a",  "b",  "Z",  " ",    "<",    ">",        "&",        "\"",           "\\",
      "\n", "\r", "\t", "\x01", "\x7F", "\xC2\x85", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  const ColorSpace spaces[] = {ColorSpace::Srgb, ColorSpace::Oklab, ColorSpace::Hsl};
  for (int round = 0; round < 60; ++round) {
    const std::size_t length = round % 10 == 0 ? 70000 : random() % 200;
    std::string utf8;
    for (std::size_t i = 0; i < length; ++i) {
      // Mostly letters, so that long runs of plain characters come up as well as escapes.
      utf8 += random() % 4 == 0 ? pieces[random() % std::size(pieces)] : "x";
    }
    const std::u16string utf16 = Utf8ToUtf16(utf8).value();
    StopFade fade;
    for (std::size_t j = 0, k = 2 + random() % 3; j < k; ++j) {
      fade.colors.push_back({static_cast<std::int16_t>(random() % 256),
                             static_cast<std::int16_t>(random() % 256),
                             static_cast<std::int16_t>(random() % 256)});
    }
    fade.positions = EvenPositions(fade.colors.size());
    fade.space = spaces[round % 3];
    for (const FadeFormatName& f : kFadeFormats) {
      FadeLook look;
      look.style = {round % 2 == 0, round % 3 == 0, round % 5 == 0};
      look.strikethrough = round % 7 == 0;
      look.obfuscated = round % 4 == 0 && TakesObfuscated(f.format);
      if (round % 6 == 0 && (f.format == FadeFormat::Legacy || f.format == FadeFormat::LegacyX))
        look.codeChar = "\xC2\xA7";
      look.grouping.lines = round % 8 == 0;
      SCOPED_TRACE(std::string(f.name) + ", round " + std::to_string(round));
      std::string got;
      bool whole = true;
      ASSERT_TRUE(WriteUtf8Fade(f.format, fade, utf8, look, [&](std::string_view piece) {
        whole = whole && !FindInvalidUtf8(piece);
        got += piece;
        return true;
      }));
      EXPECT_TRUE(whole);
      ASSERT_EQ(got, WriteFade(f.format, fade, utf16, look));
    }
  }
}

TEST(FadeFormats, NamesAreExact) {
  ASSERT_EQ(kFadeFormats.front().format, FadeFormat::Font);
  const struct {
    const char* name;
    const FadeFormatName* found;
  } cases[] = {
      {"font", &kFadeFormats[0]},
      {"span", &kFadeFormats[1]},
      {"bbcode", &kFadeFormats[2]},
      {"ansi", &kFadeFormats[3]},
      {"Font", nullptr},
      {"html", nullptr},
      {"", nullptr},
      {"span ", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(FindFadeFormat(c.name), c.found) << c.name;
  EXPECT_EQ(FindFadeFormat("bbcode")->format, FadeFormat::Bbcode);
  EXPECT_EQ(FindFadeFormat("ansi")->format, FadeFormat::Ansi);
}

// Through the command line: --format chooses the writer, the text and its newline stay as they are.
TEST(FadeFormats, ChosenOnTheCommandLine) {
  const std::string stops = "255,0,0,0,255,0,0,0,255";
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string expected;
  } cases[] = {
      {{"--stops", stops, "Hi"}, "", WriteFade(FadeFormat::Font, kRgb, u"Hi", {}) + "\n"},
      {{"--format", "font", "--stops", stops, "Hi"}, "", WriteFade(FadeFormat::Font, kRgb, u"Hi", {}) + "\n"},
      {{"--format=span", "--bold", "--stops", stops, "Hi"},
       "",
       "<b><span style=\"color:#00FF00\">H</span><span style=\"color:#0000FF\">i</span></b>\n"},
      {{"--stops", stops, "--format", "bbcode"},
       "Hi\r\n",
       "[color=#00FF00]H[/color][color=#0000FF]i[/color]\n"},
      {{"Hi", "--format", "ansi", "--underline", "--stops", stops},
       "",
       "\x1B[4m\x1B[38;2;0;255;0mH\x1B[38;2;0;0;255mi\x1B[0m\n"},
  };
  for (const auto& c : cases) {
    std::string out, err;
    EXPECT_EQ(RunFadeTool(c.args, c.input, out, err), kExitOk);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(err, "");
  }
}

}  // namespace
}  // namespace huesway
