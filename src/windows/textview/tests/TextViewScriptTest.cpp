// The text view in every script under Wine, side by side with Wine's own multi-line EDIT in
// the same font: the letters it draws, their visual order, and where the caret stands.
#include <windows.h>

#include <usp10.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ClipboardText.h"
#include "EventForm.h"
#include "FaultReport.h"
#include "FontFallback.h"
#include "Gdi.h"
#include "Handles.h"
#include "Keys.h"
#include "MessageLoop.h"
#include "Pixels.h"
#include "ScriptSamples.h"
#include "SystemEditBeside.h"
#include "Text.h"
#include "TextView.h"

namespace huesway::win {
namespace {

using test::EventForm;
using test::Pixels;
namespace samples = test::samples;
using test::RepaintNow;
using test::TestFormDesign;

const test::FaultReport kFaultReport;

void Pump() { DoEvents(); }

// The ink of a strip of pixels, cut to its bounding box: which pixels differ from the
// background, row by row.
struct Ink {
  int width = 0;
  int height = 0;
  std::vector<bool> set;
  bool operator==(const Ink&) const = default;
};

// The ink of the pixels of strip that differ from background, as at(x, y) gives them.
template <typename At>
Ink InkWithin(const RECT& strip, COLORREF background, At at) {
  int left = strip.right, right = strip.left, top = strip.bottom, bottom = strip.top;
  for (int y = strip.top; y < strip.bottom; ++y) {
    for (int x = strip.left; x < strip.right; ++x) {
      if (at(x, y) == background) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  Ink ink;
  if (right <= left) return ink;
  ink.width = right - left;
  ink.height = bottom - top;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) ink.set.push_back(at(x, y) != background);
  }
  return ink;
}

Ink InkOf(const Pixels& pixels, const RECT& strip, COLORREF background) {
  return InkWithin(strip, background, [&](int x, int y) { return pixels.At(x, y); });
}

// The ink that draw leaves on a bitmap of width by height filled with the window colour, with
// font selected and the window's text colours set.
template <typename Draw>
Ink DrawnInk(HFONT font, int width, int height, Draw draw) {
  const WindowDc screen(nullptr, WindowDc::Area::Client);
  const Bitmap bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
  {
    const MemoryDc dc(screen.Get());
    const SelectScope withBitmap(dc.Get(), bitmap.Get());
    const SelectScope withFont(dc.Get(), font);
    RECT all{0, 0, width, height};
    FillRect(dc.Get(), &all, GetSysColorBrush(COLOR_WINDOW));
    SetTextColor(dc.Get(), GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc.Get(), GetSysColor(COLOR_WINDOW));
    draw(dc.Get());
  }
  // Read back through a window-less copy: the pixels of a memory DC are exact.
  const MemoryDc again(nullptr);
  const SelectScope reading(again.Get(), bitmap.Get());
  return InkWithin(RECT{0, 0, width, height}, GetSysColor(COLOR_WINDOW),
                   [&](int x, int y) { return GetPixel(again.Get(), x, y); });
}

// What plain GDI draws for text in a font without fallback: the bars of the missing glyphs.
Ink BarInk(HFONT font, std::u16string_view text, int width, int height) {
  return DrawnInk(font, width, height, [&](HDC dc) {
    // Glyph indices of the font itself, so that no layer of GDI looks for another face.
    std::vector<WORD> glyphs(text.size());
    GetGlyphIndicesW(dc, WidePtr(text), static_cast<int>(text.size()), glyphs.data(), 0);
    ExtTextOutW(dc, 2, 0, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(glyphs.data()),
                static_cast<UINT>(glyphs.size()), nullptr);
  });
}

// One Uniscribe analysis of a text in the font selected into dc, freed with the object.
struct Analysis {
  Analysis(HDC dc, std::u16string_view text) {
    const int length = static_cast<int>(text.size());
    result = ScriptStringAnalyse(dc, text.data(), length, length * 3 / 2 + 16, -1,
                                 SSA_GLYPHS | SSA_FALLBACK | SSA_LINK | SSA_BREAK, 0, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, &run);
  }
  Analysis(const Analysis&) = delete;
  Analysis& operator=(const Analysis&) = delete;
  ~Analysis() {
    if (run) ScriptStringFree(&run);
  }
  HRESULT result = E_FAIL;
  SCRIPT_STRING_ANALYSIS run = nullptr;
};

// The box's font with another face: its height, weight and style, and beside a bitmap face no
// smoothing, as the box makes its fallback fonts.
Font FontWithFace(HFONT font, std::u16string_view face) {
  LOGFONTW design{};
  GetObjectW(font, sizeof(design), &design);
  {
    const MemoryDc dc(nullptr);
    const SelectScope selected(dc.Get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    if (!(metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)))
      design.lfQuality = NONANTIALIASED_QUALITY;
  }
  design.lfCharSet = DEFAULT_CHARSET;
  std::fill(std::begin(design.lfFaceName), std::end(design.lfFaceName), L'\0');
  std::u16string(face).copy(reinterpret_cast<char16_t*>(design.lfFaceName), LF_FACESIZE - 1);
  return Font(CreateFontIndirectW(&design));
}

// The text as Uniscribe draws it in the face directly, standing on the baseline of the line
// of the given height and ascent, clipped to the line.
Ink FaceInk(HFONT face, std::u16string_view text, int width, int height, int ascent) {
  return DrawnInk(face, width, height, [&](HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const Analysis shaped(dc, text);
    const RECT line{0, 0, width, height};
    if (shaped.run)
      ScriptStringOut(shaped.run, 2, ascent - metrics.tmAscent, ETO_CLIPPED, &line, 0, 0, FALSE);
  });
}

// Every character past ASCII replaced: by the next code point, or by one no face has. A font
// draws two different characters alike only when both are missing-glyph marks.
std::u16string Replaced(std::u16string_view text, std::optional<char16_t> with) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] < 0x80) {
      out += text[i];
    } else if (with) {
      out += *with;
      if (textview::IsHighSurrogate(text[i])) ++i;
    } else if (textview::IsHighSurrogate(text[i]) && i + 1 < text.size()) {
      out += text[i];
      out += static_cast<char16_t>(text[++i] + 1);
    } else {
      out += static_cast<char16_t>(text[i] + 1);
    }
  }
  return out;
}

