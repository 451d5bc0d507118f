// The main window under Wine: its start state, the channel bars, Generate, Copy and Clear, the
// style boxes, the presets, ApplyFade, the preview's colour dialog, Ctrl+X, its frame, its limits
// and the groove under the menu bar.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "MainWindowFixture.h"

namespace huesway::win::formtest {
namespace {

// Drives a real main window with posted and sent messages and checks the result in three places:
// the form's own values, the native controls behind them and the pixels on screen. The tests share
// one flow: a preset menu item or the bars set nine channel values, Generate turns them and the
// input text into markup, and the preview draws that markup. Expected markup comes from FadeText
// with the same settings, so a test needs the same values, text and style as the window has at
// that moment. Counters on the handlers and sentinel texts in the box or on the clipboard are set
// after the setup steps and before the action under test, so that what they show belongs to that
// action alone.
constexpr char16_t kDefaultInput[] = u"Text To Fade...";

// ---------------------------------------------------------------------------------------------
// The window as it opens.

using StartState = MainWindowTest;

TEST_F(StartState, OpensCentredWithBlackStopsTheDefaultTextAndNothingGenerated) {
  const HWND window = main.Hwnd();
  EXPECT_EQ(TextOf(window), u"Huesway 2.0 - Velmar");
  EXPECT_TRUE(IsWindowVisible(window));

  RECT client{};
  GetClientRect(window, &client);
  // GetClientRect sets left and top to zero, so right and bottom are the width and height
  // themselves.
  EXPECT_EQ(client.right, TwipsToPixels(3990, LOGPIXELSX));
  EXPECT_EQ(client.bottom, TwipsToPixels(3345, LOGPIXELSY));
  RECT frame{};
  GetWindowRect(window, &frame);
  // Halving integers can drop half a pixel on either side of the comparison, so the centres may
  // differ by one.
  EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);

  ExpectMirrors(FadeSettings{});
  EXPECT_EQ(main.Text1.Text(), kDefaultInput);
  EXPECT_EQ(main.Text2.Text(), u"");
  for (CheckBox* box : {&main.bold, &main.italic, &main.underline}) {
    EXPECT_EQ(box->Value(), CheckState::Unchecked);
    // The state is read twice, from the form's object and from the native button, so the two
    // cannot drift apart unnoticed.
    EXPECT_EQ(SendMessageW(box->Hwnd(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  }

  EXPECT_EQ(main.Picture4.BackColor(), RGB(0, 0, 0));
  const Pixels preview = OnScreen(main.Picture4.Hwnd());
  EXPECT_EQ(preview.Count(RGB(0, 0, 0)), preview.Width() * preview.Height())
      << "the preview is not black and blank";

  // First in the tab order.
  EXPECT_EQ(GetFocus(), main.red1.Hwnd());
}

// ---------------------------------------------------------------------------------------------
// The channel bars: each moves its stop's swatch and its own label, and nothing else.

using ChannelBars = MainWindowTest;

// Starts from the third preset so that there is markup and a drawing to lose. Each of the nine
// values differs from the preset's value for its channel, so each SetValue is a real change and
// must raise exactly one Change.
TEST_F(ChannelBars, ProgramWritesMoveOnlyTheirSwatchAndLabel) {
  Choose(main.fade3);
  const std::u16string markup = main.Text2.Text();
  ASSERT_FALSE(markup.empty());
  const Pixels preview = OnScreen(main.Picture4.Hwnd());
  const auto changes = CountBarChanges();
  // Attached after the preset was chosen, because choosing a preset runs Generate itself and would
  // be counted.
  CallCounter generates(main.Command1.onClick);

  // One bar after the other, each to a value that no other bar has, so that a handler wired to
  // the wrong swatch or label shows.
  FadeSettings expected = PresetSettings(2);
  const std::array<int, kChannelCount> values{17, 34, 51, 68, 85, 102, 119, 136, 153};
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    SCOPED_TRACE(::testing::Message() << "channel " << channel);
    Bars()[channel]->SetValue(values[channel]);
    expected[channel] = static_cast<std::int16_t>(values[channel]);
    EXPECT_EQ(changes[channel]->count, 1);
    // The whole set is compared after each step, so bars still waiting for their turn are checked
    // for having stayed at the preset's values.
    ExpectMirrors(expected);
  }

  // An equal value raises nothing.
  main.blue2.SetValue(102);
  // Channel 5 is blue2, which the loop left at 102, so the count stays at the one Change from the
  // loop.
  EXPECT_EQ(changes[5]->count, 1);

  // Typing in the input box regenerates nothing either.
  SetFocus(main.Text1.Hwnd());
  // The default text is 15 characters long, so 15 to 15 is an empty selection behind its last
  // character and the typing is appended.
  SendMessageW(main.Text1.Hwnd(), EM_SETSEL, 15, 15);
  PostTyping(main.Text1.Hwnd(), u"abc");
  DoEvents();
  EXPECT_EQ(main.Text1.Text(), std::u16string(kDefaultInput) + u"abc");

  EXPECT_EQ(generates.count, 0);
  EXPECT_EQ(main.Text2.Text(), markup);
  EXPECT_TRUE(OnScreen(main.Picture4.Hwnd()) == preview) << "the preview was redrawn";
}

// Follows one bar through a real mouse drag and then through seven single steps. The markup and
// the drawing taken at the start must still be there at the end, since moving a bar does not
// generate.
TEST_F(ChannelBars, ThumbDragArrowsAndKeysFollowContinuously) {
  Choose(main.fade1);
  const std::u16string markup = main.Text2.Text();
  const Pixels preview = OnScreen(main.Picture4.Hwnd());
  CallCounter generates(main.Command1.onClick);

  // The middle stop's blue, at 108: room to move both ways.
  ScrollBar& bar = main.blue2;
  HWND barWindow = bar.Hwnd();
  FadeSettings expected = PresetSettings(0);

  // While the thumb moves, every Scroll finds the swatch and the label already following it.
  std::vector<int> seen;
  // The check runs inside the callback, while the drag is still going on. A swatch that caught up
  // only when the button came up would pass a check made afterwards.
  CallCounter scrolls(bar.onScroll, [&] {
    seen.push_back(bar.Value());
    expected.blue2 = static_cast<std::int16_t>(bar.Value());
    ExpectMirrors(expected);
  });
  CallCounter changes(bar.onChange);

  // A real drag: the button goes down on the thumb, the mouse moves right twice, the button
  // comes up. The bar's own tracking loop reads these from the queue.
  SCROLLBARINFO info{};
  // GetScrollBarInfo fails unless cbSize holds the size of the structure beforehand.
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetScrollBarInfo(barWindow, OBJID_CLIENT, &info));
  // rcScrollBar is in screen coordinates, so half its height is used as the y inside the bar. The
  // thumb's two ends are measured along the bar itself, and their mean is a point on the thumb.
  const int y = (info.rcScrollBar.bottom - info.rcScrollBar.top) / 2;
  const int x = (info.xyThumbTop + info.xyThumbBottom) / 2;
  // Posted rather than sent: the button press enters a loop that runs until the button is
  // released, and a sent press would not return to let the moves and the release follow.
  PostMessageW(barWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(barWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 2, y));
  PostMessageW(barWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 5, y));
  PostMessageW(barWindow, WM_LBUTTONUP, 0, MAKELPARAM(x + 5, y));
  DoEvents();

