// The main window: layout, the channel handlers, the commands and the preview.
#include "Form1.h"

#include <commdlg.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Clipboard.h"
#include "ControlNames.h"
#include "FadeCommands.h"
#include "FadeText.h"
#include "FileDialogs.h"
#include "Form2.h"
#include "Groove.h"
#include "MessageLoop.h"
#include "RenderPreview.h"
#include "Resources.h"
#include "SystemFunctions.h"
#include "Text.h"
#include "TextViewAutomation.h"

namespace huesway::win {
namespace {

constexpr std::uint32_t kBlack = 0x000000;

// Loaded once and kept until the program ends, however many windows show it: the 16-colour
// image at the system's icon size, which the caption painter draws. The group's 32-bit images
// are for the shell and the small icon.
HICON ProgramIcon() {
  static const Icon icon = LoadIconOfDepth(IDI_HUESWAY, 4, GetSystemMetrics(SM_CXICON));
  return icon.Get();
}

// The small icon at a DPI, drawn from the image made for that size; each is loaded once and kept.
HICON SmallProgramIcon(int dpi) {
  static std::vector<std::pair<int, Icon>> loaded;
  for (const auto& [knownDpi, icon] : loaded) {
    if (knownDpi == dpi) return icon.Get();
  }
  const int size = SystemMetricForDpi(SM_CXSMICON, static_cast<UINT>(dpi));
  loaded.emplace_back(dpi, Icon(LoadIconAtSize(GetModuleHandleW(nullptr), IDI_HUESWAY, size, size)));
  return loaded.back().second.Get();
}

FormDesign MainWindowDesign() {
  FormDesign design;
  design.caption = u"Huesway 2.0 - Velmar";
  design.border = BorderStyle::FixedSingle;
  design.clientWidth = 3990;
  design.clientHeight = 3345;
  design.font = {u"Small Fonts", 6.75f};
  design.icon = ProgramIcon();
  design.smallIconForDpi = &SmallProgramIcon;
  design.acceptFiles = true;
  return design;
}

const FontDesign kButtonFont{u"Small Fonts", 6.0f};
const FontDesign kSwatchFont{u"MS Sans Serif", 8.25f};
const ScrollBarDesign kChannelRange{0, 255, 10, 0};

// Stop k's three bars, swatches and labels lie in a column starting at this left edge.
constexpr int kColumnLeft[3] = {120, 1440, 2760};
constexpr int kBarTop[3] = {645, 855, 1065};
constexpr int kLabelLeft[3] = {675, 1995, 3315};

TwipsRect BarPlace(int stop, int channel) { return {kColumnLeft[stop], kBarTop[channel], 1095, 200}; }
TwipsRect SwatchPlace(int stop) { return {kColumnLeft[stop], 120, 495, 495}; }

constexpr std::u16string_view kChannelPrefix[3] = {u"Red: ", u"Green: ", u"Blue: "};
constexpr std::uint32_t kChannelColor[3] = {0x0000FF, 0x00C000, 0xFF0000};
constexpr int kLabelTop[3] = {120, 270, 435};
constexpr int kLabelWidth[3] = {390, 510, 420};

// The value label of one channel of one stop, sized to its text.
Label MakeLabel(Form& form, int channel, int stop) {
  LabelDesign design;
  design.caption = std::u16string(kChannelPrefix[channel]) + u"0";
  design.widestCaption = std::u16string(kChannelPrefix[channel]) + u"255";
  design.foreColor = kChannelColor[channel];
  design.autoSize = true;
  return Label(form, {kLabelLeft[stop], kLabelTop[channel], kLabelWidth[channel], 165}, design);
}

}  // namespace

std::u16string CopiedAnnouncement(std::size_t characters) {
  return u"Markup copied, " + Decimal(static_cast<long long>(characters)) +
         (characters == 1 ? u" character" : u" characters");
}

Form1::Form1()
    : Form(MainWindowDesign()),
      file(*this, u"&File"),
      about(file, u"&About", 'A'),
      exit(file, u"E&xit", 'X'),
      presets(*this, u"&Presets"),
      fade1(presets, std::u16string(kPresets[0].caption)),
      fade2(presets, std::u16string(kPresets[1].caption)),
      fade3(presets, std::u16string(kPresets[2].caption)),
      fade4(presets, std::u16string(kPresets[3].caption)),
      customize(*this, u"&Customization"),
      savefade(customize, u"&Save Fade...", 'S'),
      loadfade(customize, u"&Load Fade", 'L'),
      red1(*this, BarPlace(0, 0), kChannelRange),
      green1(*this, BarPlace(0, 1), kChannelRange),
      blue1(*this, BarPlace(0, 2), kChannelRange),
      red2(*this, BarPlace(1, 0), kChannelRange),
      green2(*this, BarPlace(1, 1), kChannelRange),
      blue2(*this, BarPlace(1, 2), kChannelRange),
      red3(*this, BarPlace(2, 0), kChannelRange),
      green3(*this, BarPlace(2, 1), kChannelRange),
      blue3(*this, BarPlace(2, 2), kChannelRange),
      Command1(*this, {120, 1320, 855, 255}, {u"Generate", kButtonFont}),
      Command2(*this, {120, 1620, 855, 255}, {u"Copy", kButtonFont}),
      Command3(*this, {120, 1920, 855, 255}, {u"Clear", kButtonFont}),
      bold(*this, {120, 2270, 855, 210}, {u"Bold", {}}),
      italic(*this, {120, 2470, 855, 210}, {u"Italic", {}}),
      underline(*this, {120, 2680, 855, 210}, {u"Underline", {}}),
      Text1(*this, {1080, 1320, 2775, 255}, {u"Text To Fade...", static_cast<int>(kMaxFadeTextUnits), {}}),
      Text2(*this, {1080, 1620, 2775, 1300}, {u"", {}}),
      Picture1(*this, SwatchPlace(0), {kBlack, kSwatchFont, u""}),
      Picture2(*this, SwatchPlace(1), {kBlack, kSwatchFont, u""}),
      Picture3(*this, SwatchPlace(2), {kBlack, kSwatchFont, u""}),
      Picture4(*this, {120, 2970, 3735, 330}, {kBlack, {}, u"Click to set background color."}),
      Label1{MakeLabel(*this, 0, 0), MakeLabel(*this, 0, 1), MakeLabel(*this, 0, 2)},
      Label2{MakeLabel(*this, 1, 0), MakeLabel(*this, 1, 1), MakeLabel(*this, 1, 2)},
      Label3{MakeLabel(*this, 2, 0), MakeLabel(*this, 2, 1), MakeLabel(*this, 2, 2)} {
  about.onClick = [this] { about_Click(); };
  exit.onClick = [this] { exit_Click(); };
  fade1.onClick = [this] { fade1_Click(); };
  fade2.onClick = [this] { fade2_Click(); };
  fade3.onClick = [this] { fade3_Click(); };
  fade4.onClick = [this] { fade4_Click(); };
  savefade.onClick = [this] { savefade_Click(); };
  loadfade.onClick = [this] { loadfade_Click(); };

  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    Bar(channel).onScroll = [this, channel] { ShowChannel(channel); };
    Bar(channel).onChange = [this, channel] { ShowChannel(channel); };
  }

