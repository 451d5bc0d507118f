// Text in every script through the main window: Generate writes its markup into the markup box,
// a click on the preview draws it again, and the window lives on and shows the letters.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "FaultReport.h"
#include "FontFallback.h"
#include "MainWindowFixture.h"
#include "ScriptSamples.h"
#include "tests/UnicodeBlocks.h"

namespace huesway::win::formtest {
namespace {

namespace samples = test::samples;

const test::FaultReport kFaultReport;

// The ink of a window's client area: which pixels are not the window colour.
std::vector<bool> InkOf(HWND window) {
  const Pixels pixels = OnScreen(window);
  std::vector<bool> ink;
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  for (int y = 0; y < pixels.Height(); ++y) {
    for (int x = 0; x < pixels.Width(); ++x) ink.push_back(pixels.At(x, y) != background);
  }
  return ink;
}

// The text with every character past ASCII swapped for one no face has: the box then shows
// missing-glyph marks where those characters stand.
std::u16string AsMissing(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); i += CharacterUnits(text, i))
    out += text[i] < 0x80 ? text[i] : u'\uE000';
  return out;
}

class ScriptSweepTest : public MainWindowTest {
 protected:
  // Generate with text in the input box; the markup box then holds exactly its markup.
  void Generate(std::u16string_view text) {
    main.Text1.SetText(text);
    Click(main.Command1.Hwnd());
    EXPECT_EQ(main.Text2.Text(), ExpectedMarkup()) << "the markup box lost some of the markup";
  }
  // The click on the preview, its colour dialog cancelled: the markup drawn again.
  void ClickPreview() {
    DialogDriver dialogs;
    dialogs.On(kColorDialog, test::PressCancel);
    dialogs.Start();
    MouseClick(main.Picture4.Hwnd());
    EXPECT_EQ(DialogDriver::Titles(dialogs.Stop()), std::vector<std::u16string>{kColorDialog});
  }
  // The window takes and answers a message.
  void ExpectAnswering() {
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(main.Hwnd(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer), 0);
    EXPECT_NE(SendMessageTimeoutW(main.Text2.Hwnd(), WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer),
              0);
    EXPECT_EQ(answer, main.Text2.Text().size());
  }
};

struct ScriptRow {
  const char* what;
  std::u16string text;
};

// The scripts whose text once ended the program in the box, with the faces that have them. (A
// Thai vowel mark alone is left out here: Wine's own EDIT, the input box, faults on it.)
const ScriptRow kRows[] = {
    {"Thai with marks", samples::kThaiWithMarks},
    {"Thai without marks", samples::kThaiWithoutMarks},
    {"Devanagari", samples::kDevanagariNamaste},
    {"Lao", samples::kLaoSabaidi},
    {"the okina alone", u"\u02BB"},
    {"the okina before a letter", u"\u02BBa"},
    {"a modifier letter", u"\u02B0"},
};

TEST_F(ScriptSweepTest, GenerateAndThePreviewClickShowEveryScriptAndLiveOn) {
  for (const ScriptRow& row : kRows) {
    SCOPED_TRACE(row.what);
    Generate(row.text);
    ClickPreview();
    ExpectAnswering();
    const std::u16string face = FallbackFaceFor(row.text);
    std::printf("%s: face %ls\n", row.what, face.empty() ? L"(none)" : WidePtr(face));
    const std::vector<bool> shown = InkOf(main.Text2.Hwnd());
    const std::u16string markup = main.Text2.Text();
    main.Text2.SetText(AsMissing(markup));
    EXPECT_NE(shown, InkOf(main.Text2.Hwnd())) << "the box shows missing-glyph marks";
  }
}

// Every block that a face covers and every fourth of the others (all of them with
// HUESWAY_SWEEP_ALL set), each as a text of its first characters and one from its middle:
// Generate, the preview click, and the window answering after each, all in this one process.
TEST_F(ScriptSweepTest, ABlockSweepThroughTheWindowLeavesItAnswering) {
  std::ifstream file("Z:\\usr\\share\\unicode\\Blocks.txt");
  const std::vector<test::UnicodeBlock> blocks = test::ReadUnicodeBlocks(file);
  if (blocks.empty()) GTEST_SKIP() << "no Blocks.txt (Debian's unicode-data) in this system";
  const bool all = GetEnvironmentVariableW(L"HUESWAY_SWEEP_ALL", nullptr, 0) > 0;
  int covered = 0;
  int others = 0;
  int othersSwept = 0;
  for (const test::UnicodeBlock& block : blocks) {
    // Lone surrogates are not text.
    if (test::IsSurrogateBlock(block)) continue;
    const std::u16string text = test::BlockSample(block);
    const bool faceHas = !FallbackFaceFor(text.substr(0, CharacterUnits(text, 0))).empty();
    if (!faceHas && !all && others++ % 4 != 0) continue;
    if (faceHas) ++covered;
    if (!faceHas) ++othersSwept;
    SCOPED_TRACE(block.name);
    Generate(text);
    ClickPreview();
    ExpectAnswering();
    if (HasFatalFailure()) return;
  }
  std::printf("swept %d blocks a face covers and %d of the %d others\n", covered, othersSwept, others);
}

}  // namespace
}  // namespace huesway::win::formtest