// Whether any face installed has a glyph for the character: without one, no edit can show it.
bool SomeFaceHas(std::u16string_view character) {
  struct Search {
    std::u16string_view character;
    bool found = false;
  } search{character};
  const WindowDc screen(nullptr, WindowDc::Area::Client);
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(
      screen.Get(), &wanted,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM data) -> int {
        auto& s = *reinterpret_cast<Search*>(data);
        if (!(type & TRUETYPE_FONTTYPE)) return 1;
        LOGFONTW face = *font;
        face.lfHeight = -12;
        const Font handle(CreateFontIndirectW(&face));
        const MemoryDc probe(nullptr);
        const SelectScope withFont(probe.Get(), handle.Get());
        std::vector<WORD> glyphs(s.character.size());
        const DWORD count =
            GetGlyphIndicesW(probe.Get(), WidePtr(s.character), static_cast<int>(s.character.size()),
                             glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
        // A pair comes back as two indices; the first says whether the face has it.
        s.found = count > 0 && glyphs[0] != 0xFFFF && glyphs[0] != 0;
        return s.found ? 0 : 1;
      },
      reinterpret_cast<LPARAM>(&search), 0);
  return search.found;
}

class ScriptForm : public EventForm {
 public:
  ScriptForm() : EventForm(TestFormDesign()) {}
  // The main window's markup box font.
  TextView view{*this, {1080, 1620, 2775, 1300}, {.font = {u"Small Fonts", 6.75f}}};
};

