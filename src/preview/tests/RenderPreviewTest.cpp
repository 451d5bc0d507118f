// The tag interpreter: whole renders call by call, the tag table, and edge cases.
#include "RenderPreview.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FadeText.h"
#include "RecordingCanvas.h"

namespace huesway {
namespace {

using test::Attributes;
using test::Call;
using test::RecordingCanvas;
using Log = std::vector<std::string>;

const Log kResetLog = {"ScaleMode?",
                       "ScaleMode=3",
                       "FontName=Arial",
                       "FontSize=10",
                       "FontBold=off",
                       "FontItalic=off",
                       "FontUnderline=off",
                       "FontStrikethru=off",
                       "AutoRedraw=on",
                       "ForeColor=RGB(0,0,0)",
                       "Cls"};

struct Rendered {
  RecordingCanvas canvas;
  int pumps = 0;
};

Rendered Render(std::u16string_view markup, int scaleMode = 1) {
  Rendered r;
  r.canvas.attributes.scaleMode = scaleMode;
  RenderPreview(r.canvas, markup, [&] { ++r.pumps; });
  return r;
}

// The calls after the reset, having checked that the render starts with the whole reset, in
// its order.
Log AfterReset(const RecordingCanvas& canvas) {
  Log log = canvas.Log();
  if (log.size() < kResetLog.size()) {
    ADD_FAILURE() << "no reset";
    return {};
  }
  EXPECT_EQ(Log(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(kResetLog.size())), kResetLog);
  return Log(log.begin() + static_cast<std::ptrdiff_t>(kResetLog.size()), log.end());
}

Log Prints(const RecordingCanvas& canvas) {
  Log out;
  for (const Call& c : canvas.Prints()) out.push_back(RecordingCanvas::Describe(c));
  return out;
}

std::string LastPrint(std::u16string_view markup) {
  const Rendered r = Render(markup);
  const std::vector<Call> prints = r.canvas.Prints();
  if (prints.empty()) return "(nothing printed)";
  return RecordingCanvas::Describe(prints.back());
}

std::string Narrow(std::u16string_view s) { return RecordingCanvas::Narrow(s); }

// Every call of a short fade, with the markup's character positions beside them.
TEST(RenderPreview, BoldHiInTwoColors) {
  // Bold, H in FF8000 and i in 0080FF: FadeText gives H stop 2 and i stop 3.
  const FadeSettings settings = FadeSettings::FromArray({0, 0, 0, 255, 128, 0, 0, 128, 255});
  const std::u16string markup = FadeText(settings, u"Hi", {.bold = true});
  ASSERT_EQ(markup, u"<B><Font Color=#FF8000>H</font><Font Color=#0080FF>i</font></B>");
  ASSERT_EQ(markup.size(), 63u);

  const Rendered r = Render(markup);
  EXPECT_EQ(r.pumps, 0);
  const Log expected = {
      "FontBold=on",               // 1-3 <B>
      "ForeColor=RGB(255,128,0)",  // 4-23
      "CurrentY=0",
      "CurrentX=2",  // 24 H
      "Print H at (2,0) Arial 10 B RGB(255,128,0)",
      "TextWidth H = 9",
      // 25-31 </font>: nothing
      "ForeColor=RGB(0,128,255)",  // 32-51
      "CurrentY=0",
      "CurrentX=11",  // 52 i, at 2 + w(H)
      "Print i at (11,0) Arial 10 B RGB(0,128,255)",
      "TextWidth i = 4",
      "FontBold=off",  // 60-63 </B>
      "ScaleMode=1",
  };
  EXPECT_EQ(AfterReset(r.canvas), expected);
  EXPECT_FALSE(r.canvas.attributes.bold);
  EXPECT_EQ(r.canvas.attributes.foreColor, ColorValue(0, 128, 255));
  EXPECT_EQ(r.canvas.attributes.scaleMode, 1);
}

// The carriage return breaks the line; the line feed after it is an ordinary character.
TEST(RenderPreview, CarriageReturnLineFeed) {
  Rendered r;
  std::size_t callsAtPump = 99;
  RenderPreview(r.canvas, u"A\r\nB", [&] {
    ++r.pumps;
    callsAtPump = r.canvas.calls.size();
  });
  EXPECT_EQ(r.pumps, 1);
  EXPECT_EQ(callsAtPump, 0u);  // the pre-pass yields before the canvas is touched
  const Log expected = {
      "CurrentY=0",  "CurrentX=2",   "Print A at (2,0) Arial 10 RGB(0,0,0)",        "TextWidth A = 7",
      "CurrentY=16", "CurrentX=2",   "Print \\u000A at (2,16) Arial 10 RGB(0,0,0)", "TextWidth \\u000A = 2.5",
      "CurrentY=16", "CurrentX=4.5", "Print B at (4.5,16) Arial 10 RGB(0,0,0)",     "TextWidth B = 7",
      "ScaleMode=1",
  };
  EXPECT_EQ(AfterReset(r.canvas), expected);
}

TEST(RenderPreview, PlainTextRunsOnOneLine) {
  const Rendered r = Render(u"AHi");
  EXPECT_EQ(Prints(r.canvas),
            (Log{"Print A at (2,0) Arial 10 RGB(0,0,0)", "Print H at (9,0) Arial 10 RGB(0,0,0)",
                 "Print i at (17,0) Arial 10 RGB(0,0,0)"}));
}

struct TagCase {
  std::u16string_view markup;
  std::string lastPrint;
};

void ExpectLastPrints(const std::vector<TagCase>& cases) {
  for (const TagCase& c : cases) EXPECT_EQ(LastPrint(c.markup), c.lastPrint) << Narrow(c.markup);
}

TEST(RenderPreview, TagTable) {
  ExpectLastPrints({
      {u"<u>x", "Print x at (2,0) Arial 10 U RGB(0,0,0)"},
      {u"<u></u>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<s>x", "Print x at (2,0) Arial 10 S RGB(0,0,0)"},
      {u"<s></s>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<b>x", "Print x at (2,0) Arial 10 B RGB(0,0,0)"},
      {u"<b></b>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<i>x", "Print x at (2,0) Arial 10 I RGB(0,0,0)"},
      {u"<i></i>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<sup>x", "Print x at (2,-1) Arial 10 RGB(0,0,0)"},
      {u"<sup></sup>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<sub>x", "Print x at (2,1) Arial 10 RGB(0,0,0)"},
      {u"<sub></sub>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<u><s><b><i>x", "Print x at (2,0) Arial 10 B I U S RGB(0,0,0)"},
      {u"<u><s><b><i></s></i>x", "Print x at (2,0) Arial 10 B U RGB(0,0,0)"},
      // Plain switches: two on, one off leaves it off.
      {u"<b><b></b>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"</b>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
  });
}

TEST(RenderPreview, TagsIgnoreCase) {
  ExpectLastPrints({
      {u"<U>x", "Print x at (2,0) Arial 10 U RGB(0,0,0)"},
      {u"<S>x", "Print x at (2,0) Arial 10 S RGB(0,0,0)"},
      {u"<B>x", "Print x at (2,0) Arial 10 B RGB(0,0,0)"},
      {u"<I>x", "Print x at (2,0) Arial 10 I RGB(0,0,0)"},
      {u"<b></B>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<SUP>x", "Print x at (2,-1) Arial 10 RGB(0,0,0)"},
      {u"<Sub>x", "Print x at (2,1) Arial 10 RGB(0,0,0)"},
      {u"<sup></SuP>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<FONT COLOR=#FF0000>x", "Print x at (2,0) Arial 10 RGB(255,0,0)"},
      {u"<Font Color=#ff0000>x", "Print x at (2,0) Arial 10 RGB(255,0,0)"},
      // Lower-casing is Unicode's: U+0130 lower-cases to i.
      {u"<\u0130>x", "Print x at (2,0) Arial 10 I RGB(0,0,0)"},
  });
}

TEST(RenderPreview, TagsThatChangeNothing) {
  ExpectLastPrints({
      {u"<b >x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},  // a style letter and a space
      {u"< b>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<bb>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<b/>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<strong>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<supx>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<font colour=#ff0000>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<fontcolor=#ff0000>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<font  color=#ff0000>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<font fac=\"x\">x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<<b>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},  // the tag text is "<b"
      // The closing font tag restores nothing.
      {u"<font color=#00ff00>a</font>x", "Print x at (7.5,0) Arial 10 RGB(0,255,0)"},
      {u"<font face=\"courier\">a</font>x", "Print x at (7.5,0) courier 10 RGB(0,0,0)"},
  });
}

TEST(RenderPreview, EmptyTagConsumesBothCharacters) {
  const Rendered r = Render(u"<>x<>");
  EXPECT_EQ(Prints(r.canvas), (Log{"Print x at (2,0) Arial 10 RGB(0,0,0)"}));
  EXPECT_EQ(AfterReset(r.canvas).size(), 5u);  // CurrentY, CurrentX, Print, TextWidth, ScaleMode
}

TEST(RenderPreview, GreaterThanOutsideATagIsDrawn) {
  const Rendered r = Render(u"a>b");
  EXPECT_EQ(r.canvas.Count(Call::Op::Print), 3);
  EXPECT_EQ(r.canvas.Prints()[1].text, u">");
}

TEST(RenderPreview, PrefixTests) {
  ExpectLastPrints({
      {u"<font color=#00FF00>x", "Print x at (2,0) Arial 10 RGB(0,255,0)"},
      {u"<font color=#0000ff>x", "Print x at (2,0) Arial 10 RGB(0,0,255)"},
      {u"<font color=\"#0000FF\">x", "Print x at (2,0) Arial 10 RGB(0,0,255)"},  // a quote before "#"
      {u"<font color=#123456>x", "Print x at (2,0) Arial 10 RGB(18,52,86)"},
      {u"<font face=\"Courier\">x", "Print x at (2,0) courier 10 RGB(0,0,0)"},
      // A colour tag that names a face sets only the colour ...
      {u"<font color=#00ff00 face=\"Courier\">x", "Print x at (2,0) Arial 10 RGB(0,255,0)"},
      // ... and a face tag that names a colour only the face.
      {u"<font face=\"Courier\" color=#00ff00>x", "Print x at (2,0) courier 10 RGB(0,0,0)"},
  });
}

TEST(RenderPreview, ColorDigits) {
  ExpectLastPrints({
      {u"<font color=#abc>x", "Print x at (2,0) Arial 10 RGB(171,12,188)"},
      {u"<font color=#ABC>x", "Print x at (2,0) Arial 10 RGB(171,12,188)"},
      {u"<font color=#a>x", "Print x at (2,0) Arial 10 RGB(10,0,10)"},
      {u"<font color=#12>x", "Print x at (2,0) Arial 10 RGB(18,0,18)"},
      {u"<font color=#1234>x", "Print x at (2,0) Arial 10 RGB(18,52,52)"},
      {u"<font color=#12345>x", "Print x at (2,0) Arial 10 RGB(18,52,69)"},
      {u"<font color=#FF00001234>x", "Print x at (2,0) Arial 10 RGB(255,0,0)"},  // six at most
      {u"<font color=#FfEe01>x", "Print x at (2,0) Arial 10 RGB(255,238,1)"},
      {u"<font color=#ff#000000>x", "Print x at (2,0) Arial 10 RGB(255,0,0)"},  // after the first "#"
      {u"<font color=#123456><font color=#>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<font color=#123456><font color=#gg0000>x", "Print x at (2,0) Arial 10 RGB(0,0,0)"},
      {u"<font color=#123456><font color=#zz00ff>x", "Print x at (2,0) Arial 10 RGB(0,0,255)"},
      // No "#": the first six characters "font c" are the digits.
      {u"<font color=red>x", "Print x at (2,0) Arial 10 RGB(240,0,12)"},
      {u"<font color>x", "Print x at (2,0) Arial 10 RGB(240,0,12)"},
      {u"<FONT COLOR>x", "Print x at (2,0) Arial 10 RGB(240,0,12)"},
  });
}

// The generator's own spelling of its two tags is read at sight; every other spelling of the
// same tags (tags ignore case) is read the general way. Both must give the same calls, also
// for texts that look like the generator's tags and are not: a ">" among the digits, seven
// digits, a marker or a pair where the digits stand.
TEST(RenderPreview, TheGeneratorsSpellingReadsAsAnyOther) {
  const auto respelled = [](std::u16string text) {
    for (const auto& [from, to] :
         {std::pair<std::u16string_view, std::u16string_view>{u"<Font Color=", u"<fONT cOLOR="},
          {u"</font>", u"</FONT>"}}) {
      for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    }
    return text;
  };
  const FadeSettings settings = FadeSettings::FromArray({255, 0, 0, 0, 255, 0, 0, 0, 255});
  const std::u16string cases[] = {
      FadeText(settings, u"Hi <b> & > \U0001F600 x", {true, true, true}),
      u"<Font Color=#12>45>x",
      u"<Font Color=#1>3456>x",
      u"<Font Color=#12345>>x",
      u"<Font Color=#1234567>x",
      u"<Font Color=#abcdef>x</font>y",
      u"<Font Color=#\u0130\u212AFF00>x",
      u"<Font Color=#FF0000 size=2>x",
      u"<Font Color=##00FF00>x",
      u"<Font Color=#+chr13+>x+chr13+<Font Color=#00FF00>y",
      u"<Font Color=#\U0001F600\U0001F600FF>x",
      u"</font></font >x</font",
      u"<Font Color=#00FF00>",
      u"<b>a<Font Color=#0000FF>b</font><sup>c<Font Color=#FF0000>d</font></sup></b>",
  };
  for (const std::u16string& markup : cases) {
    const std::u16string other = respelled(markup);
    ASSERT_NE(other, markup);
    EXPECT_EQ(Render(markup).canvas.Log(), Render(other).canvas.Log()) << Narrow(markup);
  }
  // A "<" with no ">" after it is drawn, however much it looks like the generator's tag.
  EXPECT_EQ(Render(u"<Font Color=#123456").canvas.Count(Call::Op::Print), 19);
  EXPECT_EQ(Render(u"<Font Color=#123456x").canvas.Count(Call::Op::Print), 20);
}

TEST(RenderPreview, FaceTags) {
  ExpectLastPrints({
      {u"<font face=\"Courier New\" size=2>x", "Print x at (2,0) courier new 10 RGB(0,0,0)"},
      {u"<FONT FACE=\"Verdana\">x", "Print x at (2,0) verdana 10 RGB(0,0,0)"},
      {u"<font face=\"Verdana>x", "Print x at (2,0) verdana 10 RGB(0,0,0)"},      // no closing quote
      {u"<font face=arial>x", "Print x at (2,0) font face=arial 10 RGB(0,0,0)"},  // no quote at all
      {u"<font face>x", "Print x at (2,0) font face 10 RGB(0,0,0)"},
      {u"<font facet>x", "Print x at (2,0) font facet 10 RGB(0,0,0)"},
      {u"<font face=\"\">x", "Print x at (2,0)  10 RGB(0,0,0)"},
      {u"<font face=\"\u00C4rial\">x", "Print x at (2,0) \\u00E4rial 10 RGB(0,0,0)"},
      {u"<font face=\"a\"b\"c\">x", "Print x at (2,0) a 10 RGB(0,0,0)"},
  });
}

TEST(RenderPreview, ShiftRunsAcrossLines) {
  {
    const Rendered r = Render(u"<sup>a\rb</sup>c");
    EXPECT_EQ(Prints(r.canvas),
              (Log{"Print a at (2,-1) Arial 10 RGB(0,0,0)", "Print b at (2,15) Arial 10 RGB(0,0,0)",
                   "Print c at (8.25,16) Arial 10 RGB(0,0,0)"}));
  }
  EXPECT_EQ(LastPrint(u"<sup>a</sub>b"), "Print b at (7.5,0) Arial 10 RGB(0,0,0)");  // /sub ends sup
  EXPECT_EQ(LastPrint(u"<sub>a</sup>b"), "Print b at (7.5,0) Arial 10 RGB(0,0,0)");  // /sup ends sub
  EXPECT_EQ(LastPrint(u"<sub>a+chr13+b"), "Print b at (2,17) Arial 10 RGB(0,0,0)");
  EXPECT_EQ(LastPrint(u"<sup><sub>a"), "Print a at (2,1) Arial 10 RGB(0,0,0)");
  EXPECT_EQ(LastPrint(u"<sub>\r\r<sup>a"), "Print a at (2,31) Arial 10 RGB(0,0,0)");
}

TEST(RenderPreview, AttributesRunAcrossLines) {
  EXPECT_EQ(LastPrint(u"<b><i><font color=#ff0000><font face=\"x\">a\rb"),
            "Print b at (2,16) x 10 B I RGB(255,0,0)");
}

TEST(RenderPreview, LineBreakMarker) {
  {
    const Rendered r = Render(u"a+chr13+b");
    EXPECT_EQ(r.pumps, 0);
    EXPECT_EQ(Prints(r.canvas),
              (Log{"Print a at (2,0) Arial 10 RGB(0,0,0)", "Print b at (2,16) Arial 10 RGB(0,0,0)"}));
  }
  EXPECT_EQ(Render(u"a+CHR13+b").canvas.Count(Call::Op::Print), 9);  // another case: characters
  EXPECT_EQ(Render(u"a+Chr13+b").canvas.Count(Call::Op::Print), 9);
  EXPECT_EQ(Render(u"a+chr13").canvas.Count(Call::Op::Print), 7);  // cut short at the end
  EXPECT_EQ(Render(u"+chr1").canvas.Count(Call::Op::Print), 5);
  EXPECT_EQ(Prints(Render(u"+").canvas), (Log{"Print + at (2,0) Arial 10 RGB(0,0,0)"}));
  EXPECT_EQ(Prints(Render(u"++chr13+x").canvas),
            (Log{"Print + at (2,0) Arial 10 RGB(0,0,0)", "Print x at (2,16) Arial 10 RGB(0,0,0)"}));
  EXPECT_EQ(Render(u"+chr13+").canvas.Count(Call::Op::Print), 0);
  EXPECT_EQ(LastPrint(u"+chr13++chr13+x"), "Print x at (2,32) Arial 10 RGB(0,0,0)");
  // A marker that a tag holds is part of the tag.
  EXPECT_EQ(LastPrint(u"<b+chr13+>x"), "Print x at (2,0) Arial 10 RGB(0,0,0)");
  EXPECT_EQ(LastPrint(u"<b\r>x"), "Print x at (2,0) Arial 10 RGB(0,0,0)");
  // The scan takes the first marker it meets: "+chr13" and a carriage return become
  // "+chr13+chr13+", whose first seven characters break the line; "chr13+" is then drawn.
  EXPECT_EQ(LastPrint(u"+chr13\r+x"), "Print x at (47.25,16) Arial 10 RGB(0,0,0)");
}

TEST(RenderPreview, CarriageReturnsYieldOncePerBreak) {
  const Rendered r = Render(u"a\rb\r\rc");
  EXPECT_EQ(r.pumps, 3);
  EXPECT_EQ(LastPrint(u"a\rb\r\rc"), "Print c at (2,48) Arial 10 RGB(0,0,0)");
}

TEST(RenderPreview, SecondRenderStartsFromTheReset) {
  RecordingCanvas canvas;
  RenderPreview(canvas, u"<b><i><u><s><sup><font color=#ff0000><font face=\"x\">a", {});
  EXPECT_EQ(canvas.attributes.fontName, u"x");
  canvas.calls.clear();
  RenderPreview(canvas, u"b", {});
  EXPECT_EQ(AfterReset(canvas), (Log{"CurrentY=0", "CurrentX=2", "Print b at (2,0) Arial 10 RGB(0,0,0)",
                                     "TextWidth b = 6.25", "ScaleMode=1"}));
}

TEST(RenderPreview, UnterminatedTagIsDrawn) {
  {
    const Rendered r = Render(u"a<b");
    EXPECT_EQ(Prints(r.canvas),
              (Log{"Print a at (2,0) Arial 10 RGB(0,0,0)", "Print < at (7.5,0) Arial 10 RGB(0,0,0)",
                   "Print b at (11.5,0) Arial 10 RGB(0,0,0)"}));
    EXPECT_EQ(r.canvas.attributes.scaleMode, 1);
    EXPECT_FALSE(r.canvas.attributes.bold);
  }
  EXPECT_EQ(Prints(Render(u"<b>a<i").canvas),
            (Log{"Print a at (2,0) Arial 10 B RGB(0,0,0)", "Print < at (8.5,0) Arial 10 B RGB(0,0,0)",
                 "Print i at (13.5,0) Arial 10 B RGB(0,0,0)"}));
  EXPECT_EQ(Render(u"<").canvas.Count(Call::Op::Print), 1);
  // Markers after it still break the line, and a later "<" is unterminated as well.
  EXPECT_EQ(Prints(Render(u"x<y+chr13+<z").canvas),
            (Log{"Print x at (2,0) Arial 10 RGB(0,0,0)", "Print < at (6,0) Arial 10 RGB(0,0,0)",
                 "Print y at (10,0) Arial 10 RGB(0,0,0)", "Print < at (2,16) Arial 10 RGB(0,0,0)",
                 "Print z at (6,16) Arial 10 RGB(0,0,0)"}));
  // Many of them stay linear.
  const Rendered many = Render(std::u16string(200'000, u'<'));
  EXPECT_EQ(many.canvas.Count(Call::Op::Print), 200'000);
  EXPECT_EQ(many.canvas.attributes.scaleMode, 1);
}

TEST(RenderPreview, LessThanInTheUsersTextOpensAnIgnoredTag) {
  const FadeSettings settings = FadeSettings::FromArray({0, 0, 0, 255, 255, 255, 0, 0, 0});
  const std::u16string markup = FadeText(settings, u"a<b", {});
  EXPECT_EQ(Prints(Render(markup).canvas),
            (Log{"Print a at (2,0) Arial 10 RGB(128,128,128)", "Print b at (7.5,0) Arial 10 RGB(0,0,0)"}));
}

TEST(RenderPreview, EmptyMarkup) {
  RecordingCanvas canvas;
  canvas.attributes = Attributes{u"Courier", 24.0f, true, true, true, true, false, 0x123456u, 1};
  int pumps = 0;
  RenderPreview(canvas, u"", [&] { ++pumps; });
  EXPECT_EQ(pumps, 0);
  EXPECT_EQ(AfterReset(canvas), (Log{"ScaleMode=1"}));
  EXPECT_EQ(canvas.attributes, (Attributes{u"Arial", 10.0f, false, false, false, false, true, 0u, 1}));
}

TEST(RenderPreview, ScaleModeIsRestored) {
  for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, -1}) {
    const Rendered r = Render(u"<b>a\rb<", mode);
    EXPECT_EQ(r.canvas.attributes.scaleMode, mode);
    EXPECT_EQ(r.canvas.Log().back(), "ScaleMode=" + std::to_string(mode));
    // Every drawing call ran in pixels.
    for (const Call& c : r.canvas.calls) {
      if (c.IsDrawing()) {
        EXPECT_EQ(c.attributes.scaleMode, 3);
      }
    }
  }
}

class ThrowingCanvas : public RecordingCanvas {
 public:
  void Print(std::u16string_view) override { throw std::runtime_error("device lost"); }
};

TEST(RenderPreview, ScaleModeIsRestoredWhenTheCanvasThrows) {
  ThrowingCanvas canvas;
  canvas.attributes.scaleMode = 6;
  EXPECT_THROW(RenderPreview(canvas, u"<b>x", {}), std::runtime_error);
  EXPECT_EQ(canvas.attributes.scaleMode, 6);
  EXPECT_TRUE(canvas.attributes.bold);
}

TEST(RenderPreview, PenAdvanceIsSinglePrecision) {
  RecordingCanvas canvas;
  canvas.fixedWidth = 0.1f;
  RenderPreview(canvas, std::u16string(40, u'x'), {});
  const std::vector<Call> prints = canvas.Prints();
  ASSERT_EQ(prints.size(), 40u);
  float pen = 0.0f;
  double exact = 0.0;
  for (const Call& p : prints) {
    EXPECT_EQ(p.x, 2.0f + pen);
    pen += 0.1f;
    exact += 0.1;
  }
  EXPECT_NE(static_cast<double>(pen), exact);  // the single-precision sum is what counts
}

TEST(RenderPreview, SurrogatePairIsOneCharacter) {
  EXPECT_EQ(Prints(Render(u"\U0001F600x").canvas), (Log{"Print \\uD83D\\uDE00 at (2,0) Arial 10 RGB(0,0,0)",
                                                        "Print x at (13,0) Arial 10 RGB(0,0,0)"}));
  // Lone surrogates are characters of their own.
  EXPECT_EQ(Render(u"\xD83Dx\xDE00").canvas.Count(Call::Op::Print), 3);
  const std::u16string markup = FadeText(kPresets[0].settings, u"a\U0001F600", {});
  EXPECT_EQ(Render(markup).canvas.Count(Call::Op::Print), 2);
}

// A handler that runs inside the pre-pass may render on the same canvas; that render runs to
// its end, and the interrupted one then resets the canvas and draws its own text.
TEST(RenderPreview, RenderInsideThePrePass) {
  RecordingCanvas canvas;
  bool nested = false;
  RenderPreview(canvas, u"a\rb", [&] {
    if (nested) return;
    nested = true;
    RenderPreview(canvas, u"<b>zz", {});
  });
  EXPECT_EQ(Prints(canvas),
            (Log{"Print z at (2,0) Arial 10 B RGB(0,0,0)", "Print z at (8.5,0) Arial 10 B RGB(0,0,0)",
                 "Print a at (2,0) Arial 10 RGB(0,0,0)", "Print b at (2,16) Arial 10 RGB(0,0,0)"}));
  EXPECT_EQ(canvas.attributes.scaleMode, 1);
}

// A handler inside the pre-pass may close the window (Exit): the render stops without a touch
// of the canvas, which would load the window again. A canvas that was not loaded to begin
// with is drawn on as usual.
TEST(RenderPreview, WindowClosedInsideThePrePassEndsTheRenderUntouched) {
  RecordingCanvas closing;
  int pumps = 0;
  RenderPreview(closing, u"a\r\nb\r\nc", [&] {
    ++pumps;
    closing.loaded = false;
  });
  EXPECT_EQ(pumps, 2);
  EXPECT_TRUE(closing.calls.empty()) << closing.Log().front();

  RecordingCanvas unloaded;
  unloaded.loaded = false;
  RenderPreview(unloaded, u"a\rb", {});
  EXPECT_EQ(unloaded.Count(Call::Op::Print), 2);
}

TEST(RenderPreview, BackgroundIsNeverTouchedAndNoReachMeansEverythingIsDrawn) {
  RecordingCanvas canvas;  // reach off: PixelReach gives no value
  const std::u16string markup = FadeText(kPresets[0].settings, std::u16string(300, u'W'), {});
  RenderPreview(canvas, markup, {});
  EXPECT_EQ(canvas.Count(Call::Op::Print), 300);
  EXPECT_EQ(canvas.Count(Call::Op::TextWidth), 300);
  EXPECT_EQ(canvas.Count(Call::Op::Cls), 1);
}

}  // namespace
}  // namespace huesway
