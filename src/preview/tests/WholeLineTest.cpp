// Lines that need shaping: handed to the canvas whole, each span in the style the tags selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FadeText.h"
#include "RecordingCanvas.h"
#include "RenderPreview.h"

namespace huesway {
namespace {

using test::Call;
using test::RecordingCanvas;
using Log = std::vector<std::string>;

RecordingCanvas Render(std::u16string_view markup, bool shaping = true) {
  RecordingCanvas canvas;
  canvas.shapingOn = shaping;
  RenderPreview(canvas, markup, {});
  return canvas;
}

Log Drawing(const RecordingCanvas& canvas) {
  Log out;
  for (const Call& c : canvas.calls) {
    if (c.IsDrawing()) out.push_back(RecordingCanvas::Describe(c));
  }
  return out;
}

Log Setters(const RecordingCanvas& canvas) {
  Log out;
  for (const Call& c : canvas.NonDrawing()) out.push_back(RecordingCanvas::Describe(c));
  return out;
}

TEST(WholeLine, WhatIsDrawnAndWhere) {
  const struct {
    const char* what;
    std::u16string markup;
    Log drawing;
  } cases[] = {
      {"Hebrew between Latin, one span per colour, nothing printed alone",
       u"<Font Color=#FF0000>a</font><Font Color=#00FF00>\u05D0</font><Font Color=#0000FF>b</font>",
       {"CurrentY=0", "CurrentX=2",
        "PrintLine a\\u05D0b at (2,0) | 0: Arial RGB(255,0,0) | 1: Arial RGB(0,255,0) | 2: Arial "
        "RGB(0,0,255)"}},
      {"one colour over several characters is one span",
       u"<Font Color=#FF0000>\u05D0\u05D1</font>c",
       {"CurrentY=0", "CurrentX=2", "PrintLine \\u05D0\\u05D1c at (2,0) | 0: Arial RGB(255,0,0)"}},
      {"styles, face and shift in the spans; the closing tags end them",
       u"<b>x<u>\u0301</u></b><sup><i>y</i></sup><font face=\"Mono\">z",
       {"CurrentY=0", "CurrentX=2",
        "PrintLine x\\u0301yz at (2,0) | 0: Arial B RGB(0,0,0) | 1: Arial B U RGB(0,0,0) | 2: Arial I "
        "RGB(0,0,0) "
        "shift -1 | 3: mono RGB(0,0,0)"}},
      {"a line break ends the whole line; the next line of simple characters is printed alone",
       u"\u05D0\r\nb",
       {"CurrentY=0", "CurrentX=2", "PrintLine \\u05D0 at (2,0) | 0: Arial RGB(0,0,0)", "CurrentY=16",
        "CurrentX=2", "Print \\u000A at (2,16) Arial 10 RGB(0,0,0)", "TextWidth \\u000A = 2.5", "CurrentY=16",
        "CurrentX=4.5", "Print b at (4.5,16) Arial 10 RGB(0,0,0)", "TextWidth b = 6.25"}},
      {"a simple line before a whole one keeps its pen",
       u"ab+chr13+\u200Dc",
       {"CurrentY=0", "CurrentX=2", "Print a at (2,0) Arial 10 RGB(0,0,0)", "TextWidth a = 5.5", "CurrentY=0",
        "CurrentX=7.5", "Print b at (7.5,0) Arial 10 RGB(0,0,0)", "TextWidth b = 6.25", "CurrentY=16",
        "CurrentX=2", "PrintLine \\u200Dc at (2,16) | 0: Arial RGB(0,0,0)"}},
      {"a tag whose text is Hebrew does not make its line whole",
       u"<font face=\"\u05D0\">a<\u05D1>",
       {"CurrentY=0", "CurrentX=2", "Print a at (2,0) \\u05D0 10 RGB(0,0,0)", "TextWidth a = 5.5"}},
      {"an unterminated tag's \"<\" is a character of the whole line",
       u"\u05D0<b",
       {"CurrentY=0", "CurrentX=2", "PrintLine \\u05D0<b at (2,0) | 0: Arial RGB(0,0,0)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Drawing(Render(c.markup)), c.drawing);
  }
}

// The tags write the canvas's attributes as they do in a line printed character by character,
// and leave them as the markup left them.
TEST(WholeLine, TagsWriteTheCanvasAlike) {
  const std::u16string markups[] = {
      FadeText(FadeSettings::FromArray({255, 0, 0, 0, 255, 0, 0, 0, 255}),
               u"abc \u05E9\u05DC\u05D5\u05DD 123", {.bold = true, .italic = true, .underline = true}),
      u"<s>\u0628<font face=\"x\"><sub>\u0628</s>+chr13+<Font Color=#123456>q",
  };
  for (const std::u16string& markup : markups) {
    const RecordingCanvas whole = Render(markup);
    const RecordingCanvas alone = Render(markup, false);
    EXPECT_FALSE(whole.Lines().empty());
    EXPECT_TRUE(alone.Lines().empty());
    EXPECT_EQ(Setters(whole), Setters(alone));
    EXPECT_EQ(whole.attributes, alone.attributes);
  }
}

// What FadeText writes for a right-to-left text comes whole, in its order, one span a character.
TEST(WholeLine, AFadeIsOneLineWithAColourPerCharacter) {
  const FadeSettings settings = FadeSettings::FromArray({255, 0, 0, 0, 255, 0, 0, 0, 255});
  const std::u16string text = u"\u05E9\u05DC\u05D5\u05DD 123";
  const RecordingCanvas canvas = Render(FadeText(settings, text, {}));
  const std::vector<Call> lines = canvas.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, text);
  ASSERT_EQ(lines[0].spans.size(), text.size());
  EXPECT_EQ(lines[0].spans.back().color, 0xFF0000u) << "the last character carries stop 3, blue";
  EXPECT_EQ(lines[0].spans[3].color, 0x00FF00u) << "the last of the head carries stop 2, green";
  EXPECT_EQ(canvas.Count(Call::Op::Print), 0);
  EXPECT_EQ(canvas.Count(Call::Op::TextWidth), 0);
}

}  // namespace
}  // namespace huesway