  // Stops the test here if nothing was recorded, because front and back of an empty vector are
  // undefined.
  ASSERT_GE(scrolls.count, 2) << "the drag raised no Scroll";
  EXPECT_LT(seen.front(), seen.back());
  EXPECT_EQ(bar.Value(), seen.back());
  EXPECT_EQ(changes.count, 1) << "the end of a drag is one Change";
  EXPECT_EQ(GetScrollPos(barWindow, SB_CTL), bar.Value());
  expected.blue2 = static_cast<std::int16_t>(bar.Value());
  ExpectMirrors(expected);

  // The arrows, the track and the keys, as the bar reports them to the window.
  struct Step {
    // The values are absolute positions, so the steps depend on their order: 0, plus 1 is 1, plus
    // a page of 10 is 11, plus 1 is 12, then the end at 255, minus 1 is 254, minus 10 is 244.
    const char* what;
    std::function<void()> act;
    int value;
  };
  // A scroll bar control reports to its parent with its own handle in lParam. The position in the
  // high word matters only for the thumb codes, so it is zero here.
  const auto scroll = [&](WORD code) {
    SendMessageW(main.Hwnd(), WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(barWindow));
  };
  const auto key = [&](UINT virtualKey) {
    SetFocus(barWindow);
    PostKey(barWindow, virtualKey);
    DoEvents();
  };
  const std::vector<Step> steps{
      {"Home key", [&] { key(VK_HOME); }, 0},
      {"right arrow", [&] { scroll(SB_LINERIGHT); }, 1},
      {"track right of the thumb", [&] { scroll(SB_PAGERIGHT); }, 11},
      {"Right key", [&] { key(VK_RIGHT); }, 12},
      {"End key", [&] { key(VK_END); }, 255},
      {"left arrow", [&] { scroll(SB_LINELEFT); }, 254},
      {"Page Up key", [&] { key(VK_PRIOR); }, 244},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // The count carries over from the drag and the earlier steps, so each step is measured against
    // the count just before it.
    const int before = changes.count;
    step.act();
    EXPECT_EQ(bar.Value(), step.value);
    EXPECT_EQ(changes.count, before + 1);
    expected.blue2 = static_cast<std::int16_t>(step.value);
    ExpectMirrors(expected);
  }

