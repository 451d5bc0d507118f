// The caption painter where dwmapi.dll is missing, as on a system without desktop composition:
// run with Wine told to leave the library out (WINEDLLOVERRIDES naming dwmapi), the executable
// starts, and hooking, painting and unhooking work as they do with it.
#include <windows.h>

#include <dwmapi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Gradient.h"
#include "SystemFunctions.h"
#include "TestWindows.h"

namespace huesway {
namespace {

using test::kMagenta;

// Set by the test's registration; by hand the suite also runs where the library is present.
bool ToldToLeaveDwmOut() {
  const char* overrides = std::getenv("WINEDLLOVERRIDES");
  return overrides && std::string(overrides).find("dwmapi") != std::string::npos;
}

TEST(CaptionWithoutDwm, HooksPaintsAndUnhooks) {
  if (ToldToLeaveDwmOut()) {
    ASSERT_EQ(LoadLibraryW(L"dwmapi.dll"), nullptr) << "the library is there after all";
    EXPECT_EQ(win::FindWithLoader(L"dwmapi.dll", "DwmSetWindowAttribute"), nullptr);
  }
  test::TestWindow window({.title = L"No composition"});
  InstallCaptionPainter(window.Get(), nullptr, kMagenta);
  ASSERT_EQ(GetCaptionPainterState().PrevWndProc, window.OwnProc());
  if (ToldToLeaveDwmOut()) {
    EXPECT_FALSE(win::SetNonClientRenderingPolicy(window.Get(), DWMNCRP_DISABLED));
  }

  ASSERT_TRUE(test::Activate(window.Get()));
  test::RepaintFrameNow(window.Get());
  const CaptionLayout layout = test::LayoutOf(window.Get(), false);
  EXPECT_EQ(test::ReadBands(window.Get(), layout),
            test::ExpectedColors(layout, kMagenta, COLOR_ACTIVECAPTION));

  RemoveCaptionPainter();
  EXPECT_EQ(window.CurrentProc(), window.OwnProc());
}

}  // namespace
}  // namespace huesway
