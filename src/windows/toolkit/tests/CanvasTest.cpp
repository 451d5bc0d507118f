// The picture box as the preview's canvas under Wine: glyphs at the right pixels in their
// colour and style, the kept image, Cls, units, face names and the reach of a glyph.
#include <windows.h>

#include <usp10.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Characters.h"
#include "EventForm.h"
#include "FontFallback.h"
#include "Gdi.h"
#include "OffscreenBitmap.h"
#include "PictureBox.h"
#include "Pixels.h"
#include "PreviewLine.h"
#include "ScriptSamples.h"
#include "Text.h"
#include "Units.h"

namespace huesway::win {
namespace {

using test::EventForm;
using test::Pixels;
namespace samples = test::samples;
using test::RepaintNow;
using test::TestFormDesign;

constexpr COLORREF kBack = RGB(0, 0, 0);
constexpr COLORREF kInk = RGB(250, 200, 20);
constexpr float kPoints = 20.0f;

class CanvasForm : public EventForm {
 public:
  CanvasForm() : EventForm(TestFormDesign()) {}
  PictureBox box{*this, {120, 120, 3735, 1500}, {.backColor = kBack}};
};

struct Style {
  const char* name;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethru = false;
};

class PictureCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    form_.Show();
    box().SetScaleMode(ScaleUnit::Pixels);
    box().SetAutoRedraw(true);
    box().SetFontName(u"Arial");
    box().SetFontSize(kPoints);
    box().SetForeColor(kInk);
    box().Cls();
  }

  PictureBox& box() { return form_.box; }

  // Prints one character at (x, y) pixels in `style`; returns its width.
  int PrintAt(const Style& style, int x, int y, std::u16string_view text = u"H") {
    box().SetFontBold(style.bold);
    box().SetFontItalic(style.italic);
    box().SetFontUnderline(style.underline);
    box().SetFontStrikethru(style.strikethru);
    box().SetCurrentX(static_cast<float>(x));
    box().SetCurrentY(static_cast<float>(y));
    box().Print(text);
    return static_cast<int>(box().TextWidth(text));
  }

  Pixels Shown() {
    RepaintNow(form_.Hwnd());
    return Pixels(box().Hwnd());
  }

  static int Em() { return FontPixelHeight(kPoints); }

  CanvasForm form_;
};

int CountNot(const Pixels& pixels, COLORREF color, RECT area) {
  int total = 0;
  for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, pixels.Height()); ++y) {
    for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, pixels.Width()); ++x) {
      if (pixels.At(x, y) != color) ++total;
    }
  }
  return total;
}

class CanvasGlyph : public PictureCanvas, public ::testing::WithParamInterface<Style> {};

TEST_P(CanvasGlyph, InkLiesInTheCharactersBoxAndNowhereElse) {
  const Style& style = GetParam();
  const int x = 20;
  const int y = 10;
  const int width = PrintAt(style, x, y);
  ASSERT_GT(width, 0);
  const Pixels pixels = Shown();
  // An italic glyph leans out of its advance to the right.
  const int lean = style.italic ? Em() / 2 : 0;
  const RECT glyph{x, y, x + width + lean, y + 2 * Em()};
  EXPECT_GT(pixels.Count(kInk, glyph), 0);
  const int all = CountNot(pixels, kBack, {0, 0, pixels.Width(), pixels.Height()});
  EXPECT_EQ(all, CountNot(pixels, kBack, glyph)) << "ink outside the character's box";
}

INSTANTIATE_TEST_SUITE_P(Styles, CanvasGlyph,
                         ::testing::Values(Style{"Plain"}, Style{"Bold", true}, Style{"Italic", false, true},
                                           Style{"Underline", false, false, true},
                                           Style{"Strikethru", false, false, false, true}),
                         [](const ::testing::TestParamInfo<Style>& param) { return param.param.name; });

// Rows within [x, x + width) that are ink from end to end: only a line drawn with the text
// spans the side bearings too.
std::vector<int> FullRows(const Pixels& pixels, int x, int width) {
  std::vector<int> rows;
  for (int y = 0; y < pixels.Height(); ++y) {
    if (pixels.Count(kInk, {x, y, x + width, y + 1}) == width) rows.push_back(y);
  }
  return rows;
}

