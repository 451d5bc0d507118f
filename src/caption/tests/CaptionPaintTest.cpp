// The gradient caption as it reaches the screen: band colours by activation, icon, text and font,
// what the window's own non-client painting keeps, size changes and very narrow windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Gdi.h"
#include "Gradient.h"
#include "Pixels.h"
#include "Pump.h"
#include "TestWindows.h"

namespace huesway {
namespace {

using test::Activate;
using test::ExpectedColors;
using test::kIconColor;
using test::kMagenta;
using test::LayoutOf;
using test::Pixels;
using test::ReadBands;
using test::RepaintFrameNow;
using test::Surface;
using test::TestWindow;
using test::TitleBar;
using test::ToRect;
using test::WindowWidth;

constexpr COLORREF kWhite = RGB(255, 255, 255);

class CaptionPainterPaint : public testing::Test {
 protected:
  void SetUp() override {
    // The bands fade from magenta to the caption colours; none of them may be white or the icon's
    // colour, and the two caption colours must differ, for the read-back to tell them apart.
    ASSERT_NE(GetSysColor(COLOR_ACTIVECAPTION), GetSysColor(COLOR_INACTIVECAPTION));
    for (int index : {COLOR_ACTIVECAPTION, COLOR_INACTIVECAPTION}) {
      ASSERT_NE(GetSysColor(index), kWhite);
      ASSERT_NE(GetSysColor(index), kIconColor);
    }
    metrics = test::SystemCaptionMetrics();
  }
  void TearDown() override { RemoveCaptionPainter(); }

  // The caption's rows the bands and the copy cover.
  Rect BandRows(int left, int right) const {
    return Rect{left, metrics.frame, right, metrics.frame + metrics.captionHeight - 1};
  }

