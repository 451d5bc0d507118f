// Controls under Wine: events raised inside property writes and by the controls' own
// messages, text limits, labels over the form, menu shortcuts, tab order and Enter.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Button.h"
#include "CheckBox.h"
#include "ClipboardText.h"
#include "EventForm.h"
#include "FadeText.h"
#include "Keys.h"
#include "Label.h"
#include "Menu.h"
#include "MessageLoop.h"
#include "PictureBox.h"
#include "Pixels.h"
#include "ScrollBar.h"
#include "TextBox.h"
#include "TextView.h"
#include "Units.h"

namespace huesway::win {
namespace {

using test::EventForm;
using test::HeldKeys;
using test::Pixels;
using test::PostKey;
using test::RepaintNow;
using test::TestFormDesign;

// ---------------------------------------------------------------------------------------
// Scroll bar

class ScrollBarForm : public EventForm {
 public:
  // Both handlers read the value back from the bar when the event runs, so the lists show what an
  // event handler would see and not what the test wrote.
  ScrollBarForm() : EventForm(TestFormDesign()) {
    bar.onChange = [this] { changes.push_back(bar.Value()); };
    bar.onScroll = [this] { scrolls.push_back(bar.Value()); };
  }
  // Imitates the notification a Windows scroll bar gives its parent: the code in the low word, the
  // thumb position in the high word and the bar's handle in lParam. It is sent and not posted, so
  // the events have already run when the call returns and no DoEvents is needed. The position has
  // a meaning for the two thumb codes only.
  void Scroll(WORD code, int position = 0) {
    SendMessageW(Hwnd(), WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(bar.Hwnd()));
  }

