// The caption painter and the functions that older Windows lacks: the rendering policy it sets and
// restores through dwmapi.dll, the metrics and the caption font at the hooked window's DPI, and
// today's calls where the functions are missing. The painter's function finder is pointed at
// recording stand-ins.
#include <windows.h>

#include <dwmapi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Gradient.h"
#include "SystemFunctions.h"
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

struct AttributeCall {
  HWND window;
  DWORD attribute;
  DWORD value;
  DWORD size;
  bool operator==(const AttributeCall&) const = default;
};

std::vector<AttributeCall> attributeCalls;
std::vector<std::pair<int, UINT>> metricCalls;  // index, dpi
std::vector<UINT> parameterDpis;

using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(win::FindWithLoader(L"user32.dll", name)));
}

int RealMetric(int index, UINT dpi) {
  return Real<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi")(index, dpi);
}

HRESULT WINAPI RecordSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
  DWORD read = 0;
  if (value && size == sizeof(read)) std::memcpy(&read, value, sizeof(read));
  attributeCalls.push_back({window, attribute, read, size});
  return S_OK;
}

int WINAPI RecordSystemMetricsForDpi(int index, UINT dpi) {
  metricCalls.emplace_back(index, dpi);
  return RealMetric(index, dpi);
}

BOOL WINAPI RecordParametersForDpi(UINT action, UINT parameter, PVOID data, UINT update, UINT dpi) {
  parameterDpis.push_back(dpi);
  return Real<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi")(action, parameter, data,
                                                                                update, dpi);
}