  CaptionPainterState& state = GetCaptionPainterState();
  CaptionMetrics metrics;
};

TEST_F(CaptionPainterPaint, BandsFollowActivation) {
  const win::Icon icon = test::SolidIcon(kIconColor);
  TestWindow hooked({.title = L"", .x = 40, .icon = icon.Get()});
  TestWindow other({.title = L"Other", .x = 600});
  InstallCaptionPainter(hooked.Get(), icon.Get(), kMagenta);
  const CaptionLayout layout = LayoutOf(hooked.Get(), true);
  const auto active = ExpectedColors(layout, kMagenta, COLOR_ACTIVECAPTION);
  const auto inactive = ExpectedColors(layout, kMagenta, COLOR_INACTIVECAPTION);
  ASSERT_EQ(active.size(), static_cast<std::size_t>(layout.bandCount));

  ASSERT_TRUE(Activate(hooked.Get()));
  RepaintFrameNow(hooked.Get());
  EXPECT_EQ(ReadBands(hooked.Get(), layout), active) << "non-client paint of the active window";

  ASSERT_TRUE(Activate(other.Get()));
  EXPECT_EQ(ReadBands(hooked.Get(), layout), inactive) << "deactivation";
  RepaintFrameNow(hooked.Get());
  EXPECT_EQ(ReadBands(hooked.Get(), layout), inactive) << "non-client paint of an inactive window";

  ASSERT_TRUE(Activate(hooked.Get()));
  EXPECT_EQ(ReadBands(hooked.Get(), layout), active) << "activation";
}

HWND mdiActiveChild = nullptr;

// A parent that answers WM_MDIGETACTIVE as an MDI client would.
LRESULT CALLBACK MdiLikeParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MDIGETACTIVE) return reinterpret_cast<LRESULT>(mdiActiveChild);
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST_F(CaptionPainterPaint, ActivationRulesPickTheCaptionColor) {
  enum class Parent { None, Plain, MdiLike };
  enum class Arg { Zero, One, Hooked, Other };
  struct Case {
    const char* name;
    Parent parent;
    bool hookedActive;  // whether the hooked top-level window really is the active one
    UINT msg;
    Arg wParam;
    bool expectActive;
  };
  const Case cases[] = {
      {"activation of an inactive window", Parent::None, false, WM_NCACTIVATE, Arg::One, true},
      {"deactivation of the active window", Parent::None, true, WM_NCACTIVATE, Arg::Zero, false},
      {"MDI activation of a top-level window", Parent::None, false, WM_MDIACTIVATE, Arg::Hooked, true},
      {"MDI activation naming nothing", Parent::None, true, WM_MDIACTIVATE, Arg::Zero, false},
      {"child of a plain window, activation", Parent::Plain, false, WM_NCACTIVATE, Arg::One, false},
      {"active MDI child, deactivation", Parent::MdiLike, false, WM_NCACTIVATE, Arg::Zero, true},
      {"MDI child named as deactivated", Parent::MdiLike, false, WM_MDIACTIVATE, Arg::Hooked, false},
      {"MDI child, another deactivated", Parent::MdiLike, false, WM_MDIACTIVATE, Arg::Other, true},
      {"paint of the active window", Parent::None, true, WM_NCPAINT, Arg::One, true},
      {"paint of an inactive window", Parent::None, false, WM_NCPAINT, Arg::One, false},
      {"paint of a child of a plain window", Parent::Plain, false, WM_NCPAINT, Arg::One, false},
      {"paint of the active MDI child", Parent::MdiLike, false, WM_NCPAINT, Arg::One, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindow other({.title = L"Other", .x = 700, .y = 500, .width = 200, .height = 100});
    std::optional<TestWindow> parent;
    if (c.parent != Parent::None) {
      parent.emplace(test::WindowOptions{.title = L"Parent",
                                         .width = 500,
                                         .height = 300,
                                         .style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                         .proc = c.parent == Parent::MdiLike ? MdiLikeParentProc : nullptr});
    }
    TestWindow hooked(
        {.title = L"",
         .x = parent ? 10 : 60,
         .y = parent ? 10 : 60,
         .height = 120,
         .style = static_cast<DWORD>(parent ? WS_CHILD | WS_CAPTION | WS_SYSMENU : WS_OVERLAPPEDWINDOW),
         .parent = parent ? parent->Get() : nullptr});
    mdiActiveChild = hooked.Get();
    ASSERT_TRUE(Activate(c.hookedActive ? hooked.Get() : parent ? parent->Get() : other.Get()));

    InstallCaptionPainter(hooked.Get(), nullptr, kMagenta);
    const WPARAM args[] = {0, 1, reinterpret_cast<WPARAM>(hooked.Get()),
                           reinterpret_cast<WPARAM>(other.Get())};
    SendMessageW(hooked.Get(), c.msg, args[static_cast<int>(c.wParam)], 0);

    const CaptionLayout layout = LayoutOf(hooked.Get(), false);
    const int index = c.expectActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION;
    EXPECT_EQ(ReadBands(hooked.Get(), layout), ExpectedColors(layout, kMagenta, index));
    RemoveCaptionPainter();
  }
  mdiActiveChild = nullptr;
}

TEST_F(CaptionPainterPaint, IconAndWhiteTextSitWhereTheLayoutPutsThem) {
  struct Case {
    const char* name;
    bool withIcon;
    const wchar_t* title;
    bool textDrawn;
  };
  const Case cases[] = {
      {"icon and text", true, L"Huesway", true},
      {"no icon", false, L"Huesway", true},
      {"leading spaces are not drawn", true, L"    Huesway", true},
      {"empty text", true, L"", false},
  };
  const win::Icon icon = test::SolidIcon(kIconColor);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindow window({.title = c.title, .icon = c.withIcon ? icon.Get() : nullptr});
    InstallCaptionPainter(window.Get(), c.withIcon ? icon.Get() : nullptr, kMagenta);
    ASSERT_TRUE(Activate(window.Get()));
    RepaintFrameNow(window.Get());

    const CaptionLayout layout = LayoutOf(window.Get(), c.withIcon);
    const auto colors = ExpectedColors(layout, kMagenta, COLOR_ACTIVECAPTION);
    const Pixels pixels = TitleBar(window.Get());
    const int f = metrics.frame;
    if (c.withIcon) {
      ASSERT_TRUE(layout.icon);
      const IconPlacement& placed = *layout.icon;
      EXPECT_EQ(pixels.At(f + 1, f + 1), kIconColor);
      EXPECT_EQ(pixels.At(placed.x + placed.width - 1, placed.y + placed.height - 1), kIconColor);
      EXPECT_EQ(pixels.At(placed.x + placed.width, placed.y),
                colors[(placed.x + placed.width - f) / layout.bandWidth]);
    } else {
      EXPECT_EQ(pixels.At(f + 1, f + 1), colors[0]);
    }

    // Within the caption, white appears only inside the text rectangle, and only when there is text.
    ASSERT_TRUE(layout.copy);
    const RECT caption = ToRect(BandRows(f, layout.copy->x + layout.copy->width));
    const std::optional<int> firstWhite = pixels.FirstColumnOf(kWhite, caption);
    if (c.textDrawn) {
      ASSERT_TRUE(firstWhite);
      EXPECT_GE(*firstWhite, layout.text.left);
      EXPECT_LE(*firstWhite, layout.text.left + 3);
      EXPECT_LT(*pixels.LastColumnOf(kWhite, caption), layout.text.right);
    } else {
      EXPECT_FALSE(firstWhite) << "white at column " << *firstWhite;
    }
  }
}

HFONT windowFont = nullptr;

LRESULT CALLBACK OwnFontProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GETFONT) return reinterpret_cast<LRESULT>(windowFont);
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

