// What the main-window suites share: the two forms as WinMain builds them, what the screen
// shows of them, and the groove along the top of their client areas.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cwchar>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ClipboardText.h"
#include "DialogDriver.h"
#include "FadeSettings.h"
#include "FadeText.h"
#include "Form1.h"
#include "Form2.h"
#include "Gdi.h"
#include "Gradient.h"
#include "Keys.h"
#include "MessageLoop.h"
#include "Pixels.h"
#include "Strings.h"
#include "Text.h"
#include "Twips.h"

namespace huesway::win::formtest {

// The title of the system colour dialog that a click on the preview opens.
inline constexpr char16_t kColorDialog[] = u"Color";

using test::ClipboardText;
using test::DialogDriver;
using test::HeldKeys;
using test::Narrow;
using test::Pixels;
using test::PostKey;
using test::PostTyping;
using test::PutOnClipboard;
using test::TextOf;

inline int TwipsToPixels(int twips, int axis) {
  const WindowDc screen(nullptr, WindowDc::Area::Client);
  const int dpi = GetDeviceCaps(screen.Get(), axis);
  return test::PixelsAt(twips, dpi);
}

// What the screen shows of the client area of `hwnd`, once every pending repaint of it and its
// children is done.
inline Pixels OnScreen(HWND hwnd) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return Pixels(hwnd);
}

// The character colours a fade markup names (its "#RRGGBB" digits), as colour values.
inline std::set<COLORREF> MarkupColors(std::u16string_view markup) {
  std::set<COLORREF> colors;
  for (std::size_t at = markup.find(u'#'); at != std::u16string_view::npos && at + 7 <= markup.size();
       at = markup.find(u'#', at + 1)) {
    const std::wstring digits = ToWide(markup.substr(at + 1, 6));
    wchar_t* end = nullptr;
    const unsigned long rrggbb = std::wcstoul(digits.c_str(), &end, 16);
    if (end != digits.c_str() + 6) continue;
    colors.insert(RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF));
  }
  return colors;
}

// The preview shows the markup's characters drawn in their own colours on `background`: some
// pixels have exactly a colour of the markup, and the background is behind them. (Small
// regular text is drawn without smoothing, bold text with it, so other pixels may blend.)
inline void ExpectPreviewShows(const Pixels& preview, std::u16string_view markup, COLORREF background) {
  EXPECT_GT(preview.CountAnyOf(MarkupColors(markup)), 0) << "no character of the markup is drawn";
  EXPECT_GT(preview.Count(background), preview.Width() * preview.Height() / 2)
      << "background " << std::hex << background << " is not behind the text";
}

// Counts the runs of an event handler, which goes on doing what it did; `after` (if any) runs
// after each. Restores the handler at the end of its scope.
class CallCounter {
 public:
  explicit CallCounter(std::function<void()>& event, std::function<void()> after = {})
      : event_(event), original_(event), after_(std::move(after)) {
    event_ = [this] {
      ++count;
      if (original_) original_();
      if (after_) after_();
    };
  }
  CallCounter(const CallCounter&) = delete;
  CallCounter& operator=(const CallCounter&) = delete;
  ~CallCounter() { event_ = original_; }

  int count = 0;

 private:
  std::function<void()>& event_;
  std::function<void()> original_;
  std::function<void()> after_;
};

// ---------------------------------------------------------------------------------------------
// The two windows as WinMain builds them, the main window shown.