struct ScriptCase {
  const char* what;
  std::u16string text;
};

const ScriptCase kScripts[] = {
    {"Cyrillic", u"Привет, мир"},
    {"Greek", u"Ελλάδα"},
    {"Latin Extended", u"Łódź ğş"},
    {"all three", u"Привет, Ελλάδα, Łódź"},
    {"Hebrew", samples::kHebrewShalom + u" " + samples::kHebrewOlam},
    {"Arabic", samples::kArabicMarhaba + u" " + samples::kArabicBilAlam},
    {"CJK", u"世界你好"},
    {"Han, kana and Hangul", u"漢字かな한국어"},
    {"emoji", u"a\U0001F600\U0001F44Db"},
    {"emoji alone", u"\U0001F600\U0001F60E"},
    {"combining marks", u"e\u0301a\u0308o\u0302"},
    {"mixed left-to-right and right-to-left", u"abc " + samples::kHebrewShalom + u" def"},
    {"mixed with Arabic", u"x " + samples::kArabicMarhaba + u" 12 y"},
};

// The view and a system multi-line EDIT in the same font, both unfocused so that no caret
// stands in their pixels.
class TextViewScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Show();
    Pump();
    box = form.view.Hwnd();
    systemEdit.Reset(test::CreateSystemEditBeside(
        box, form.Hwnd(), WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_NOHIDESEL));
    edit = systemEdit.Get();
    ASSERT_NE(edit, nullptr);
    font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SetFocus(nullptr);
    Pump();
  }

  TEXTMETRICW FontMetrics() {
    const WindowDc dc(box, WindowDc::Area::Client);
    const SelectScope withFont(dc.Get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    return metrics;
  }
  int LineHeight() { return FontMetrics().tmHeight; }
  int Ascent() { return FontMetrics().tmAscent; }
  // The first line of a box, as it shows.
  Ink FirstLineInk(HWND window) {
    RepaintNow(window);
    RECT area{};
    SendMessageW(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const Pixels pixels(window);
    return InkOf(pixels, RECT{0, area.top, pixels.Width(), area.top + LineHeight()},
                 GetSysColor(COLOR_WINDOW));
  }
  void SetBoth(std::u16string_view text) {
    form.view.SetText(text);
    SetWindowTextW(edit, WidePtr(std::u16string(text)));
    Pump();
  }

  // What a row of the table looks like in the box and in the system edit, and how each shows
  // what neither has.
  struct Row {
    Ink shown;
    Ink system;
    // The box's ink for the text with every letter swapped for a character no face has.
    Ink marks;
    // The system edit draws the letters alike when they are all swapped for their neighbours.
    bool systemShowsMarks = false;
    // When the box's font lacks every cluster and one face is the first to have each: that
    // face, else empty.
    std::u16string face;
  };
  Row Measure(std::u16string_view text) {
    Row row;
    SetBoth(Replaced(text, u'\uE000'));
    row.marks = FirstLineInk(box);
    SetBoth(Replaced(text, std::nullopt));
    const Ink neighbours = FirstLineInk(edit);
    SetBoth(text);
    row.shown = FirstLineInk(box);
    row.system = FirstLineInk(edit);
    row.systemShowsMarks = row.system == neighbours;
    if (EveryClusterMissing(text)) row.face = FallbackFaceFor(text);
    return row;
  }
  // Whether the box's font has none of the text's clusters whole, and the first face that has
  // the whole text is the first one that has each of them.
  bool EveryClusterMissing(std::u16string_view text) {
    const MemoryDc memory(nullptr);
    const SelectScope withFont(memory.Get(), font);
    const HDC dc = memory.Get();
    bool missing = false;
    const Analysis shaped(dc, text);
    if (const SCRIPT_LOGATTR* attributes = shaped.run ? ScriptString_pLogAttr(shaped.run) : nullptr) {
      missing = true;
      std::vector<WORD> glyphs(text.size());
      GetGlyphIndicesW(dc, WidePtr(text), static_cast<int>(text.size()), glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS);
      bool lacking = false;
      std::size_t from = 0;
      for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool start =
            i == text.size() || i == 0 || (attributes[i].fCharStop && !textview::IsLowSurrogate(text[i]));
        if (start && i > 0 &&
            (!lacking || FallbackFaceFor(text.substr(from, i - from)) != FallbackFaceFor(text)))
          missing = false;
        if (start) from = i;
        if (start) lacking = false;
        if (i < text.size()) {
          lacking = lacking || glyphs[i] == 0xFFFF || textview::IsHighSurrogate(text[i]);
        }
      }
    }
    return missing;
  }

  ScriptForm form;
  HWND box = nullptr;
  Window systemEdit;
  HWND edit = nullptr;
  HFONT font = nullptr;
};

