// Hooking and unhooking windows, the caption font, and what the window procedure passes on to the
// window's own procedure and returns.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "Gdi.h"
#include "Gradient.h"
#include "Pixels.h"
#include "TestWindows.h"

namespace huesway {
namespace {

using test::ExpectedColors;
using test::kIconColor;
using test::kMagenta;
using test::LayoutOf;
using test::ReadBands;
using test::RepaintFrameNow;
using test::TestWindow;

constexpr COLORREF kOrange = 0x000080FF;

WNDPROC CaptionProc() { return &CaptionWndProc; }

class CaptionPainterHook : public testing::Test {
 protected:
  void TearDown() override { RemoveCaptionPainter(); }
  CaptionPainterState& state = GetCaptionPainterState();
};

TEST_F(CaptionPainterHook, InstallSubclassesTheWindowAndRecordsIt) {
  const win::Icon icon = test::SolidIcon(kIconColor);
  TestWindow window({.title = L"Hooked"});
  InstallCaptionPainter(window.Get(), icon.Get(), kMagenta);

  EXPECT_EQ(state.StartColor, kMagenta);
  EXPECT_EQ(state.HookedWindow, window.Get());
  EXPECT_EQ(state.CaptionIcon, icon.Get());
  EXPECT_EQ(state.PrevWndProc, window.OwnProc());
  EXPECT_EQ(window.CurrentProc(), CaptionProc());
  // The per-paint fields are 0 outside a paint sequence, also after one has run.
  SendMessageW(window.Get(), WM_NCPAINT, 1, 0);
  EXPECT_EQ(state.MemoryDC, nullptr);
  EXPECT_EQ(state.WindowDC, nullptr);
  EXPECT_EQ(state.ClipRegion, nullptr);
  EXPECT_EQ(state.CaptionFont, nullptr);
}

TEST_F(CaptionPainterHook, SecondInstallChangesNothing) {
  const win::Icon icon = test::SolidIcon(kIconColor);
  TestWindow first({.title = L"", .x = 40});
  TestWindow second({.title = L"", .x = 500});
  RepaintFrameNow(second.Get());
  const CaptionLayout secondLayout = LayoutOf(second.Get(), false);
  const std::vector<std::uint32_t> secondOwnCaption = ReadBands(second.Get(), secondLayout);

  InstallCaptionPainter(first.Get(), icon.Get(), kMagenta);
  InstallCaptionPainter(first.Get(), nullptr, kOrange);  // the hooked window itself
  InstallCaptionPainter(second.Get(), nullptr, kOrange);

  EXPECT_EQ(state.StartColor, kMagenta);
  EXPECT_EQ(state.HookedWindow, first.Get());
  EXPECT_EQ(state.CaptionIcon, icon.Get());
  EXPECT_EQ(state.PrevWndProc, first.OwnProc());
  EXPECT_NE(state.PrevWndProc, CaptionProc());
  EXPECT_EQ(second.CurrentProc(), second.OwnProc());

  RepaintFrameNow(second.Get());
  EXPECT_EQ(ReadBands(second.Get(), secondLayout), secondOwnCaption);
}

TEST_F(CaptionPainterHook, RemoveWithNothingHookedDoesNothing) {
  TestWindow window({.title = L"Once hooked"});
  InstallCaptionPainter(window.Get(), nullptr, kOrange);
  RemoveCaptionPainter();
  const CaptionPainterState before = state;

  RemoveCaptionPainter();

  EXPECT_EQ(state.PrevWndProc, nullptr);
  EXPECT_EQ(state.HookedWindow, nullptr);
  EXPECT_EQ(state.StartColor, before.StartColor);
  EXPECT_EQ(state.CaptionIcon, before.CaptionIcon);
  EXPECT_EQ(std::memcmp(&state.CaptionLogFont, &before.CaptionLogFont, sizeof(LOGFONTW)), 0);
  EXPECT_EQ(window.CurrentProc(), window.OwnProc());
}

TEST_F(CaptionPainterHook, RemoveThenInstallMovesTheHook) {
  const win::Icon icon = test::SolidIcon(kIconColor);
  TestWindow first({.title = L"", .x = 40});
  TestWindow second({.title = L"", .x = 500});
  const CaptionLayout firstLayout = LayoutOf(first.Get(), true);
  const CaptionLayout secondLayout = LayoutOf(second.Get(), false);
  ASSERT_TRUE(test::Activate(second.Get()));
  RepaintFrameNow(first.Get());
  const std::vector<std::uint32_t> firstOwnCaption = ReadBands(first.Get(), firstLayout);

  InstallCaptionPainter(first.Get(), icon.Get(), kMagenta);
  RemoveCaptionPainter();
  EXPECT_EQ(first.CurrentProc(), first.OwnProc());
  EXPECT_EQ(state.PrevWndProc, nullptr);
  EXPECT_EQ(state.HookedWindow, nullptr);
  EXPECT_EQ(state.StartColor, kMagenta);
  EXPECT_EQ(state.CaptionIcon, icon.Get());

  InstallCaptionPainter(second.Get(), nullptr, kOrange);
  EXPECT_EQ(state.HookedWindow, second.Get());
  EXPECT_EQ(state.StartColor, kOrange);
  EXPECT_EQ(state.CaptionIcon, nullptr);
  EXPECT_EQ(state.PrevWndProc, second.OwnProc());
  EXPECT_EQ(second.CurrentProc(), CaptionProc());

  RepaintFrameNow(second.Get());
  RepaintFrameNow(first.Get());
  EXPECT_EQ(ReadBands(second.Get(), secondLayout),
            ExpectedColors(secondLayout, kOrange, COLOR_ACTIVECAPTION));
  EXPECT_EQ(ReadBands(first.Get(), firstLayout), firstOwnCaption);
}

// A window that cannot be subclassed leaves the painter unhooked, with what it learnt kept.
TEST_F(CaptionPainterHook, FailedSubclassLeavesThePainterUnhooked) {
  HWND destroyed = nullptr;
  {
    TestWindow gone({.title = L"Gone"});
    destroyed = gone.Get();
  }
  struct Case {
    const char* name;
    HWND window;
  };
  const Case cases[] = {
      {"window of another process", GetDesktopWindow()},
      {"destroyed window", destroyed},
  };
  const win::Icon icon = test::SolidIcon(kIconColor);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallCaptionPainter(c.window, icon.Get(), kOrange);
    EXPECT_EQ(state.PrevWndProc, nullptr);
    EXPECT_EQ(state.StartColor, kOrange);
    EXPECT_EQ(state.HookedWindow, c.window);
    EXPECT_EQ(state.CaptionIcon, icon.Get());

    RemoveCaptionPainter();
    EXPECT_EQ(state.HookedWindow, c.window) << "nothing was hooked, so nothing is removed";

    TestWindow window({.title = L"Next"});
    InstallCaptionPainter(window.Get(), nullptr, kMagenta);
    EXPECT_EQ(state.StartColor, kMagenta);
    EXPECT_EQ(state.HookedWindow, window.Get());
    EXPECT_EQ(state.CaptionIcon, nullptr);
    EXPECT_EQ(state.PrevWndProc, window.OwnProc());
    EXPECT_EQ(window.CurrentProc(), CaptionProc());
    RemoveCaptionPainter();
  }
}

// A form that is created when its handle is first asked for, and whose load hooks the painter, as
// the main window's load does when the About window names it after it was closed.
class LoadingForm final : public CaptionHost {
 public:
  LoadingForm(COLORREF loadColor, HICON icon) : loadColor_(loadColor), icon_(icon) {}
  HWND Hwnd() override {
    if (!window_) {
      window_ = std::make_unique<TestWindow>(test::WindowOptions{.title = L"Loaded on demand"});
      InstallCaptionPainter(*this, loadColor_);
    }
    return window_->Get();
  }
  HICON CaptionIconHandle() override { return icon_; }
  TestWindow& Window() { return *window_; }

