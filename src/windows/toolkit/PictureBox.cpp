// Picture box: its window, the kept image, and the canvas operations over a memory DC.
#include "PictureBox.h"

#include <commctrl.h>
#include <usp10.h>

#include <algorithm>
#include <cmath>

#include "Characters.h"
#include "FontFallback.h"
#include "Label.h"
#include "PictureAccessible.h"
#include "ScriptString.h"
#include "Text.h"

namespace huesway::win {
namespace {

constexpr wchar_t kPictureBoxClass[] = L"HueswayPictureBox";

void InitToolTips() {
  static const bool done = [] {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)done;
}

int ToPixel(double value) { return static_cast<int>(std::floor(value)); }

// Wine's TextOutW and GetTextExtentPoint32W take the halves of a surrogate pair for two
// characters and draw two missing-glyph marks, even in a face that has the glyph; Uniscribe
// takes the pair for the one character it is. Characters in the 16-bit range keep the plain
// calls, which are faster.
bool HoldsPair(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (CharacterUnits(text, i) == 2) return true;
  }
  return false;
}

// Shaped in the font selected into dc alone, without Uniscribe's own fallback: the face is
// already the one that has the glyphs. A text Uniscribe cannot shape safely is drawn by the
// plain calls.
void OutputText(HDC dc, int x, int y, std::u16string_view text) {
  if (HoldsPair(text)) {
    const ScriptString shaped(dc, text, UniscribeFallback::Off);
    if (shaped && SUCCEEDED(ScriptStringOut(shaped.Get(), x, y, 0, nullptr, 0, 0, FALSE))) return;
  }
  TextOutW(dc, x, y, WidePtr(text), static_cast<int>(text.size()));
}

int MeasureText(HDC dc, std::u16string_view text) {
  if (HoldsPair(text)) {
    if (const ScriptString shaped(dc, text, UniscribeFallback::Off); shaped) return shaped.Width();
  }
  SIZE extent{};
  GetTextExtentPoint32W(dc, WidePtr(text), static_cast<int>(text.size()), &extent);
  return extent.cx;
}

}  // namespace

PictureBox::PictureBox(ControlOwner& form, TwipsRect place, PictureBoxDesign design)
    : CustomControl(form, place, design.font), design_(std::move(design)) {}

PictureBox::~PictureBox() {
  toolTip_.Reset();
  // While the whole object is there to take the window's last messages.
  DestroyControlWindow();
}

void PictureBox::Create() {
  backColor_ = design_.backColor;
  foreColor_ = kButtonTextColor;
  scaleMode_ = ScaleUnit::Twips;
  autoRedraw_ = false;
  imageRepaintPending_ = false;
  currentX_ = 0.0;
  currentY_ = 0.0;
  fontDesign_ = EffectiveFont();
  fontDirty_ = true;
  mouseDown_ = false;
  if (!CreateCustomWindow(kPictureBoxClass, LoadCursorW(nullptr, IDC_ARROW), 0, WS_TABSTOP, WS_EX_CLIENTEDGE))
    return;
  if (!design_.toolTip.empty()) CreateToolTip();
}

void PictureBox::OnDestroyed() {
  Control::OnDestroyed();
  ReleaseFonts();
  image_.reset();
  font_.Reset();
  fallbackFonts_.clear();
  linePainter_.reset();
  measureDc_.reset();
  // Owned by the form's window, so gone with it.
  toolTip_.Release();
}

void PictureBox::OnDpiChanged(int previousDpi) {
  Control::OnDpiChanged(previousDpi);
  if (!Window() || previousDpi <= 0) return;
  // What was drawn keeps its place in twips, and the next text is drawn in a font for the new DPI.
  const double scale = static_cast<double>(Parent().Dpi()) / previousDpi;
  currentX_ *= scale;
  currentY_ *= scale;
  fontDirty_ = true;
  if (image_) ScaleImage();
}

void PictureBox::ScaleImage() {
  BITMAP old{};
  if (!GetObjectW(GetCurrentObject(image_->Dc(), OBJ_BITMAP), sizeof(old), &old)) return;
  RECT client{};
  GetClientRect(Window(), &client);
  const int width = std::max<LONG>(client.right, 1);
  const int height = std::max<LONG>(client.bottom, 1);
  // Only the program draws the kept image, so it is stretched rather than lost.
  std::optional<OffscreenBitmap> scaled;
  {
    WindowDc screen(Window(), WindowDc::Area::Client);
    scaled.emplace(screen.Get(), width, height);
  }
  if (!*scaled) return;
  SetStretchBltMode(scaled->Dc(), HALFTONE);
  SetBrushOrgEx(scaled->Dc(), 0, 0, nullptr);
  StretchBlt(scaled->Dc(), 0, 0, width, height, image_->Dc(), 0, 0, old.bmWidth, old.bmHeight, SRCCOPY);
  CreateImage();
  if (image_) BitBlt(image_->Dc(), 0, 0, width, height, scaled->Dc(), 0, 0, SRCCOPY);
  InvalidateRect(Window(), nullptr, FALSE);
}

