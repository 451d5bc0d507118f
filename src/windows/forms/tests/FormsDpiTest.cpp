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
#include "Gradient.h"
#include "MainWindowFixture.h"
#include "SystemFunctions.h"
#include "forms/Form1.h"
#include "forms/Form2.h"
#include "toolkit/MessageLoop.h"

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

// Everything both windows show, where the windows' design puts it.
std::vector<Placed> MainWindowLayout(Form1& main) {
  std::vector<Placed> layout;
  ScrollBar* bars[] = {&main.red1,  &main.green1, &main.blue1,  &main.red2, &main.green2,
                       &main.blue2, &main.red3,   &main.green3, &main.blue3};
  const int columns[] = {120, 1440, 2760};
  const int barTops[] = {645, 855, 1065};
  for (int i = 0; i < 9; ++i) {
    layout.push_back({"bar " + std::to_string(i),
                      bars[i]->Hwnd(),
                      {columns[i / 3], barTops[i % 3], 1095, 200},
                      Sizing::Fixed,
                      Text::None});
  }
  layout.push_back({"Command1", main.Command1.Hwnd(), {120, 1320, 855, 255}, Sizing::Fixed, Text::Watched});
  layout.push_back({"Command2", main.Command2.Hwnd(), {120, 1620, 855, 255}, Sizing::Fixed, Text::Watched});
  layout.push_back({"Command3", main.Command3.Hwnd(), {120, 1920, 855, 255}, Sizing::Fixed, Text::Watched});
  layout.push_back({"bold", main.bold.Hwnd(), {120, 2270, 855, 210}, Sizing::Fixed, Text::Shown});
  layout.push_back({"italic", main.italic.Hwnd(), {120, 2470, 855, 210}, Sizing::Fixed, Text::Shown});
  layout.push_back({"underline", main.underline.Hwnd(), {120, 2680, 855, 210}, Sizing::Fixed, Text::Shown});
  layout.push_back({"Text1", main.Text1.Hwnd(), {1080, 1320, 2775, 255}, Sizing::Fixed, Text::Shown});
  layout.push_back({"Text2", main.Text2.Hwnd(), {1080, 1620, 2775, 1300}, Sizing::Fixed, Text::Shown});
  PictureBox* swatches[] = {&main.Picture1, &main.Picture2, &main.Picture3};
  for (int stop = 0; stop < 3; ++stop) {
    layout.push_back({"swatch " + std::to_string(stop),
                      swatches[stop]->Hwnd(),
                      {columns[stop], 120, 495, 495},
                      Sizing::Fixed,
                      Text::None});
  }
  layout.push_back({"Picture4", main.Picture4.Hwnd(), {120, 2970, 3735, 330}, Sizing::Fixed, Text::None});
  std::array<Label, 3>* labels[] = {&main.Label1, &main.Label2, &main.Label3};
  const int labelLefts[] = {675, 1995, 3315};
  const int labelTops[] = {120, 270, 435};
  const int labelWidths[] = {390, 510, 420};
  for (int channel = 0; channel < 3; ++channel) {
    for (int stop = 0; stop < 3; ++stop) {
      layout.push_back({"Label" + std::to_string(channel + 1) + "(" + std::to_string(stop) + ")",
                        (*labels[channel])[stop].Hwnd(),
                        {labelLefts[stop], labelTops[channel], labelWidths[channel], 165},
                        Sizing::ToText,
                        Text::Watched});
    }
  }
  return layout;
}

std::vector<Placed> AboutWindowLayout(Form2& about) {
  return {{"Label1", about.Label1.Hwnd(), {120, 120, 4575, 1935}, Sizing::Fixed, Text::Watched},
          {"Label2", about.Label2.Hwnd(), {120, 2000, 1860, 300}, Sizing::ToText, Text::Watched},
          {"Command1", about.Command1.Hwnd(), {2160, 1920, 2535, 375}, Sizing::Fixed, Text::Watched}};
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