template <typename Function>
FARPROC AsFound(Function function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

FARPROC RecordingFinder(const wchar_t* library, const char* name) {
  const std::string function = name;
  if (function == "DwmSetWindowAttribute") return AsFound(&RecordSetWindowAttribute);
  if (function == "GetSystemMetricsForDpi") return AsFound(&RecordSystemMetricsForDpi);
  if (function == "SystemParametersInfoForDpi") return AsFound(&RecordParametersForDpi);
  return win::FindWithLoader(library, name);
}

// An older Windows: none of the functions is there.
FARPROC NothingFinder(const wchar_t*, const char*) { return nullptr; }

class CaptionPainterSystem : public testing::Test {
 protected:
  void SetUp() override {
    previous = win::SetFunctionFinder(&RecordingFinder);
    attributeCalls.clear();
    metricCalls.clear();
    parameterDpis.clear();
  }
  void TearDown() override {
    RemoveCaptionPainter();
    win::SetFunctionFinder(previous);
  }

  CaptionPainterState& state = GetCaptionPainterState();
  win::FunctionFinder previous = nullptr;
};

TEST_F(CaptionPainterSystem, HookLeavesTheFrameToThePainterAndUnhookGivesItBack) {
  TestWindow window({.title = L"Composed"});
  InstallCaptionPainter(window.Get(), nullptr, kMagenta);
  const AttributeCall disabled{window.Get(), DWMWA_NCRENDERING_POLICY, DWMNCRP_DISABLED, sizeof(DWORD)};
  EXPECT_EQ(attributeCalls, std::vector<AttributeCall>{disabled});

  RemoveCaptionPainter();
  const AttributeCall restored{window.Get(), DWMWA_NCRENDERING_POLICY, DWMNCRP_USEWINDOWSTYLE, sizeof(DWORD)};
  EXPECT_EQ(attributeCalls, (std::vector<AttributeCall>{disabled, restored}));
}

TEST_F(CaptionPainterSystem, OnlyAWindowThatIsHookedHasItsPolicyChanged) {
  TestWindow first({.title = L"First", .x = 40});
  TestWindow second({.title = L"Second", .x = 500});
  HWND destroyed = nullptr;
  {
    TestWindow gone({.title = L"Gone"});
    destroyed = gone.Get();
  }

  // A window that cannot be subclassed is not hooked.
  InstallCaptionPainter(destroyed, nullptr, kMagenta);
  RemoveCaptionPainter();
  EXPECT_TRUE(attributeCalls.empty());

  InstallCaptionPainter(first.Get(), nullptr, kMagenta);
  attributeCalls.clear();
  InstallCaptionPainter(second.Get(), nullptr, kMagenta);
  InstallCaptionPainter(first.Get(), nullptr, kMagenta);
  EXPECT_TRUE(attributeCalls.empty()) << "a second install changed a policy";

  RemoveCaptionPainter();
  ASSERT_EQ(attributeCalls.size(), 1u);
  EXPECT_EQ(attributeCalls[0].window, first.Get());
  RemoveCaptionPainter();
  EXPECT_EQ(attributeCalls.size(), 1u) << "a remove with nothing hooked changed a policy";
}

TEST_F(CaptionPainterSystem, TheProgramsPathFindsTheRealFunction) {
  EXPECT_NE(win::FindWithLoader(L"dwmapi.dll", "DwmSetWindowAttribute"), nullptr);
  EXPECT_NE(win::FindWithLoader(L"user32.dll", "GetSystemMetricsForDpi"), nullptr);
  EXPECT_EQ(win::FindWithLoader(L"user32.dll", "NoSuchFunction"), nullptr);
  EXPECT_EQ(win::FindWithLoader(L"nosuchlibrary.dll", "DwmSetWindowAttribute"), nullptr);
}

class CaptionAtDpi : public CaptionPainterSystem, public testing::WithParamInterface<int> {};

TEST_P(CaptionAtDpi, MetricsAndFontFollowTheAnnouncedDpi) {
  const UINT dpi = static_cast<UINT>(GetParam());
  const win::Icon icon = test::SolidIcon(kIconColor);
  TestWindow window({.title = L"Moved", .icon = icon.Get()});
  InstallCaptionPainter(window.Get(), icon.Get(), kMagenta);
  ASSERT_EQ(state.WindowDpi, win::SystemDpi());
  ASSERT_EQ(parameterDpis, std::vector<UINT>{win::SystemDpi()});

  RECT place{};
  GetWindowRect(window.Get(), &place);
  parameterDpis.clear();
  SendMessageW(window.Get(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
  EXPECT_EQ(state.WindowDpi, dpi);
  EXPECT_EQ(parameterDpis, std::vector<UINT>{dpi});
  NONCLIENTMETRICSW atDpi{};
  atDpi.cbSize = sizeof(atDpi);
  ASSERT_TRUE(Real<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi")(
      SPI_GETNONCLIENTMETRICS, atDpi.cbSize, &atDpi, 0, dpi));
  EXPECT_EQ(state.CaptionLogFont.lfHeight, atDpi.lfSmCaptionFont.lfHeight);
  EXPECT_STREQ(state.CaptionLogFont.lfFaceName, atDpi.lfSmCaptionFont.lfFaceName);

  metricCalls.clear();
  RepaintFrameNow(window.Get());
  for (int index : {SM_CXDLGFRAME, SM_CYCAPTION, SM_CXSIZE, SM_CYSIZE}) {
    SCOPED_TRACE(::testing::Message() << "metric " << index);
    EXPECT_NE(std::find(metricCalls.begin(), metricCalls.end(), std::pair{index, dpi}), metricCalls.end());
  }
  for (const auto& [index, asked] : metricCalls) EXPECT_EQ(asked, dpi) << "metric " << index;

  // The icon is drawn one button wide less two, at the new DPI: wider than at the system's.
  const int frame = RealMetric(SM_CXDLGFRAME, dpi);
  const int iconWidth = RealMetric(SM_CXSIZE, dpi) - 2;
  ASSERT_GT(iconWidth, GetSystemMetrics(SM_CXSIZE) - 2);
  const test::Pixels pixels = test::TitleBar(window.Get());
  const int row = frame + 3;
  EXPECT_EQ(pixels.At(frame + 1, row), kIconColor);
  EXPECT_EQ(pixels.At(frame + iconWidth, row), kIconColor);
  EXPECT_NE(pixels.At(frame + iconWidth + 1, row), kIconColor);
}

INSTANTIATE_TEST_SUITE_P(Dpis, CaptionAtDpi, testing::Values(144, 192),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::to_string(param.param) + "dpi";
                         });

TEST_F(CaptionPainterSystem, WithoutTheFunctionsTodaysCallsServe) {
  win::SetFunctionFinder(&NothingFinder);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0));

  TestWindow window({.title = L"Older Windows"});
  state.CaptionLogFont = LOGFONTW{};
  InstallCaptionPainter(window.Get(), nullptr, kMagenta);
  EXPECT_EQ(state.PrevWndProc, window.OwnProc());
  EXPECT_EQ(state.WindowDpi, win::SystemDpi());
  EXPECT_EQ(state.CaptionLogFont.lfHeight, metrics.lfSmCaptionFont.lfHeight);
  EXPECT_STREQ(state.CaptionLogFont.lfFaceName, metrics.lfSmCaptionFont.lfFaceName);
  EXPECT_FALSE(win::SetNonClientRenderingPolicy(window.Get(), DWMNCRP_DISABLED));

  ASSERT_TRUE(test::Activate(window.Get()));
  RepaintFrameNow(window.Get());
  const CaptionLayout layout = LayoutOf(window.Get(), false);
  EXPECT_EQ(ReadBands(window.Get(), layout), ExpectedColors(layout, kMagenta, COLOR_ACTIVECAPTION));

  RemoveCaptionPainter();
  EXPECT_EQ(window.CurrentProc(), window.OwnProc());
  EXPECT_TRUE(attributeCalls.empty());
}

}  // namespace
}  // namespace huesway
