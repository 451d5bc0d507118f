// Forms at other DPIs under Wine: the choice between a face's bitmap and outline forms, and a form
// that the system moves to a screen of 144 or 192 dpi (WM_DPICHANGED): its place and client area,
// its controls' places and fonts, a kept picture, its drawing, and a minimised form.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Button.h"
#include "DpiChange.h"
#include "FontDesign.h"
#include "Form.h"
#include "Gdi.h"
#include "Label.h"
#include "MessageLoop.h"
#include "PictureBox.h"
#include "SystemFunctions.h"
#include "TextBox.h"

namespace huesway::win {
namespace {

using test::ClientSize;
using test::PixelsAt;
using test::PlaceInParent;
using test::TextFontOf;

constexpr COLORREF kLineColor = RGB(200, 0, 0);
// 300 twips fall on a whole pixel at both tested DPIs: 30 at 144 and 40 at 192. The drawing test
// needs this to name one exact row.
constexpr int kLineTop = 300;  // twips

// ---------------------------------------------------------------------------------------------
// Which form of a face a size is drawn in.

InstalledForms Bitmaps(std::initializer_list<int> heights, bool outline = false) {
  // The family is the same for all made-up faces. The heights are pixel sizes, and an empty list
  // stands for a face without bitmaps.
  return InstalledForms{heights, outline, FF_SWISS};
}

// The name is used as the suffix of the test's name, so it has to be unique and free of spaces.
struct FormCase {
  const char* name;
  InstalledForms forms;
  int height;
  FaceForm expected;
};

void PrintTo(const FormCase& form, std::ostream* out) { *out << form.name; }

class FaceFormChoice : public ::testing::TestWithParam<FormCase> {};

TEST_P(FaceFormChoice, KeepsTheBitmapWhereItHasTheSizeAndTakesAnOutlineElsewhere) {
  EXPECT_EQ(ChooseFaceForm(GetParam().forms, GetParam().height), GetParam().expected);
}

// A bitmap one pixel off still counts as having the size (9 for 8, 16 for 17), but 9 for 11 does
// not. Beyond that pixel the face's own outline is taken if it has one, as for 14 with {9}, and
// otherwise an outline face of the same family. A face with outlines only is used as named at any
// size.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaceFormChoice,
    ::testing::Values(FormCase{"OutlineFaceAtAnySize", Bitmaps({}, true), 40, FaceForm::AsNamed},
                      FormCase{"BitmapWithTheSize", Bitmaps({9, 11, 13}), 11, FaceForm::AsNamed},
                      FormCase{"BitmapOnePixelLarger", Bitmaps({9}), 8, FaceForm::AsNamed},
                      FormCase{"BitmapOnePixelSmaller", Bitmaps({13, 16}), 17, FaceForm::AsNamed},
                      FormCase{"BitmapTwoPixelsShort", Bitmaps({9}), 11, FaceForm::OutlineOfFamily},
                      FormCase{"BitmapFarBelow", Bitmaps({9}), 18, FaceForm::OutlineOfFamily},
                      FormCase{"BitmapFarAbove", Bitmaps({20}), 9, FaceForm::OutlineOfFamily},
                      FormCase{"BothFormsWithoutTheBitmapSize", Bitmaps({9}, true), 14,
                               FaceForm::OutlineOfFace},
                      FormCase{"BothFormsWithTheBitmapSize", Bitmaps({9}, true), 9, FaceForm::AsNamed}),
    [](const ::testing::TestParamInfo<FormCase>& param) { return param.param.name; });

// An exact height wins over a neighbour, so 10 gives 10 and not 9. For 11, 8 and 15 the heights
// 10, 9 and 16 are one pixel away. 13 is three pixels from both 10 and 16 and gets nothing, and
// neither does a face without bitmaps.
TEST(BitmapHeightFor, TakesTheNearestSizeWithinAPixel) {
  const InstalledForms forms = Bitmaps({9, 10, 16});
  EXPECT_EQ(BitmapHeightFor(forms, 10), 10);
  EXPECT_EQ(BitmapHeightFor(forms, 11), 10);
  EXPECT_EQ(BitmapHeightFor(forms, 8), 9);
  EXPECT_EQ(BitmapHeightFor(forms, 15), 16);
  EXPECT_EQ(BitmapHeightFor(forms, 13), std::nullopt);
  EXPECT_EQ(BitmapHeightFor(Bitmaps({}, true), 13), std::nullopt);
}

// The faces the two windows name, as Wine's fonts in the prefix have them: "Small Fonts" and
// "MS Sans Serif" only as bitmaps, Arial as an outline face.
struct FaceCase {
  const char* name;
  FontDesign design;
};

void PrintTo(const FaceCase& face, std::ostream* out) { *out << face.name; }

class FaceAtDpi : public ::testing::TestWithParam<FaceCase> {
 protected:
  // What GDI really selected, which may be another face, height or kind of font than the one asked
  // for.
  struct Realised {
    int characterHeight;
    std::wstring face;
    bool outline;
  };
  static Realised Realise(const FontDesign& design, int dpi) {
    // The font is declared first and so destroyed last, after the selection and the device context
    // are gone. GDI does not allow a font to be deleted while it is selected.
    const Font font = CreateFontFromDesign(design, dpi);
    MemoryDc dc(nullptr);
    const SelectScope selected(dc.Get(), font.Get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    wchar_t face[LF_FACESIZE]{};
    GetTextFaceW(dc.Get(), LF_FACESIZE, face);
    // The cell height without the internal leading is the character height, the measure that a
    // font size in points refers to. A bitmap font has neither of the two pitch flags set, so
    // either of them marks an outline.
    return {metrics.tmHeight - metrics.tmInternalLeading, face,
            (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0};
  }
};

TEST_P(FaceAtDpi, KeepsItsLookAt96AndGrowsWithTheDpi) {
  const FontDesign& design = GetParam().design;
  const Realised at96 = Realise(design, 96);
  // Decided from the fonts installed, not from the names in the table, so the stricter checks at
  // 96 dpi apply just to faces that have bitmaps.
  const bool bitmapFace = !InstalledFormsOf(InstalledFaceName(design.face)).bitmapHeights.empty();
  if (bitmapFace) {
    // The look the windows were designed with: the bitmap, as named, at about its size.
    EXPECT_EQ(at96.face, InstalledFaceName(design.face));
    EXPECT_FALSE(at96.outline);
  }
  EXPECT_NEAR(at96.characterHeight, FontPixelHeight(design.points, 96), 1);
  for (int dpi : {144, 192}) {
    SCOPED_TRACE(::testing::Message() << dpi << " dpi");
    // The expected height is scaled from the one measured at 96 dpi and not from the design. A
    // bitmap that is a pixel off there sets the look that the larger text has to match.
    const Realised scaled = Realise(design, dpi);
    // The text grows with the layout, from the 96-dpi look.
    EXPECT_NEAR(scaled.characterHeight, at96.characterHeight * dpi / 96.0, 1);
    const InstalledForms& forms = InstalledFormsOf(InstalledFaceName(design.face));
    // An outline is demanded only where the choice moves away from the named face. A bitmap that
    // happens to fit the larger size may stay.
    if (ChooseFaceForm(forms, FontPixelHeight(design.points, dpi)) != FaceForm::AsNamed) {
      EXPECT_TRUE(scaled.outline) << "still the bitmap";
    }
    // A lower bound for small sizes, where one pixel of tolerance is much. From 8 pixels at 144
    // dpi the check above accepts 11 to 13, while this one asks for at least 11.2 and so rules out
    // 11.
    EXPECT_GE(scaled.characterHeight, at96.characterHeight * 1.4);
  }
}

// By points * dpi / 72 these sizes are 9, 8, 11, 13, 16 and 11 pixels at 96 dpi.
INSTANTIATE_TEST_SUITE_P(Faces, FaceAtDpi,
                         ::testing::Values(FaceCase{"SmallFonts675", {u"Small Fonts", 6.75f}},
                                           FaceCase{"SmallFonts6", {u"Small Fonts", 6.0f}},
                                           FaceCase{"MsSansSerif825", {u"MS Sans Serif", 8.25f}},
                                           FaceCase{"MsSansSerif975", {u"MS Sans Serif", 9.75f}},
                                           FaceCase{"MsSansSerif12BoldUnderlined",
                                                    {u"MS Sans Serif", 12.0f, true, false, true}},
                                           FaceCase{"Arial825", {u"Arial", 8.25f}}),
                         [](const ::testing::TestParamInfo<FaceCase>& param) { return param.param.name; });

TEST(InstalledFaceForms, WineHasTheDialogFacesAsBitmapsOnly) {
  // What the cases above rely on; a prefix without Wine's fonts would make them prove nothing.
  for (const wchar_t* face : {L"Small Fonts", L"MS Sans Serif"}) {
    // The trace message is built from narrow text, so the name is chosen again by its first
    // letter. A third face in the list would need its own branch.
    SCOPED_TRACE(::testing::Message() << (face[0] == L'S' ? "Small Fonts" : "MS Sans Serif"));
    const InstalledForms& forms = InstalledFormsOf(face);
    EXPECT_FALSE(forms.bitmapHeights.empty());
    EXPECT_FALSE(forms.outline);
    EXPECT_EQ(forms.family, FF_SWISS);
  }
  // The opposite case, a face with outlines only, shows that the query does not report bitmaps for
  // everything.
  EXPECT_TRUE(InstalledFormsOf(L"Tahoma").bitmapHeights.empty());
  EXPECT_TRUE(InstalledFormsOf(L"Tahoma").outline);
}

// ---------------------------------------------------------------------------------------------
// A form moved to a screen of another DPI.

FormDesign DpiFormDesign() {
  // The client size, 266 by 223 pixels at 96 dpi, is repeated as plain numbers in
  // ExpectAtSuggestedPlaceWithItsTwips, and the two have to be changed together. The font set here
  // is the one that the caption and the text box are later expected to share.
  FormDesign design;
  design.caption = u"DPI test";
  design.border = BorderStyle::FixedSingle;
  design.clientWidth = 3990;
  design.clientHeight = 3345;
  design.font = {u"Small Fonts", 6.75f};
  return design;
}

// These places both build the form and yield the expected rectangles, so a change here moves the
// two together.
constexpr TwipsRect kButtonPlace{120, 120, 1200, 375};
constexpr TwipsRect kCaptionPlace{120, 600, 1500, 200};
constexpr TwipsRect kParagraphPlace{120, 900, 1800, 600};
constexpr TwipsRect kBoxPlace{120, 1600, 1800, 255};
constexpr TwipsRect kPicturePlace{2000, 120, 1500, 1000};

// The caption is repeated in the layout test, which measures the same words to find the expected
// size of the label.
LabelDesign AutoSized() {
  LabelDesign design;
  design.caption = u"Sized to its text";
  design.autoSize = true;
  return design;
}

// Unlike the other label, this one has a font of its own, so the form's new font must not be given
// to it on a DPI change.
LabelDesign Wrapped() {
  LabelDesign design;
  design.caption = u"A paragraph that wraps at the label's width, as the About window's does.";
  design.wordWrap = true;
  design.font = {u"Arial", 8.25f};
  return design;
}

class DpiForm : public Form {
 public:
  DpiForm()
      : Form(DpiFormDesign()),
        button(*this, kButtonPlace, {u"Press", {u"MS Sans Serif", 9.75f}}),
        caption(*this, kCaptionPlace, AutoSized()),
        paragraph(*this, kParagraphPlace, Wrapped()),
        box(*this, kBoxPlace, {.text = u"Typed text"}),
        picture(*this, kPicturePlace, {RGB(0, 0, 0), {u"Arial", 10.0f}, u""}) {}
  // Unloads while the controls and the Form_Paint override still exist. In the base class's
  // destructor the members would already be destroyed and virtual calls would no longer reach this
  // class.
  ~DpiForm() override { Unload(); }

  Button button;
  Label caption;
  Label paragraph;
  TextBox box;
  PictureBox picture;

 protected:
  // Width is the outer width, which is larger than the client area, so the line runs past the
  // right edge and is clipped there.
  void Form_Paint() override { Line(0, kLineTop, static_cast<float>(Width()), kLineTop, kLineColor); }
};

// The button at 192 dpi, for example: 120 twips are 16 pixels, 1200 are 160 and 375 are 50, which
// gives the rectangle 16, 16 to 176, 66.
RECT Expected(const TwipsRect& place, int dpi) {
  return PixelsAt(place.left, place.top, place.width, place.height, dpi);
}

// What a person would see of the form's layout and text.
// After a DPI change the form stands at the suggested top-left and its client area keeps its
// size in twips.
void ExpectAtSuggestedPlaceWithItsTwips(HWND form, const RECT& suggested, int dpi) {
  RECT window{};
  GetWindowRect(form, &window);
  EXPECT_EQ(window.left, suggested.left);
  EXPECT_EQ(window.top, suggested.top);
  // Only the top left corner is compared with the suggestion. The size is judged by the client
  // area, which is 532 by 446 pixels at 192 dpi, since the frame need not grow in the same
  // proportion.
  const SIZE client = ClientSize(form);
  EXPECT_EQ(client.cx, PixelsAt(3990, dpi));
  EXPECT_EQ(client.cy, PixelsAt(3345, dpi));
}

// The two lists run in parallel, in the order of Controls(), so an index stands for the same
// control in both and in every snapshot.
struct Snapshot {
  RECT window;
  SIZE client;
  std::vector<RECT> places;
  std::vector<test::TextFont> fonts;
};

class FormAtDpi : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    form.Show();
    DoEvents();
    ASSERT_TRUE(form.IsLoaded());
    systemDpi = static_cast<int>(SystemDpi());
    // The tests scale their expectations by dpi / systemDpi, which holds only if the form starts
    // at the system's DPI.
    ASSERT_EQ(form.Dpi(), systemDpi);
  }