TEST_F(TextViewScriptTest, EveryScriptShowsTheGlyphsTheSystemEditShows) {
  ASSERT_FALSE(SomeFaceHas(u"\uE000"))
      << "a face has the private-use character that stands for a missing one";
  for (const ScriptCase& c : kScripts) {
    SCOPED_TRACE(c.what);
    if (!SomeFaceHas(c.text.substr(0, 1)) && !SomeFaceHas(c.text.substr(1, 1)) &&
        FallbackFaceFor(c.text).empty()) {
      std::printf("no face in the prefix has the %s letters; case skipped\n", c.what);
      continue;
    }
    const Row row = Measure(c.text);
    const Ink bars = BarInk(font, c.text, 400, LineHeight());
    ASSERT_FALSE(row.system.set.empty());
    EXPECT_NE(row.shown, bars) << "the box shows the bars of missing glyphs";
    EXPECT_NE(row.shown, row.marks) << "the box shows missing-glyph marks";
    if (!row.systemShowsMarks) {
      EXPECT_EQ(row.shown.width, row.system.width);
      EXPECT_EQ(row.shown.height, row.system.height);
      EXPECT_TRUE(row.shown == row.system) << "the box draws otherwise than the system edit";
      continue;
    }
    // Where the system edit finds no face, the box shows the face that has the letters.
    std::printf("the system edit shows %s as missing-glyph marks; the box's face: %ls\n", c.what,
                row.face.empty() ? L"one per cluster" : WidePtr(row.face));
    EXPECT_NE(row.shown, row.system) << "the box shows the system edit's missing-glyph marks";
    if (row.face.empty()) continue;
    const Font other = FontWithFace(font, row.face);
    const Ink reference = FaceInk(other.Get(), c.text, 400, LineHeight(), Ascent());
    EXPECT_EQ(row.shown.width, reference.width);
    EXPECT_TRUE(row.shown == reference) << "the box draws otherwise than its text in the fallback face";
  }
}

// The highlighted columns of the first line: where a selection shows.
std::vector<bool> HighlightedColumns(HWND window, int lineHeight) {
  RECT area{};
  SendMessageW(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  RepaintNow(window);
  const Pixels pixels(window);
  std::vector<bool> columns;
  for (int x = area.left; x < area.right; ++x) {
    columns.push_back(
        pixels.Count(GetSysColor(COLOR_HIGHLIGHT), RECT{x, area.top, x + 1, area.top + lineHeight}) > 0);
  }
  return columns;
}

// A selection of [from, to) in a text.
struct SelectionCase {
  const char* what;
  std::u16string text;
  int from;
  int to;
};

// A selection across a change of direction shows over the same stretches of the line as in
// the system edit (made to keep its selection shown without the focus).
TEST_F(TextViewScriptTest, ASelectionAcrossDirectionsShowsWhereTheSystemEditShowsIt) {
  const SelectionCase cases[] = {
      {"into the Hebrew", u"abc " + samples::kHebrewShalom + u" def", 2, 6},
      {"out of the Arabic", u"x " + samples::kArabicMarhaba + u" 12 y", 4, 11},
      {"Cyrillic", u"Привет, мир", 3, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetBoth(c.text);
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.from), c.to);
    const std::vector<bool> system = HighlightedColumns(edit, LineHeight());
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(c.from), c.to);
    HideCaret(box);
    const std::vector<bool> shown = HighlightedColumns(box, LineHeight());
    ShowCaret(box);
    SetFocus(nullptr);
    ASSERT_NE(std::count(system.begin(), system.end(), true), 0) << "the system edit shows no selection";
    const std::size_t width = std::min(system.size(), shown.size());
    EXPECT_TRUE(
        std::equal(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(width), system.begin()));
  }
}

