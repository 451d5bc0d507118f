// Repeated caption paints give back every GDI object they make and never free the window's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Gdi.h"
#include "GdiHandleCount.h"
#include "Gradient.h"
#include "Pump.h"
#include "TestWindows.h"

namespace huesway {
namespace {

using test::kMagenta;
using test::LiveGdiHandleCount;
using test::TestWindow;

TEST(CaptionPainterLeak, CounterSeesCreatedBrushes) {
  const int before = LiveGdiHandleCount();
  ASSERT_GE(before, 0) << "no GDI handle table found";
  std::vector<win::Brush> brushes;
  for (int i = 0; i < 100; ++i) brushes.emplace_back(CreateSolidBrush(RGB(i, 0, 0)));
  EXPECT_EQ(LiveGdiHandleCount(), before + 100);
  brushes.clear();
  EXPECT_EQ(LiveGdiHandleCount(), before);
}

HFONT ownFont = nullptr;

LRESULT CALLBACK OwnFontProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GETFONT) return reinterpret_cast<LRESULT>(ownFont);
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// One activation paint and one non-client paint: every kind of paint sequence.
void PaintTwice(HWND hwnd) {
  SendMessageW(hwnd, WM_NCACTIVATE, TRUE, 0);
  SendMessageW(hwnd, WM_NCPAINT, 1, 0);
}

TEST(CaptionPainterLeak, TenThousandPaintsKeepTheHandleCount) {
  const win::Font font(CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                   L"Tahoma"));
  ownFont = font.Get();
  const win::Icon icon = test::SolidIcon(RGB(10, 200, 30));
  {
    TestWindow window({.title = L"Huesway leak check", .proc = OwnFontProc, .icon = icon.Get()});
    InstallCaptionPainter(window.Get(), icon.Get(), kMagenta);
    const HWND hwnd = window.Get();

    struct Phase {
      const char* name;
      bool ownFontPath;
      int paints;
    };
    for (const Phase& phase : {Phase{"font made from the small caption font", false, 10000},
                               Phase{"window's own font", true, 2000}}) {
      SCOPED_TRACE(phase.name);
      LoadCaptionFont();
      if (phase.ownFontPath) GetCaptionPainterState().CaptionLogFont.lfHeight = 0;
      PaintTwice(hwnd);
      const int baseline = LiveGdiHandleCount();
      for (int i = 0; i < phase.paints / 2; ++i) PaintTwice(hwnd);
      test::PumpMessages();
      const int after = LiveGdiHandleCount();
      EXPECT_EQ(after, baseline) << (after > baseline ? "paints leak GDI objects"
                                                      : "a paint freed an object it does not own");
    }
  }
  LOGFONTW stillThere{};
  EXPECT_EQ(GetObjectW(ownFont, sizeof(stillThere), &stillThere), static_cast<int>(sizeof(stillThere)));
  ownFont = nullptr;
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon.Get(), &info)) << "the window's icon is never destroyed";
  // GetIconInfo hands out copies of the icon's bitmaps.
  const win::Bitmap color(info.hbmColor);
  const win::Bitmap mask(info.hbmMask);
}

}  // namespace
}  // namespace huesway