// Shows the main window as WinMain does, with the About window it opens.
inline void ShowMainWindow(Form1& main, Form2& about) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  main.SetAboutWindow(about);
  main.Show();
  DoEvents();
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShowMainWindow(main, about);
    ASSERT_TRUE(main.IsLoaded());
  }

  void TearDown() override {
    about.Unload();
    main.Unload();
    DoEvents();
    RemoveCaptionPainter();
  }

  // A menu choice arrives as WM_COMMAND with the item's id.
  void Choose(MenuItem& item) {
    PostMessageW(main.Hwnd(), WM_COMMAND, MAKEWPARAM(item.Id(), 0), 0);
    DoEvents();
  }

  // A click on a button or check box, as the mouse gives it.
  void Click(HWND control) {
    SendMessageW(control, BM_CLICK, 0, 0);
    DoEvents();
  }

  // A mouse click in the middle of a control.
  void MouseClick(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    const LPARAM at = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(control, WM_LBUTTONUP, 0, at);
    DoEvents();
  }

  // Replaces the markup box's whole text as the user would: select it all, type.
  void HandEditMarkup(std::u16string_view text) {
    HWND box = main.Text2.Hwnd();
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
    PostTyping(box, text);
    DoEvents();
  }

  std::array<ScrollBar*, kChannelCount> Bars() {
    std::array<ScrollBar*, kChannelCount> bars{};
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) bars[channel] = &main.Bar(channel);
    return bars;
  }
  // The value label of a channel in canonical order.
  Label& ValueLabel(std::size_t channel) { return main.ChannelLabel(channel); }
  PictureBox& Swatch(std::size_t stop) { return main.Swatch(stop); }

  FadeSettings BarValues() {
    FadeSettings settings;
    for (std::size_t i = 0; i < kChannelCount; ++i)
      settings[i] = static_cast<std::int16_t>(Bars()[i]->Value());
    return settings;
  }

  FadeStyle Style() {
    return {main.bold.Value() == CheckState::Checked, main.italic.Value() == CheckState::Checked,
            main.underline.Value() == CheckState::Checked};
  }

  // What Generate makes of the window's current bars, input text and style boxes.
  std::u16string ExpectedMarkup() { return FadeText(BarValues(), main.Text1.Text(), Style()); }

  // The swatches show their stops and every label its channel, with nothing else in sight.
  void ExpectMirrors(const FadeSettings& settings) {
    static constexpr const char16_t* kPrefix[3] = {u"Red: ", u"Green: ", u"Blue: "};
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
      EXPECT_EQ(Bars()[channel]->Value(), settings[channel]) << "bar " << channel;
      EXPECT_EQ(ValueLabel(channel).Caption(), kPrefix[channel % 3] + Decimal(settings[channel]))
          << "label of channel " << channel;
      EXPECT_EQ(TextOf(ValueLabel(channel).Hwnd()), kPrefix[channel % 3] + Decimal(settings[channel]))
          << "window text of the label of channel " << channel;
    }
    for (std::size_t stop = 0; stop < kStopCount; ++stop) {
      const Rgb rgb = settings.Stop(stop);
      const COLORREF expected = RGB(rgb.red, rgb.green, rgb.blue);
      EXPECT_EQ(Swatch(stop).BackColor(), expected) << "BackColor of swatch " << stop;
      const Pixels shown = OnScreen(Swatch(stop).Hwnd());
      EXPECT_EQ(shown.Count(expected), shown.Width() * shown.Height())
          << "swatch " << stop << " shows " << std::hex << shown.Centre() << ", not " << expected;
    }
  }

  // Counts the Change events of all nine bars.
  std::vector<std::unique_ptr<CallCounter>> CountBarChanges() {
    std::vector<std::unique_ptr<CallCounter>> counters;
    for (ScrollBar* bar : Bars()) counters.push_back(std::make_unique<CallCounter>(bar->onChange));
    return counters;
  }
  static int Total(const std::vector<std::unique_ptr<CallCounter>>& counters) {
    int total = 0;
    for (const auto& counter : counters) total += counter->count;
    return total;
  }

  Form1 main;
  Form2 about{main};
};

inline FadeSettings PresetSettings(std::size_t index) { return kPresets[index].settings; }

inline FadeSettings FromValues(const std::array<int, kChannelCount>& values) {
  FadeSettings settings;
  for (std::size_t i = 0; i < kChannelCount; ++i) settings[i] = static_cast<std::int16_t>(values[i]);
  return settings;
}

// ---------------------------------------------------------------------------------------------
// The groove along the top of the client area, the same on both windows.

// Paints the top rows of the client area of `window` a stale red, has `area` of it repainted,
// and expects the groove across the area: the button shadow in row 0, the highlight in row 1,
// and row 2 left to the button face.
inline void ExpectGrooveRepainted(HWND window, const RECT& area) {
  const COLORREF want[3] = {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT),
                            GetSysColor(COLOR_BTNFACE)};
  ASSERT_NE(want[0], want[1]);
  RECT client{};
  GetClientRect(window, &client);
  {
    const WindowDc dc(window, WindowDc::Area::Client);
    const Brush stale(CreateSolidBrush(RGB(255, 0, 0)));
    const RECT top{0, 0, client.right, 4};
    FillRect(dc.Get(), &top, stale.Get());
  }

  InvalidateRect(window, &area, TRUE);
  UpdateWindow(window);

  const Pixels rows(window, test::Surface::Client, RECT{area.left, 0, area.right, 3});
  static constexpr const char* kWhat[3] = {"row 0 is not the button shadow",
                                           "row 1 is not the button highlight",
                                           "row 2 is no part of the groove"};
  for (int row = 0; row < 3; ++row) {
    int wrong = 0;
    COLORREF example = want[row];
    for (int x = area.left; x < area.right; ++x) {
      const COLORREF pixel = rows.At(x, row);
      if (pixel != want[row] && wrong++ == 0) example = pixel;
    }
    EXPECT_EQ(wrong, 0) << kWhat[row] << ", e.g. " << std::hex << example;
  }
}

}  // namespace huesway::win::formtest