  // The picture box is not in this list. Its place and its content are checked separately. The
  // trace messages give a control by its index here.
  std::vector<HWND> Controls() {
    return {form.button.Hwnd(), form.caption.Hwnd(), form.paragraph.Hwnd(), form.box.Hwnd()};
  }

  Snapshot Take() {
    Snapshot shot;
    GetWindowRect(form.Hwnd(), &shot.window);
    shot.client = ClientSize(form.Hwnd());
    for (HWND control : Controls()) {
      shot.places.push_back(PlaceInParent(control));
      shot.fonts.push_back(TextFontOf(control));
    }
    return shot;
  }

  // The suggestion the system would make, moved a little so that the move shows.
  RECT Suggestion(int dpi) {
    // Uses the form's present DPI as the base, so it has to be called before the change is sent.
    RECT suggested = test::ScaledWindowRect(form.Hwnd(), form.Dpi(), dpi);
    OffsetRect(&suggested, -30, 20);
    return suggested;
  }

  DpiForm form;
  int systemDpi = 96;
};

TEST_P(FormAtDpi, TakesTheSuggestedPlaceAndLaysItsControlsOutAtTheNewDpi) {
  const int dpi = GetParam();
  // Has to be taken before the change, as the font heights at the end are compared with it.
  const Snapshot before = Take();
  const RECT suggested = Suggestion(dpi);
  test::SendDpiChange(form.Hwnd(), dpi, suggested);
  DoEvents();

  EXPECT_EQ(form.Dpi(), dpi);
  ExpectAtSuggestedPlaceWithItsTwips(form.Hwnd(), suggested, dpi);

  const auto expectPlace = [&](HWND control, const TwipsRect& place, const char* name) {
    const RECT expected = Expected(place, dpi);
    const RECT actual = PlaceInParent(control);
    EXPECT_TRUE(EqualRect(&expected, &actual))
        << name << " is at " << actual.left << "," << actual.top << "-" << actual.right << ","
        << actual.bottom << " instead of " << expected.left << "," << expected.top << "-" << expected.right
        << "," << expected.bottom;
  };
  expectPlace(form.button.Hwnd(), kButtonPlace, "the button");
  expectPlace(form.paragraph.Hwnd(), kParagraphPlace, "the paragraph");
  expectPlace(form.box.Hwnd(), kBoxPlace, "the text box");
  expectPlace(form.picture.Hwnd(), kPicturePlace, "the picture box");

  // The label sized to its text starts where its place says, and fits its text in the new font.
  const RECT caption = PlaceInParent(form.caption.Hwnd());
  // Only the corner comes from kCaptionPlace. The width and height follow from the text and are
  // measured below.
  EXPECT_EQ(caption.left, PixelsAt(kCaptionPlace.left, dpi));
  EXPECT_EQ(caption.top, PixelsAt(kCaptionPlace.top, dpi));
  {
    const HWND label = form.caption.Hwnd();
    WindowDc dc(label, WindowDc::Area::Client);
    // Measures with the very font the label reports, so the check is whether the label fits its
    // text, whichever face was chosen. DT_CALCRECT only computes the rectangle and draws nothing.
    const SelectScope font(dc.Get(), reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT measured{};
    DrawTextW(dc.Get(), L"Sized to its text", -1, &measured, DT_CALCRECT | DT_LEFT);
    EXPECT_EQ(caption.right - caption.left, measured.right);
    EXPECT_EQ(caption.bottom - caption.top, measured.bottom);
  }

  // Fonts made for the new DPI, the button's own and the paragraph's, the form's for the label and
  // the text box: their text grows with the layout.
  const Snapshot after = Take();
  for (std::size_t i = 0; i < after.fonts.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "control " << i);
    // One pixel of tolerance allows for rounding: 11 pixels at 96 dpi would be 16.5 at 144.
    EXPECT_NEAR(after.fonts[i].characterHeight, before.fonts[i].characterHeight * dpi / double(systemDpi), 1);
  }
  // The caption and the text box have no font of their own. Both must hold the handle that the
  // form has now, and not one from before the change.
  EXPECT_EQ(SendMessageW(form.caption.Hwnd(), WM_GETFONT, 0, 0),
            reinterpret_cast<LRESULT>(form.FontHandle()));
  EXPECT_EQ(SendMessageW(form.box.Hwnd(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(form.FontHandle()));
}

TEST_P(FormAtDpi, ComingBackGivesTheFirstLayoutAndFontsBack) {
  const Snapshot first = Take();
  test::SendDpiChange(form.Hwnd(), GetParam(), Suggestion(GetParam()));
  DoEvents();
  // The first window rectangle serves as the suggestion, so the form is told to go back to exactly
  // where it was.
  test::SendDpiChange(form.Hwnd(), systemDpi, first.window);
  DoEvents();

  const Snapshot back = Take();
  EXPECT_TRUE(EqualRect(&back.window, &first.window));
  EXPECT_EQ(back.client.cx, first.client.cx);
  EXPECT_EQ(back.client.cy, first.client.cy);
  for (std::size_t i = 0; i < first.places.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "control " << i);
    // No tolerance here: places, heights and faces must be equal, so going there and back may not
    // leave even one pixel of rounding behind.
    EXPECT_TRUE(EqualRect(&back.places[i], &first.places[i]));
    EXPECT_EQ(back.fonts[i].requestedHeight, first.fonts[i].requestedHeight);
    EXPECT_EQ(back.fonts[i].cellHeight, first.fonts[i].cellHeight);
    EXPECT_EQ(back.fonts[i].face, first.fonts[i].face);
  }
}

// A window's client area as GetPixel reads it, after every pending repaint.
struct ClientImage {
  // The size is declared before the pixels, so it is ready when the loops use it. They go row by
  // row, which At relies on.
  explicit ClientImage(HWND window) : size(ClientSize(window)) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    WindowDc dc(window, WindowDc::Area::Client);
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) pixels.push_back(GetPixel(dc.Get(), x, y));
    }
  }
  // In an image 5 pixels wide, (2, 1) is entry 1 * 5 + 2 = 7. The point must lie inside `size`, as
  // it is not checked.
  COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * size.cx + x]; }
  SIZE size;
  std::vector<COLORREF> pixels;
};

