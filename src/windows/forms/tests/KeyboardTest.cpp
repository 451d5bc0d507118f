// The main window without a mouse: the preview's colour dialog by Space and Enter, the focus
// rectangles of the swatches and the preview, and every menu shortcut while either text box
// has the focus.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"

namespace huesway::win::formtest {
namespace {

using Keyboard = MainWindowTest;

// Pixels of a box that differ from its own background colour, where nothing but a focus
// rectangle can be: its border rows and columns, one in from the edge.
int FocusPixels(HWND box, COLORREF background) {
  RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW);
  const Pixels pixels(box);
  const int width = pixels.Width();
  const int height = pixels.Height();
  int differing = 0;
  for (int x = 1; x + 1 < width; ++x) {
    differing += pixels.At(x, 1) != background;
    differing += pixels.At(x, height - 2) != background;
  }
  return differing;
}

TEST_F(Keyboard, SpaceOrEnterOnThePreviewChoosesItsColourAndRedraws) {
  Choose(main.fade2);
  const std::u16string markup = main.Text2.Text();
  struct Case {
    const char* what;
    UINT key;
    int red, green, blue;
  };
  for (const Case& c : {Case{"Space", VK_SPACE, 10, 20, 200}, Case{"Enter", VK_RETURN, 200, 120, 0}}) {
    SCOPED_TRACE(c.what);
    // From the swatch before it, by Tab, as the user gets there.
    SetFocus(main.Picture3.Hwnd());
    PostKey(main.Picture3.Hwnd(), VK_TAB);
    DoEvents();
    ASSERT_EQ(GetFocus(), main.Picture4.Hwnd());

    DialogDriver dialogs;
    dialogs.On(kColorDialog, [&](HWND dialog) { test::PickColor(dialog, c.red, c.green, c.blue); });
    dialogs.Start();
    PostKey(main.Picture4.Hwnd(), c.key);
    DoEvents();
    const auto seen = dialogs.Stop();
    ASSERT_EQ(DialogDriver::Titles(seen), std::vector<std::u16string>{kColorDialog});
    EXPECT_EQ(seen[0].owner, main.Hwnd());
    const COLORREF chosen = RGB(c.red, c.green, c.blue);
    EXPECT_EQ(main.Picture4.BackColor(), chosen);
    ExpectPreviewShows(OnScreen(main.Picture4.Hwnd()), markup, chosen);
    EXPECT_EQ(main.Text2.Text(), markup);
  }
}

TEST_F(Keyboard, SwatchesAndPreviewShowTheFocusOnlyOnceTheKeyboardMovesIt) {
  // Focused by code, as by a click: no rectangle yet.
  SetFocus(main.Picture1.Hwnd());
  DoEvents();
  EXPECT_EQ(FocusPixels(main.Picture1.Hwnd(), RGB(0, 0, 0)), 0);

  PostKey(main.Picture1.Hwnd(), VK_TAB);
  DoEvents();
  ASSERT_EQ(GetFocus(), main.Picture2.Hwnd());
  for (PictureBox* box : {&main.Picture2, &main.Picture3, &main.Picture4}) {
    ASSERT_EQ(GetFocus(), box->Hwnd());
    EXPECT_GT(FocusPixels(box->Hwnd(), RGB(0, 0, 0)), 4) << "no focus rectangle on control " << box->Id();
    PostKey(box->Hwnd(), VK_TAB);
    DoEvents();
    // The rectangle goes with the focus.
    EXPECT_EQ(FocusPixels(box->Hwnd(), RGB(0, 0, 0)), 0);
  }
}

// The shortcuts act whichever box has the focus, and the box gets nothing of the key.
TEST_F(Keyboard, EveryShortcutActsFromBothTextBoxes) {
  struct Shortcut {
    const char* what;
    UINT key;
    MenuItem Form1::*item;
  };
  const Shortcut shortcuts[] = {{"Ctrl+A", 'A', &Form1::about},
                                {"Ctrl+X", 'X', &Form1::exit},
                                {"Ctrl+S", 'S', &Form1::savefade},
                                {"Ctrl+L", 'L', &Form1::loadfade}};
  for (Control* box : {static_cast<Control*>(&main.Text1), static_cast<Control*>(&main.Text2)}) {
    const HWND hwnd = box->Hwnd();
    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"abc def"));
    for (const Shortcut& s : shortcuts) {
      SCOPED_TRACE(std::string(s.what) + (box == &main.Text1 ? " in the input box" : " in the markup box"));
      MenuItem& item = main.*(s.item);
      // Only counted: the commands' own work (dialogs, closing) is tested with each command.
      int ran = 0;
      const std::function<void()> command = std::exchange(item.onClick, [&] { ++ran; });
      SetFocus(hwnd);
      SendMessageW(hwnd, EM_SETSEL, 1, 2);
      {
        HeldKeys ctrl{VK_CONTROL, VK_LCONTROL};
        PostKey(hwnd, s.key);
        DoEvents();
      }
      item.onClick = command;
      EXPECT_EQ(ran, 1);
      EXPECT_EQ(TextOf(hwnd), u"abc def");
      DWORD start = 0;
      DWORD end = 0;
      SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      EXPECT_EQ(start, 1u) << "the key reached the box";
      EXPECT_EQ(end, 2u) << "the key reached the box";
    }
  }
}

}  // namespace
}  // namespace huesway::win::formtest