  EXPECT_EQ(generates.count, 0);
  EXPECT_EQ(main.Text2.Text(), markup);
  EXPECT_TRUE(OnScreen(main.Picture4.Hwnd()) == preview) << "the preview was redrawn";
}

// ---------------------------------------------------------------------------------------------
// Generate.

using Generate = MainWindowTest;

TEST_F(Generate, WritesTheFadeOfTheBarsIntoTheMarkupBoxAndDrawsIt) {
  // The bars set one by one, as the user would: nothing is generated until Generate.
  const FadeSettings settings = PresetSettings(0);
  // Goes through the bars instead of the preset's menu item, because the menu item would generate
  // by itself and hide whether the button does.
  for (std::size_t channel = 0; channel < kChannelCount; ++channel)
    Bars()[channel]->SetValue(settings[channel]);
  EXPECT_EQ(main.Text2.Text(), u"");
  const Pixels before = OnScreen(main.Picture4.Hwnd());
  // A preview that is all black beforehand proves that the colours found after the click were
  // drawn by it.
  ASSERT_EQ(before.Count(RGB(0, 0, 0)), before.Width() * before.Height());

  Click(main.Command1.Hwnd());

  // The empty braces are a default style: no bold, italic or underline.
  const std::u16string expected = FadeText(settings, u"Text To Fade...", {});
  EXPECT_EQ(main.Text2.Text(), expected);
  ExpectPreviewShows(OnScreen(main.Picture4.Hwnd()), expected, RGB(0, 0, 0));
}

// The start state has nine zeros, so each of the 15 characters of the default text gets the colour
// #000000. Black glyphs on the black background leave the preview one solid colour although it was
// drawn.
TEST_F(Generate, BlackStopsGiveFifteenBlackElementsThatShowNothing) {
  Click(main.Command1.Hwnd());
  const std::u16string markup = main.Text2.Text();
  EXPECT_EQ(markup, FadeText(FadeSettings{}, u"Text To Fade...", {}));
  std::size_t elements = 0;
  // The search resumes one character after the last match. Matches cannot overlap, since the #
  // occurs only at the start of the pattern, so each element is counted once.
  for (std::size_t at = markup.find(u"#000000"); at != std::u16string::npos;
       at = markup.find(u"#000000", at + 1)) {
    ++elements;
  }
  EXPECT_EQ(elements, 15u);
  const Pixels preview = OnScreen(main.Picture4.Hwnd());
  EXPECT_EQ(preview.Count(RGB(0, 0, 0)), preview.Width() * preview.Height());
}

// The style boxes regenerate at once with the box's new state; clearing a box draws exactly
// what was drawn before it was ticked.
TEST_F(Generate, StyleBoxesRegenerateAtOnce) {
  Choose(main.fade2);
  const Pixels plain = OnScreen(main.Picture4.Hwnd());
  CallCounter generates(main.Command1.onClick);

  // The styles add up from click to click, so the rows must run in this order. The literal head
  // and tail fix the order of the tags independently of FadeText; the closing tags stand in the
  // same order as the opening ones.
  struct Toggle {
    CheckBox* box;
    FadeStyle style;  // after the click
    const char16_t* head;
    const char16_t* tail;
  };
  const std::vector<Toggle> toggles{
      {&main.bold, {true, false, false}, u"<B><Font", u"</font></B>"},
      {&main.italic, {true, true, false}, u"<B><I><Font", u"</font></B></I>"},
      {&main.underline, {true, true, true}, u"<B><I><U><Font", u"</font></B></I></U>"},
      {&main.bold, {false, true, true}, u"<I><U><Font", u"</font></I></U>"},
      {&main.italic, {false, false, true}, u"<U><Font", u"</font></U>"},
      {&main.underline, {false, false, false}, u"<Font", u"</font>"},
  };
  int clicks = 0;
  for (const Toggle& toggle : toggles) {
    SCOPED_TRACE(::testing::Message() << "click " << ++clicks);
    // A hand edit in the box shows that the click regenerated rather than left the text.
    HandEditMarkup(u"hand edit");
    // Taken right before the click, so it still shows the previous style, and a difference
    // afterwards comes from the click.
    const Pixels before = OnScreen(main.Picture4.Hwnd());
    Click(toggle.box->Hwnd());

    // The counter runs across all rows, so equality with the click number means exactly one
    // Generate for each click.
    EXPECT_EQ(generates.count, clicks);
    EXPECT_EQ(Style().bold, toggle.style.bold);
    EXPECT_EQ(Style().italic, toggle.style.italic);
    EXPECT_EQ(Style().underline, toggle.style.underline);
    const std::u16string markup = main.Text2.Text();
    // Preset indexes start at zero: 1 is the second preset, the one chosen at the start as fade2.
    EXPECT_EQ(markup, FadeText(PresetSettings(1), u"Text To Fade...", toggle.style));
    const std::u16string head = toggle.head;
    const std::u16string tail = toggle.tail;
    EXPECT_EQ(markup.substr(0, head.size()), head);
    // Without this check a markup shorter than the tail would make the subtraction wrap round to a
    // huge position, and substr would throw.
    ASSERT_GE(markup.size(), tail.size());
    EXPECT_EQ(markup.substr(markup.size() - tail.size()), tail);
    const Pixels after = OnScreen(main.Picture4.Hwnd());
    EXPECT_FALSE(after == before) << "the preview was not redrawn in the new style";
    ExpectPreviewShows(after, markup, RGB(0, 0, 0));
  }
  EXPECT_TRUE(OnScreen(main.Picture4.Hwnd()) == plain)
      << "without styles the preview differs from the first drawing";
}

// ---------------------------------------------------------------------------------------------
// The presets.

struct PresetCase {
  // Also becomes the suffix of the test's name, so it must be unique and made of letters and
  // digits.
  const char* name;
  // A pointer to the member rather than to an item: the table is built before any window exists,
  // and the test applies it to its own window.
  MenuItem Form1::*item;
  const wchar_t* caption;
  // Three values for each of the three stops, in the order of the bars. In YellowGreen the middle
  // stop is 37, 255, 108, so index 5, its blue, is 108.
  std::array<int, kChannelCount> values;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PresetCase& preset, std::ostream* out) { *out << preset.name; }

class Presets : public MainWindowTest, public ::testing::WithParamInterface<PresetCase> {};

// Runs once for each row of the table. The first choice checks values, markup and drawing; the
// second one starts with the bars already in place, where Generate cannot be set off by a bar's
// Change.
TEST_P(Presets, SetTheNineBarsAndRegenerateEvenWhenChosenAgain) {
  const PresetCase& preset = GetParam();
  MenuItem& item = main.*preset.item;

  // Starts out empty, so an id that the menu does not know leaves an empty string and fails the
  // comparison below.
  wchar_t caption[64] = {};
  GetMenuStringW(GetMenu(main.Hwnd()), static_cast<UINT>(item.Id()), caption, 64, MF_BYCOMMAND);
  EXPECT_STREQ(caption, preset.caption);

  const FadeSettings settings = FromValues(preset.values);
  Choose(item);
  ExpectMirrors(settings);
  const std::u16string expected = FadeText(settings, u"Text To Fade...", {});
  EXPECT_EQ(main.Text2.Text(), expected);
  const Pixels drawn = OnScreen(main.Picture4.Hwnd());
  ExpectPreviewShows(drawn, expected, RGB(0, 0, 0));

  // Again, after a hand edit: no bar moves, and Generate still runs.
  HandEditMarkup(u"<Font Color=#FF0000>hand edit</font>");
  ASSERT_EQ(main.Text2.Text(), u"<Font Color=#FF0000>hand edit</font>");
  // Both kinds of counter start after the first choice, so they record the second one alone.
  const auto changes = CountBarChanges();
  CallCounter generates(main.Command1.onClick);
  Choose(item);
  // Writing a bar the value it already holds raises no Change, so the total stays at zero although
  // the preset sets all nine.
  EXPECT_EQ(Total(changes), 0);
  EXPECT_EQ(generates.count, 1);
  ExpectMirrors(settings);
  EXPECT_EQ(main.Text2.Text(), expected);
  EXPECT_TRUE(OnScreen(main.Picture4.Hwnd()) == drawn);
}

INSTANTIATE_TEST_SUITE_P(
    FourFades, Presets,
    ::testing::Values(
        PresetCase{"YellowGreen", &Form1::fade1, L"Yellow-Green", {255, 255, 0, 37, 255, 108, 0, 255, 0}},
        PresetCase{"BlueWhite", &Form1::fade2, L"Blue-White", {0, 0, 178, 0, 100, 255, 0, 186, 255}},
        PresetCase{
            "OrangeYellowRed", &Form1::fade3, L"Orange-Yellow-Red", {255, 108, 0, 255, 201, 0, 255, 62, 0}},
        PresetCase{
            "BlueVioletBlue", &Form1::fade4, L"Blue-Violet-Blue", {62, 0, 255, 255, 0, 255, 62, 108, 255}}),
    [](const ::testing::TestParamInfo<PresetCase>& param) { return param.param.name; });

// ---------------------------------------------------------------------------------------------
// The markup box: hand edits, Copy, Clear.

using MarkupBox = MainWindowTest;

TEST_F(MarkupBox, HandEditsSurviveCopyAndAPreviewClickAndGoAtGenerate) {
  Choose(main.fade1);
  const std::u16string hand = u"<Font Color=#FF0000>WWW HAND</font>";
  HandEditMarkup(hand);
  ASSERT_EQ(main.Text2.Text(), hand);

  // A known text on the clipboard shows that Copy replaced it, and not that the text was there
  // already.
  ASSERT_TRUE(PutOnClipboard(u"before"));
  Click(main.Command2.Hwnd());
  EXPECT_EQ(ClipboardText(), hand);
  EXPECT_EQ(main.Text2.Text(), hand);

  // The click draws the hand edit, also when the colour dialog is cancelled.
  DialogDriver dialogs;
  // The answer has to be arranged before the click, because the modal dialog holds this thread
  // until something closes it.
  dialogs.On(kColorDialog, test::PressCancel);
  dialogs.Start();
  MouseClick(main.Picture4.Hwnd());
  EXPECT_EQ(DialogDriver::Titles(dialogs.Stop()), std::vector<std::u16string>{kColorDialog});
  EXPECT_EQ(main.Text2.Text(), hand);
  EXPECT_EQ(main.Picture4.BackColor(), RGB(0, 0, 0));
  ExpectPreviewShows(OnScreen(main.Picture4.Hwnd()), hand, RGB(0, 0, 0));

  Click(main.Command1.Hwnd());
  const std::u16string generated = FadeText(PresetSettings(0), u"Text To Fade...", {});
  EXPECT_EQ(main.Text2.Text(), generated);
  const Pixels preview = OnScreen(main.Picture4.Hwnd());
  // Pure red can come only from the hand edit: all three stops of the first preset have green at
  // 255, while pure red has green at 0.
  EXPECT_EQ(preview.Count(RGB(255, 0, 0)), 0);
  ExpectPreviewShows(preview, generated, RGB(0, 0, 0));
}

TEST_F(MarkupBox, ClearEmptiesTheBoxKeepsTheDrawingAndCopyThenCopiesNothing) {
  Choose(main.fade4);
  const Pixels drawn = OnScreen(main.Picture4.Hwnd());
  Click(main.Command3.Hwnd());
  EXPECT_EQ(main.Text2.Text(), u"");
  EXPECT_EQ(GetWindowTextLengthW(main.Text2.Hwnd()), 0);
  EXPECT_TRUE(OnScreen(main.Picture4.Hwnd()) == drawn) << "Clear touched the preview";

  // With text already on the clipboard, the expected empty string shows that Copy of an empty box
  // replaces the contents and does not leave them alone.
  ASSERT_TRUE(PutOnClipboard(u"left from before"));
  Click(main.Command2.Hwnd());
  EXPECT_EQ(ClipboardText(), u"");
}

// Two cases: an edit finished before the preview starts must be drawn, and a paste that arrives
// after it has started must not be, even though it ends up in the box.
TEST_F(MarkupBox, EachPreviewDrawsTheBoxAsItIsWhenThePreviewStarts) {
  Choose(main.fade1);
  HWND box = main.Text2.Hwnd();
  // Uses a new driver for each call and cancels the dialog, so the background stays black and the
  // returned picture differs only through the markup.
  const auto previewAfterCancelledPick = [&] {
    DialogDriver dialogs;
    dialogs.On(kColorDialog, test::PressCancel);
    dialogs.Start();
    MouseClick(main.Picture4.Hwnd());
    EXPECT_EQ(DialogDriver::Titles(dialogs.Stop()), std::vector<std::u16string>{kColorDialog});
    return OnScreen(main.Picture4.Hwnd());
  };
  const COLORREF red = RGB(255, 0, 0);
  // The three stops of the first preset have green at 255, so a green of 254 tells the edited or
  // pasted text from the generated fade. In hex it is the 01FE03 used below.
  const COLORREF green = RGB(1, 254, 3);

  // An edit inside the text between two previews: the second one draws it.
  HandEditMarkup(u"<Font Color=#FF0000>WWW HAND</font>");
  EXPECT_GT(previewAfterCancelledPick().Count(red), 0);
  SetFocus(box);
  // The opening part up to and including the # is 13 characters, so the six digits lie at 13 to
  // 18, and the selection's end is exclusive. Typing replaces them.
  SendMessageW(box, EM_SETSEL, 13, 19);  // the digits "FF0000"
  PostTyping(box, u"01FE03");
  DoEvents();
  ASSERT_EQ(main.Text2.Text(), u"<Font Color=#01FE03>WWW HAND</font>");
  const Pixels edited = previewAfterCancelledPick();
  EXPECT_EQ(edited.Count(red), 0) << "the text before the edit was drawn";
  EXPECT_GT(edited.Count(green), 0);

  // A markup with line breaks yields to the message loop while it is prepared; a paste that
  // arrives then, large enough to move the box's storage, waits for the next preview.
  const std::u16string input = u"WW\r\nWW";
  main.Text1.SetText(input);
  const std::u16string generated = FadeText(PresetSettings(0), input, {});
  // Makes sure the line break reached the markup, since without one the case described above would
  // not be exercised.
  ASSERT_NE(generated.find(u'\r'), std::u16string::npos);
  const std::u16string pasted = u"<Font Color=#01FE03>" + std::u16string(5000, u'W');
  ASSERT_TRUE(PutOnClipboard(pasted));
  // Left in the queue on purpose, so that it is handled when Generate lets messages through.
  PostMessageW(box, WM_PASTE, 0, 0);
  Click(main.Command1.Hwnd());
  // The paste stands in front of the generated text, so it came after Generate had written the
  // box. Had it come earlier, writing the box would have wiped it out.
  EXPECT_EQ(main.Text2.Text(), pasted + generated) << "the paste did not arrive";
  const Pixels preview = OnScreen(main.Picture4.Hwnd());
  EXPECT_EQ(preview.Count(green), 0) << "the paste was drawn";
  ExpectPreviewShows(preview, generated, RGB(0, 0, 0));
}

// Glyphs in the text colour in the top, middle and bottom third of the markup box: lines are
// drawn all the way down, whatever the length (a single unwrapped line of long markup is
// wider than X11's 16-bit coordinates and shows nothing at all).
void ExpectBoxShowsText(HWND box, const char* what) {
  const Pixels pixels = OnScreen(box);
  for (int third = 0; third < 3; ++third) {
    // Multiplying before dividing makes the bands meet without gaps when the height is no multiple
    // of three: a height of 100 gives 0 to 33, 33 to 66 and 66 to 100.
    const RECT band{0, third * pixels.Height() / 3, pixels.Width(), (third + 1) * pixels.Height() / 3};
    // A single line one pixel high across the box has exactly as many pixels as the box is wide,
    // so more than that is required before a band counts as showing text.
    EXPECT_GT(pixels.Count(GetSysColor(COLOR_WINDOWTEXT), band), pixels.Width())
        << what << ": third " << third << " of the box is blank";
  }
}

TEST_F(MarkupBox, ShowsTheMarkupAtEveryLengthGeneratedOrPasted) {
  for (std::size_t length : {std::size_t{300}, std::size_t{1200}, kMaxFadeTextUnits}) {
    std::u16string input;
    const std::u16string_view words = u"Text To Fade... ";
    while (input.size() < length) input.push_back(words[input.size() % words.size()]);
    main.Text1.SetText(input);
    Click(main.Command1.Hwnd());
    // Each character becomes one element of 28: 20 for the opening tag with its six digits, 1 for
    // the character and 7 for the closing tag. An input of 300 gives 8,400.
    ASSERT_EQ(main.Text2.Text().size(), 28 * length);
    ExpectBoxShowsText(main.Text2.Hwnd(), ("Generate at " + std::to_string(length)).c_str());
  }

  // Pasted into the box after Clear, with Ctrl+V.
  Click(main.Command3.Hwnd());
  // The full styled markup is 917,497 characters long; the cut at 900,000 falls inside an element,
  // so the box also has to take markup that ends in mid-tag.
  const std::u16string pasted =
      FadeText(PresetSettings(1), std::u16string(kMaxFadeTextUnits, u'x'), {true, true, true})
          .substr(0, 900000);
  ASSERT_TRUE(PutOnClipboard(pasted));
  HWND box = main.Text2.Hwnd();
  SetFocus(box);
  {
    // The keys must still be held while DoEvents handles the posted V, so both stand in the same
    // block.
    HeldKeys ctrl{VK_CONTROL, VK_LCONTROL};
    PostKey(box, 'V');
    DoEvents();
  }
  ASSERT_EQ(main.Text2.Text().size(), 900000u);
  // Compared as a truth value so that a failure does not print two texts of 900,000 characters.
  EXPECT_TRUE(main.Text2.Text() == pasted);
  ExpectBoxShowsText(box, "900,000 characters pasted");
}

TEST_F(MarkupBox, CopyPutsExactlyTheBoxsTextOnTheClipboard) {
  struct Input {
    const char* what;
    std::u16string text;
  };
  const std::vector<Input> inputs{
      {"default text", u"Text To Fade..."},
      {"accents, CJK and a character beyond the basic plane", u"Grüße, 世界 \U0001F600 ñ"},
  };
  Choose(main.fade3);
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.what);
    main.Text1.SetText(input.text);
    Click(main.Command1.Hwnd());
    const std::u16string markup = FadeText(PresetSettings(2), input.text, {});
    ASSERT_EQ(main.Text2.Text(), markup);
    // Reset for each input, so that the previous round's copy cannot stand in for this one.
    ASSERT_TRUE(PutOnClipboard(u"before"));
    Click(main.Command2.Hwnd());
    EXPECT_EQ(ClipboardText(), markup);
  }

  // Typed over several lines, with characters that are not ASCII.
  SetFocus(main.Text2.Hwnd());
  // From 0 to -1 selects everything, so the typing replaces the generated markup.
  SendMessageW(main.Text2.Hwnd(), EM_SETSEL, 0, -1);
  PostTyping(main.Text2.Hwnd(), u"première\rligne ☺");
  DoEvents();
  // The typed carriage return acts as Enter, and the box stores it as a carriage return and a line
  // feed. Copy must keep both.
  ASSERT_EQ(main.Text2.Text(), u"première\r\nligne ☺");
  Click(main.Command2.Hwnd());
  EXPECT_EQ(ClipboardText(), u"première\r\nligne ☺");
}