// A selection over letters that show in a fallback face covers their cells, from the caret
// place of its start to that of its end, and shows them in the selection's text colour.
TEST_F(TextViewScriptTest, ASelectionOverLettersInAFallbackFaceCoversTheirCells) {
  const SelectionCase cases[] = {
      {"Han", u"世界你好", 1, 3},
      {"emoji after a letter", u"a\U0001F600\U0001F44Db", 1, 5},
      {"letters with combining marks", u"e\u0301a\u0308o\u0302", 2, 4},
      {"into the fallback face from the box's", u"ab漢字", 1, 3},
  };
  RECT area{};
  SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (FallbackFaceFor(
            c.text.substr(static_cast<std::size_t>(c.from), static_cast<std::size_t>(c.to - c.from)))
            .empty()) {
      std::printf("no face in the prefix has the %s; case skipped\n", c.what);
      continue;
    }
    SetBoth(c.text);
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(c.from), c.to);
    HideCaret(box);
    const std::vector<bool> shown = HighlightedColumns(box, LineHeight());
    const int left = static_cast<short>(LOWORD(SendMessageW(box, EM_POSFROMCHAR, c.from, 0))) - area.left;
    const int right = static_cast<short>(LOWORD(SendMessageW(box, EM_POSFROMCHAR, c.to, 0))) - area.left;
    RepaintNow(box);
    const Pixels pixels(box);
    const int selectedText =
        pixels.Count(GetSysColor(COLOR_HIGHLIGHTTEXT),
                     RECT{area.left + left, area.top, area.left + right, area.top + LineHeight()});
    ShowCaret(box);
    SetFocus(nullptr);
    ASSERT_LT(left, right);
    std::vector<bool> expected(shown.size(), false);
    for (int x = left; x < right && x < static_cast<int>(expected.size()); ++x)
      expected[static_cast<std::size_t>(x)] = true;
    EXPECT_EQ(shown, expected);
    EXPECT_GT(selectedText, 0) << "the selected letters are not drawn in the selection's colours";
  }
}