  Command1.onClick = [this] { Command1_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
  bold.onClick = [this] { bold_Click(); };
  italic.onClick = [this] { italic_Click(); };
  underline.onClick = [this] { underline_Click(); };
  Picture4.onClick = [this] { Picture4_Click(); };
}

void Form1::Form_Load() {
  InstallCaptionPainter(*this, kCaptionStartColor);
  NameControls(*this);
}

void Form1::Form_QueryUnload() {
  SetWindowState(FormState::Minimized);
  RemoveCaptionPainter();
}

void Form1::Form_Paint() { PaintGroove(*this); }

ScrollBar& Form1::Bar(std::size_t channel) {
  ScrollBar* bars[kChannelCount] = {&red1, &green1, &blue1, &red2, &green2, &blue2, &red3, &green3, &blue3};
  return *bars[channel];
}

PictureBox& Form1::Swatch(std::size_t stop) {
  PictureBox* swatches[kStopCount] = {&Picture1, &Picture2, &Picture3};
  return *swatches[stop];
}

Label& Form1::ChannelLabel(std::size_t channel) {
  std::array<Label, 3>* rows[3] = {&Label1, &Label2, &Label3};
  return (*rows[channel % 3])[channel / 3];
}

FadeSettings Form1::CurrentSettings() {
  FadeSettings settings;
  for (std::size_t i = 0; i < kChannelCount; ++i) settings[i] = static_cast<std::int16_t>(Bar(i).Value());
  return settings;
}

void Form1::ShowChannel(std::size_t channel) {
  const std::size_t stop = channel / 3;
  Swatch(stop).SetBackColor(
      ColorValue(Bar(stop * 3).Value(), Bar(stop * 3 + 1).Value(), Bar(stop * 3 + 2).Value()));
  ChannelLabel(channel).SetCaption(std::u16string(kChannelPrefix[channel % 3]) +
                                   win::Decimal(Bar(channel).Value()));
}

void Form1::Command1_Click() {
  const FadeSettings settings = CurrentSettings();
  const std::u16string text = Text1.Text();
  const FadeStyle style{bold.Value() == CheckState::Checked, italic.Value() == CheckState::Checked,
                        underline.Value() == CheckState::Checked};
  // The box takes the markup's storage, and the preview reads the box's text where it lies:
  // RenderPreview copies a markup before any pump that could let an edit change it.
  Text2.SetText(FadeText(settings, text, style));
  RenderPreview(Picture4, Text2.TextInPlace(), DoEvents);
}

void Form1::Command2_Click() {
  const std::u16string_view markup = Text2.TextInPlace();
  {
    // Plain text for editors of markup, and the same markup as HTML for rich editors, which
    // paste it as coloured text.
    Clipboard clipboard(Hwnd());
    if (!clipboard.Empty() || !clipboard.SetText(markup)) return;
    clipboard.SetHtml(markup);
  }
  // Nothing on the screen changes: a screen reader is told what happened.
  AnnounceTextViewAction(Text2.Hwnd(), CopiedAnnouncement(markup.size()), u"Huesway.Copy");
}

void Form1::Command3_Click() {
  Text2.SetText(u"");
  AnnounceTextViewAction(Text2.Hwnd(), u"Markup cleared", u"Huesway.Clear");
}

void Form1::ApplySettings(const FadeSettings& settings) {
  std::array<double, kChannelCount> values{};
  for (std::size_t i = 0; i < kChannelCount; ++i) values[i] = settings[i];
  ApplyFade(values);
}

void Form1::ApplyPreset(std::size_t index) { ApplySettings(kPresets[index].settings); }

bool Form1::ApplyFade(const std::array<double, kChannelCount>& values) {
  std::array<std::int16_t, kChannelCount> channels{};
  for (std::size_t i = 0; i < kChannelCount; ++i) {
    const std::optional<std::int16_t> channel = ChannelFromNumber(values[i]);
    if (!channel) return false;
    channels[i] = *channel;
  }
  {
    // Each bar's Change runs inside its write, in canonical order; the bars, swatches and
    // labels are painted once, when all nine are set.
    const PaintBatch batch(*this);
    for (std::size_t i = 0; i < kChannelCount; ++i) Bar(i).SetValue(channels[i]);
  }
  Command1.SetValue(true);
  return true;
}

void Form1::about_Click() {
  RemoveCaptionPainter();
  SetWindowState(FormState::Minimized);
  if (about_) about_->Show();
}

void Form1::savefade_Click() {
  const std::u16string path = ShowSaveDialog(Hwnd(), kSaveFilter, kSaveExtension, kSaveTitle, u"");
  if (path.empty()) return;
  SaveFadeTo(Hwnd(), path, CurrentSettings());
}

void Form1::loadfade_Click() {
  const std::u16string path = ShowOpenDialog(Hwnd(), kLoadFilter, kLoadTitle, u"");
  if (path.empty()) return;
  LoadFadeFile(path);
}

void Form1::LoadFadeFile(const std::u16string& path) {
  const auto records = LoadFadeFrom(Hwnd(), path);
  if (records) ApplyFadeRecords(*records);
}

void Form1::ApplyFadeRecords(const std::vector<FadeSettings>& records) {
  // Each application sets all nine bars and regenerates from them alone, and the render
  // starts the preview afresh, so applying every record in turn leaves exactly what applying
  // the last one does; the records before it would only cost a repaint and a render each.
  if (!records.empty()) ApplySettings(records.back());
}

void Form1::Picture4_Click() {
  // The new background is painted once, with the markup drawn on it.
  const PaintBatch batch(*this);
  PickColor(Hwnd(), Picture4);
  RenderPreview(Picture4, Text2.TextInPlace(), DoEvents);
}

bool Form1::PickColor(HWND owner, PictureBox& target) {
  // Sixteen black custom colours at every call: nothing is remembered between picks.
  COLORREF customColors[16] = {};
  CHOOSECOLORW choice{};
  choice.lStructSize = sizeof(choice);
  choice.hwndOwner = owner;
  choice.hInstance = reinterpret_cast<HWND>(GetModuleHandleW(nullptr));
  choice.rgbResult = 0;
  choice.lpCustColors = customColors;
  choice.Flags = CC_SOLIDCOLOR;
  if (!ChooseColorW(&choice)) return false;
  target.SetBackColor(choice.rgbResult);
  return true;
}

}  // namespace huesway::win