 private:
  COLORREF loadColor_;
  HICON icon_;
  std::unique_ptr<TestWindow> window_;
};

TEST_F(CaptionPainterHook, InstallThatLoadsAndHooksTheWindowSubclassesOnce) {
  const win::Icon icon = test::SolidIcon(kIconColor);
  LoadingForm form(kMagenta, icon.Get());
  InstallCaptionPainter(form, kOrange);

  TestWindow& window = form.Window();
  EXPECT_EQ(state.HookedWindow, window.Get());
  EXPECT_EQ(state.CaptionIcon, icon.Get());
  EXPECT_EQ(state.PrevWndProc, window.OwnProc());
  EXPECT_EQ(window.CurrentProc(), CaptionProc());
  EXPECT_EQ(state.StartColor, kMagenta) << "the load's hook ran last and the outer one stopped short";

  RemoveCaptionPainter();
  EXPECT_EQ(window.CurrentProc(), window.OwnProc()) << "a second subclass would leave the painter in place";
}

bool SameLogFont(const LOGFONTW& a, const LOGFONTW& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
         a.lfItalic == b.lfItalic && a.lfCharSet == b.lfCharSet &&
         std::wcscmp(a.lfFaceName, b.lfFaceName) == 0;
}

TEST_F(CaptionPainterHook, InstallReadsTheSmallCaptionFont) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0));
  ASSERT_FALSE(SameLogFont(metrics.lfSmCaptionFont, metrics.lfCaptionFont))
      << "the two caption fonts must differ for this test to tell them apart";

  state.CaptionLogFont = LOGFONTW{};
  state.CaptionLogFont.lfHeight = 99;
  std::wcscpy(state.CaptionLogFont.lfFaceName, L"Left over");
  TestWindow window({.title = L"Font"});
  InstallCaptionPainter(window.Get(), nullptr, kMagenta);
  EXPECT_TRUE(SameLogFont(state.CaptionLogFont, metrics.lfSmCaptionFont))
      << "height " << state.CaptionLogFont.lfHeight << ", weight " << state.CaptionLogFont.lfWeight;

  state.CaptionLogFont.lfHeight = 0;
  LoadCaptionFont();
  EXPECT_TRUE(SameLogFont(state.CaptionLogFont, metrics.lfSmCaptionFont));
}