void PictureBox::CreateToolTip() {
  InitToolTips();
  HWND form = GetParent(Window());
  toolTip_.Reset(CreateWindowExW(
      WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, GetModuleHandleW(nullptr), nullptr));
  if (!toolTip_) return;
  std::wstring text = ToWide(design_.toolTip);
  TTTOOLINFOW tool{};
  // The version 2 layout is understood by every comctl32, with or without a manifest.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = form;
  tool.uId = reinterpret_cast<UINT_PTR>(Window());
  tool.lpszText = text.data();
  SendMessageW(toolTip_.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::uint32_t PictureBox::BackColor() {
  EnsureLoaded();
  return backColor_;
}

void PictureBox::SetBackColor(std::uint32_t color) {
  EnsureLoaded();
  backColor_ = color;
  if (!Window()) return;
  if (image_) FillImage();
  Parent().Repaint(Window(), nullptr, RDW_INVALIDATE);
}

void PictureBox::SetScaleMode(ScaleUnit mode) {
  EnsureLoaded();
  if (mode == ScaleUnit::Twips || mode == ScaleUnit::Pixels) scaleMode_ = mode;
}

void PictureBox::SetFontName(std::u16string_view name) {
  EnsureLoaded();
  if (fontDesign_.face == name) return;
  fontDesign_.face = std::u16string(name);
  fontDirty_ = true;
}

void PictureBox::SetFontSize(float points) {
  EnsureLoaded();
  if (fontDesign_.points == points) return;
  fontDesign_.points = points;
  fontDirty_ = true;
}

void PictureBox::ChangeFont(bool FontDesign::*flag, bool on) {
  EnsureLoaded();
  if (fontDesign_.*flag == on) return;
  fontDesign_.*flag = on;
  fontDirty_ = true;
}

void PictureBox::SetFontBold(bool on) { ChangeFont(&FontDesign::bold, on); }
void PictureBox::SetFontItalic(bool on) { ChangeFont(&FontDesign::italic, on); }
void PictureBox::SetFontUnderline(bool on) { ChangeFont(&FontDesign::underline, on); }
void PictureBox::SetFontStrikethru(bool on) { ChangeFont(&FontDesign::strikethru, on); }

void PictureBox::SetAutoRedraw(bool on) {
  EnsureLoaded();
  if (on == autoRedraw_) return;
  autoRedraw_ = on;
  if (!Window()) return;
  if (on) {
    CreateImage();
  } else {
    image_.reset();
  }
  InvalidateRect(Window(), nullptr, FALSE);
}

void PictureBox::SetForeColor(std::uint32_t color) {
  EnsureLoaded();
  foreColor_ = color;
}

void PictureBox::Cls() {
  EnsureLoaded();
  currentX_ = 0.0;
  currentY_ = 0.0;
  if (!Window()) return;
  if (image_) {
    FillImage();
    ImageChanged();
  } else {
    WindowDc dc(Window(), WindowDc::Area::Client);
    PaintContent(dc.Get());
  }
}

void PictureBox::SetCurrentX(float x) {
  EnsureLoaded();
  currentX_ = ToPixels(x);
}

void PictureBox::SetCurrentY(float y) {
  EnsureLoaded();
  currentY_ = ToPixels(y);
}

void PictureBox::Print(std::u16string_view text) {
  EnsureLoaded();
  if (!Window()) return;
  HFONT font = FontFor(text);
  const auto draw = [&](HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ResolveColor(foreColor_));
    OutputText(dc, ToPixel(currentX_), ToPixel(currentY_), text);
  };
  if (image_) {
    KeepSelected(image_->Dc(), font, imageFont_);
    draw(image_->Dc());
    ImageChanged();
  } else {
    WindowDc dc(Window(), WindowDc::Area::Client);
    SelectScope selected(dc.Get(), font);
    draw(dc.Get());
  }
  currentX_ = 0.0;
  currentY_ += lineHeight_;
}

float PictureBox::TextWidth(std::u16string_view text) {
  EnsureLoaded();
  HDC measure = MeasureDc();
  if (!measure) return 0.0f;
  KeepSelected(measure, FontFor(text), measureFont_);
  const int width = MeasureText(measure, text);
  return scaleMode_ == ScaleUnit::Pixels ? static_cast<float>(width)
                                         : static_cast<float>(PixelsToTwips(width, Parent().Dpi()));
}

bool PictureBox::IsSimple(std::u16string_view character) {
  if (character.size() != 1) return IsSimpleCharacter(character);
  std::uint8_t& known = simple_[character[0]];
  if (known == 0) known = IsSimpleCharacter(character) ? 1 : 2;
  return known == 1;
}

void PictureBox::PrintLine(std::u16string_view text, std::span<const TextSpan> spans) {
  EnsureLoaded();
  if (!Window()) return;
  CurrentFont();
  const int dpi = Parent().Dpi();
  if (!linePainter_ || !linePainter_->Fits(fontDesign_.points, dpi))
    linePainter_ = std::make_unique<PreviewLinePainter>(fontDesign_.points, dpi);
  const int right = static_cast<int>(std::ceil(PixelReach().value_or(Reach{0.0f, 0.0f}).right));
  const auto draw = [&](HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    linePainter_->Draw(dc, ToPixel(currentX_), ToPixel(currentY_), text, spans, right);
  };
  if (image_) {
    draw(image_->Dc());
    ImageChanged();
  } else {
    WindowDc dc(Window(), WindowDc::Area::Client);
    draw(dc.Get());
  }
  currentX_ = 0.0;
  currentY_ += lineHeight_;
}

bool PictureBox::IsLoaded() const { return Parent().IsLoaded(); }

std::optional<Canvas::Reach> PictureBox::PixelReach() const {
  if (!Window()) return std::nullopt;
  RECT client{};
  GetClientRect(Window(), &client);
  const int allowance = 2 * std::max(FontPixelHeight(fontDesign_.points, Parent().Dpi()), 1);
  return Reach{static_cast<float>(client.right + allowance), static_cast<float>(client.bottom)};
}

void PictureBox::ImageChanged() {
  // One invalidation until the repaint: a render prints every character it draws, and under
  // Wine each invalidation is a round trip to the server, slower still while other windows of
  // the form have repaints pending.
  if (imageRepaintPending_) return;
  InvalidateRect(Window(), nullptr, FALSE);
  imageRepaintPending_ = true;
}

void PictureBox::PaintContent(HDC dc) {
  // A repaint shows the whole image as it stands (WM_PRINTCLIENT too, which only costs the
  // next change one more invalidation).
  imageRepaintPending_ = false;
  if (!Window()) return;
  RECT client{};
  GetClientRect(Window(), &client);
  if (image_) {
    BitBlt(dc, 0, 0, client.right, client.bottom, image_->Dc(), 0, 0, SRCCOPY);
  } else {
    Brush background(CreateSolidBrush(ResolveColor(backColor_)));
    FillRect(dc, &client, background.Get());
  }
}

std::optional<LRESULT> PictureBox::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const std::optional<LRESULT> answer = OnAccessibility(message, wParam, lParam)) return *answer;
  switch (message) {
    case WM_GETDLGCODE:
    case WM_KEYDOWN:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
      return OnKeyboard(message, wParam, lParam);
    case WM_LBUTTONDOWN:
      return OnButtonDown(hwnd);
    case WM_LBUTTONUP:
      return OnButtonUp(hwnd, lParam);
    case WM_CAPTURECHANGED:
      mouseDown_ = false;
      return 0;
    default:
      return std::nullopt;
  }
}

