// A font as the forms describe it (face, points, styles) and its creation at a window's DPI.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Gdi.h"

namespace huesway::win {

struct FontDesign {
  // An empty face means: the form's own font.
  std::u16string face;
  float points = 0.0f;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethru = false;

  bool operator==(const FontDesign&) const = default;
};

// The installed face whose name equals `face` without regard to case, spelled as the system
// spells it; `face` itself when none does (the font mapper then picks a substitute).
std::wstring InstalledFaceName(std::u16string_view face);

// Pixel height of the character cell (without internal leading) of a font of this size at `dpi`,
// and at the system's DPI.
int FontPixelHeight(float points, int dpi);
int FontPixelHeight(float points);

// What the system has of one face: the character heights (without internal leading) of its
// bitmap form's sizes, if it has one, and whether it also has an outline form.
struct InstalledForms {
  std::vector<int> bitmapHeights;
  bool outline = false;
  // Family bits (FF_SWISS...) of the bitmap form, for the font mapper to match.
  BYTE family = FF_DONTCARE;
};

// How a face is asked for at a character height. A bitmap face has only a few sizes; asked for
// another, it is drawn at the nearest, so text would not grow with a window at a higher DPI.
enum class FaceForm {
  // The face as named: an outline face, or a bitmap face with this size (one pixel either way).
  AsNamed,
  // The face's own outline form.
  OutlineOfFace,
  // The face has no outline form: the font mapper's outline face of the same family.
  OutlineOfFamily,
};

FaceForm ChooseFaceForm(const InstalledForms& forms, int height);

// The bitmap size that stands for a character height, one pixel either way; none when no size does.
std::optional<int> BitmapHeightFor(const InstalledForms& forms, int height);

// The DPI the windows were designed at, where a bitmap face shows the look they were drawn with.
inline constexpr int kDesignDpi = 96;

// Read from the system once per face and remembered.
const InstalledForms& InstalledFormsOf(const std::wstring& face);

// At `dpi`. A bitmap face that cannot give the size there is drawn in an outline form, with the
// character height of its 96-dpi look grown to `dpi`, so that text keeps its proportion to the
// layout.
Font CreateFontFromDesign(const FontDesign& design, int dpi);

// A text that must fit a width, in pixels at the DPI the font is made for.
struct TextFit {
  std::u16string text;
  int maxWidth = 0;
};

// The same, and where an outline form stands in for a bitmap face (which is wider for its height
// than the bitmap it replaces), its height is the largest up to the grown one at which fit.text
// is at most fit.maxWidth wide. Fonts as named, the 96-dpi look among them, are as without fit.
Font CreateFontFromDesign(const FontDesign& design, int dpi, const TextFit& fit);

}  // namespace huesway::win