  // No start value is given, and the tests rely on the bar starting at 0. The page steps below
  // come from largeChange = 10.
  ScrollBar bar{*this, {120, 645, 1095, 200}, {.min = 0, .max = 255, .largeChange = 10}};
  // Settled values go here. The values a thumb passes through during a drag go to `scrolls`, so a
  // test can tell the two events apart.
  std::vector<int> changes;
  std::vector<int> scrolls;
};

// The lists are checked straight after SetValue, with no message loop in between, so Change has to
// run before the write returns. GetScrollPos asks the window itself, which shows that the stored
// value and the visible thumb agree.
TEST(ScrollBarValue, ADifferentValueRunsChangeInsideTheWriteAnEqualOneNothing) {
  ScrollBarForm form;
  form.Show();
  form.bar.SetValue(37);
  EXPECT_EQ(form.changes, std::vector<int>{37});
  EXPECT_EQ(GetScrollPos(form.bar.Hwnd(), SB_CTL), 37);
  form.bar.SetValue(37);
  EXPECT_EQ(form.changes, std::vector<int>{37});
  EXPECT_TRUE(form.scrolls.empty());
}

TEST(ScrollBarValue, WritesOutsideTheRangeClampToIt) {
  ScrollBarForm form;
  form.Show();
  // Three writes leave two events. 300 is clamped to 255 and raises Change, 256 is clamped to 255
  // as well and equals the present value, and -4 is clamped to 0. The comparison with the old
  // value therefore has to come after the clamping.
  form.bar.SetValue(300);
  form.bar.SetValue(256);
  form.bar.SetValue(-4);
  EXPECT_EQ(form.changes, (std::vector<int>{255, 0}));
  EXPECT_EQ(form.bar.Value(), 0);
}

TEST(ScrollBarValue, ANarrowerRangePullsTheValueIn) {
  ScrollBarForm form;
  form.Show();
  form.bar.SetValue(200);
  // The value 200 no longer fits the range 0 to 100, so it is pulled to 100. That counts as a
  // change of value and raises Change like a direct write. The native range is read back too,
  // since the window keeps its own copy.
  form.bar.SetMax(100);
  EXPECT_EQ(form.bar.Value(), 100);
  EXPECT_EQ(form.changes, (std::vector<int>{200, 100}));
  int low = 0;
  int high = 0;
  GetScrollRange(form.bar.Hwnd(), SB_CTL, &low, &high);
  EXPECT_EQ(high, 100);
}

// One row of the table below. The name becomes the suffix of the test's name, so it must be unique
// in the suite and made of characters that GoogleTest accepts there.
struct ScrollCase {
  const char* name;
  int start;
  WORD code;
  int expected;
};

// Names the case in test listings instead of dumping its bytes, pointer and all.
void PrintTo(const ScrollCase& scroll, std::ostream* out) { *out << scroll.name; }

class ScrollBarMessages : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollBarMessages, ChangeTheValueAndRaiseChangeOnce) {
  const ScrollCase& c = GetParam();
  ScrollBarForm form;
  form.Show();
  form.bar.SetValue(c.start);
  // Moving the bar to its start has already raised Change. Without this the list would hold two
  // entries, such as 100 and 101.
  form.changes.clear();
  form.Scroll(c.code);
  // Windows ends a scroll action with this code. It must not raise Change again for a step that
  // has already been reported.
  form.Scroll(SB_ENDSCROLL);
  EXPECT_EQ(form.bar.Value(), c.expected);
  EXPECT_EQ(form.changes, std::vector<int>{c.expected});
  EXPECT_TRUE(form.scrolls.empty());
}

// With a page of 10, 100 goes to 110 or 90. Near the ends the step is cut: 250 + 10 = 260 becomes
// 255, and 4 - 10 = -6 becomes 0. A new row must really move the value, because the test expects
// exactly one Change.
INSTANTIATE_TEST_SUITE_P(ArrowsTrackAndEnds, ScrollBarMessages,
                         ::testing::Values(ScrollCase{"LineRight", 100, SB_LINERIGHT, 101},
                                           ScrollCase{"LineLeft", 100, SB_LINELEFT, 99},
                                           ScrollCase{"PageRight", 100, SB_PAGERIGHT, 110},
                                           ScrollCase{"PageLeft", 100, SB_PAGELEFT, 90},
                                           ScrollCase{"PageRightStopsAtMax", 250, SB_PAGERIGHT, 255},
                                           ScrollCase{"PageLeftStopsAtMin", 4, SB_PAGELEFT, 0},
                                           ScrollCase{"End", 100, SB_RIGHT, 255},
                                           ScrollCase{"Home", 100, SB_LEFT, 0}),
                         [](const ::testing::TestParamInfo<ScrollCase>& param) { return param.param.name; });

TEST(ScrollBarMessagesAtTheEnds, AnArrowThatCannotMoveRaisesNothing) {
  ScrollBarForm form;
  form.Show();
  form.Scroll(SB_LINELEFT);
  form.bar.SetValue(255);
  form.changes.clear();
  // The bar stands at 255, so a step to 256 is clamped back to the present value, and an equal
  // value raises no event.
  form.Scroll(SB_LINERIGHT);
  EXPECT_TRUE(form.changes.empty());
}

// While the thumb is tracked, the value already follows it (40, then 60) but only Scroll runs. At
// the release the value is 60 already, yet Change is still due. So the bar has to compare with the
// value from before the drag, here 0, and not with the last tracked one.
TEST(ScrollBarDrag, ScrollWhileTheThumbMovesThenOneChangeAtTheEnd) {
  ScrollBarForm form;
  form.Show();
  form.Scroll(SB_THUMBTRACK, 40);
  form.Scroll(SB_THUMBTRACK, 60);
  EXPECT_EQ(form.scrolls, (std::vector<int>{40, 60}));
  EXPECT_TRUE(form.changes.empty());
  form.Scroll(SB_THUMBPOSITION, 60);
  form.Scroll(SB_ENDSCROLL);
  EXPECT_EQ(form.changes, std::vector<int>{60});
  EXPECT_EQ(GetScrollPos(form.bar.Hwnd(), SB_CTL), 60);
}

// The counterpart of the test above: the drag starts at 20 and ends at 20. Scroll reports both
// stops, but against the starting value nothing has changed, so Change stays silent.
TEST(ScrollBarDrag, ADragBackToTheStartChangesNothing) {
  ScrollBarForm form;
  form.Show();
  form.bar.SetValue(20);
  form.changes.clear();
  form.Scroll(SB_THUMBTRACK, 70);
  form.Scroll(SB_THUMBTRACK, 20);
  form.Scroll(SB_THUMBPOSITION, 20);
  EXPECT_EQ(form.scrolls, (std::vector<int>{70, 20}));
  EXPECT_TRUE(form.changes.empty());
}

TEST(ScrollBarKeyboard, TheArrowKeyOfAFocusedBarRaisesChange) {
  ScrollBarForm form;
  form.Show();
  SetFocus(form.bar.Hwnd());
  // The key goes to the focused bar and takes effect in DoEvents, so this covers the way through
  // the message loop, which the direct WM_HSCROLL tests leave out.
  PostKey(form.bar.Hwnd(), VK_RIGHT);
  DoEvents();
  EXPECT_EQ(form.bar.Value(), 1);
  EXPECT_EQ(form.changes, std::vector<int>{1});
}

TEST(ScrollBarReload, AReloadedFormStartsFromTheDesignValues) {
  ScrollBarForm form;
  form.Show();
  form.bar.SetValue(90);
  form.Unload();
  // Nothing shows the form again after Unload. The value is read first, and the form is then
  // expected to be loaded, with the 90 from before forgotten. Keep this read ahead of the IsLoaded
  // check.
  EXPECT_EQ(form.bar.Value(), 0);
  EXPECT_TRUE(form.IsLoaded());
}

// ---------------------------------------------------------------------------------------
// Push button and check box

class ClickForm : public EventForm {
 public:
  ClickForm() : EventForm(TestFormDesign()) {
    button.onClick = [this] { ++clicks; };
    // Stores the value as the handler finds it, which lets the test see whether the box changed
    // before or after Click ran.
    box.onClick = [this] { seenValues.push_back(box.Value()); };
  }
  Button button{*this, {120, 1320, 855, 255}, {.caption = u"Generate", .font = {u"Small Fonts", 6.0f}}};
  CheckBox box{*this, {120, 2270, 855, 210}, {.caption = u"Bold"}};
  int clicks = 0;
  std::vector<CheckState> seenValues;
};

// Writing true acts like a press and runs Click before the write returns, while writing false
// leaves the count alone. BM_CLICK then presses the button the way Windows does, so both routes
// must end in the same handler, once each.
TEST(ButtonValue, TrueRunsClickInsideTheWriteFalseNothing) {
  ClickForm form;
  form.Show();
  form.button.SetValue(true);
  EXPECT_EQ(form.clicks, 1);
  form.button.SetValue(false);
  EXPECT_EQ(form.clicks, 1);
  SendMessageW(form.button.Hwnd(), BM_CLICK, 0, 0);
  EXPECT_EQ(form.clicks, 2);
  EXPECT_EQ(form.button.Caption(), u"Generate");
}

// The two clicks go from Unchecked to Checked and back. If Click ran ahead of the change, the list
// would hold the same two values in the opposite order.
TEST(CheckBoxValue, HasAlreadyChangedWhenClickRuns) {
  ClickForm form;
  form.Show();
  EXPECT_EQ(form.box.Value(), CheckState::Unchecked);
  SendMessageW(form.box.Hwnd(), BM_CLICK, 0, 0);
  SendMessageW(form.box.Hwnd(), BM_CLICK, 0, 0);
  EXPECT_EQ(form.seenValues, (std::vector<CheckState>{CheckState::Checked, CheckState::Unchecked}));
}

// ---------------------------------------------------------------------------------------
// Text boxes

class TextForm : public EventForm {
 public:
  TextForm() : EventForm(TestFormDesign()) {
    button.onClick = [this] { ++defaultClicks; };
    exit.onClick = [this] { ++exits; };
  }
  // The menu has to be declared before its item, because members are built in the order of
  // declaration and the item's constructor takes the menu.
  Menu file{*this, u"&File"};
  // Ctrl+X is also the cut key of an edit control. The shortcut tests depend on this clash.
  MenuItem exit{file, u"E&xit", 'X'};
  TextBox input{*this,
                {1080, 1320, 2775, 255},
                {.text = u"Text To Fade...", .maxLength = static_cast<int>(kMaxFadeTextUnits)}};
  // The order input, markup, button is the order in which the controls are created, and the
  // wrapping test expects the tab key to follow it.
  TextView markup{*this, {1080, 1620, 2775, 1300}};
  // As the default button it should be pressed by Enter from the one-line box, but not from the
  // multi-line one, which needs the key itself.
  Button button{*this, {120, 1320, 855, 255}, {.caption = u"Close", .isDefault = true}};
  int defaultClicks = 0;
  int exits = 0;
};

TEST(TextBoxLimit, TheInputBoxHoldsAtMost32767CharactersSetOrPasted) {
  TextForm form;
  form.Show();
  EXPECT_EQ(form.input.Text(), u"Text To Fade...");
  const std::u16string tooLong(40000, u'a');
  // A text that is too long is cut to the limit and not refused, so the first kMaxFadeTextUnits
  // characters remain.
  form.input.SetText(tooLong);
  EXPECT_EQ(form.input.Text(), std::u16string(kMaxFadeTextUnits, u'a'));

  // Empties the box so that the paste has the full limit to fill. With the box still full, the
  // size check would hold even if nothing had been pasted.
  form.input.SetText(u"");
  ASSERT_TRUE(test::PutOnClipboard(std::u16string(40000, u'b'), form.Hwnd()));
  SendMessageW(form.input.Hwnd(), WM_PASTE, 0, 0);
  EXPECT_EQ(form.input.Text().size(), kMaxFadeTextUnits);

  // Full: a typed character is refused.
  SendMessageW(form.input.Hwnd(), EM_SETSEL, kMaxFadeTextUnits, kMaxFadeTextUnits);
  SendMessageW(form.input.Hwnd(), WM_CHAR, L'c', 1);
  EXPECT_EQ(form.input.Text().size(), kMaxFadeTextUnits);
}

TEST(TextBoxLimit, TheMarkupBoxHoldsTheLongestMarkupAndStaysEditable) {
  TextForm form;
  form.Show();
  std::u16string markup;
  // An element is 28 characters long: 20 for the opening tag, 1 for the letter and 7 for the
  // closing tag. 32767 elements make 32767 * 28 = 917476, so the loop stops exactly there and the
  // resize cuts nothing.
  const std::u16string element = u"<Font Color=#12AB34>x</Font>";
  while (markup.size() < 917476) markup += element;
  markup.resize(917476);
  form.markup.SetText(markup);
  EXPECT_EQ(form.markup.Text(), markup);

  SendMessageW(form.markup.Hwnd(), EM_SETSEL, 917476, 917476);
  // An edit control has a limit for typed text that is separate from what a program may set, by
  // default about 32K characters. The added character, which brings the size to 917477, shows that
  // the box still takes typing at this length.
  SendMessageW(form.markup.Hwnd(), WM_CHAR, L'!', 1);
  const std::u16string edited = form.markup.Text();
  EXPECT_EQ(edited.size(), 917477u);
  EXPECT_EQ(edited.back(), u'!');
}

TEST(TextBoxWrap, ShortAndVeryLongTextBothWrapInTheSameWindow) {
  TextForm form;
  form.Show();
  const HWND box = form.markup.Hwnd();
  // Each round adds 58 characters, with spaces as places to break the line. The short text
  // therefore ends at 35 * 58 = 2030 characters and the long one at 345 * 58 = 20010, nearly ten
  // times as many. That leaves room for the check of more than five times the lines.
  const std::u16string words = u"<Font Color=#12AB34>x</Font> <Font Color=#12AB34>y</Font> ";
  std::u16string shortText;
  while (shortText.size() < 2000) shortText += words;
  // The focus is set before the texts are written, so that the check further down can tell whether
  // writing a long text takes it away.
  SetFocus(box);
  form.markup.SetText(shortText);
  const LRESULT shortLines = SendMessageW(box, EM_GETLINECOUNT, 0, 0);
  EXPECT_GT(shortLines, 5);

  std::u16string longText;
  while (longText.size() < 20000) longText += words;
  form.markup.SetText(longText);
  // A box that made itself a new window for long text would have to carry over its focus, tab
  // position and place. The checks that follow look at these one by one.
  EXPECT_EQ(form.markup.Hwnd(), box) << "the box keeps its window";
  EXPECT_GT(SendMessageW(box, EM_GETLINECOUNT, 0, 0), shortLines * 5);
  EXPECT_EQ(form.markup.Text(), longText);
  EXPECT_EQ(GetFocus(), box);
  EXPECT_EQ(GetNextDlgTabItem(form.Hwnd(), form.input.Hwnd(), FALSE), box);
  EXPECT_EQ(GetNextDlgTabItem(form.Hwnd(), box, FALSE), form.button.Hwnd());
  RECT place{};
  GetWindowRect(box, &place);
  // A RECT is laid out as two points, so a count of 2 converts both corners from the screen to the
  // form's client area.
  MapWindowPoints(HWND_DESKTOP, form.Hwnd(), reinterpret_cast<POINT*>(&place), 2);
  EXPECT_EQ(place.left, TwipsToPixelsX(1080));
  EXPECT_EQ(place.top, TwipsToPixelsY(1620));
  PostKey(box, VK_ESCAPE);
  DoEvents();
  EXPECT_TRUE(form.IsLoaded());
}

// The caret stands between the two letters, so the break shows as \r\n in the middle. The key goes
// through the message loop, where a default button could take it, and the click count proves that
// it did not.
TEST(TextBoxKeys, EnterInTheMultiLineBoxBreaksTheLineAndPressesNothing) {
  TextForm form;
  form.Show();
  form.markup.SetText(u"ab");
  SetFocus(form.markup.Hwnd());
  SendMessageW(form.markup.Hwnd(), EM_SETSEL, 1, 1);
  PostKey(form.markup.Hwnd(), VK_RETURN);
  DoEvents();
  EXPECT_EQ(form.markup.Text(), u"a\r\nb");
  EXPECT_EQ(form.defaultClicks, 0);
}

TEST(TextBoxKeys, EscInTheMultiLineBoxLeavesTheFormOpen) {
  TextForm form;
  form.Show();
  SetFocus(form.markup.Hwnd());
  PostKey(form.markup.Hwnd(), VK_ESCAPE);
  DoEvents();
  EXPECT_TRUE(form.IsLoaded());
  // Not only does the form stay open, it was never even asked whether it may close.
  EXPECT_EQ(form.queryUnloads, 0);
}

// The reverse of the multi-line case: here Enter goes to the default button, and the unchanged
// text shows that the box did not take the key as input as well.
TEST(DefaultButton, EnterInTheOneLineBoxPressesIt) {
  TextForm form;
  form.Show();
  SetFocus(form.input.Hwnd());
  PostKey(form.input.Hwnd(), VK_RETURN);
  DoEvents();
  EXPECT_EQ(form.defaultClicks, 1);
  EXPECT_EQ(form.input.Text(), u"Text To Fade...");
}

// ---------------------------------------------------------------------------------------
// Menu shortcuts

TEST(MenuShortcut, CtrlXInAFocusedEditRunsTheCommandAndCutsNothing) {
  TextForm form;
  form.Show();
  SetFocus(form.input.Hwnd());
  // 0 and -1 select the whole text. A cut that slipped through would then empty the box and
  // replace the clipboard, and both would be noticed below.
  SendMessageW(form.input.Hwnd(), EM_SETSEL, 0, -1);
  ASSERT_TRUE(test::PutOnClipboard(u"clipboard before", form.Hwnd()));
  {
    // The block keeps this object alive while the key is posted and handled, and ends it before
    // the paste. DoEvents has to stay inside, since the shortcut depends on Ctrl being down when
    // the message is processed.
    HeldKeys control{VK_CONTROL};
    PostKey(form.input.Hwnd(), 'X');
    DoEvents();
  }
  EXPECT_EQ(form.exits, 1);
  EXPECT_EQ(form.input.Text(), u"Text To Fade...");
  // Pasting at the very start puts the clipboard's content in front of the old text, which makes
  // visible that the clipboard still holds what the test put there.
  SendMessageW(form.input.Hwnd(), EM_SETSEL, 0, 0);
  SendMessageW(form.input.Hwnd(), WM_PASTE, 0, 0);
  EXPECT_EQ(form.input.Text(), u"clipboard beforeText To Fade...");
}

TEST(MenuShortcut, TheMenuShowsTheShortcutAndChoosingTheItemRunsIt) {
  TextForm form;
  form.Show();
  HMENU bar = GetMenu(form.Hwnd());
  ASSERT_NE(bar, nullptr);
  wchar_t text[64]{};
  // With MF_BYPOSITION the 0 is an index and not a command id.
  GetMenuStringW(bar, 0, text, 64, MF_BYPOSITION);
  EXPECT_STREQ(text, L"&File");
  GetMenuStringW(GetSubMenu(bar, 0), 0, text, 64, MF_BYPOSITION);
  // In a Windows menu the tab character moves what follows into the column for shortcuts.
  EXPECT_STREQ(text, L"E&xit\tCtrl+X");
  // A menu choice reaches the window as WM_COMMAND with the item's id in the low word, and 0 in
  // both the high word and lParam.
  SendMessageW(form.Hwnd(), WM_COMMAND, MAKEWPARAM(form.exit.Id(), 0), 0);
  EXPECT_EQ(form.exits, 1);
}

// ---------------------------------------------------------------------------------------
// Tab order

class TabForm : public EventForm {
 public:
  // The members below are created in the order of their declaration, and the test takes that as
  // the tab order. Moving a member changes what is tested. The label stands between two scroll
  // bars so that a tab stop on it would be noticed.
  TabForm() : EventForm(TestFormDesign()) {}
  ScrollBar red{*this, {120, 645, 1095, 200}, {.max = 255}};
  Label caption{*this, {675, 120, 390, 165}, {.caption = u"Red: 0"}};
  ScrollBar green{*this, {120, 855, 1095, 200}, {.max = 255}};
  Button generate{*this, {120, 1320, 855, 255}, {.caption = u"Generate"}};
  CheckBox bold{*this, {120, 2270, 855, 210}, {.caption = u"Bold"}};
  TextBox input{*this, {1080, 1320, 2775, 255}, {}};
  TextView markup{*this, {1080, 1620, 2775, 1300}};
  PictureBox preview{*this, {120, 2970, 3735, 330}, {}};
};

TEST(TabOrder, FollowsCreationOrderBothWaysAndSkipsLabels) {
  TabForm form;
  form.Show();
  // The label is left out on purpose, which makes seven stops.
  const std::vector<HWND> order{form.red.Hwnd(),   form.green.Hwnd(),  form.generate.Hwnd(), form.bold.Hwnd(),
                                form.input.Hwnd(), form.markup.Hwnd(), form.preview.Hwnd()};
  // The first tab stop has the focus when the form opens.
  DoEvents();
  EXPECT_EQ(GetFocus(), order.front());
  for (std::size_t i = 1; i < order.size(); ++i) {
    PostKey(GetFocus(), VK_TAB);
    DoEvents();
    // Stops at the first wrong control, because every later step starts from wherever the focus
    // is.
    ASSERT_EQ(GetFocus(), order[i]) << "tab " << i;
  }
  // From the last stop the key wraps round to the first.
  PostKey(GetFocus(), VK_TAB);
  DoEvents();
  EXPECT_EQ(GetFocus(), order.front());

  // Stays in force to the end of the test, so both following tabs go backwards: first from the
  // first stop round to the last, then to order[5], the markup box.
  HeldKeys shift{VK_SHIFT};
  PostKey(GetFocus(), VK_TAB);
  DoEvents();
  EXPECT_EQ(GetFocus(), order.back());
  PostKey(GetFocus(), VK_TAB);
  DoEvents();
  EXPECT_EQ(GetFocus(), order[order.size() - 2]);
}

TEST(TabOrder, TheFocusComesBackAfterMinimiseAndRestore) {
  TabForm form;
  form.Show();
  DoEvents();
  // The input box is not the first tab stop. A form that simply focused its first control after
  // being restored would fail here.
  SetFocus(form.input.Hwnd());
  form.SetWindowState(FormState::Minimized);
  form.SetWindowState(FormState::Normal);
  DoEvents();
  EXPECT_EQ(GetFocus(), form.input.Hwnd());
}

// ---------------------------------------------------------------------------------------
// Labels

constexpr COLORREF kRed = RGB(255, 0, 0);

class LabelForm : public EventForm {
 public:
  LabelForm() : EventForm(TestFormDesign()) {
    // A stripe under the value label shows whether the label lets the form through.
    paint = [this] {
      // The lines lie 15 twips apart, which is one pixel at 96 dpi, so they form a solid block. It
      // covers 600 to 1400 across and 100 to 295 down, and so surrounds the value label, which
      // starts at 675, 120.
      for (int y = 100; y < 300; y += 15)
        Line(600, static_cast<float>(y), 1400, static_cast<float>(y), RGB(0, 0, 200));
    };
    link.onClick = [this] { ++linkClicks; };
  }
  Label value{*this, {675, 120, 390, 165}, {.caption = u"Red: 0", .foreColor = kRed, .autoSize = true}};
  Label paragraph{*this,
                  {120, 1200, 1500, 1935},
                  {.caption = u"This program allows you to easily fade text colors in HTML documents.",
                   .font = {u"Arial", 8.25f}}};
  Label link{*this,
             {120, 2000, 1860, 300},
             {.caption = u"Velmar's Domain",
              .foreColor = RGB(0, 0, 255),
              .autoSize = true,
              .font = {u"MS Sans Serif", 12.0f, true, false, true},
              .cursor = LoadCursorW(nullptr, IDC_HAND)}};
  // Under the paragraph's lower part, where its text does not reach.
  Button button{*this, {1000, 2700, 1000, 375}, {.caption = u"Close About Dialog"}};
  int linkClicks = 0;
};

// Gives a control's rectangle in its parent's client coordinates, the same ones in which Pixels of
// the form are addressed. The result can thus be passed straight to Count or At.
RECT PlaceOf(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

TEST(LabelCaption, ShowsTheTextInItsColorOverTheForm) {
  LabelForm form;
  form.Show();
  // Brings the window up to date before its pixels are read. In tests where a property write
  // follows, the writes themselves must do the repainting, so no second call comes after them.
  RepaintNow(form.Hwnd());
  const RECT place = PlaceOf(form.value.Hwnd());
  const Pixels pixels(form.Hwnd());
  EXPECT_GT(pixels.Count(kRed, place), 0);
  // Between the letters the stripes of the form show through.
  EXPECT_GT(pixels.Count(RGB(0, 0, 200), place), 0);
  EXPECT_EQ(form.value.Caption(), u"Red: 0");
}

TEST(LabelCaption, AutoSizeFollowsTheTextAndAShorterOneLeavesNoTrace) {
  LabelForm form;
  form.Show();
  RepaintNow(form.Hwnd());
  const RECT first = PlaceOf(form.value.Hwnd());
  form.value.SetCaption(u"Red: 255 and a much longer tail");
  const RECT longer = PlaceOf(form.value.Hwnd());
  // The label grows to the right only. Its top left corner stays where the design put it.
  EXPECT_GT(longer.right - longer.left, first.right - first.left);
  EXPECT_EQ(longer.left, first.left);
  EXPECT_EQ(longer.top, first.top);

  form.value.SetCaption(u"R");
  const RECT shorter = PlaceOf(form.value.Hwnd());
  EXPECT_LT(shorter.right, first.right);
  // The tail of the long caption is gone without any further repaint by the test.
  const Pixels pixels(form.Hwnd());
  // The strip between the new right edge and the old one held red letters a moment ago. Red left
  // in it would mean that the form was not redrawn where the label shrank away.
  RECT tail = longer;
  tail.left = shorter.right + 1;
  EXPECT_EQ(pixels.Count(kRed, tail), 0);
  EXPECT_GT(pixels.Count(kRed, shorter), 0);
}

TEST(LabelCaption, ANewCaptionLooksAsIfTheFormWerePaintedAfresh) {
  LabelForm form;
  form.Show();
  RepaintNow(form.Hwnd());
  form.paragraph.SetCaption(u"Simply select the RGB colors you would like to fade.");
  // Taken directly after the write and compared with a picture taken after a full repaint. Remains
  // of the old, longer caption, or new letters drawn over old ones, would show as differing
  // pixels.
  const Pixels written(form.Hwnd());
  RepaintNow(form.Hwnd());
  const Pixels repainted(form.Hwnd());
  const RECT place = PlaceOf(form.paragraph.Hwnd());
  int differing = 0;
  for (int y = place.top; y < place.bottom; ++y) {
    // The comparison yields 0 or 1, so the sum is the number of pixels that differ.
    for (int x = place.left; x < place.right; ++x) differing += written.At(x, y) != repainted.At(x, y);
  }
  EXPECT_EQ(differing, 0);
}

TEST(LabelCaption, ANewColorRepaintsTheText) {
  LabelForm form;
  form.Show();
  RepaintNow(form.Hwnd());
  form.value.SetForeColor(RGB(0, 160, 0));
  const Pixels pixels(form.Hwnd());
  const RECT place = PlaceOf(form.value.Hwnd());
  // No red may remain: the text has to be replaced, not drawn over in a way that leaves the old
  // color at its edges.
  EXPECT_EQ(pixels.Count(kRed, place), 0);
  EXPECT_GT(pixels.Count(RGB(0, 160, 0), place), 0);
}

TEST(LabelCaption, LongTextWrapsAtTheLabelsWidth) {
  LabelForm form;
  form.Show();
  RepaintNow(form.Hwnd());
  const RECT place = PlaceOf(form.paragraph.Hwnd());
  const Pixels pixels(form.Hwnd());
  // The paragraph names no color of its own, so its text is looked for in the system's color for
  // button text.
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  // Text on the second line, nothing right of the label.
  const int lineHeight = TwipsToPixelsY(165);
  // 8.25 points are 165 twips, or 11 pixels at 96 dpi. The rectangle skips the first such line and
  // covers the next two, so text found in it must have wrapped. The strip of 40 pixels to the
  // right would catch text that ran on.
  EXPECT_GT(pixels.Count(text, {place.left, place.top + lineHeight, place.right, place.top + 3 * lineHeight}),
            0);
  EXPECT_EQ(pixels.Count(text, {place.right, place.top, place.right + 40, place.top + 3 * lineHeight}), 0);
}

TEST(LabelMouse, ALinkTakesClicksAndShowsItsCursor) {
  LabelForm form;
  form.Show();
  HWND link = form.link.Hwnd();
  PostMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  DoEvents();
  EXPECT_EQ(form.linkClicks, 1);

  // Windows sends this message when the mouse moves over a window, with the hit test in the low
  // word and the mouse message in the high word. The handles can be compared because LoadCursorW
  // returns the same shared handle for a system cursor each time.
  SendMessageW(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
}

TEST(LabelMouse, APlainLabelOverAButtonLetsTheButtonHaveTheMouse) {
  LabelForm form;
  form.Show();
  DoEvents();
  // The paragraph reaches over the top of the button.
  const RECT button = PlaceOf(form.button.Hwnd());
  const RECT paragraph = PlaceOf(form.paragraph.Hwnd());
  // Without a real overlap the check at the end would prove nothing, so the layout is confirmed
  // first.
  ASSERT_LT(button.left, paragraph.right);
  ASSERT_LT(button.top, paragraph.bottom);
  // At 96 dpi this is (66 + 108) / 2 = 87 across and 180 + 3 = 183 down, a point inside both
  // controls. The paragraph has no onClick, unlike the link, and must leave the mouse to the
  // button.
  POINT inBoth{(button.left + paragraph.right) / 2, button.top + 3};
  ClientToScreen(form.Hwnd(), &inBoth);
  EXPECT_EQ(WindowFromPoint(inBoth), form.button.Hwnd());
}

// ---------------------------------------------------------------------------------------
// Picture box as a control

class PictureForm : public EventForm {
 public:
  PictureForm() : EventForm(TestFormDesign()) {
    preview.onClick = [this] { ++clicks; };
  }
  PictureBox swatch{
      *this, {120, 120, 495, 495}, {.backColor = RGB(0, 0, 0), .font = {u"MS Sans Serif", 8.25f}}};
  PictureBox preview{
      *this, {120, 2970, 3735, 330}, {.backColor = 0, .toolTip = u"Click to set background color."}};
  int clicks = 0;
};

TEST(PictureBoxBackColor, TakesEffectAtOnce) {
  PictureForm form;
  form.Show();
  RepaintNow(form.Hwnd());
  EXPECT_EQ(Pixels(form.swatch.Hwnd()).At(5, 5), RGB(0, 0, 0));
  form.swatch.SetBackColor(RGB(37, 99, 200));
  EXPECT_EQ(form.swatch.BackColor(), RGB(37, 99, 200));
  const Pixels pixels(form.swatch.Hwnd());
  // Every pixel of the client area must have the new color, with no repaint requested by the test
  // after the write.
  EXPECT_EQ(pixels.Count(RGB(37, 99, 200), {0, 0, pixels.Width(), pixels.Height()}),
            pixels.Width() * pixels.Height());
}

TEST(PictureBoxMouse, AClickInsideRaisesClickAReleaseOutsideDoesNot) {
  PictureForm form;
  form.Show();
  HWND box = form.preview.Hwnd();
  SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
  EXPECT_EQ(form.clicks, 1);
  SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  // The box is 330 twips high, 22 pixels at 96 dpi, so y = 500 lies far below it. A press that
  // ends there is abandoned and the count stays at 1.
  SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(10, 500));
  EXPECT_EQ(form.clicks, 1);
}

// Callback for EnumThreadWindows. It stores the first tooltip window in the HWND that `found`
// points to and returns FALSE to end the search. If there is none, that HWND keeps its old value,
// so the caller has to set it to null first.
BOOL CALLBACK FindToolTip(HWND hwnd, LPARAM found) {
  wchar_t className[64]{};
  GetClassNameW(hwnd, className, 64);
  if (lstrcmpiW(className, TOOLTIPS_CLASSW) == 0) {
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  return TRUE;
}

TEST(PictureBoxToolTip, CarriesTheText) {
  PictureForm form;
  form.Show();
  HWND toolTip = nullptr;
  // A tooltip is a top-level window owned by the form and not a child of it, so it is found among
  // the thread's windows.
  EnumThreadWindows(GetCurrentThreadId(), FindToolTip, reinterpret_cast<LPARAM>(&toolTip));
  ASSERT_NE(toolTip, nullptr);
  EXPECT_EQ(GetWindow(toolTip, GW_OWNER), form.Hwnd());
  wchar_t text[80]{};
  TTTOOLINFOW tool{};
  // Comctl32 before version 6 rejects the longer structure of the newer headers. This size is
  // accepted by both.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = form.Hwnd();
  // A tooltip identifies a tool by the window and the id together, and here the id is the
  // control's handle. If the pair did not match, the buffer would stay empty and the comparison
  // would fail.
  tool.uId = reinterpret_cast<UINT_PTR>(form.preview.Hwnd());
  tool.lpszText = text;
  SendMessageW(toolTip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
  EXPECT_STREQ(text, L"Click to set background color.");
}

}  // namespace
}  // namespace huesway::win
