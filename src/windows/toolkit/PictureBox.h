// A picture box: a background colour, a click, a tool tip, and the canvas the preview draws on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Canvas.h"
#include "Control.h"
#include "CustomControl.h"
#include "Gdi.h"
#include "Handles.h"
#include "OffscreenBitmap.h"
#include "PreviewLine.h"
#include "Units.h"

namespace huesway::win {

inline constexpr std::uint32_t kButtonFaceColor = SystemColor(COLOR_BTNFACE);

struct PictureBoxDesign {
  // 0x00BBGGRR, or SystemColor(index).
  std::uint32_t backColor = kButtonFaceColor;
  // The canvas's font until the program sets another; empty face: the form's font.
  FontDesign font{};
  std::u16string toolTip{};
};

// A character that the chosen face lacks is drawn and measured in an installed face that has it,
// in the same size, styles and colour; a character beyond the 16-bit range is drawn and
// measured through Uniscribe, the rest with TextOutW and GetTextExtentPoint32W. A whole line
// (PrintLine) is laid out and shaped as PreviewLinePainter lays it out.
//
// Coordinates and TextWidth are in the scale mode's unit: twips (the start) or pixels; other
// modes are not supported and leave the mode as it is. Font and colour writes only
// record the wish: the font is created when Print or TextWidth next needs it.
//
// AutoRedraw on keeps an image of the client area that every repaint shows; Print and Cls
// draw into it. Off, they draw straight onto the window and a repaint shows the background
// alone. Writing BackColor clears the box to the new colour at once, the kept image included.
class PictureBox : public CustomControl, public Canvas {
 public:
  PictureBox(ControlOwner& form, TwipsRect place, PictureBoxDesign design = {});
  ~PictureBox() override;

  std::uint32_t BackColor();
  void SetBackColor(std::uint32_t color);
  bool AutoRedraw() const { return autoRedraw_; }

  // Mouse button pressed and released over the box, or Space or Enter while it has the focus.
  std::function<void()> onClick;

  ScaleUnit ScaleMode() const override { return scaleMode_; }
  void SetScaleMode(ScaleUnit mode) override;
  void SetFontName(std::u16string_view name) override;
  void SetFontSize(float points) override;
  void SetFontBold(bool on) override;
  void SetFontItalic(bool on) override;
  void SetFontUnderline(bool on) override;
  void SetFontStrikethru(bool on) override;
  void SetAutoRedraw(bool on) override;
  void SetForeColor(std::uint32_t color) override;
  void Cls() override;
  void SetCurrentX(float x) override;
  void SetCurrentY(float y) override;
  // Draws with a transparent background at (CurrentX, CurrentY), then moves the text
  // position to the start of the next line.
  void Print(std::u16string_view text) override;
  float TextWidth(std::u16string_view text) override;
  bool IsSimple(std::u16string_view character) override;
  // Draws nothing that starts past the reach; moves the text position to the next line.
  void PrintLine(std::u16string_view text, std::span<const TextSpan> spans) override;
  // The client area, widened by twice the font's em height for glyphs that start right of
  // the edge and reach back over it (italic overhang, negative bearings).
  std::optional<Reach> PixelReach() const override;
  bool IsLoaded() const override;

  // What a repaint shows: the kept image, or the background.
  void PaintContent(HDC dc) override;

 private:
  void Create() override;
  void OnDestroyed() override;
  void OnDpiChanged(int previousDpi) override;
  std::optional<LRESULT> Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  std::optional<LRESULT> OnButtonDown(HWND hwnd);
  std::optional<LRESULT> OnButtonUp(HWND hwnd, LPARAM lParam);
  // The box's accessible object and what it asks of the box: the colour, whether it clicks.
  std::optional<LRESULT> OnAccessibility(UINT message, WPARAM wParam, LPARAM lParam);
  // Space and Enter, and the focus rectangle's repaints; none lets the message go on.
  std::optional<LRESULT> OnKeyboard(UINT message, WPARAM wParam, LPARAM lParam);
  // The focus rectangle over what PaintContent drew, while the box has the focus and the
  // window shows focus.
  void PaintOverlay(HDC dc) override;
  // Selects font into dc unless it is there already (selected: what this box last put there).
  void KeepSelected(HDC dc, HFONT font, HFONT& selected);
  // Selects the stock font back into both DCs, before the fonts selected there are destroyed.
  void ReleaseFonts();
  // After a change of the kept image: the window invalidated, unless a repaint is due already.
  void ImageChanged();
  void CreateToolTip();
  void CreateImage();
  void FillImage();
  // The kept image at the window's new size, what it held stretched to fit.
  void ScaleImage();
  // The DC text is measured in, made when text is first measured: a box that never shows text
  // needs none. Null while the box has no window.
  HDC MeasureDc();
  // Its text is drawn in fonts made from its font design when it first draws.
  bool TakesWindowFont() const override { return false; }
  HFONT CurrentFont();
  // The current font, or a fallback face in the same size and styles when it lacks text.
  HFONT FontFor(std::u16string_view text);
  void ChangeFont(bool FontDesign::*flag, bool on);
  // A drawing coordinate in the scale mode's unit as pixels, the same across and down.
  double ToPixels(float value) const;

  PictureBoxDesign design_;
  std::uint32_t backColor_ = kButtonFaceColor;
  std::uint32_t foreColor_ = 0;
  ScaleUnit scaleMode_ = ScaleUnit::Twips;
  bool autoRedraw_ = false;
  // Set by ImageChanged's invalidation, cleared by the repaint that shows the image. Nothing
  // validates the window without painting it, so while this is set a repaint is due.
  bool imageRepaintPending_ = false;
  double currentX_ = 0.0;  // pixels
  double currentY_ = 0.0;
  FontDesign fontDesign_;
  bool fontDirty_ = true;
  int lineHeight_ = 0;
  bool mouseDown_ = false;
  // Destroyed with the control, or with the form's window that owns it.
  win::Window toolTip_;

  // Selected into a DC only for the length of one call.
  Font font_;
  // Which face draws a character the chosen face lacks (empty: the chosen face itself, or no
  // face has it), for the face named in fallbackFacesFor_; kept across style changes.
  std::unordered_map<std::u16string, std::u16string> fallbackFaces_;
  std::u16string fallbackFacesFor_;
  // The fallback faces in the current size and styles.
  std::unordered_map<std::u16string, Font> fallbackFonts_;
  // IsSimple's answers per BMP unit: 0 not yet asked, 1 simple, 2 not.
  std::vector<std::uint8_t> simple_ = std::vector<std::uint8_t>(0x10000, 0);
  // Made for the font size and DPI of the last whole line.
  std::unique_ptr<PreviewLinePainter> linePainter_;
  // Where text is measured, with or without a kept image.
  std::optional<MemoryDc> measureDc_;
  // The kept image, while AutoRedraw is on.
  std::optional<OffscreenBitmap> image_;
  // The fonts kept selected in the image's DC and in the measuring DC, or null.
  HFONT imageFont_ = nullptr;
  HFONT measureFont_ = nullptr;
};

}  // namespace huesway::win
