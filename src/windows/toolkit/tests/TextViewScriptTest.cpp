// The text view in every script under Wine, side by side with Wine's own multi-line EDIT in
// the same font: the letters it draws, their visual order, and where the caret stands.
#include <windows.h>

#include <usp10.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "EventForm.h"
#include "Pixels.h"
#include "SystemEditBeside.h"
#include "Text.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/TextView.h"

namespace huesway::win {
namespace {

using test::EventForm;
using test::Pixels;
using test::RepaintNow;
using test::TestFormDesign;

void Pump() { DoEvents(); }

// The ink of a strip of pixels, cut to its bounding box: which pixels differ from the
// background, row by row.
struct Ink {
  int width = 0;
  int height = 0;
  std::vector<bool> set;
  bool operator==(const Ink&) const = default;
};

Ink InkOf(const Pixels& pixels, const RECT& strip, COLORREF background) {
  int left = strip.right, right = strip.left, top = strip.bottom, bottom = strip.top;
  for (int y = strip.top; y < strip.bottom; ++y) {
    for (int x = strip.left; x < strip.right; ++x) {
      if (pixels.At(x, y) == background) continue;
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
    for (int x = left; x < right; ++x) ink.set.push_back(pixels.At(x, y) != background);
  }
  return ink;
}

// What plain GDI draws for text in a font without fallback: the bars of the missing glyphs.
Ink BarInk(HFONT font, std::u16string_view text, int width, int height) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, font);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  // Glyph indices of the font itself, so that no layer of GDI looks for another face.
  std::vector<WORD> glyphs(text.size());
  GetGlyphIndicesW(dc, WidePtr(text), static_cast<int>(text.size()), glyphs.data(), 0);
  ExtTextOutW(dc, 2, 0, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(glyphs.data()),
              static_cast<UINT>(glyphs.size()), nullptr);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  // Read back through a window-less copy: the pixels of a memory DC are exact.
  HDC again = CreateCompatibleDC(nullptr);
  HGDIOBJ keep = SelectObject(again, bitmap);
  Ink ink;
  int left = width, right = 0, top = height, bottom = 0;
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (GetPixel(again, x, y) == background) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (right > left) {
    ink.width = right - left;
    ink.height = bottom - top;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) ink.set.push_back(GetPixel(again, x, y) != background);
  }
  SelectObject(again, keep);
  DeleteDC(again);
  DeleteObject(bitmap);
  return ink;
}

// Whether any face installed has a glyph for the character: without one, no edit can show it.
bool SomeFaceHas(std::u16string_view character) {
  struct Search {
    std::u16string_view character;
    bool found = false;
  } search{character};
  HDC dc = GetDC(nullptr);
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(
      dc, &wanted,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM data) -> int {
        auto& s = *reinterpret_cast<Search*>(data);
        if (!(type & TRUETYPE_FONTTYPE)) return 1;
        LOGFONTW face = *font;
        face.lfHeight = -12;
        HFONT handle = CreateFontIndirectW(&face);
        HDC probe = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(probe, handle);
        std::vector<WORD> glyphs(s.character.size());
        const DWORD count =
            GetGlyphIndicesW(probe, WidePtr(s.character), static_cast<int>(s.character.size()), glyphs.data(),
                             GGI_MARK_NONEXISTING_GLYPHS);
        // A pair comes back as two indices; the first says whether the face has it.
        s.found = count > 0 && glyphs[0] != 0xFFFF && glyphs[0] != 0;
        SelectObject(probe, old);
        DeleteDC(probe);
        DeleteObject(handle);
        return s.found ? 0 : 1;
      },
      reinterpret_cast<LPARAM>(&search), 0);
  ReleaseDC(nullptr, dc);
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
    {"Hebrew", u"שלום עולם"},
    {"Arabic", u"مرحبا بالعالم"},
    {"CJK", u"世界你好"},
    {"Han, kana and Hangul", u"漢字かな한국어"},
    {"emoji", u"a\U0001F600b"},
    {"combining marks", u"e\u0301a\u0308o\u0302"},
    {"mixed left-to-right and right-to-left", u"abc שלום def"},
    {"mixed with Arabic", u"x مرحبا 12 y"},
};