// The bounding box of the pixels for which `differs(x, y)` holds.
template <typename Predicate>
std::optional<RECT> BoundsWhere(SIZE size, Predicate differs) {
  // Stays empty when the predicate holds nowhere, which callers use to tell that nothing was
  // drawn.
  std::optional<RECT> box;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      if (!differs(x, y)) continue;
      // The first hit starts a box of one pixel, and later ones widen it. Right and bottom lie one
      // past the last pixel, as usual for a RECT: hits at (3, 2) and (5, 4) give 3, 2 to 6, 5.
      if (!box) box = RECT{x, y, x + 1, y + 1};
      box->left = std::min<LONG>(box->left, x);
      box->right = std::max<LONG>(box->right, x + 1);
      box->top = std::min<LONG>(box->top, y);
      box->bottom = std::max<LONG>(box->bottom, y + 1);
    }
  }
  return box;
}

std::optional<RECT> InkOf(const ClientImage& image, COLORREF background) {
  return BoundsWhere(image.size, [&](int x, int y) { return image.At(x, y) != background; });
}

TEST_P(FormAtDpi, KeptPictureIsStretchedAndTheDrawingPositionKeepsItsTwips) {
  const int dpi = GetParam();
  constexpr COLORREF kBlack = RGB(0, 0, 0);
  PictureBox& picture = form.picture;
  picture.SetAutoRedraw(true);
  picture.SetForeColor(RGB(255, 255, 255));
  picture.SetCurrentX(300);
  picture.SetCurrentY(150);
  picture.Print(u"MMMM");
  // Set after the printing, so that 900, 600 is the position in force when the DPI changes. The
  // second Print must start there without setting it again.
  picture.SetCurrentX(900);
  picture.SetCurrentY(600);
  const std::optional<RECT> before = InkOf(ClientImage(picture.Hwnd()), kBlack);
  ASSERT_TRUE(before);

  test::SendDpiChange(form.Hwnd(), dpi, Suggestion(dpi));
  DoEvents();

  const ClientImage stretched(picture.Hwnd());
  // The client area is 4 pixels narrower than the control at either DPI: 150 - 4 = 146 at 144 dpi
  // and 200 - 4 = 196 at 192.
  EXPECT_EQ(stretched.size.cx, PixelsAt(kPicturePlace.width, dpi) - 4)
      << "the image is not the new client area";
  const std::optional<RECT> after = InkOf(stretched, kBlack);
  ASSERT_TRUE(after) << "the picture was lost";
  // From 96 dpi this is 1.5 or 2, and the tolerance below comes to 3 pixels in both cases.
  const double scale = static_cast<double>(dpi) / systemDpi;
  // Stretching smears an edge by about one source pixel, scaled.
  const double smear = std::ceil(scale) + 1;
  EXPECT_NEAR(after->left, before->left * scale, smear);
  EXPECT_NEAR(after->top, before->top * scale, smear);
  EXPECT_NEAR(after->right, before->right * scale, smear);
  EXPECT_NEAR(after->bottom, before->bottom * scale, smear);

  // The next text starts where the position was in twips, in a font made for the new DPI.
  picture.Print(u"MMMM");
  const ClientImage printed(picture.Hwnd());
  // Compared with the stretched image and not with the background, so the older text does not
  // count and only what the second Print added is measured.
  const std::optional<RECT> added =
      BoundsWhere(printed.size, [&](int x, int y) { return printed.At(x, y) != stretched.At(x, y); });
  ASSERT_TRUE(added);
  // 900 twips are 90 pixels at 144 dpi and 120 at 192. A position kept in pixels would be 60 in
  // both cases when starting from 96 dpi.
  EXPECT_NEAR(added->left, PixelsAt(900, dpi), 2);
  // The text's top is its cell's, above the tallest letter by the internal leading.
  EXPECT_GE(added->top, PixelsAt(600, dpi));
  EXPECT_LT(added->top, PixelsAt(600, dpi) + FontPixelHeight(10.0f, dpi) / 3);
  // The same four letters must come out clearly wider than before. Text printed in the old font
  // would keep its old width.
  EXPECT_GE(added->right - added->left, (before->right - before->left) * 1.3);
}

