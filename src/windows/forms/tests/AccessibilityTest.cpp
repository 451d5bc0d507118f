// The two windows as a screen reader in another process reads them: the markup box as
// editable text at every length the program makes, a value set from outside, the caret's place,
// the names of the controls, the scroll bars' values and the link; and what the program tells
// UI Automation clients after Copy and Clear.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "AccessibleNames.h"
#include "AccessibleTestSupport.h"
#include "Automation.h"
#include "ChildProcess.h"
#include "ControlNames.h"
#include "Handles.h"
#include "Links.h"
#include "MainWindowFixture.h"
#include "Pump.h"
#include "SchemeHandler.h"
#include "StandInBrowser.h"
#include "TempFolder.h"
#include "TextViewAutomation.h"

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
      {u"Text1", main.Text1.Hwnd()},         {u"Text2", main.Text2.Hwnd()},
      {u"red1", main.red1.Hwnd()},           {u"green1", main.green1.Hwnd()},
      {u"blue1", main.blue1.Hwnd()},         {u"red2", main.red2.Hwnd()},
      {u"green2", main.green2.Hwnd()},       {u"blue2", main.blue2.Hwnd()},
      {u"red3", main.red3.Hwnd()},           {u"green3", main.green3.Hwnd()},
      {u"blue3", main.blue3.Hwnd()},         {u"Picture1", main.Picture1.Hwnd()},
      {u"Picture2", main.Picture2.Hwnd()},   {u"Picture3", main.Picture3.Hwnd()},
      {u"Picture4", main.Picture4.Hwnd()},   {u"Label2", about.Label2.Hwnd()},
      {u"Label1(0)", main.Label1[0].Hwnd()}, {u"Label2(0)", main.Label2[0].Hwnd()},
      {u"Label3(0)", main.Label3[0].Hwnd()}, {u"Label1(1)", main.Label1[1].Hwnd()},
      {u"Label2(1)", main.Label2[1].Hwnd()}, {u"Label3(1)", main.Label3[1].Hwnd()},
      {u"Label1(2)", main.Label1[2].Hwnd()}, {u"Label2(2)", main.Label2[2].Hwnd()},
      {u"Label3(2)", main.Label3[2].Hwnd()},
  };
  std::u16string arguments = u"names";
  std::vector<const ControlName*> asked;
  std::vector<std::u16string> expected;
  for (const ControlName& entry : ControlNames()) {
    const auto found = windows.find(entry.control);
    ASSERT_NE(found, windows.end()) << "no window for " << ToUtf8(entry.control);
    arguments += u" " + Hex(found->second);
    asked.push_back(&entry);
    expected.push_back(std::u16string(entry.name) +
                       (entry.form == NameForm::FollowedByText ? TextOf(found->second) : u""));
  }
  const std::vector<std::string> lines = RunClient(arguments);
  ASSERT_EQ(lines.size(), asked.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(ToUtf8(asked[i]->control));
    // "HWND role name"
    const std::size_t first = lines[i].find(' ');
    const std::size_t second = lines[i].find(' ', first + 1);
    ASSERT_NE(second, std::string::npos) << lines[i];
    EXPECT_EQ(lines[i].substr(second + 1), ToUtf8(expected[i]));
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

TEST_F(AccessibilityTest, TheNineValueLabelsNameTheirStopAndFollowTheirValue) {
  const auto labelNames = [this] {
    std::u16string arguments = u"names";
    for (std::size_t channel = 0; channel < kChannelCount; ++channel)
      arguments += u" " + Hex(ValueLabel(channel).Hwnd());
    std::vector<std::string> names;
    for (const std::string& line : RunClient(arguments)) {
      // "HWND role name"
      const std::size_t second = line.find(' ', line.find(' ') + 1);
      names.push_back(second == std::string::npos ? line : line.substr(second + 1));
    }
    return names;
  };
  const std::vector<std::string> atStart = {
      "Start colour, Red: 0",  "Start colour, Green: 0",  "Start colour, Blue: 0",
      "Middle colour, Red: 0", "Middle colour, Green: 0", "Middle colour, Blue: 0",
      "End colour, Red: 0",    "End colour, Green: 0",    "End colour, Blue: 0"};
  EXPECT_EQ(labelNames(), atStart);

  // The names follow the bars, by a preset and by a single bar.
  Choose(main.fade3);
  main.green2.SetValue(37);
  DoEvents();
  std::vector<std::string> expected;
  static constexpr const char* kStops[3] = {"Start colour, ", "Middle colour, ", "End colour, "};
  for (std::size_t channel = 0; channel < kChannelCount; ++channel)
    expected.push_back(kStops[channel / 3] + Narrow(ValueLabel(channel).Caption()));
  EXPECT_EQ(expected[4], "Middle colour, Green: 37");
  EXPECT_EQ(labelNames(), expected);
}

// The link as a client reads it, then its default action, with the shell's browser played by
// this program.
TEST_F(AccessibilityTest, TheLinkIsALinkAndItsDefaultActionOpensItAsEnterDoes) {
  const std::u16string record = folder / u"home-page.txt";
  test::SchemeHandler handler(test::SchemeOf(kHomePageAddress), test::StandInBrowserCommand(record));
  ASSERT_TRUE(handler.Active());
  Choose(main.about);
  ASSERT_TRUE(about.IsLoaded());
  const HWND link = about.Label2.Hwnd();

  Answers answers = Read(link);
  EXPECT_EQ(answers["role"], std::to_string(ROLE_SYSTEM_LINK));
  EXPECT_EQ(answers["name"], "Velmar's Domain");
  const long state = std::stol(answers["state"]);
  EXPECT_EQ(state & STATE_SYSTEM_LINKED, STATE_SYSTEM_LINKED);
  EXPECT_EQ(state & STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_FOCUSABLE);
  EXPECT_EQ(answers["action"], "Jump");

  const std::vector<std::string> done = RunClient(u"do " + Hex(link));
  ASSERT_EQ(done, std::vector<std::string>{"do 00000000"});
  EXPECT_TRUE(test::PumpUntil([&] { return test::ReadBrowserRecord(record).has_value(); },
                              std::chrono::seconds(30), DoEvents))
      << "the browser was never started";
  EXPECT_EQ(test::ReadBrowserRecord(record).value_or(u"").substr(0, kHomePageAddress.size()),
            std::u16string(kHomePageAddress));
  // As Enter on the link: the About window goes and the main window is back.
  EXPECT_FALSE(about.IsLoaded());
  EXPECT_TRUE(IsWindowVisible(main.Hwnd()));
  EXPECT_FALSE(IsIconic(main.Hwnd()));
}

// Where the system annotates names (Windows) and where it does not (Wine), a scroll bar's value
// is its channel's and the link is a link; a plain name is the system's annotation where offered.
struct AnnotationCase {
  const char* name;
  bool offered;
};
void PrintTo(const AnnotationCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::u16string> annotated;
bool annotationOffered = false;
bool StandInAnnotation(HWND hwnd, std::u16string_view name, long) {
  annotated.push_back(std::u16string(name));
  (void)hwnd;
  return annotationOffered;
}

class AnnotationBranches : public AccessibilityTest, public ::testing::WithParamInterface<AnnotationCase> {
 protected:
  void SetUp() override {
    annotated.clear();
    annotationOffered = GetParam().offered;
    previous_ = SetNameAnnotation(&StandInAnnotation);
    AccessibilityTest::SetUp();
  }
  void TearDown() override {
    AccessibilityTest::TearDown();
    SetNameAnnotation(previous_);
  }
  NameAnnotation previous_ = nullptr;
};

TEST_P(AnnotationBranches, ScrollBarsTellTheirChannelValueAndTheLinkIsALink) {
  main.red2.SetValue(128);
  main.blue3.SetValue(255);
  for (const auto& [bar, value] :
       {std::pair{&main.red2, "128"}, std::pair{&main.blue3, "255"}, std::pair{&main.green1, "0"}}) {
    Answers answers = Read(bar->Hwnd());
    EXPECT_EQ(answers["role"], std::to_string(ROLE_SYSTEM_SCROLLBAR));
    EXPECT_EQ(answers["value"], value) << "not the channel's value (a percentage would read 50 for 128)";
  }
  EXPECT_EQ(Read(main.red2.Hwnd())["name"], "Middle colour, red");
  Choose(main.about);
  Answers link = Read(about.Label2.Hwnd());
  EXPECT_EQ(link["action"], "Jump");
  EXPECT_EQ(std::stol(link["state"]) & STATE_SYSTEM_LINKED, STATE_SYSTEM_LINKED);

  // Only the plain names were offered to the system, each when a client first asked.
  EXPECT_TRUE(annotated.empty());
  Answers input = Read(main.Text1.Hwnd());
  EXPECT_EQ(annotated, std::vector<std::u16string>{u"Text to fade"});
  if (!GetParam().offered) {
    EXPECT_EQ(input["name"], "Text to fade");
  }
}

INSTANTIATE_TEST_SUITE_P(OfferedOrNot, AnnotationBranches,
                         ::testing::Values(AnnotationCase{"Offered", true},
                                           AnnotationCase{"NotOffered", false}),
                         [](const ::testing::TestParamInfo<AnnotationCase>& param) {
                           return param.param.name;
                         });

// ---------------------------------------------------------------------------------------------
// UI Automation notifications, through stand-ins for the system's functions: Wine has none.

struct Notification {
  IRawElementProviderSimple* provider;
  int kind;
  int processing;
  std::u16string text;
  std::u16string activity;
};
std::vector<Notification> notifications;
BOOL listening = TRUE;

std::u16string FromBstr(BSTR text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text)) : u"";
}
HRESULT WINAPI RecordNotification(IRawElementProviderSimple* provider, int kind, int processing, BSTR text,
                                  BSTR activity) {
  notifications.push_back({provider, kind, processing, FromBstr(text), FromBstr(activity)});
  return S_OK;
}
BOOL WINAPI Listening() { return listening; }