// Letters in a fallback face beside right-to-left letters keep the bidirectional order that
// Uniscribe gives them: from one character to the next the caret moves the same way, left or
// right, as in the system edit (which shows missing-glyph marks of other widths there).
TEST_F(TextViewScriptTest, LettersInAFallbackFaceKeepTheOrderOfTheSystemEdit) {
  const struct {
    const char* what;
    std::u16string text;
  } cases[] = {
      {"an emoji between Hebrew words", samples::kHebrewShalom + u" \U0001F60E " + samples::kHebrewOlam},
      {"Han between Latin and Hebrew", u"abc 漢字 " + samples::kHebrewShalom + u" def"},
      {"Han after Arabic", samples::kArabicMarhaba + u" 漢字"},
      {"Latin with a combining mark between Hebrew words", u"אב e\u0301 גד"},
      {"a Hebrew letter with a combining mark", u"אב\u0301גד"},
  };
  RECT area{};
  SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  RECT editArea{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&editArea));
  const auto caretIn = [](HWND window, const RECT& textArea, std::size_t position) {
    SetFocus(window);
    SendMessageW(window, EM_SETSEL, position, static_cast<LPARAM>(position));
    POINT caret{};
    GetCaretPos(&caret);
    return caret.x - textArea.left;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Row row = Measure(c.text);
    EXPECT_NE(row.shown, row.marks) << "the box shows missing-glyph marks";
    std::optional<int> shownBefore;
    std::optional<int> systemBefore;
    for (std::size_t i = 1; i <= c.text.size(); ++i) {
      SCOPED_TRACE(i);
      // Inside a cluster or a pair the caret does not stand.
      if (i < c.text.size() && (textview::IsLowSurrogate(c.text[i]) || c.text[i] == u'\u0301')) continue;
      DWORD start = 0;
      SendMessageW(box, EM_SETSEL, i, static_cast<LPARAM>(i));
      SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
      EXPECT_EQ(start, i) << "the caret does not stand between characters";
      const int shown = caretIn(box, area, i);
      const int system = caretIn(edit, editArea, i);
      if (shownBefore) {
        EXPECT_EQ(shown > *shownBefore, system > *systemBefore) << "the caret moves the other way";
        EXPECT_EQ(shown < *shownBefore, system < *systemBefore) << "the caret moves the other way";
      }
      shownBefore = shown;
      systemBefore = system;
    }
    SetFocus(nullptr);
  }
}

// The caret at every cluster boundary stands where Uniscribe puts that boundary in the same
// run (after the character before it, as the system edit places it) and where the system
// edit's caret stands; inside a cluster or a pair it is never placed.
TEST_F(TextViewScriptTest, TheCaretStandsAtEachClusterBoundaryWhereUniscribePutsIt) {
  RECT area{};
  SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  RECT editArea{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&editArea));
  const auto caretIn = [](HWND window, const RECT& textArea, int position) {
    SetFocus(window);
    SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(position), position);
    POINT caret{};
    GetCaretPos(&caret);
    return caret.x - textArea.left;
  };
  const WindowDc boxDc(box, WindowDc::Area::Client);
  const SelectScope withFont(boxDc.Get(), font);
  const HDC dc = boxDc.Get();
  for (const ScriptCase& c : kScripts) {
    SCOPED_TRACE(c.what);
    const Row row = Measure(c.text);
    const int length = static_cast<int>(c.text.size());
    const Analysis inFont(dc, c.text);
    ASSERT_EQ(inFont.result, S_OK);
    const SCRIPT_LOGATTR* attributes = ScriptString_pLogAttr(inFont.run);
    ASSERT_NE(attributes, nullptr);
    // Where the system edit shows missing-glyph marks, the box lays its text out in the face
    // that has the letters: as one run in it, or cluster by cluster, each in its own face.
    const MemoryDc faceMemory(dc);
    const HDC faceDc = faceMemory.Get();
    const Font face = row.face.empty() ? Font() : FontWithFace(font, row.face);
    const SelectScope withFace(faceDc, face ? face.Get() : font);
    const Analysis inFace(faceDc, c.text);
    const auto clusterWidth = [&](std::u16string_view cluster) {
      std::vector<WORD> glyphs(cluster.size());
      GetGlyphIndicesW(dc, WidePtr(cluster), static_cast<int>(cluster.size()), glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS);
      const bool lacking = std::any_of(glyphs.begin(), glyphs.end(), [](WORD g) { return g == 0xFFFF; });
      const Font own = lacking ? FontWithFace(font, FallbackFaceFor(cluster)) : Font();
      const SelectScope withOwn(faceDc, own ? own.Get() : font);
      const Analysis alone(faceDc, cluster);
      return alone.run ? static_cast<int>(ScriptString_pSize(alone.run)->cx) : 0;
    };
    int clusterStart = 0;
    int clustersWidth = 0;
    for (int i = 0; i <= length; ++i) {
      SCOPED_TRACE(i);
      // A pair is one character, whatever the engine says of its second half.
      const bool stop = i == length || (attributes[i].fCharStop && !textview::IsLowSurrogate(c.text[i]));
      const int shownX = caretIn(box, area, i);
      DWORD start = 0;
      SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
      if (!stop) {
        EXPECT_NE(static_cast<int>(start), i) << "the caret stands inside a cluster";
        continue;
      }
      EXPECT_EQ(static_cast<int>(start), i);
      if (i > 0) {
        clustersWidth += clusterWidth(std::u16string_view(c.text).substr(clusterStart, i - clusterStart));
      }
      clusterStart = i;
      int expected = 0;
      if (!row.systemShowsMarks) {
        if (i > 0) ScriptStringCPtoX(inFont.run, i - 1, TRUE, &expected);
        EXPECT_EQ(shownX, caretIn(edit, editArea, i)) << "the system edit's caret stands elsewhere";
      } else if (face) {
        if (i > 0) ScriptStringCPtoX(inFace.run, i - 1, TRUE, &expected);
      } else {
        expected = clustersWidth;
      }
      EXPECT_EQ(shownX, expected);
      if (i < length) {
        const LRESULT shown = SendMessageW(box, EM_POSFROMCHAR, static_cast<WPARAM>(i), 0);
        const LRESULT system = SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(i), 0);
        EXPECT_EQ(static_cast<short>(LOWORD(shown)) - area.left,
                  row.systemShowsMarks ? expected : static_cast<short>(LOWORD(system)) - editArea.left)
            << "EM_POSFROMCHAR answers otherwise than the system edit";
      }
    }
  }
}

