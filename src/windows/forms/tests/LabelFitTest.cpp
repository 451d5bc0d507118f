// The value labels at every DPI a screen commonly has: the widest text each can show ("Green: 255")
// lies inside the label's rectangle and the client area, in a font that is as large as that allows.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "DpiChange.h"
#include "MainWindowFixture.h"
#include "SystemFunctions.h"

namespace huesway::win::formtest {
namespace {

SIZE TextExtent(HWND window, HFONT font, std::u16string_view text) {
  const WindowDc dc(window, WindowDc::Area::Client);
  const SelectScope selected(dc.Get(), font);
  SIZE extent{};
  GetTextExtentPoint32W(dc.Get(), WidePtr(text), static_cast<int>(text.size()), &extent);
  return extent;
}

TEXTMETRICW MetricsOf(HWND window, HFONT font) {
  const WindowDc dc(window, WindowDc::Area::Client);
  const SelectScope selected(dc.Get(), font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc.Get(), &metrics);
  return metrics;
}

int CharacterHeight(HWND window, HFONT font) {
  const TEXTMETRICW metrics = MetricsOf(window, font);
  return metrics.tmHeight - metrics.tmInternalLeading;
}

// A bitmap face has a few sizes only; an outline face any.
bool IsOutline(HWND window, HFONT font) {
  return (MetricsOf(window, font).tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
}

class LabelsAtDpi : public MainWindowTest, public ::testing::WithParamInterface<int> {
 protected:
  void MoveTo(int dpi) {
    test::SendDpiChange(main.Hwnd(), dpi, test::ScaledWindowRect(main.Hwnd(), main.Dpi(), dpi));
    DoEvents();
    ASSERT_EQ(main.Dpi(), dpi);
  }

  // Every value label showing its widest text: each bar at 255.
  void ShowWidestValues() {
    for (ScrollBar* bar : Bars()) bar->SetValue(255);
    DoEvents();
  }
};

TEST_P(LabelsAtDpi, TheWidestValueFitsTheLabelAndTheClientArea) {
  const int dpi = GetParam();
  ASSERT_EQ(main.Dpi(), 96);
  if (dpi != 96) MoveTo(dpi);
  ShowWidestValues();
  const LONG clientRight = test::ClientSize(main.Hwnd()).cx;
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    Label& label = ValueLabel(channel);
    const std::u16string text = label.Caption();
    SCOPED_TRACE(Narrow(text) + " of stop " + std::to_string(channel / 3 + 1) + " at " + std::to_string(dpi));
    ASSERT_EQ(text.substr(text.size() - 3), u"255");
    const RECT place = test::PlaceInParent(label.Hwnd());
    const auto font = reinterpret_cast<HFONT>(SendMessageW(label.Hwnd(), WM_GETFONT, 0, 0));
    const SIZE extent = TextExtent(label.Hwnd(), font, text);
    EXPECT_LE(place.left + extent.cx, place.right) << "the text runs past the label's rectangle";
    EXPECT_LE(extent.cy, place.bottom - place.top) << "the text is taller than the label";
    EXPECT_LE(place.right, clientRight) << "the label runs past the client area's edge";
  }
}

// Where the width leaves room, the text grows with the DPI as the layout does; where it does not,
// one pixel more of height of the outline face would make the widest label too wide for the
// client area. (A bitmap face shows the size nearest the one asked for; it fits, as the test above
// has it, and cannot be a pixel taller.)
TEST_P(LabelsAtDpi, TheTextGrowsAsCloseToTheDpiAsTheWidthAllows) {
  const int dpi = GetParam();
  const int atDesign = CharacterHeight(
      main.Label2[2].Hwnd(), reinterpret_cast<HFONT>(SendMessageW(main.Label2[2].Hwnd(), WM_GETFONT, 0, 0)));
  if (dpi != 96) MoveTo(dpi);
  ShowWidestValues();
  HWND widest = main.Label2[2].Hwnd();  // "Green: 255", nearest the client area's right edge
  const auto font = reinterpret_cast<HFONT>(SendMessageW(widest, WM_GETFONT, 0, 0));
  const int height = CharacterHeight(widest, font);
  const int grown = static_cast<int>(std::lround(atDesign * dpi / 96.0));
  EXPECT_LE(height, grown) << "the text grows no more than the layout";
  LOGFONTW logical{};
  ASSERT_TRUE(GetObjectW(font, sizeof(logical), &logical));
  ASSERT_LT(logical.lfHeight, 0) << "asked for by character height";
  if (-logical.lfHeight < grown && IsOutline(widest, font)) {
    LOGFONTW taller = logical;
    --taller.lfHeight;
    const Font tallerFont(CreateFontIndirectW(&taller));
    const RECT place = test::PlaceInParent(widest);
    const SIZE extent = TextExtent(widest, tallerFont.Get(), main.Label2[2].Caption());
    EXPECT_GT(place.left + extent.cx, test::ClientSize(main.Hwnd()).cx)
        << "a font of " << -taller.lfHeight << " pixels would still fit, yet " << -logical.lfHeight
        << " was asked for";
  }
  // And the growth is real: at least what a third of the DPI's gain gives.
  EXPECT_GE(height * 96 * 3, atDesign * (2 * 96 + dpi)) << height << " pixels against " << atDesign;
}

INSTANTIATE_TEST_SUITE_P(Dpis, LabelsAtDpi, ::testing::Values(96, 120, 144, 168, 192),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::to_string(param.param);
                         });

}  // namespace
}  // namespace huesway::win::formtest