std::optional<LRESULT> PictureBox::OnButtonDown(HWND hwnd) {
  mouseDown_ = true;
  SetCapture(hwnd);
  return 0;
}

std::optional<LRESULT> PictureBox::OnButtonUp(HWND hwnd, LPARAM lParam) {
  if (!mouseDown_) return 0;
  mouseDown_ = false;
  ReleaseCapture();
  RECT client{};
  GetClientRect(hwnd, &client);
  const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (PtInRect(&client, at) && onClick) onClick();
  return 0;
}

std::optional<LRESULT> PictureBox::OnAccessibility(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETOBJECT) return AnswerPictureObject(Window(), wParam, lParam);
  if (message != PictureQueryMessage()) return std::nullopt;
  if (wParam == 1) return onClick ? TRUE : FALSE;
  return static_cast<LRESULT>(ResolveColor(backColor_));
}

std::optional<LRESULT> PictureBox::OnKeyboard(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = Window();
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter clicks a box that can be clicked, instead of pressing the form's default button.
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      if (onClick && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return DLGC_WANTMESSAGE;
      return std::nullopt;
    }
    case WM_KEYDOWN: {
      // Space or Enter does what a click does; a held key clicks once.
      const bool repeated = (lParam & (LPARAM{1} << 30)) != 0;
      if (!onClick || (wParam != VK_SPACE && wParam != VK_RETURN)) return std::nullopt;
      if (!repeated) onClick();
      return 0;
    }
    case WM_UPDATEUISTATE: {
      const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    default:
      // The focus comes or goes: the focus rectangle with it.
      InvalidateRect(hwnd, nullptr, FALSE);
      return std::nullopt;
  }
}