// Text that once ended the process in the box's shaping, pasted with Ctrl+V into the empty box
// alone and as Generate writes it (each character in a font element of its own, so that a mark
// stands apart from its letter): the box keeps all of it and shows its letters, neither the
// missing-glyph marks nor nothing where they stand.
TEST_F(TextViewScriptTest, TextThatFaultedTheShapingIsPastedAndDrawn) {
  const ScriptCase cases[] = {
      {"Thai with marks", samples::kThaiWithMarks},
      {"Thai without marks", samples::kThaiWithoutMarks},
      {"a Thai vowel mark alone", u"\u0E31"},
      {"Devanagari", samples::kDevanagariNamaste},
      {"Lao", samples::kLaoSabaidi},
      {"the okina alone", u"\u02BB"},
      {"the okina before a letter", u"\u02BBa"},
      {"a combining mark alone", u"\u0301"},
  };
  const auto asMarkup = [](std::u16string_view text) {
    std::u16string markup;
    for (std::size_t i = 0; i < text.size(); i += CharacterUnits(text, i))
      markup +=
          u"<font color=\"#000000\">" + std::u16string(text.substr(i, CharacterUnits(text, i))) + u"</font>";
    return markup;
  };
  const auto withoutLetters = [](std::u16string_view text) {
    std::u16string out;
    for (const char16_t c : text)
      if (c < 0x80) out += c;
    return out;
  };
  const auto pasted = [&](std::u16string_view text) {
    form.view.SetText(u"");
    test::PutOnClipboard(text, form.Hwnd());
    SetFocus(box);
    {
      const test::HeldKeys control{VK_CONTROL};
      test::PostKey(box, 'V');
      Pump();
    }
    SetFocus(nullptr);
    Pump();
    return FirstLineInk(box);
  };
  for (const ScriptCase& c : cases) {
    for (const std::u16string& text : {c.text, asMarkup(c.text)}) {
      SCOPED_TRACE(std::string(c.what) + (text == c.text ? "" : ", as markup"));
      const Ink shown = pasted(text);
      EXPECT_EQ(form.view.Text(), text) << "the paste lost text";
      if (FallbackFaceFor(c.text).empty()) {
        std::printf("no face in the prefix has the %s; only the paste is checked\n", c.what);
        continue;
      }
      EXPECT_NE(shown, pasted(Replaced(text, u'\uE000'))) << "the box shows missing-glyph marks";
      EXPECT_NE(shown, pasted(withoutLetters(text))) << "the box shows nothing for the letters";
    }
  }
}

