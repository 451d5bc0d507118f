// What the markup box draws under Wine, read back: glyphs on every line in sight, the
// selection only with the focus, no caret off the lines, line breaks, the caret's place.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "FadeText.h"
#include "OffscreenBitmap.h"
#include "Pixels.h"
#include "Pump.h"
#include "TextViewFixture.h"

namespace huesway::win::textview_tests {
namespace {

using test::Pixels;
using test::RepaintNow;

// Pixels in the text colour, per line of the box.
std::vector<int> GlyphPixelsPerLine(const Pixels& pixels, int lineHeight, int lines, COLORREF color) {
  std::vector<int> counts;
  for (int line = 0; line < lines; ++line) {
    counts.push_back(
        pixels.Count(color, RECT{0, line * lineHeight, pixels.Width(), (line + 1) * lineHeight}));
  }
  return counts;
}

TEST_F(TextViewTest, EveryVisibleLineShowsGlyphsAndTheSelectionOnlyWithTheFocus) {
  std::u16string markup;
  while (markup.size() < kMaxFadeMarkupLength) markup += u"<Font Color=#12AB34>x</font>";
  form.view.SetText(markup);
  Send(EM_SETSEL, 917400, 917400);
  Send(EM_SCROLLCARET);
  RepaintNow(box);
  const int lineHeight = LineHeight();
  const int visible = VisibleLines();
  const Pixels shown(box);
  for (int count : GlyphPixelsPerLine(shown, lineHeight, visible, GetSysColor(COLOR_WINDOWTEXT)))
    EXPECT_GT(count, 20);
  // Whole lines only: below the last one there is nothing but the background.
  EXPECT_EQ(shown.Count(GetSysColor(COLOR_WINDOWTEXT),
                        RECT{0, visible * lineHeight, shown.Width(), shown.Height()}),
            0);
  EXPECT_EQ(shown.Count(GetSysColor(COLOR_HIGHLIGHT), RECT{0, 0, shown.Width(), shown.Height()}), 0);

  Send(EM_SETSEL, static_cast<WPARAM>(Send(EM_LINEINDEX, FirstVisibleLine())),
       static_cast<int>(kMaxFadeMarkupLength));
  RepaintNow(box);
  const Pixels selected(box);
  EXPECT_GT(selected.Count(GetSysColor(COLOR_HIGHLIGHT), RECT{0, 0, selected.Width(), selected.Height()}),
            selected.Width() * lineHeight);
  SetFocus(form.input.Hwnd());
  RepaintNow(box);
  const Pixels unfocused(box);
  EXPECT_EQ(unfocused.Count(GetSysColor(COLOR_HIGHLIGHT), RECT{0, 0, unfocused.Width(), unfocused.Height()}),
            0);

  // WM_PRINTCLIENT draws the same into another DC.
  int same = 0;
  {
    const WindowDc screen(box, WindowDc::Area::Client);
    const OffscreenBitmap memory(screen.Get(), unfocused.Width(), unfocused.Height());
    Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.Dc()), PRF_CLIENT);
    for (int y = 0; y < unfocused.Height(); ++y) {
      for (int x = 0; x < unfocused.Width(); ++x)
        same += GetPixel(memory.Dc(), x, y) == unfocused.At(x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(same, unfocused.Width() * unfocused.Height());
}

// Whether anything but the background shows in strip over a few phases of the caret's blink.
bool InkSeenWhileBlinking(HWND box, const RECT& strip) {
  const UINT half = std::max<UINT>(GetCaretBlinkTime(), 100) / 2 + 20;
  for (int phase = 0; phase < 3; ++phase) {
    test::PumpUntil([] { return false; }, std::chrono::milliseconds(half));
    const Pixels shown(box);
    if (shown.Count(GetSysColor(COLOR_WINDOW), strip) <
        (strip.right - strip.left) * (strip.bottom - strip.top))
      return true;
  }
  return false;
}

TEST_F(TextViewTest, NoCaretShowsOffTheLinesInView) {
  std::u16string text;
  for (int line = 0; line < 40; ++line) text += u"line\r\n";
  Start(text, 0, 0);
  const int visible = VisibleLines();
  const int lineHeight = LineHeight();
  RECT client{};
  GetClientRect(box, &client);
  // On the last whole line, after its text: the caret blinks in its own column.
  const auto lastEnd = static_cast<WPARAM>(Send(EM_LINEINDEX, static_cast<WPARAM>(visible - 1)) + 4);
  Send(EM_SETSEL, lastEnd, static_cast<LPARAM>(lastEnd));
  POINT caret{};
  GetCaretPos(&caret);
  EXPECT_TRUE(InkSeenWhileBlinking(box, RECT{caret.x, caret.y, caret.x + 1, caret.y + lineHeight}))
      << "no caret on the last line in view";
  // On the first line below them: nothing in the strip under the last whole line.
  const auto below = static_cast<WPARAM>(Send(EM_LINEINDEX, static_cast<WPARAM>(visible)));
  Send(EM_SETSEL, below, static_cast<LPARAM>(below));
  EXPECT_EQ(FirstVisibleLine(), 0) << "EM_SETSEL moved the view";
  const RECT strip{0, visible * lineHeight, client.right, client.bottom};
  ASSERT_GT(strip.bottom, strip.top);
  EXPECT_FALSE(InkSeenWhileBlinking(box, strip)) << "a caret shows under the last whole line";
}

// Lone line feeds and carriage returns break the line on screen as CR LF does, drawing nothing
// of their own.
TEST_F(TextViewTest, LoneLineFeedsAndReturnsBreakTheLine) {
  SetFocus(form.input.Hwnd());
  const int lineHeight = LineHeight();
  const auto lineImage = [&](std::u16string_view text, int line) {
    form.view.SetText(text);
    RepaintNow(box);
    const Pixels shown(box);
    std::vector<COLORREF> row;
    for (int y = line * lineHeight; y < (line + 1) * lineHeight; ++y)
      for (int x = 0; x < shown.Width(); ++x) row.push_back(shown.At(x, y));
    return row;
  };
  const auto first = lineImage(u"ab", 0);
  const auto second = lineImage(u"cd", 0);
  for (const std::u16string breaks : {u"\n", u"\r", u"\r\n"}) {
    SCOPED_TRACE(static_cast<int>(breaks.size()) * 100 + breaks[0]);
    const std::u16string text = u"ab" + breaks + u"cd";
    EXPECT_EQ(lineImage(text, 0), first);
    EXPECT_EQ(lineImage(text, 1), second);
    EXPECT_EQ(Send(EM_GETLINECOUNT), 2);
    EXPECT_EQ(Text(), text) << "the text keeps its breaks as they are";
  }
}

TEST_F(TextViewTest, TheCaretFollowsTheKeys) {
  Start(u"abc\r\ndef", 0, 0);
  POINT start{};
  GetCaretPos(&start);
  Play(box, {Key(VK_DOWN), Key(VK_END)});
  POINT moved{};
  GetCaretPos(&moved);
  EXPECT_EQ(moved.y, start.y + LineHeight());
  EXPECT_EQ(moved.x, PointOf(8).x);
}

}  // namespace
}  // namespace huesway::win::textview_tests