void PictureBox::PaintOverlay(HDC dc) {
  HWND hwnd = Window();
  // Hidden until the keyboard is used, as the system's controls do.
  if (!hwnd || GetFocus() != hwnd || !Parent().ShowsFocusCues()) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  InflateRect(&client, -1, -1);
  // Inverting dots, seen on every background colour.
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  DrawFocusRect(dc, &client);
}

void PictureBox::CreateImage() {
  imageFont_ = nullptr;
  RECT client{};
  GetClientRect(Window(), &client);
  {
    WindowDc screen(Window(), WindowDc::Area::Client);
    image_.emplace(screen.Get(), std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
  }
  if (!*image_) {
    image_.reset();
    return;
  }
  FillImage();
}

void PictureBox::FillImage() {
  RECT client{};
  GetClientRect(Window(), &client);
  Brush background(CreateSolidBrush(ResolveColor(backColor_)));
  FillRect(image_->Dc(), &client, background.Get());
}

void PictureBox::KeepSelected(HDC dc, HFONT font, HFONT& selected) {
  // Under Wine every selection of a font asks the X server's resources for its rendering, so
  // a font stays selected from one character to the next.
  if (selected == font) return;
  SelectObject(dc, font);
  selected = font;
}

void PictureBox::ReleaseFonts() {
  const HGDIOBJ stock = GetStockObject(SYSTEM_FONT);
  if (image_ && imageFont_) SelectObject(image_->Dc(), stock);
  if (measureDc_ && measureFont_) SelectObject(measureDc_->Get(), stock);
  imageFont_ = nullptr;
  measureFont_ = nullptr;
}

HDC PictureBox::MeasureDc() {
  if (!measureDc_ && Window()) measureDc_.emplace(nullptr);
  return measureDc_ ? measureDc_->Get() : nullptr;
}

HFONT PictureBox::CurrentFont() {
  if (fontDirty_ || !font_) {
    // The fonts about to go must not stay selected.
    ReleaseFonts();
    font_ = CreateFontFromDesign(fontDesign_, Parent().Dpi());
    fallbackFonts_.clear();
    fontDirty_ = false;
    TEXTMETRICW metrics{};
    SelectScope selected(MeasureDc(), font_.Get());
    GetTextMetricsW(MeasureDc(), &metrics);
    lineHeight_ = metrics.tmHeight;
  }
  return font_.Get();
}

HFONT PictureBox::FontFor(std::u16string_view text) {
  HFONT chosen = CurrentFont();
  if (text.empty() || !MeasureDc()) return chosen;
  if (fallbackFacesFor_ != fontDesign_.face) {
    fallbackFaces_.clear();
    fallbackFacesFor_ = fontDesign_.face;
  }
  // The key is the character itself, short enough to be kept without an allocation.
  std::u16string key(text);
  auto known = fallbackFaces_.find(key);
  if (known == fallbackFaces_.end()) {
    bool has = false;
    {
      const SelectScope selected(measureDc_->Get(), chosen);
      has = FontHasGlyphs(measureDc_->Get(), text);
    }
    known = fallbackFaces_.emplace(std::move(key), has ? std::u16string() : FallbackFaceFor(text)).first;
  }
  if (known->second.empty()) return chosen;
  Font& fallback = fallbackFonts_[known->second];
  if (!fallback) {
    FontDesign design = fontDesign_;
    design.face = known->second;
    fallback = CreateFontFromDesign(design, Parent().Dpi());
  }
  return fallback ? fallback.Get() : chosen;
}

double PictureBox::ToPixels(float value) const {
  return scaleMode_ == ScaleUnit::Pixels ? value : value * Parent().Dpi() / kTwipsPerInch;
}

}  // namespace huesway::win