// Beside the box's bitmap face, letters in an outline fallback face are drawn as dark as its
// own: the darkest pixel of a Han letter, of Vietnamese letters and of an emoji is the darkest
// of the Latin letters before them.
TEST_F(TextViewScriptTest, FallbackLettersAreAsDarkAsTheBoxFontsOwn) {
  ASSERT_FALSE(FontMetrics().tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE))
      << "the box's face is not a bitmap face";
  const ScriptCase cases[] = {
      {"Han", u"\u4E16\u754C"},
      {"Vietnamese", u"\u1EBF\u1EC7"},
      {"emoji", u"\U0001F600"},
  };
  RECT area{};
  SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  const auto darkest = [](const Pixels& pixels, int left, int right, int top, int bottom) {
    int least = 255 * 3;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const COLORREF c = pixels.At(x, y);
        least = std::min(least, GetRValue(c) + GetGValue(c) + GetBValue(c));
      }
    }
    return least;
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (FallbackFaceFor(c.text).empty()) {
      std::printf("no face in the prefix has the %s; case skipped\n", c.what);
      continue;
    }
    form.view.SetText(u"WWW" + c.text);
    Pump();
    RepaintNow(box);
    const int split = static_cast<short>(LOWORD(SendMessageW(box, EM_POSFROMCHAR, 3, 0)));
    const Pixels pixels(box);
    const int top = area.top;
    const int bottom = area.top + LineHeight();
    const int own = darkest(pixels, area.left, split, top, bottom);
    const int fallback = darkest(pixels, split, area.right, top, bottom);
    ASSERT_LT(fallback, 255 * 3) << "nothing is drawn of the fallback letters";
    EXPECT_EQ(fallback, own) << "the fallback letters are paler than the box font's";
  }
}

// The keycap U+20E3 of "1" U+FE0F U+20E3 is drawn, in the face that has it: in the sequence
// alone, among other text, and as Generate writes it (where the keycap stands in an element of
// its own): the row shows more than without the keycap, and no missing-glyph mark for it.
TEST_F(TextViewScriptTest, TheKeycapSequenceIsDrawn) {
  if (FallbackFaceFor(u"\u20E3").empty()) GTEST_SKIP() << "no face in the prefix has the keycap";
  std::printf("the keycap's face: %ls\n", WidePtr(FallbackFaceFor(u"\u20E3")));
  // All of the box, as the markup wraps.
  const auto inkOf = [&](std::u16string_view text) {
    form.view.SetText(text);
    Pump();
    RepaintNow(box);
    const Pixels pixels(box);
    return InkOf(pixels, RECT{0, 0, pixels.Width(), pixels.Height()}, GetSysColor(COLOR_WINDOW));
  };
  const auto without = [](std::u16string text, char16_t with) {
    std::replace(text.begin(), text.end(), u'\u20E3', with);
    return text;
  };
  const ScriptCase cases[] = {
      {"alone", u"1\uFE0F\u20E3"},
      {"among other sequences",
       u"a\U0001F468\u200D\U0001F469\u200D\U0001F467b \U0001F1EB\U0001F1F7 "
       u"\U0001F44D\U0001F3FD 1\uFE0F\u20E3 z"},
      {"as markup",
       u"<font color=\"#000000\">1</font><font color=\"#000000\">\uFE0F</font><font "
       u"color=\"#000000\">\u20E3</font>"},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Ink shown = inkOf(c.text);
    EXPECT_NE(shown, inkOf(without(c.text, u'\u200B'))) << "the keycap is not drawn";
    EXPECT_NE(shown, inkOf(without(c.text, u'\uE000'))) << "the keycap shows as a missing-glyph mark";
  }
}

}  // namespace
}  // namespace huesway::win