// The view and a system multi-line EDIT in the same font, both unfocused so that no caret
// stands in their pixels.
class TextViewScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Show();
    Pump();
    box = form.view.Hwnd();
    edit = test::CreateSystemEditBeside(box, form.Hwnd(),
                                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_NOHIDESEL);
    ASSERT_NE(edit, nullptr);
    font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SetFocus(nullptr);
    Pump();
  }
  void TearDown() override {
    if (edit) DestroyWindow(edit);
  }

  int LineHeight() {
    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    return metrics.tmHeight;
  }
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

  ScriptForm form;
  HWND box = nullptr;
  HWND edit = nullptr;
  HFONT font = nullptr;
};

TEST_F(TextViewScriptTest, EveryScriptShowsTheGlyphsTheSystemEditShows) {
  for (const ScriptCase& c : kScripts) {
    SCOPED_TRACE(c.what);
    if (!SomeFaceHas(c.text.substr(0, 1)) && !SomeFaceHas(c.text.substr(1, 1))) {
      std::printf("no face in the prefix has the %s letters; case skipped\n", c.what);
      continue;
    }
    SetBoth(c.text);
    const Ink system = FirstLineInk(edit);
    const Ink shown = FirstLineInk(box);
    const Ink bars = BarInk(font, c.text, 400, LineHeight());
    ASSERT_FALSE(system.set.empty());
    if (system == bars) {
      // Wine's fallback finds no face for these in this font; the box draws what it draws.
      std::printf("the system edit shows %s as the bars of missing glyphs\n", c.what);
    } else {
      EXPECT_NE(shown, bars) << "the box shows the bars of missing glyphs";
    }
    EXPECT_EQ(shown.width, system.width);
    EXPECT_EQ(shown.height, system.height);
    EXPECT_TRUE(shown == system) << "the box draws otherwise than the system edit";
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

// A selection across a change of direction shows over the same stretches of the line as in
// the system edit (made to keep its selection shown without the focus).
TEST_F(TextViewScriptTest, ASelectionAcrossDirectionsShowsWhereTheSystemEditShowsIt) {
  const struct {
    const char* what;
    std::u16string text;
    int from;
    int to;
  } cases[] = {
      {"into the Hebrew", u"abc שלום def", 2, 6},
      {"out of the Arabic", u"x مرحبا 12 y", 4, 11},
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
  HDC dc = GetDC(box);
  HGDIOBJ old = SelectObject(dc, font);
  for (const ScriptCase& c : kScripts) {
    SCOPED_TRACE(c.what);
    SetBoth(c.text);
    SCRIPT_STRING_ANALYSIS run = nullptr;
    const int length = static_cast<int>(c.text.size());
    ASSERT_EQ(ScriptStringAnalyse(dc, c.text.data(), length, length * 3 / 2 + 16, -1,
                                  SSA_GLYPHS | SSA_FALLBACK | SSA_LINK | SSA_BREAK, 0, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, &run),
              S_OK);
    const SCRIPT_LOGATTR* attributes = ScriptString_pLogAttr(run);
    ASSERT_NE(attributes, nullptr);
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
      int expected = 0;
      if (i > 0) ScriptStringCPtoX(run, i - 1, TRUE, &expected);
      EXPECT_EQ(shownX, expected);
      EXPECT_EQ(shownX, caretIn(edit, editArea, i)) << "the system edit's caret stands elsewhere";
      if (i < length) {
        const LRESULT shown = SendMessageW(box, EM_POSFROMCHAR, static_cast<WPARAM>(i), 0);
        const LRESULT system = SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(i), 0);
        EXPECT_EQ(static_cast<short>(LOWORD(shown)) - area.left,
                  static_cast<short>(LOWORD(system)) - editArea.left)
            << "EM_POSFROMCHAR answers otherwise than the system edit";
      }
    }
    ScriptStringFree(&run);
  }
  SelectObject(dc, old);
  ReleaseDC(box, dc);
}

}  // namespace
}  // namespace huesway::win