// ---------------------------------------------------------------------------------------------
// ApplyFade.

using ApplyFade = MainWindowTest;

TEST_F(ApplyFade, RoundsHalfToEvenAndRegenerates) {
  struct Case {
    std::array<double, kChannelCount> given;
    std::array<int, kChannelCount> applied;
  };
  // Halves go to the even neighbour: 12.5 becomes 12 but 13.5 becomes 14, and both 253.5 and 254.5
  // become 254. The range counts after rounding, so 255.4 and -0.5 are accepted as 255 and 0.
  const std::vector<Case> cases{
      {{12.5, 13.5, 255.4, 0.5, 1.5, 2.5, 254.5, 253.5, 100.0}, {12, 14, 255, 0, 2, 2, 254, 254, 100}},
      {{-0.5, 0.49, 0.51, 127.5, 128.5, 254.6, 3.0, -0.4, 255.0}, {0, 0, 1, 128, 128, 255, 3, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "first value " << c.given[0]);
    CallCounter generates(main.Command1.onClick);
    EXPECT_TRUE(main.ApplyFade(c.given));
    DoEvents();
    const FadeSettings settings = FromValues(c.applied);
    ExpectMirrors(settings);
    // Nine values are applied, yet the markup is generated once and not once for each bar.
    EXPECT_EQ(generates.count, 1);
    EXPECT_EQ(main.Text2.Text(), FadeText(settings, u"Text To Fade...", {}));
  }
}

// The call is all or nothing. The bad value sits at different positions, also at the last one,
// where setting the bars one by one as they are checked would already have moved eight of them.
TEST_F(ApplyFade, ValuesTheBarsCannotHoldChangeNothingAtAll) {
  Choose(main.fade1);
  HandEditMarkup(u"hand edit");
  const Pixels preview = OnScreen(main.Picture4.Hwnd());
  const auto changes = CountBarChanges();
  CallCounter generates(main.Command1.onClick);

  // NaN compares false with any bound, so a check that looks only for values below 0 or above 255
  // would let it through.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::size_t position;
    double value;
  };
  // Two of these lie just past values that are accepted: 255.4 rounds to 255 but 255.5 to 256, and
  // -0.5 rounds to 0 but -0.6 to -1. 40000 narrowed to 16 bits would come out as -25536.
  const std::vector<Case> cases{
      {"NaN last", 8, nan},
      {"256 first", 0, 256.0},
      {"-1 in the middle", 4, -1.0},
      {"255.5 rounds to 256", 2, 255.5},
      {"-0.6 rounds to -1", 6, -0.6},
      {"infinity", 3, infinity},
      {"40000 beyond 16 bits", 7, 40000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Good values everywhere else, all different from the current ones.
    std::array<double, kChannelCount> values{1, 2, 3, 4, 5, 6, 7, 8, 9};
    values[c.position] = c.value;
    EXPECT_FALSE(main.ApplyFade(values));
    DoEvents();
    // The counters are shared by all cases, so zero here also covers the cases before this one.
    EXPECT_EQ(Total(changes), 0);
    EXPECT_EQ(generates.count, 0);
    ExpectMirrors(PresetSettings(0));
    EXPECT_EQ(main.Text2.Text(), u"hand edit");
    EXPECT_TRUE(OnScreen(main.Picture4.Hwnd()) == preview);
  }
}

// ---------------------------------------------------------------------------------------------
// The preview's background, picked in the real colour dialog.

using PreviewColor = MainWindowTest;

TEST_F(PreviewColor, ChosenColorBecomesTheBackgroundBehindTheRedrawnMarkupAndCancelKeepsIt) {
  Choose(main.fade1);
  const std::u16string markup = main.Text2.Text();
  const COLORREF chosen = RGB(10, 20, 200);

  DialogDriver dialogs;
  dialogs.On(kColorDialog, [](HWND dialog) { test::PickColor(dialog, 10, 20, 200); });
  dialogs.Start();
  MouseClick(main.Picture4.Hwnd());
  const auto seen = dialogs.Stop();
  // Must stop the test on a mismatch, because the next check reads the first entry.
  ASSERT_EQ(DialogDriver::Titles(seen), std::vector<std::u16string>{kColorDialog});
  EXPECT_EQ(seen[0].owner, main.Hwnd()) << "the colour dialog is not modal to the main window";

  EXPECT_EQ(main.Picture4.BackColor(), chosen);
  const Pixels picked = OnScreen(main.Picture4.Hwnd());
  // No stop of this preset is black, so a black pixel could only be background that was not
  // repainted.
  EXPECT_EQ(picked.Count(RGB(0, 0, 0)), 0) << "black is left of the old background";
  EXPECT_EQ(picked.At(0, 0), chosen);
  ExpectPreviewShows(picked, markup, chosen);
  EXPECT_EQ(main.Text2.Text(), markup);

  DialogDriver cancel;
  cancel.On(kColorDialog, test::PressCancel);
  cancel.Start();
  MouseClick(main.Picture4.Hwnd());
  EXPECT_EQ(DialogDriver::Titles(cancel.Stop()), std::vector<std::u16string>{kColorDialog});
  EXPECT_EQ(main.Picture4.BackColor(), chosen);
  // Comparing the whole picture covers the background and the text together after the cancelled
  // choice.
  EXPECT_TRUE(OnScreen(main.Picture4.Hwnd()) == picked);
}

// ---------------------------------------------------------------------------------------------
// Ctrl+X in the input box.

// Watches the input box's window to its end: what cut it saw and what text it held.
struct InputBoxRecord {
  // The box's own procedure, to which each message is passed on after it has been recorded.
  WNDPROC previous = nullptr;
  int cuts = 0;
  int characters = 0;
  // Saved while the window is being destroyed, since its text cannot be asked for once it is gone.
  std::u16string textAtDestroy;
  bool destroyed = false;
};
// A window procedure has no parameter for the test's data, so the record is reached through this
// pointer. It must be set for as long as the procedure is installed.
InputBoxRecord* gInputBox = nullptr;

LRESULT CALLBACK RecordingEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  InputBoxRecord& record = *gInputBox;
  if (message == WM_CUT) ++record.cuts;
  if (message == WM_CHAR) ++record.characters;
  if (message == WM_DESTROY) {
    record.textAtDestroy = TextOf(hwnd);
    record.destroyed = true;
  }
  const WNDPROC previous = record.previous;
  // WM_NCDESTROY is the last message a window gets. The original procedure is put back first and
  // then still receives this message through the call below.
  if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  return CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

using Shortcuts = MainWindowTest;

// Ctrl+X is both the Exit shortcut and the usual key for Cut. Everything is set up so that a cut
// would leave a trace: the text is selected, the clipboard holds a known text and the box's
// messages are recorded up to its end.
TEST_F(Shortcuts, CtrlXInTheInputBoxRunsExitAndCutsNothing) {
  const HWND window = main.Hwnd();
  const HWND input = main.Text1.Hwnd();
  InputBoxRecord record;
  // Set before the procedure is installed, because the procedure dereferences it on the first
  // message it gets.
  gInputBox = &record;
  record.previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(input, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingEditProc)));
  ASSERT_TRUE(PutOnClipboard(u"clipboard before"));

  SetFocus(input);
  ASSERT_EQ(GetFocus(), input);
  SendMessageW(input, EM_SETSEL, 0, -1);  // all of it selected: a cut would take it
  {
    HeldKeys ctrl{VK_CONTROL, VK_LCONTROL};
    PostKey(input, 'X');
    DoEvents();
  }
  gInputBox = nullptr;

  EXPECT_FALSE(main.IsLoaded());
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(about.IsLoaded());
  EXPECT_EQ(LoadedFormCount(), 0) << "the program would go on running";
  EXPECT_TRUE(record.destroyed);
  EXPECT_EQ(record.cuts, 0);
  // Translated as ordinary typing, the key would arrive as a WM_CHAR with a control code, so zero
  // shows that the shortcut took it first.
  EXPECT_EQ(record.characters, 0) << "the key reached the input box";
  EXPECT_EQ(record.textAtDestroy, kDefaultInput);
  EXPECT_EQ(ClipboardText(), u"clipboard before");
}