TEST_F(AccessibilityTest, CopyAndClearTellAListeningScreenReaderWhatTheyDid) {
  notifications.clear();
  listening = TRUE;
  AutomationFunctions standIn;
  standIn.raiseNotificationEvent = &RecordNotification;
  standIn.clientsAreListening = &Listening;
  const AutomationFunctions* previous = SetAutomationFunctions(&standIn);

  Click(main.Command1.Hwnd());
  const std::size_t length = main.Text2.Text().size();
  ASSERT_GT(length, 15u);
  Click(main.Command2.Hwnd());
  Click(main.Command3.Hwnd());
  ASSERT_EQ(notifications.size(), 2u);
  EXPECT_EQ(notifications[0].text,
            u"Markup copied, " + Decimal(static_cast<long long>(length)) + u" characters");
  EXPECT_EQ(notifications[1].text, u"Markup cleared");
  test::ComRef<IRawElementProviderSimple> box(TextViewProviderOf(main.Text2.Hwnd()));
  for (const Notification& each : notifications) {
    EXPECT_EQ(each.provider, box.Get()) << "raised on the markup box's provider";
    EXPECT_EQ(each.kind, 2) << "NotificationKind_ActionCompleted";
    EXPECT_EQ(each.processing, 3) << "NotificationProcessing_MostRecent";
  }
  EXPECT_NE(notifications[0].activity, notifications[1].activity);

  // With no client listening nothing is raised.
  listening = FALSE;
  Click(main.Command2.Hwnd());
  EXPECT_EQ(notifications.size(), 2u);
  SetAutomationFunctions(previous);

  // The system's own: Wine has no notifications, and Copy goes on without them.
  const bool systemHasThem = Automation().raiseNotificationEvent != nullptr;
  HMODULE library = GetModuleHandleW(L"uiautomationcore.dll");
  EXPECT_EQ(systemHasThem, library && GetProcAddress(library, "UiaRaiseNotificationEvent") != nullptr);
  main.Text2.SetText(u"<B>x</B>");
  Click(main.Command2.Hwnd());
  EXPECT_EQ(ClipboardText().value_or(u""), u"<B>x</B>");
}

TEST(CopiedAnnouncement, CountsTheCharactersCopied) {
  EXPECT_EQ(CopiedAnnouncement(420), u"Markup copied, 420 characters");
  EXPECT_EQ(CopiedAnnouncement(1), u"Markup copied, 1 character");
  EXPECT_EQ(CopiedAnnouncement(0), u"Markup copied, 0 characters");
  EXPECT_EQ(CopiedAnnouncement(917497), u"Markup copied, 917497 characters");
}

}  // namespace
}  // namespace huesway::win::formtest

// gtest_main's main is replaced by this one, which also lets the executable stand in for the
// browser.
int main(int argc, char** argv) {
  if (const std::optional<int> browser = huesway::test::RunAsStandInBrowser()) return *browser;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