// What the window's own procedure saw of one message, and whether a paint sequence held the
// window's DC at that moment.
struct Received {
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool windowDcHeld = false;
  win::Region regionCopy;  // for WM_NCPAINT: a copy of the region it was given
};

std::vector<Received> received;
constexpr UINT kOtherMessage = WM_APP + 5;

// A window procedure with a distinctive answer for every message the painter handles.
LRESULT CALLBACK DistinctiveProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  switch (msg) {
    case WM_NCACTIVATE:
      answer = 0x4E41;
      break;
    case WM_MDIACTIVATE:
      answer = 0x4D41;
      break;
    case WM_NCPAINT:
      answer = 0x4E50;
      break;
    case WM_SIZE:
      answer = 0x535A;
      break;
    case kOtherMessage:
      answer = 0x7072;
      break;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  Received r{msg, wParam, lParam, GetCaptionPainterState().WindowDC != nullptr, {}};
  if (msg == WM_NCPAINT && wParam > 1) {
    r.regionCopy.Reset(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(r.regionCopy.Get(), reinterpret_cast<HRGN>(wParam), nullptr, RGN_COPY);
  }
  received.push_back(std::move(r));
  return answer;
}

// The region handed on with WM_NCPAINT: the window rectangle, in screen coordinates, less the
// excluded caption rectangle.
void ExpectWindowLessCaption(HRGN region, HWND hwnd) {
  ASSERT_NE(region, nullptr);
  RECT window{};
  GetWindowRect(hwnd, &window);
  RECT box{};
  GetRgnBox(region, &box);
  EXPECT_TRUE(EqualRect(&box, &window));
  const CaptionLayout layout = LayoutOf(hwnd, false);
  ASSERT_TRUE(layout.excluded);
  const Rect& excluded = *layout.excluded;
  const auto inRegion = [&](int x, int y) {
    return PtInRegion(region, window.left + x, window.top + y) != 0;
  };
  EXPECT_FALSE(inRegion(excluded.left, excluded.top));
  EXPECT_FALSE(inRegion(excluded.right - 1, excluded.bottom - 1));
  EXPECT_TRUE(inRegion(excluded.right, excluded.top));
  EXPECT_TRUE(inRegion(excluded.left, excluded.bottom));
  EXPECT_TRUE(inRegion(excluded.left - 1, excluded.top));
  EXPECT_TRUE(inRegion(1, window.bottom - window.top - 2));
}

TEST_F(CaptionPainterHook, EveryMessageReturnsWhatTheWindowsOwnProcedureReturned) {
  TestWindow window({.title = L"Answers", .proc = DistinctiveProc});
  InstallCaptionPainter(window.Get(), nullptr, kMagenta);
  const HWND hwnd = window.Get();

  constexpr WPARAM kRegion = ~WPARAM{0};  // stands for "the region the painter built"
  struct Passed {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool windowDcHeld;
  };
  struct Case {
    const char* name;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT answer;
    std::vector<Passed> passed;
  };
  const LPARAM size = MAKELPARAM(400, 200);
  const std::vector<Case> cases = {
      {"activation", WM_NCACTIVATE, TRUE, 0x11, 0x4E41, {{WM_NCACTIVATE, TRUE, 0x11, false}}},
      {"deactivation", WM_NCACTIVATE, FALSE, 0x22, 0x4E41, {{WM_NCACTIVATE, FALSE, 0x22, false}}},
      {"MDI activation", WM_MDIACTIVATE, 0x33, 0x44, 0x4D41, {{WM_MDIACTIVATE, 0x33, 0x44, false}}},
      {"non-client paint", WM_NCPAINT, 1, 0x55, 0x4E50, {{WM_NCPAINT, kRegion, 0x55, true}}},
      {"size",
       WM_SIZE,
       SIZE_RESTORED,
       size,
       0x535A,
       {{WM_NCPAINT, kRegion, 0, true}, {WM_SIZE, SIZE_RESTORED, size, false}}},
      {"any other", kOtherMessage, 0x66, 0x77, 0x7072, {{kOtherMessage, 0x66, 0x77, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    received.clear();
    EXPECT_EQ(SendMessageW(hwnd, c.msg, c.wParam, c.lParam), c.answer);
    ASSERT_EQ(received.size(), c.passed.size());
    for (std::size_t i = 0; i < received.size(); ++i) {
      const Received& got = received[i];
      const Passed& want = c.passed[i];
      EXPECT_EQ(got.msg, want.msg);
      EXPECT_EQ(got.lParam, want.lParam);
      EXPECT_EQ(got.windowDcHeld, want.windowDcHeld) << "message " << got.msg;
      if (want.wParam == kRegion) {
        ExpectWindowLessCaption(got.regionCopy.Get(), hwnd);
      } else {
        EXPECT_EQ(got.wParam, want.wParam);
      }
    }
  }
  received.clear();
}

}  // namespace
}  // namespace huesway