// ---------------------------------------------------------------------------------------------
// The frame and the boxes' limits.

using Frame = MainWindowTest;

TEST_F(Frame, CannotBeMaximisedOrResizedButMinimisesAndRestores) {
  const HWND window = main.Hwnd();
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_EQ(style & WS_MINIMIZEBOX, WS_MINIMIZEBOX);
  EXPECT_EQ(style & WS_SYSMENU, WS_SYSMENU);
  // WS_CAPTION is made of two bits, so the masked value is compared with the whole constant; a
  // border alone would already give a nonzero result.
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);

  RECT frame{};
  GetWindowRect(window, &frame);
  // The right and bottom of a window rectangle lie just outside it, so the last pixels are one
  // less.
  const POINT edges[] = {{frame.right - 1, frame.bottom - 1},
                         {frame.left, (frame.top + frame.bottom) / 2},
                         {frame.right - 1, (frame.top + frame.bottom) / 2},
                         {(frame.left + frame.right) / 2, frame.bottom - 1},
                         {frame.left, frame.top}};
  for (const POINT edge : edges) {
    const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y));
    // The hit-test codes for the four edges and four corners form one range from HTSIZEFIRST to
    // HTSIZELAST. A result outside it means that a drag there cannot resize the window.
    EXPECT_TRUE(hit < HTSIZEFIRST || hit > HTSIZELAST)
        << "hit-test " << hit << " at " << edge.x << "," << edge.y;
  }

  RECT client{};
  GetClientRect(window, &client);
  ShowWindow(window, SW_MINIMIZE);
  DoEvents();
  EXPECT_TRUE(IsIconic(window));
  EXPECT_EQ(main.WindowState(), FormState::Minimized);
  ShowWindow(window, SW_RESTORE);
  DoEvents();
  EXPECT_FALSE(IsIconic(window));
  RECT restored{};
  GetClientRect(window, &restored);
  EXPECT_EQ(restored.right, client.right);
  EXPECT_EQ(restored.bottom, client.bottom);
}