TEST_F(PictureCanvas, UnderlineRunsBelowTheLettersStrikethruThroughThem) {
  const int top = 10;
  const int plainWidth = PrintAt(Style{"Plain"}, 10, top);
  EXPECT_TRUE(FullRows(Shown(), 10, plainWidth).empty());

  box().Cls();
  const int underWidth = PrintAt(Style{"Underline", false, false, true}, 10, top);
  const std::vector<int> under = FullRows(Shown(), 10, underWidth);
  ASSERT_FALSE(under.empty());
  EXPECT_GT(under.front(), top + Em() * 3 / 4);

  box().Cls();
  const int strikeWidth = PrintAt(Style{"Strikethru", false, false, false, true}, 10, top);
  const std::vector<int> strike = FullRows(Shown(), 10, strikeWidth);
  ASSERT_FALSE(strike.empty());
  EXPECT_GT(strike.front(), top + Em() / 4);
  EXPECT_LT(strike.back(), top + Em() * 3 / 4 + Em() / 4);
  EXPECT_LT(strike.back(), under.front());
}

TEST_F(PictureCanvas, BoldInksMoreAndItalicLeansRight) {
  const int plainWidth = PrintAt(Style{"Plain"}, 10, 10);
  const int plainInk = Shown().Count(kInk, {0, 0, 1000, 1000});
  box().Cls();
  PrintAt(Style{"Bold", true}, 10, 10);
  EXPECT_GT(Shown().Count(kInk, {0, 0, 1000, 1000}), plainInk * 6 / 5);

  box().Cls();
  PrintAt(Style{"Italic", false, true}, 10, 10);
  const Pixels italic = Shown();
  // Mean column of the ink in the top and the bottom quarter of the letter's height.
  const auto meanColumn = [&](int fromRow, int toRow) {
    double sum = 0;
    int count = 0;
    for (int y = fromRow; y < toRow; ++y) {
      for (int x = 0; x < 10 + 2 * plainWidth; ++x) {
        if (italic.At(x, y) == kInk) {
          sum += x;
          ++count;
        }
      }
    }
    return count ? sum / count : 0.0;
  };
  int first = -1;
  int last = -1;
  for (int y = 0; y < italic.Height(); ++y) {
    if (italic.Count(kInk, {0, y, italic.Width(), y + 1}) > 0) {
      if (first < 0) first = y;
      last = y;
    }
  }
  ASSERT_GT(last - first, 8);
  const int quarter = (last - first) / 4;
  EXPECT_GT(meanColumn(first, first + quarter), meanColumn(last - quarter, last + 1) + 1.0);
}

TEST_F(PictureCanvas, ClsClearsToTheBackgroundAndANewBackColorClearsAtOnce) {
  PrintAt(Style{"Plain"}, 10, 10);
  ASSERT_GT(Shown().Count(kInk, {0, 0, 1000, 1000}), 0);
  box().Cls();
  const Pixels cleared = Shown();
  EXPECT_EQ(CountNot(cleared, kBack, {0, 0, cleared.Width(), cleared.Height()}), 0);

  PrintAt(Style{"Plain"}, 10, 10);
  constexpr COLORREF kBlue = RGB(20, 40, 160);
  box().SetBackColor(kBlue);
  // No pumping: the write itself repaints.
  const Pixels blue(box().Hwnd());
  EXPECT_EQ(CountNot(blue, kBlue, {0, 0, blue.Width(), blue.Height()}), 0);

  PrintAt(Style{"Plain"}, 10, 10);
  box().Cls();
  const Pixels again = Shown();
  EXPECT_EQ(CountNot(again, kBlue, {0, 0, again.Width(), again.Height()}), 0);
}

struct KeepCase {
  const char* name;
  bool autoRedraw;
};

class CanvasKeptImage : public PictureCanvas, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(CanvasKeptImage, OnlyTheKeptImageSurvivesARepaint) {
  box().SetAutoRedraw(GetParam().autoRedraw);
  UpdateWindow(box().Hwnd());
  PrintAt(Style{"Plain"}, 10, 10);
  if (GetParam().autoRedraw) UpdateWindow(box().Hwnd());
  EXPECT_GT(Pixels(box().Hwnd()).Count(kInk, {0, 0, 1000, 1000}), 0) << "the output was shown";

