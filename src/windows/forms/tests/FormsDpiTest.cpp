// The main window and the About window moved to screens of 144 and 192 dpi (WM_DPICHANGED, as the
// system sends it to a per-monitor aware program): the client areas keep their size in twips, every
// control takes its place at the new DPI, the text grows with the layout, the caption painter reads
// its metrics and font at the new DPI, and coming back restores the first layout.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "DpiChange.h"
#include "Form1.h"
#include "Form2.h"
#include "Gradient.h"
#include "MainWindowFixture.h"
#include "MessageLoop.h"
#include "SystemFunctions.h"

namespace huesway::win {
namespace {

using test::ClientSize;
using test::PixelsAt;
using test::PlaceInParent;
using test::TextFont;
using test::TextFontOf;

// How a control is placed: exactly at its twips, or at its left and top and sized to its text.
enum class Sizing { Fixed, ToText };

// Whether the control shows text in a font of its window: none (bars, picture boxes), text, or
// the labels' and buttons' text, which must grow at least as much as the layout nearly does.
enum class Text { None, Shown, Watched };

struct Placed {
  std::string name;
  HWND window;
  TwipsRect place;
  Sizing sizing;
  Text text;
};

// Everything both windows show, where the windows' design puts it: each control's own place.
Placed Entry(std::string name, Control& control, Sizing sizing, Text text) {
  return {std::move(name), control.Hwnd(), control.Place(), sizing, text};
}

std::vector<Placed> MainWindowLayout(Form1& main) {
  std::vector<Placed> layout;
  for (std::size_t i = 0; i < kChannelCount; ++i) {
    layout.push_back(Entry("bar " + std::to_string(i), main.Bar(i), Sizing::Fixed, Text::None));
  }
  layout.push_back(Entry("Command1", main.Command1, Sizing::Fixed, Text::Watched));
  layout.push_back(Entry("Command2", main.Command2, Sizing::Fixed, Text::Watched));
  layout.push_back(Entry("Command3", main.Command3, Sizing::Fixed, Text::Watched));
  layout.push_back(Entry("bold", main.bold, Sizing::Fixed, Text::Shown));
  layout.push_back(Entry("italic", main.italic, Sizing::Fixed, Text::Shown));
  layout.push_back(Entry("underline", main.underline, Sizing::Fixed, Text::Shown));
  layout.push_back(Entry("Text1", main.Text1, Sizing::Fixed, Text::Shown));
  layout.push_back(Entry("Text2", main.Text2, Sizing::Fixed, Text::Shown));
  for (std::size_t stop = 0; stop < kStopCount; ++stop) {
    layout.push_back(Entry("swatch " + std::to_string(stop), main.Swatch(stop), Sizing::Fixed, Text::None));
  }
  layout.push_back(Entry("Picture4", main.Picture4, Sizing::Fixed, Text::None));
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    layout.push_back(Entry("value label " + std::to_string(channel), main.ChannelLabel(channel),
                           Sizing::ToText, Text::Watched));
  }
  return layout;
}

std::vector<Placed> AboutWindowLayout(Form2& about) {
  return {Entry("Label1", about.Label1, Sizing::Fixed, Text::Watched),
          Entry("Label2", about.Label2, Sizing::ToText, Text::Watched),
          Entry("Command1", about.Command1, Sizing::Fixed, Text::Watched)};
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The size a label sized to its text has: its text's extent in its font, on one line.
SIZE TextExtent(HWND label) {
  const std::wstring text = TextOf(label);
  const win::WindowDc dc(label, win::WindowDc::Area::Client);
  const win::SelectScope selected(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  RECT measured{};
  DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &measured,
            DT_CALCRECT | DT_EXPANDTABS | DT_LEFT);
  return SIZE{measured.right, measured.bottom};
}

struct Seen {
  RECT window;
  SIZE client;
  std::vector<RECT> places;
  std::vector<TextFont> fonts;
};

Seen Look(HWND form, const std::vector<Placed>& layout) {
  Seen seen;
  GetWindowRect(form, &seen.window);
  seen.client = ClientSize(form);
  for (const Placed& control : layout) {
    seen.places.push_back(PlaceInParent(control.window));
    seen.fonts.push_back(TextFontOf(control.window));
  }
  return seen;
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// What every control of a window must show at `dpi`, against what it showed before.
void ExpectLaidOutAt(int dpi, const std::vector<Placed>& layout, const Seen& before, int beforeDpi) {
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const Placed& control = layout[i];
    SCOPED_TRACE(control.name);
    const RECT place = PlaceInParent(control.window);
    const RECT designed =
        PixelsAt(control.place.left, control.place.top, control.place.width, control.place.height, dpi);
    if (control.sizing == Sizing::Fixed) {
      EXPECT_TRUE(EqualRect(&place, &designed)) << Describe(place) << " instead of " << Describe(designed);
    } else {
      EXPECT_EQ(place.left, designed.left);
      EXPECT_EQ(place.top, designed.top);
      const SIZE text = TextExtent(control.window);
      EXPECT_EQ(place.right - place.left, text.cx);
      EXPECT_EQ(place.bottom - place.top, text.cy);
    }
    if (control.text == Text::None) continue;
    const TextFont font = TextFontOf(control.window);
    EXPECT_NEAR(font.characterHeight, before.fonts[i].characterHeight * dpi / double(beforeDpi), 1);
    if (control.text == Text::Watched && dpi > beforeDpi) {
      EXPECT_GE(font.characterHeight, before.fonts[i].characterHeight * 1.4);
    }
  }
}

class WindowsAtDpi : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    formtest::ShowMainWindow(main, about);
    ASSERT_TRUE(main.IsLoaded());
    systemDpi = static_cast<int>(SystemDpi());
    ASSERT_EQ(main.Dpi(), systemDpi);
  }