// Tries the limit on three ways in: typing into a full box, a paste that fits only in part, and a
// write by the program.
TEST_F(Frame, InputBoxStopsAt32767Characters) {
  const HWND input = main.Text1.Hwnd();
  EXPECT_EQ(SendMessageW(input, EM_GETLIMITTEXT, 0, 0), static_cast<LRESULT>(kMaxFadeTextUnits));

  // Typed at the end of a full box.
  main.Text1.SetText(std::u16string(kMaxFadeTextUnits, u'a'));
  ASSERT_EQ(main.Text1.Text().size(), kMaxFadeTextUnits);
  SetFocus(input);
  SendMessageW(input, EM_SETSEL, kMaxFadeTextUnits, kMaxFadeTextUnits);
  PostTyping(input, u"bc");
  DoEvents();
  EXPECT_EQ(main.Text1.Text(), std::u16string(kMaxFadeTextUnits, u'a'));

  // Pasted into a box seven short of full.
  main.Text1.SetText(std::u16string(32760, u'a'));
  ASSERT_TRUE(PutOnClipboard(std::u16string(100, u'p')));
  SendMessageW(input, EM_SETSEL, 32760, 32760);
  SendMessageW(input, WM_PASTE, 0, 0);
  // A paste that is too long is shortened, not refused: 32,760 plus 7 makes 32,767, and the other
  // 93 characters are dropped.
  EXPECT_EQ(main.Text1.Text(), std::u16string(32760, u'a') + std::u16string(7, u'p'));

  // Written by the program.
  main.Text1.SetText(std::u16string(40000, u'w'));
  EXPECT_EQ(main.Text1.Text(), std::u16string(kMaxFadeTextUnits, u'w'));
}