  InvalidateRect(box().Hwnd(), nullptr, TRUE);
  UpdateWindow(box().Hwnd());
  const int inkAfter = Pixels(box().Hwnd()).Count(kInk, {0, 0, 1000, 1000});
  if (GetParam().autoRedraw) {
    EXPECT_GT(inkAfter, 0);
  } else {
    EXPECT_EQ(inkAfter, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(AutoRedraw, CanvasKeptImage,
                         ::testing::Values(KeepCase{"On", true}, KeepCase{"Off", false}),
                         [](const ::testing::TestParamInfo<KeepCase>& param) { return param.param.name; });

// Prints between repaints invalidate the box once; whatever is printed after a repaint shows at
// the next one, also after a repaint into another DC (WM_PRINTCLIENT) and after Cls.
TEST_F(PictureCanvas, EveryPrintShowsAtTheNextRepaint) {
  const auto shownAfterUpdate = [this](RECT area) {
    UpdateWindow(box().Hwnd());
    return Pixels(box().Hwnd()).Count(kInk, area);
  };
  UpdateWindow(box().Hwnd());
  PrintAt(Style{"Plain"}, 10, 10);
  PrintAt(Style{"Plain"}, 60, 10);
  EXPECT_GT(shownAfterUpdate({0, 0, 50, 50}), 0);
  EXPECT_GT(shownAfterUpdate({50, 0, 100, 50}), 0);

  PrintAt(Style{"Plain"}, 110, 10);
  EXPECT_GT(shownAfterUpdate({100, 0, 150, 50}), 0) << "printed after a repaint";

  {
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 100);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    PrintAt(Style{"Plain"}, 160, 10);
    SendMessageW(box().Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    PrintAt(Style{"Plain"}, 210, 10);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }
  EXPECT_GT(shownAfterUpdate({150, 0, 200, 50}), 0) << "printed before a WM_PRINTCLIENT";
  EXPECT_GT(shownAfterUpdate({200, 0, 250, 50}), 0) << "printed after a WM_PRINTCLIENT";

  box().Cls();
  EXPECT_EQ(shownAfterUpdate({0, 0, 300, 50}), 0) << "cleared";
  PrintAt(Style{"Plain"}, 10, 10);
  EXPECT_GT(shownAfterUpdate({0, 0, 50, 50}), 0) << "printed after Cls and its repaint";
}

TEST_F(PictureCanvas, ScaleModeSetsTheUnitOfPositionsAndWidths) {
  box().SetScaleMode(ScaleUnit::Pixels);
  const float pixels = box().TextWidth(u"Hello");
  box().SetScaleMode(ScaleUnit::Twips);
  const float twips = box().TextWidth(u"Hello");
  EXPECT_FLOAT_EQ(twips, static_cast<float>(PixelsToTwipsX(pixels)));
  if (ScreenDpiX() == 96) {
    EXPECT_FLOAT_EQ(twips, pixels * 15);
  }

  // The same glyph printed at (20, 10) pixels and at the same point in twips.
  box().SetScaleMode(ScaleUnit::Pixels);
  PrintAt(Style{"Plain"}, 20, 10);
  const Pixels inPixels = Shown();
  box().Cls();
  box().SetScaleMode(ScaleUnit::Twips);
  box().SetCurrentX(static_cast<float>(PixelsToTwipsX(20)));
  box().SetCurrentY(static_cast<float>(PixelsToTwipsY(10)));
  box().Print(u"H");
  const Pixels inTwips = Shown();
  int differing = 0;
  for (int y = 0; y < inPixels.Height(); ++y) {
    for (int x = 0; x < inPixels.Width(); ++x) differing += inPixels.At(x, y) != inTwips.At(x, y);
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(inTwips.Count(kInk, {0, 0, 1000, 1000}), 0);
}

TEST_F(PictureCanvas, FaceNamesMatchWithoutRegardToCase) {
  const std::u16string sample = u"iiiiWWWW";
  const auto widthIn = [&](std::u16string_view face) {
    box().SetFontName(face);
    return box().TextWidth(sample);
  };
  const float arial = widthIn(u"Arial");
  EXPECT_EQ(widthIn(u"arial"), arial);
  EXPECT_EQ(widthIn(u"ARIAL"), arial);
  const float courier = widthIn(u"Courier New");
  EXPECT_NE(courier, arial);
  EXPECT_EQ(widthIn(u"courier new"), courier);
}

TEST_F(PictureCanvas, NothingPrintedAtTheReachTouchesAPixel) {
  const auto reach = box().PixelReach();
  ASSERT_TRUE(reach.has_value());
  RECT client{};
  GetClientRect(box().Hwnd(), &client);
  EXPECT_GE(reach->right, static_cast<float>(client.right));
  EXPECT_GE(reach->bottom, static_cast<float>(client.bottom));

  // Wide italic glyphs at the reach show nothing.
  const Style italic{"Italic", true, true};
  PrintAt(italic, static_cast<int>(std::ceil(reach->right)), 10, u"W");
  PrintAt(italic, 10, static_cast<int>(std::ceil(reach->bottom)), u"W");
  const Pixels pixels = Shown();
  EXPECT_EQ(CountNot(pixels, kBack, {0, 0, pixels.Width(), pixels.Height()}), 0);
}

std::string ToUtf8ForTrace(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// How a reference draws a character: TextOutW, or Uniscribe's ScriptStringOut (Wine's TextOutW
// draws a character beyond the 16-bit range as two missing-glyph marks, even in a face that has it).
enum class Drawer { TextOut, Shaped };

// One ScriptStringAnalyse of text in the font selected into dc, without fallback.
class Shaped {
 public:
  Shaped(HDC dc, std::u16string_view text) {
    const int length = static_cast<int>(text.size());
    if (FAILED(ScriptStringAnalyse(dc, text.data(), length, length * 3 / 2 + 16, -1, SSA_GLYPHS, 0, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, &analysis_)))
      analysis_ = nullptr;
  }
  Shaped(const Shaped&) = delete;
  Shaped& operator=(const Shaped&) = delete;
  ~Shaped() {
    if (analysis_) ScriptStringFree(&analysis_);
  }
  SCRIPT_STRING_ANALYSIS Get() const { return analysis_; }
  int Width() const { return analysis_ ? static_cast<int>(ScriptString_pSize(analysis_)->cx) : -1; }

 private:
  SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
};

// What `drawer` draws of text in a font of its own, at (x, y) on the canvas's background.
std::vector<COLORREF> InkOfFace(const FontDesign& design, int dpi, std::u16string_view text, int x, int y,
                                int width, int height, Drawer drawer = Drawer::TextOut) {
  const WindowDc screen(nullptr, WindowDc::Area::Client);
  const OffscreenBitmap canvas(screen.Get(), width, height);
  const HDC dc = canvas.Dc();
  const Font font = CreateFontFromDesign(design, dpi);
  const SelectScope selected(dc, font.Get());
  const Brush back(CreateSolidBrush(kBack));
  RECT all{0, 0, width, height};
  FillRect(dc, &all, back.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kInk);
  if (drawer == Drawer::TextOut) {
    TextOutW(dc, x, y, WidePtr(text), static_cast<int>(text.size()));
  } else {
    const Shaped shaped(dc, text);
    EXPECT_TRUE(shaped.Get() && SUCCEEDED(ScriptStringOut(shaped.Get(), x, y, 0, nullptr, 0, 0, FALSE)));
  }
  std::vector<COLORREF> ink;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) ink.push_back(GetPixel(dc, column, row));
  return ink;
}

// The advance of text in a font of its own, as `drawer`'s kind of call measures it.
int WidthInFace(const FontDesign& design, int dpi, std::u16string_view text, Drawer drawer) {
  const MemoryDc dc(nullptr);
  const Font font = CreateFontFromDesign(design, dpi);
  const SelectScope selected(dc.Get(), font.Get());
  if (drawer == Drawer::Shaped) return Shaped(dc.Get(), text).Width();
  SIZE extent{};
  GetTextExtentPoint32W(dc.Get(), WidePtr(text), static_cast<int>(text.size()), &extent);
  return extent.cx;
}

std::vector<COLORREF> InkOf(const Pixels& pixels) {
  std::vector<COLORREF> ink;
  for (int row = 0; row < pixels.Height(); ++row)
    for (int column = 0; column < pixels.Width(); ++column) ink.push_back(pixels.At(column, row));
  return ink;
}

// A character the chosen face lacks is drawn, in its colour and styles, and measured in a face
// that has it; one the face has stays in the face. Neither is the face's missing-glyph mark.
TEST_F(PictureCanvas, CharactersTheFaceLacksComeFromAFallbackFace) {
  const struct {
    const char* what;
    std::u16string character;
    // A character beyond the 16-bit range is drawn as Uniscribe draws it.
    Drawer drawer = Drawer::TextOut;
  } cases[] = {
      {"Hebrew", u"\u05D0"},
      {"Arabic", u"\u0628"},
      {"emoji", u"\U0001F600", Drawer::Shaped},
      {"CJK", u"\u4E16"},
      {"kana", u"\u304B"},
      {"Hangul", u"\uD55C"},
      {"Greek, which the face has", u"\u03B1"},
  };
  const Style styles[] = {Style{"Plain"}, Style{"Bold and underlined", true, false, true}};
  // No face has a glyph for this one: printed in a face, it shows that face's missing-glyph mark.
  const std::u16string nowhere = u"\U0010FFFD";
  ASSERT_TRUE(FallbackFaceFor(nowhere).empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MemoryDc probe(nullptr);
    const Font arial = CreateFontFromDesign({u"Arial", kPoints}, form_.Dpi());
    bool arialHasIt = false;
    {
      const SelectScope selected(probe.Get(), arial.Get());
      arialHasIt = FontHasGlyphs(probe.Get(), c.character);
    }
    const std::u16string face = arialHasIt ? u"Arial" : FallbackFaceFor(c.character);
    if (face.empty()) {
      std::printf("no face in the prefix has the %s character; case skipped\n", c.what);
      continue;
    }
    for (const Style& style : styles) {
      SCOPED_TRACE(style.name);
      box().Cls();
      const int width = PrintAt(style, 10, 10, c.character);
      const Pixels shown = Shown();
      EXPECT_GT(shown.Count(kInk, {0, 0, shown.Width(), shown.Height()}), 0) << "nothing drawn";
      const FontDesign design{face, kPoints, style.bold, style.italic, style.underline, style.strikethru};
      EXPECT_TRUE(InkOf(shown) == InkOfFace(design, form_.Dpi(), c.character, 10, 10, shown.Width(),
                                            shown.Height(), c.drawer))
          << "not drawn as " << ToUtf8ForTrace(face) << " draws it, in its colour and styles";

      // The drawing face's own mark for a glyph it lacks, through the same calls.
      box().Cls();
      box().SetFontName(face);
      PrintAt(style, 10, 10, nowhere);
      EXPECT_FALSE(InkOf(Shown()) == InkOf(shown)) << "drawn as a missing glyph";
      box().SetFontName(u"Arial");

      EXPECT_EQ(width, WidthInFace(design, form_.Dpi(), c.character, c.drawer))
          << "the width is not the drawing face's";
    }
  }
}

// An emoji between two letters, underlined or struck through: its line runs under or through
// its whole advance, as the letters' lines do, near theirs.
TEST_F(PictureCanvas, AnEmojiCarriesTheLinesOfItsStyle) {
  const std::u16string emoji = u"\U0001F600";
  if (FallbackFaceFor(emoji).empty()) GTEST_SKIP() << "no face in the prefix has the emoji";
  const Style styles[] = {Style{"Underline", false, false, true},
                          Style{"Strikethru", false, false, false, true}};
  for (const Style& style : styles) {
    SCOPED_TRACE(style.name);
    box().Cls();
    const int top = 10;
    int x = 10;
    const int letter = PrintAt(style, x, top);
    x += letter;
    const int emojiX = x;
    const int emojiWidth = PrintAt(style, x, top, emoji);
    x += emojiWidth;
    PrintAt(style, x, top);
    const Pixels shown = Shown();
    const std::vector<int> letterRows = FullRows(shown, 10, letter);
    const std::vector<int> emojiRows = FullRows(shown, emojiX, emojiWidth);
    ASSERT_FALSE(letterRows.empty());
    ASSERT_FALSE(emojiRows.empty()) << "no line across the emoji";
    // The faces differ, and so do their lines' places by a pixel or two.
    EXPECT_GE(emojiRows.front(), letterRows.front() - Em() / 8);
    EXPECT_LE(emojiRows.back(), letterRows.back() + Em() / 8);
  }
}

// A face without outlines has no character past the 16-bit range, though Uniscribe shapes
// one in it as if it had: an emoji in such a face is drawn in the face that has it.
TEST_F(PictureCanvas, AnEmojiInAFaceWithoutOutlinesComesFromAFallbackFace) {
  const std::u16string emoji = u"\U0001F600";
  const std::u16string face = FallbackFaceFor(emoji);
  if (face.empty()) GTEST_SKIP() << "no face in the prefix has the emoji";
  const FontDesign bitmapFace{u"MS Sans Serif", 8.0f};
  {
    HDC probe = CreateCompatibleDC(nullptr);
    Font font = CreateFontFromDesign(bitmapFace, form_.Dpi());
    HGDIOBJ old = SelectObject(probe, font.Get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(probe, &metrics);
    SelectObject(probe, old);
    DeleteDC(probe);
    if (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE))
      GTEST_SKIP() << "the face has outlines here";
  }
  box().SetFontName(bitmapFace.face);
  box().SetFontSize(bitmapFace.points);
  box().Cls();
  const int width = PrintAt(Style{"Plain"}, 10, 10, emoji);
  const Pixels shown = Shown();
  const FontDesign design{face, bitmapFace.points};
  EXPECT_TRUE(InkOf(shown) ==
              InkOfFace(design, form_.Dpi(), emoji, 10, 10, shown.Width(), shown.Height(), Drawer::Shaped))
      << "not drawn as " << ToUtf8ForTrace(face) << " draws it";
  EXPECT_EQ(width, WidthInFace(design, form_.Dpi(), emoji, Drawer::Shaped))
      << "the width is not the drawing face's";
}

// ---------------------------------------------------------------------------------------
// Whole lines

TEST(CanvasSimple, OnlyCharactersThatShowAloneAsInALineAreSimple) {
  const struct {
    const char* what;
    std::u16string character;
    bool simple;
  } cases[] = {
      {"Latin with a precomposed accent", u"\u00E9", true},
      {"CJK", u"\u4E16", true},
      {"a lone emoji", u"\U0001F600", true},
      {"the okina, a letter", u"\u02BB", true},
      {"Hebrew", u"\u05D0", false},
      {"Arabic", u"\u0628", false},
      {"an Arabic-Indic digit", u"\u0663", false},
      {"Devanagari", u"\u0915", false},
      {"Thai", u"\u0E2A", false},
      {"a combining acute", u"\u0301", false},
      {"the zero width joiner", u"\u200D", false},
      {"a variation selector", u"\uFE0F", false},
      {"the keycap", u"\u20E3", false},
      {"a regional indicator", u"\U0001F1EB", false},
      {"a skin tone modifier", u"\U0001F3FD", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsSimpleCharacter(c.character), c.simple);
  }
}

// One span of a colour, or spans as given, over a line printed whole at (10, 10).
class CanvasLine : public PictureCanvas {
 protected:
  void SetUp() override {
    PictureCanvas::SetUp();
    box().SetFontSize(10.0f);
  }

  static TextStyle Ink(std::uint32_t color = kInk) {
    TextStyle style;
    style.face = u"Arial";
    style.color = color;
    return style;
  }

  Pixels PrintLine(std::u16string_view text, std::vector<TextSpan> spans = {}) {
    if (spans.empty()) spans.push_back({0, Ink()});
    box().Cls();
    box().SetCurrentX(10.0f);
    box().SetCurrentY(10.0f);
    box().PrintLine(text, spans);
    return Shown();
  }
};

// Texts that start with a mark, or that a font may class as one, are drawn, not handed to
// Uniscribe's mark positioning as the first glyph; none stops the program.
TEST_F(CanvasLine, NoTextStopsItAndEveryVisibleOneShowsInk) {
  const struct {
    const char* what;
    std::u16string text;
    bool ink = true;
  } cases[] = {
      {"a combining acute alone", u"\u0301"},
      {"the okina alone", u"\u02BB"},
      {"the okina before a letter", u"\u02BBa"},
      {"the okina before CJK", u"\u02BB\u4E00"},
      {"a modifier letter", u"\u02B0"},
      {"Thai without marks", samples::kThaiWithoutMarks},
      {"a Thai mark alone", u"\u0E31"},
      {"Thai with marks", samples::kThaiWithMarks},
      {"a Hebrew point before its letter", u"\u05B0\u05D0"},
      {"Devanagari with a conjunct", samples::kDevanagariHindi},
      {"Lao", u"\u0EA5\u0EB2\u0EA7"},
      {"a joiner alone", u"\u200D", false},
      {"a variation selector alone", u"\uFE0F", false},
      {"a keycap", u"1\uFE0F\u20E3"},
      {"a flag", u"\U0001F1EB\U0001F1F7"},
      {"a family", u"\U0001F468\u200D\U0001F469\u200D\U0001F467"},
      {"a skin-tone modifier alone", u"\U0001F3FD"},
      {"a musical combining stem alone", u"\U0001D165"},
      {"Arabic and Hebrew with numbers", samples::kArabicMarhaba + u" 123 " + samples::kHebrewShalom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Pixels shown = PrintLine(c.text);
    if (c.ink) {
      EXPECT_GT(CountNot(shown, kBack, {0, 0, shown.Width(), shown.Height()}), 0);
    } else {
      EXPECT_EQ(CountNot(shown, kBack, {0, 0, shown.Width(), shown.Height()}), 0);
    }
  }
  // Printed alone, a mark beyond the 16-bit range (a skin-tone modifier, a musical combining
  // stem, a Brahmi sign) is drawn too: Uniscribe meets none of them as the first glyph.
  for (const std::u16string_view mark : {u"\U0001F3FD", u"\U0001D165", u"\U00011001"}) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << std::uppercase
                                    << static_cast<std::uint32_t>(CodePointAt(mark, 0)));
    box().Cls();
    PrintAt(Style{"Plain"}, 10, 10, mark);
    const Pixels printed = Shown();
    EXPECT_GT(printed.Count(kInk, {0, 0, printed.Width(), printed.Height()}), 0) << "nothing drawn";
  }
  // A mark whose span turns bold off starts a run of its own font.
  TextStyle bold = Ink();
  bold.bold = true;
  const Pixels split = PrintLine(u"e\u0301x", {{0, bold}, {1, Ink()}});
  EXPECT_GT(split.Count(kInk, {0, 0, split.Width(), split.Height()}), 0);
}

// Of a line too long to lay out whole, what shows is what the end or the start that shows
// gives alone: right-to-left text shows its end at the left, left-to-right text its start.
TEST_F(CanvasLine, ALongLineShowsWhatItsShownPartShowsAlone) {
  const struct {
    const char* what;
    std::u16string words;
  } cases[] = {
      {"Arabic", samples::kArabicMarhaba + u" " + samples::kArabicBilAlam + u" "},
      {"Latin, Hebrew and numbers", u"abc " + samples::kHebrewShalom + u" 123 def "},
      {"Devanagari", samples::kDevanagariHindi + u" "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::u16string shortLine;
    while (shortLine.size() < 600) shortLine += c.words;
    std::u16string longLine;
    while (longLine.size() < 30000) longLine += c.words;
    const Pixels whole = PrintLine(shortLine);
    const Pixels shown = PrintLine(longLine);
    EXPECT_GT(CountNot(whole, kBack, {0, 0, whole.Width(), whole.Height()}), 0);
    EXPECT_TRUE(whole == shown);
  }
}

// The underline of a joined word runs unbroken under all of it, each character's part in its
// colour, whatever the colours.
TEST_F(CanvasLine, UnderlineRunsUnbrokenUnderAJoinedWordOfManyColours) {
  const std::u16string word = u"\u0645\u062D\u0645\u062F";
  std::vector<TextSpan> spans;
  const std::uint32_t colors[] = {RGB(250, 200, 20), RGB(20, 200, 250), RGB(250, 20, 200), RGB(20, 250, 20)};
  for (std::size_t i = 0; i < word.size(); ++i) {
    TextStyle style = Ink(colors[i]);
    style.underline = true;
    spans.push_back({i, style});
  }
  const Pixels shown = PrintLine(word, spans);
  // The row with the most ink below the letters is the underline's.
  int bestRow = -1;
  int bestInk = 0;
  int left = shown.Width();
  int right = -1;
  for (int y = 0; y < shown.Height(); ++y) {
    int ink = 0;
    for (int x = 0; x < shown.Width(); ++x) {
      if (shown.At(x, y) == kBack) continue;
      ++ink;
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (ink >= bestInk) {
      bestInk = ink;
      bestRow = y;
    }
  }
  ASSERT_GE(bestRow, 0);
  int first = shown.Width();
  int last = -1;
  std::set<COLORREF> seen;
  for (int x = 0; x < shown.Width(); ++x) {
    if (shown.At(x, bestRow) == kBack) continue;
    first = std::min(first, x);
    last = std::max(last, x);
    seen.insert(shown.At(x, bestRow));
  }
  ASSERT_GT(last, first);
  for (int x = first; x <= last; ++x) EXPECT_NE(shown.At(x, bestRow), kBack) << "a gap at " << x;
  EXPECT_GE(seen.size(), 3u) << "the line is drawn in the characters' colours";
}

}  // namespace
}  // namespace huesway::win
