// The two windows as a screen reader in another process reads them: the markup box as
// editable text at every length the program makes, a value set from outside, the caret's place
// and the names of the controls.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AccessibleTestSupport.h"
#include "ChildProcess.h"
#include "Handles.h"
#include "MainWindowFixture.h"
#include "TempFolder.h"
#include "forms/ControlNames.h"

namespace huesway::win::formtest {
namespace {

std::u16string ClientPath() { return test::PathBesideThisProgram(HUESWAY_A11Y_CLIENT); }

std::u16string Hex(HWND hwnd) {
  wchar_t text[32]{};
  std::swprintf(text, 32, L"%llx", static_cast<unsigned long long>(reinterpret_cast<INT_PTR>(hwnd)));
  return FromWide(text);
}

std::uint64_t Hash(std::u16string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char16_t unit : text) {
    hash ^= static_cast<std::uint16_t>(unit);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The client's lines as "key" -> "rest of the line".
using Answers = std::map<std::string, std::string>;

class AccessibilityTest : public MainWindowTest {
 protected:
  // Runs the client on `arguments`, handling this thread's messages meanwhile: its calls reach
  // the objects through them. The client's output, line by line.
  std::vector<std::string> RunClient(const std::u16string& arguments) {
    const std::u16string output = folder / u"client.txt";
    PROCESS_INFORMATION process{};
    if (!test::StartProcess(u"\"" + ClientPath() + u"\" \"" + output + u"\" " + arguments, process)) {
      ADD_FAILURE() << "the client did not start: " << GetLastError();
      return {};
    }
    const File thread(process.hThread);
    const File client(process.hProcess);
    for (;;) {
      const DWORD woken = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 60000, QS_ALLINPUT);
      if (woken == WAIT_OBJECT_0) break;
      if (woken != WAIT_OBJECT_0 + 1) {
        TerminateProcess(client.Get(), 3);
        ADD_FAILURE() << "the client did not finish";
        break;
      }
      DoEvents();
    }
    DWORD status = 0;
    GetExitCodeProcess(client.Get(), &status);
    EXPECT_EQ(status, 0u) << "client " << Narrow(arguments);
    std::vector<std::string> lines;
    std::istringstream text(test::TempFolder::Read(output).value_or(""));
    for (std::string each; std::getline(text, each);) lines.push_back(each);
    return lines;
  }

  Answers Read(HWND hwnd, const char16_t* command = u"read") {
    Answers answers;
    for (const std::string& line : RunClient(std::u16string(command) + u" " + Hex(hwnd))) {
      const std::size_t blank = line.find(' ');
      answers[line.substr(0, blank)] = blank == std::string::npos ? "" : line.substr(blank + 1);
    }
    return answers;
  }

  void ExpectMarkupBoxReads(const char* what) {
    SCOPED_TRACE(what);
    const std::u16string text = main.Text2.Text();
    Answers answers = Read(main.Text2.Hwnd());
    EXPECT_EQ(answers["role"], std::to_string(ROLE_SYSTEM_TEXT));
    EXPECT_EQ(answers["name"], "Markup");
    EXPECT_EQ(answers["value-length"], std::to_string(text.size()));
    EXPECT_EQ(answers["value-hash"], std::to_string(Hash(text)));
    EXPECT_EQ(answers["shortcut"], "(none)");
  }

  test::TempFolder folder;
};

TEST_F(AccessibilityTest, TheMarkupBoxIsReadAsEditableTextAtEveryLength) {
  main.Text1.SetText(u"Text To Fade...");
  Click(main.Command1.Hwnd());
  ASSERT_GT(main.Text2.Text().size(), 15u);
  ExpectMarkupBoxReads("generated from 15 characters");

  main.Text1.SetText(std::u16string(kMaxFadeTextUnits, u'w'));
  Click(main.Command1.Hwnd());
  ASSERT_GT(main.Text2.Text().size(), 800000u);
  ExpectMarkupBoxReads("generated from 32,767 characters");

  std::u16string pasted;
  for (int i = 0; pasted.size() < 900000; ++i) pasted += i % 7 ? u"abc " : u"\r\n<B>x</B> ";
  pasted.resize(900000);
  ASSERT_TRUE(PutOnClipboard(pasted, main.Hwnd()));
  SetFocus(main.Text2.Hwnd());
  SendMessageW(main.Text2.Hwnd(), EM_SETSEL, 0, -1);
  SendMessageW(main.Text2.Hwnd(), WM_PASTE, 0, 0);
  ASSERT_EQ(main.Text2.Text().size(), 900000u);
  ExpectMarkupBoxReads("after a paste of 900,000 characters");
  Answers answers = Read(main.Text2.Hwnd());
  EXPECT_EQ(answers["state"], std::to_string(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED));
}

TEST_F(AccessibilityTest, AValueSetFromAnotherProcessLandsInTheMarkupBox) {
  main.Text2.SetText(u"before");
  const std::vector<std::string> lines =
      RunClient(u"set " + Hex(main.Text2.Hwnd()) + u" \"<B>typed by a screen reader</B>\"");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "set 00000000");
  EXPECT_EQ(main.Text2.Text(), u"<B>typed by a screen reader</B>");
}

TEST_F(AccessibilityTest, TheCaretIsInsideTheMarkupBox) {
  main.Text2.SetText(u"first line\r\nsecond line\r\nthird");
  SetFocus(main.Text2.Hwnd());
  SendMessageW(main.Text2.Hwnd(), EM_SETSEL, 15, 15);
  DoEvents();
  RECT box{};
  GetWindowRect(main.Text2.Hwnd(), &box);
  Answers answers = Read(main.Text2.Hwnd(), u"caret");
  EXPECT_EQ(answers["role"], std::to_string(ROLE_SYSTEM_CARET));
  RECT caret{};
  ASSERT_EQ(std::sscanf(answers["location"].c_str(), "%ld %ld %ld %ld", &caret.left, &caret.top, &caret.right,
                        &caret.bottom),
            4)
      << answers["location"];
  EXPECT_FALSE(IsRectEmpty(&caret));
  RECT inside{};
  IntersectRect(&inside, &caret, &box);
  EXPECT_TRUE(EqualRect(&inside, &caret)) << answers["location"];
  // On the second line, right of its start.
  const LRESULT second = SendMessageW(main.Text2.Hwnd(), EM_POSFROMCHAR, 12, 0);
  POINT lineStart{static_cast<short>(LOWORD(second)), static_cast<short>(HIWORD(second))};
  ClientToScreen(main.Text2.Hwnd(), &lineStart);
  EXPECT_EQ(caret.top, lineStart.y);
  EXPECT_GT(caret.left, lineStart.x);
}

TEST_F(AccessibilityTest, SwatchesTellTheirColourAndThePreviewClicksAsItsDefaultAction) {
  Choose(main.fade3);
  for (PictureBox* swatch : {&main.Picture1, &main.Picture2, &main.Picture3}) {
    const COLORREF color = swatch->BackColor();
    Answers answers = Read(swatch->Hwnd());
    EXPECT_EQ(answers["role"], std::to_string(ROLE_SYSTEM_GRAPHIC));
    EXPECT_EQ(answers["value"], "red " + std::to_string(GetRValue(color)) + ", green " +
                                    std::to_string(GetGValue(color)) + ", blue " +
                                    std::to_string(GetBValue(color)));
    EXPECT_EQ(answers["action"], "(none)") << "a swatch does nothing when clicked";
  }
  EXPECT_EQ(Read(main.Picture4.Hwnd())["action"], "Click");

  // The default action, as a screen reader's command gives it, opens the colour dialog.
  test::AccessibleRef preview = test::ObjectOf(main.Picture4.Hwnd());
  ASSERT_TRUE(preview);
  DialogDriver dialogs;
  dialogs.On(kColorDialog, [](HWND dialog) { test::PickColor(dialog, 1, 2, 3); });
  dialogs.Start();
  EXPECT_EQ(preview->accDoDefaultAction(test::Self()), S_OK);
  DoEvents();
  EXPECT_EQ(DialogDriver::Titles(dialogs.Stop()), std::vector<std::u16string>{kColorDialog});
  EXPECT_EQ(main.Picture4.BackColor(), RGB(1, 2, 3));
}

TEST_F(AccessibilityTest, EveryControlInTheTableHasItsName) {
  about.Show();
  DoEvents();
  const std::map<std::u16string_view, HWND> windows = {
      {u"Text1", main.Text1.Hwnd()},       {u"Text2", main.Text2.Hwnd()},
      {u"red1", main.red1.Hwnd()},         {u"green1", main.green1.Hwnd()},
      {u"blue1", main.blue1.Hwnd()},       {u"red2", main.red2.Hwnd()},
      {u"green2", main.green2.Hwnd()},     {u"blue2", main.blue2.Hwnd()},
      {u"red3", main.red3.Hwnd()},         {u"green3", main.green3.Hwnd()},
      {u"blue3", main.blue3.Hwnd()},       {u"Picture1", main.Picture1.Hwnd()},
      {u"Picture2", main.Picture2.Hwnd()}, {u"Picture3", main.Picture3.Hwnd()},
      {u"Picture4", main.Picture4.Hwnd()}, {u"Label2", about.Label2.Hwnd()},
  };
  std::u16string arguments = u"names";
  std::vector<const ControlName*> asked;
  for (const ControlName& entry : ControlNames()) {
    const auto found = windows.find(entry.control);
    ASSERT_NE(found, windows.end()) << "no window for " << ToUtf8(entry.control);
    arguments += u" " + Hex(found->second);
    asked.push_back(&entry);
  }
  const std::vector<std::string> lines = RunClient(arguments);
  ASSERT_EQ(lines.size(), asked.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(ToUtf8(asked[i]->control));
    // "HWND role name"
    const std::size_t first = lines[i].find(' ');
    const std::size_t second = lines[i].find(' ', first + 1);
    ASSERT_NE(second, std::string::npos) << lines[i];
    EXPECT_EQ(lines[i].substr(second + 1), ToUtf8(asked[i]->name));
    if (asked[i]->role != 0) {
      EXPECT_EQ(lines[i].substr(first + 1, second - first - 1), std::to_string(asked[i]->role));
    }
  }
  // The names the controls are known by, as a user hears them.
  std::map<std::u16string_view, std::u16string_view> byControl;
  for (const ControlName& entry : ControlNames()) byControl[entry.control] = entry.name;
  EXPECT_EQ(byControl[u"red1"], u"Start colour, red");
  EXPECT_EQ(byControl[u"blue3"], u"End colour, blue");
  EXPECT_EQ(byControl[u"Picture2"], u"Middle colour");
  EXPECT_EQ(byControl[u"Picture4"], u"Preview; press Space to choose its background colour");
  EXPECT_EQ(byControl[u"Text2"], u"Markup");
}

}  // namespace
}  // namespace huesway::win::formtest