// The longest markup of all has every style: 28 characters for each of 32,767 and 21 for the tags.
TEST_F(Frame, MarkupBoxHoldsTheMarkupOfTheLongestInput) {
  // Running through the alphabet instead of repeating one letter makes a lost or shifted stretch
  // show up in the comparison.
  std::u16string longest(kMaxFadeTextUnits, u'a');
  for (std::size_t i = 0; i < longest.size(); ++i) longest[i] = static_cast<char16_t>(u'a' + i % 26);
  main.Text1.SetText(longest);
  ASSERT_EQ(main.Text1.Text(), longest);
  Choose(main.fade2);

  // 28 times 32,767 is 917,476. The styles add 9 characters of opening tags and 12 of closing
  // tags, which gives 917,497.
  const struct {
    const char* what;
    FadeStyle style;
    std::size_t length;
  } cases[] = {
      {"no style", {}, 917476u},
      {"bold, italic and underline", {true, true, true}, kMaxFadeMarkupLength},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case uses the markup from choosing the preset. The second builds on it, and each
    // of its three clicks generates anew, so the rows cannot be swapped.
    if (c.style.bold) {
      Click(main.bold.Hwnd());
      Click(main.italic.Hwnd());
      Click(main.underline.Hwnd());
    }
    const std::u16string markup = main.Text2.Text();
    EXPECT_EQ(markup.size(), c.length);
    EXPECT_TRUE(markup == FadeText(PresetSettings(1), longest, c.style))
        << "the markup box does not hold the whole markup";
    EXPECT_EQ(GetWindowTextLengthW(main.Text2.Hwnd()), static_cast<int>(c.length));
    ExpectPreviewShows(OnScreen(main.Picture4.Hwnd()), markup, RGB(0, 0, 0));

    ASSERT_TRUE(PutOnClipboard(u"before"));
    Click(main.Command2.Hwnd());
    const auto copied = ClipboardText();
    // The clipboard may hold no text at all, so this is checked before the value is read.
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->size(), c.length);
    EXPECT_TRUE(*copied == markup);
  }
}

// ---------------------------------------------------------------------------------------------
// The groove under the menu bar.

using Groove = MainWindowTest;

TEST_F(Groove, EveryRepaintDrawsTheShadowRowAndTheHighlightRowBelowIt) {
  RECT client{};
  GetClientRect(main.Hwnd(), &client);
  // The whole client area, then a strip in the middle, so that the second paint starts from
  // where the first left the drawing position.
  for (const RECT& area : {client, RECT{client.right / 3, 0, 2 * client.right / 3, 10}}) {
    SCOPED_TRACE(::testing::Message() << "repaint of " << area.left << ".." << area.right);
    ExpectGrooveRepainted(main.Hwnd(), area);
  }
}

}  // namespace
}  // namespace huesway::win::formtest
