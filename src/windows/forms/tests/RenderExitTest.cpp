// Exit while a preview render lets the window handle its messages: the program ends, and the
// render does not load the main window again.
#include "MainWindowFixture.h"

namespace huesway::win::formtest {
namespace {

using ExitDuringRender = MainWindowTest;

// As a user meets it: many line breaks in the markup box, a click on the preview, Esc in the
// colour dialog and at once Ctrl+X, which reaches the window during the render's pre-pass.
TEST_F(ExitDuringRender, EndsTheProgramAndLeavesNoHiddenWindow) {
  std::u16string markup;
  for (int i = 0; i < 2000; ++i) markup += u"x\r\n";
  main.Text2.SetText(markup);
  const HWND window = main.Hwnd();
  const WPARAM exitCommand = MAKEWPARAM(main.exit.Id(), 1);  // as the Ctrl+X accelerator sends it

  DialogDriver dialogs;
  dialogs.On(kColorDialog, [window, exitCommand](HWND dialog) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    PostMessageW(window, WM_COMMAND, exitCommand, 0);
  });
  dialogs.Start();
  MouseClick(main.Picture4.Hwnd());
  const auto seen = dialogs.Stop();
  ASSERT_EQ(DialogDriver::Titles(seen), std::vector<std::u16string>{kColorDialog});

  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(main.IsLoaded()) << "the render loaded the main window again";
  EXPECT_EQ(LoadedFormCount(), 0) << "the program would go on running, with no window to reach";
  EXPECT_EQ(GetCaptionPainterState().PrevWndProc, nullptr) << "the painter hooked a hidden window";
  EXPECT_EQ(GetCaptionPainterState().HookedWindow, nullptr);
}

}  // namespace
}  // namespace huesway::win::formtest