  void TearDown() override {
    about.Unload();
    main.Unload();
    DoEvents();
    RemoveCaptionPainter();
  }

  static void MoveTo(Form& form, int dpi) {
    RECT suggested = test::ScaledWindowRect(form.Hwnd(), form.Dpi(), dpi);
    OffsetRect(&suggested, -40, -30);
    test::SendDpiChange(form.Hwnd(), dpi, suggested);
    DoEvents();
    RECT now{};
    GetWindowRect(form.Hwnd(), &now);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
  }

  static void ExpectCaptionPainterAt(HWND window, int dpi) {
    const CaptionPainterState& state = GetCaptionPainterState();
    ASSERT_EQ(state.HookedWindow, window);
    EXPECT_EQ(state.WindowDpi, static_cast<UINT>(dpi));
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(NonClientMetricsForDpi(metrics, static_cast<UINT>(dpi)));
    EXPECT_EQ(state.CaptionLogFont.lfHeight, metrics.lfSmCaptionFont.lfHeight);
  }

  Form1 main;
  Form2 about{main};
  int systemDpi = 96;
};

TEST_P(WindowsAtDpi, MainWindowLaysItselfOutAtTheNewDpi) {
  const int dpi = GetParam();
  const std::vector<Placed> layout = MainWindowLayout(main);
  const Seen before = Look(main.Hwnd(), layout);
  ExpectLaidOutAt(systemDpi, layout, before, systemDpi);

  MoveTo(main, dpi);
  EXPECT_EQ(main.Dpi(), dpi);
  const SIZE client = ClientSize(main.Hwnd());
  EXPECT_EQ(client.cx, PixelsAt(3990, dpi));
  EXPECT_EQ(client.cy, PixelsAt(3345, dpi));
  ExpectLaidOutAt(dpi, layout, before, systemDpi);
  ExpectCaptionPainterAt(main.Hwnd(), dpi);

  // A label that changes its text sizes itself in the new font.
  main.blue3.SetValue(201);
  EXPECT_EQ(TextOf(main.Label3[2].Hwnd()), L"Blue: 201");
  const RECT label = PlaceInParent(main.Label3[2].Hwnd());
  EXPECT_EQ(label.right - label.left, TextExtent(main.Label3[2].Hwnd()).cx);
}

TEST_P(WindowsAtDpi, AboutWindowLaysItselfOutAtTheNewDpi) {
  main.about.onClick();
  DoEvents();
  ASSERT_TRUE(about.IsLoaded());
  const int dpi = GetParam();
  const std::vector<Placed> layout = AboutWindowLayout(about);
  const Seen before = Look(about.Hwnd(), layout);

  MoveTo(about, dpi);
  EXPECT_EQ(about.Dpi(), dpi);
  const SIZE client = ClientSize(about.Hwnd());
  EXPECT_EQ(client.cx, PixelsAt(4815, dpi));
  EXPECT_EQ(client.cy, PixelsAt(2355, dpi));
  ExpectLaidOutAt(dpi, layout, before, systemDpi);
  ExpectCaptionPainterAt(about.Hwnd(), dpi);

  // The link, sized to its text, still ends before the button beside it begins.
  const RECT link = PlaceInParent(about.Label2.Hwnd());
  const RECT button = PlaceInParent(about.Command1.Hwnd());
  EXPECT_LE(link.right, button.left);
}

TEST_P(WindowsAtDpi, ComingBackGivesBothWindowsTheirFirstLayout) {
  const std::vector<Placed> mainLayout = MainWindowLayout(main);
  const Seen mainFirst = Look(main.Hwnd(), mainLayout);
  MoveTo(main, GetParam());
  test::SendDpiChange(main.Hwnd(), systemDpi, mainFirst.window);
  DoEvents();
  const Seen mainBack = Look(main.Hwnd(), mainLayout);

  main.about.onClick();
  DoEvents();
  const std::vector<Placed> aboutLayout = AboutWindowLayout(about);
  const Seen aboutFirst = Look(about.Hwnd(), aboutLayout);
  MoveTo(about, GetParam());
  test::SendDpiChange(about.Hwnd(), systemDpi, aboutFirst.window);
  DoEvents();
  const Seen aboutBack = Look(about.Hwnd(), aboutLayout);

  for (const auto& [first, back, layout] :
       {std::tie(mainFirst, mainBack, mainLayout), std::tie(aboutFirst, aboutBack, aboutLayout)}) {
    EXPECT_TRUE(EqualRect(&back.window, &first.window));
    for (std::size_t i = 0; i < layout.size(); ++i) {
      SCOPED_TRACE(layout[i].name);
      EXPECT_TRUE(EqualRect(&back.places[i], &first.places[i]));
      EXPECT_EQ(back.fonts[i].requestedHeight, first.fonts[i].requestedHeight);
      EXPECT_EQ(back.fonts[i].face, first.fonts[i].face);
    }
  }
  ExpectCaptionPainterAt(about.Hwnd(), systemDpi);
}

INSTANTIATE_TEST_SUITE_P(Dpis, WindowsAtDpi, ::testing::Values(144, 192),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::to_string(param.param) + "dpi";
                         });

}  // namespace
}  // namespace huesway::win