int TextWidth(HFONT font, const std::wstring& text) {
  const win::MemoryDc dc(nullptr);
  const win::SelectScope selected(dc.Get(), font);
  SIZE size{};
  GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The text is drawn in the small caption font, or, with a stored height of 0, in the window's own
// font, which stays usable, or in the DC's default font when the window has none.
TEST_F(CaptionPainterPaint, CaptionTextFont) {
  const std::wstring title = L"MMMMMMMM";
  TestWindow probe({.title = L"Probe"});
  InstallCaptionPainter(probe.Get(), nullptr, kMagenta);
  const LOGFONTW smallCaption = state.CaptionLogFont;
  RemoveCaptionPainter();
  const win::Font smallCaptionFont(CreateFontIndirectW(&smallCaption));
  const win::Font bigFont(CreateFontW(-17, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                      L"Tahoma"));

  struct Case {
    const char* name;
    bool storedHeightZero;
    HFONT ownFont;
    int expectedWidth;
  };
  const Case cases[] = {
      {"small caption font", false, bigFont.Get(), TextWidth(smallCaptionFont.Get(), title)},
      {"window's own font", true, bigFont.Get(), TextWidth(bigFont.Get(), title)},
      {"default font", true, nullptr, TextWidth(nullptr, title)},
  };
  for (const Case& a : cases) {
    for (const Case& b : cases) {
      if (&a != &b) {
        ASSERT_GT(std::abs(a.expectedWidth - b.expectedWidth), 8) << a.name << " / " << b.name;
      }
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    windowFont = c.ownFont;
    TestWindow window({.title = title, .proc = OwnFontProc});
    InstallCaptionPainter(window.Get(), nullptr, kMagenta);
    if (c.storedHeightZero) state.CaptionLogFont.lfHeight = 0;
    ASSERT_TRUE(Activate(window.Get()));
    RepaintFrameNow(window.Get());

    const CaptionLayout layout = LayoutOf(window.Get(), false);
    const auto colors = ExpectedColors(layout, kMagenta, COLOR_ACTIVECAPTION);
    const Pixels pixels = TitleBar(window.Get());
    // Ink: the columns where the text changed the band beneath it, smoothed edges included.
    std::optional<int> first;
    std::optional<int> last;
    for (std::size_t i = 0; i < layout.bands.size(); ++i) {
      const Rect& band = layout.bands[i];
      for (int x = std::max(band.left, layout.text.left); x < std::min(band.right, layout.text.right); ++x) {
        for (int y = band.top; y < band.bottom; ++y) {
          if (pixels.At(x, y) == colors[i]) continue;
          if (!first) first = x;
          last = x;
          break;
        }
      }
    }
    ASSERT_TRUE(first && last);
    EXPECT_TRUE(pixels.FirstColumnOf(kWhite, ToRect(BandRows(*first, *last + 1)))) << "the text is white";
    // Glyph edges and hinting make the ink a little narrower than the advance widths, so the
    // width tells the fonts apart rather than matching one to the pixel.
    const int inkWidth = *last - *first + 1;
    const Case* nearest = &cases[0];
    for (const Case& other : cases) {
      if (std::abs(other.expectedWidth - inkWidth) < std::abs(nearest->expectedWidth - inkWidth))
        nearest = &other;
    }
    EXPECT_EQ(nearest, &c) << "ink " << inkWidth << " pixels wide looks like the " << nearest->name;
    RemoveCaptionPainter();
  }
  LOGFONTW stillThere{};
  EXPECT_EQ(GetObjectW(bigFont.Get(), sizeof(stillThere), &stillThere), static_cast<int>(sizeof(stillThere)))
      << "the window's own font is never freed";
  windowFont = nullptr;
}

// The frame and the caption buttons stay as the window's own procedure paints them, and that
// painting leaves the gradient alone.
TEST_F(CaptionPainterPaint, OwnNonClientPaintingKeepsButtonsAndSparesTheBands) {
  const win::Icon icon = test::SolidIcon(kIconColor);
  TestWindow window({.title = L"", .icon = icon.Get()});
  ASSERT_TRUE(Activate(window.Get()));
  const CaptionLayout layout = LayoutOf(window.Get(), true);
  ASSERT_TRUE(layout.excluded);
  const int width = WindowWidth(window.Get());
  const RECT strip{0, 0, width, metrics.frame + metrics.captionHeight + 4};
  RepaintFrameNow(window.Get());
  const Pixels own(window.Get(), Surface::Whole, strip);
  const std::vector<std::uint32_t> ownBands = ReadBands(window.Get(), layout);

  InstallCaptionPainter(window.Get(), icon.Get(), kMagenta);
  RepaintFrameNow(window.Get());
  const Pixels hooked(window.Get(), Surface::Whole, strip);

  const auto colors = ExpectedColors(layout, kMagenta, COLOR_ACTIVECAPTION);
  EXPECT_EQ(ReadBands(window.Get(), layout), colors);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    EXPECT_NE(ownBands[i], colors[i]) << "band " << i << " reads the same unhooked";
  }
  int differing = 0;
  const int f = metrics.frame;
  for (int y = strip.top; y < strip.bottom; ++y) {
    for (int x = strip.left; x < strip.right; ++x) {
      const bool outsideCaption =
          x < f || y < f || x >= layout.excluded->right || y >= layout.excluded->bottom;
      if (outsideCaption && own.At(x, y) != hooked.At(x, y)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "pixels of the frame or the buttons changed";
}

TEST_F(CaptionPainterPaint, SizeChangeRepaintsTheCaption) {
  TestWindow window({.title = L""});
  InstallCaptionPainter(window.Get(), nullptr, kMagenta);
  ASSERT_TRUE(Activate(window.Get()));
  RepaintFrameNow(window.Get());
  const CaptionLayout before = LayoutOf(window.Get(), false);
  const auto colors = ExpectedColors(before, kMagenta, COLOR_ACTIVECAPTION);
  ASSERT_EQ(ReadBands(window.Get(), before), colors);

  {
    const win::WindowDc dc(window.Get(), win::WindowDc::Area::Whole);
    const RECT caption{0, 0, WindowWidth(window.Get()), metrics.frame + metrics.captionHeight};
    FillRect(dc.Get(), &caption, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  RECT client{};
  GetClientRect(window.Get(), &client);
  SendMessageW(window.Get(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  EXPECT_EQ(ReadBands(window.Get(), before), colors) << "WM_SIZE alone repaints";

  SetWindowPos(window.Get(), nullptr, 0, 0, 301, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  test::PumpMessages();
  const CaptionLayout after = LayoutOf(window.Get(), false);
  ASSERT_NE(after.bandCount, before.bandCount);
  const auto newColors = ExpectedColors(after, kMagenta, COLOR_ACTIVECAPTION);
  const std::vector<std::uint32_t> read = ReadBands(window.Get(), after);
  EXPECT_EQ(read, newColors);
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read.back(), newColors.back()) << "the new last band";
}

// Captions narrower than one band draw no band. The copy and the exclusion are the layout's, an
// empty or inverted one left out: outside them the window keeps the caption its own procedure
// paints. A one-band caption shows its band wherever it is both copied and excluded.
TEST_F(CaptionPainterPaint, NarrowCaptions) {
  const win::Icon icon = test::SolidIcon(kIconColor);
  const int f = metrics.frame;
  for (int captionWidth : {-20, -8, -7, 0, 7, 8, 15}) {
    SCOPED_TRACE(testing::Message() << "caption width " << captionWidth);
    const int width = captionWidth + 2 * f + 3 * metrics.buttonWidth - 6;
    TestWindow window({.title = L"",
                       .width = width,
                       .height = 100,
                       .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                       .icon = icon.Get()});
    ASSERT_EQ(WindowWidth(window.Get()), width);
    ASSERT_TRUE(Activate(window.Get()));
    // Everything above the client area, which a non-client paint repaints in full.
    RepaintFrameNow(window.Get());
    const Pixels own = TitleBar(window.Get());

    const CaptionLayout layout = LayoutOf(window.Get(), true);
    EXPECT_EQ(layout.bands.size(), captionWidth < 8 ? 0u : 1u);
    Rect copied{};
    if (layout.copy && layout.copy->width > 0 && layout.copy->height > 0) {
      const BlockCopy& copy = *layout.copy;
      copied = Rect{copy.x, copy.y, copy.x + copy.width, copy.y + copy.height};
    }
    Rect excluded{};
    if (layout.excluded && layout.excluded->right > layout.excluded->left &&
        layout.excluded->bottom > layout.excluded->top) {
      excluded = *layout.excluded;
    }
    const auto inside = [](const Rect& r, int x, int y) {
      return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    const auto changedOutside = [&](const std::vector<Rect>& allowed) {
      const Pixels now = TitleBar(window.Get());
      int changed = 0;
      for (int y = 0; y < own.Height(); ++y) {
        for (int x = 0; x < own.Width(); ++x) {
          const bool mayChange =
              std::any_of(allowed.begin(), allowed.end(), [&](const Rect& r) { return inside(r, x, y); });
          if (!mayChange && now.At(x, y) != own.At(x, y)) ++changed;
        }
      }
      return changed;
    };

    InstallCaptionPainter(window.Get(), icon.Get(), kMagenta);
    SendMessageW(window.Get(), WM_NCACTIVATE, TRUE, 0);
    EXPECT_EQ(changedOutside({copied}), 0) << "pixels changed outside the copy";

    // Blacken the caption, then let a non-client paint repaint all that is not excluded.
    {
      const win::WindowDc dc(window.Get(), win::WindowDc::Area::Whole);
      const RECT all{0, 0, own.Width(), own.Height()};
      FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    SendMessageW(window.Get(), WM_SIZE, SIZE_RESTORED, 0);
    EXPECT_EQ(changedOutside({copied, excluded}), 0) << "pixels kept outside the exclusion";

    if (!layout.bands.empty()) {
      const Rect& band = layout.bands[0];
      const int lastShown = std::min(band.right, excluded.right) - 1;
      const auto colors = ExpectedColors(layout, kMagenta, COLOR_ACTIVECAPTION);
      const Pixels pixels = TitleBar(window.Get());
      EXPECT_EQ(pixels.At(f, f), colors[0]);
      EXPECT_EQ(pixels.At(lastShown, f), colors[0]);
      EXPECT_EQ(pixels.At(f, band.bottom - 1), colors[0]);
      EXPECT_EQ(pixels.At(f + 1, f + 1), kIconColor);
    }
  }
}

}  // namespace
}  // namespace huesway