TEST_P(FormAtDpi, DrawsInTwipsAtTheNewDpi) {
  const int dpi = GetParam();
  test::SendDpiChange(form.Hwnd(), dpi, Suggestion(dpi));
  DoEvents();

  const SIZE client = ClientSize(form.Hwnd());
  WindowDc screen(form.Hwnd(), WindowDc::Area::Client);
  MemoryDc memory(screen.Get());
  // Made compatible with the window's device context, because a new memory device context holds a
  // monochrome bitmap and would pass that format on, losing the line's color.
  const Bitmap bitmap(CreateCompatibleBitmap(screen.Get(), client.cx, client.cy));
  const SelectScope selected(memory.Get(), bitmap.Get());
  RECT all{0, 0, client.cx, client.cy};
  // A new bitmap's content is not defined, so it gets a known color that differs from the line's.
  FillRect(memory.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  form.PaintContent(memory.Get());

  // Row 30 at 144 dpi and 40 at 192. The rows above and below must be free of the color, so the
  // line is one pixel thick at either DPI.
  const int row = kLineTop * dpi / 1440;
  EXPECT_EQ(GetPixel(memory.Get(), 10, row), kLineColor);
  EXPECT_NE(GetPixel(memory.Get(), 10, row - 1), kLineColor);
  EXPECT_NE(GetPixel(memory.Get(), 10, row + 1), kLineColor);
  // The line reaches across: Width is the outer width in twips at the new DPI.
  EXPECT_EQ(GetPixel(memory.Get(), client.cx - 1, row), kLineColor);
  RECT window{};
  GetWindowRect(form.Hwnd(), &window);
  // Worked out from the real window, so the form's own width in twips has to use the new DPI and
  // not the one it was opened at.
  EXPECT_EQ(form.Width(), std::lround((window.right - window.left) * 1440.0 / dpi));
}

TEST_P(FormAtDpi, MinimisedFormComesBackAtTheNewSize) {
  const int dpi = GetParam();
  form.SetWindowState(FormState::Minimized);
  DoEvents();
  // The change must arrive while the form is an icon. Otherwise this would only repeat the layout
  // test.
  ASSERT_TRUE(IsIconic(form.Hwnd()));
  const RECT suggested = Suggestion(dpi);
  test::SendDpiChange(form.Hwnd(), dpi, suggested);
  form.SetWindowState(FormState::Normal);
  DoEvents();

  ASSERT_FALSE(IsIconic(form.Hwnd()));
  // The form was told of its new place while minimised, so it has to keep that place and the new
  // size until it is restored.
  ExpectAtSuggestedPlaceWithItsTwips(form.Hwnd(), suggested, dpi);
  const RECT button = PlaceInParent(form.button.Hwnd());
  const RECT expected = Expected(kButtonPlace, dpi);
  EXPECT_TRUE(EqualRect(&button, &expected));
}

// One and a half times and twice 96 dpi. The names become 144dpi and 192dpi.
INSTANTIATE_TEST_SUITE_P(Dpis, FormAtDpi, ::testing::Values(144, 192),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::to_string(param.param) + "dpi";
                         });

}  // namespace
}  // namespace huesway::win
