// The preview beside a browser, row by row: writes the page of the rows' markup and the
// preview's pictures of it (`write`), then compares them with the browser's picture of the page
// (`compare`): the same colours in the same left-to-right order, joined where the browser joins.
//   preview-rows write   (in the folder the pictures go to)
//   preview-rows compare (after chromium.ppm is there: the page, rendered by a browser)
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FadeText.h"
#include "Form.h"
#include "InkClusters.h"
#include "MessageLoop.h"
#include "PictureBox.h"
#include "RenderPreview.h"
#include "Text.h"

namespace {

using namespace huesway;
using namespace huesway::win;
using test::Image;

struct Row {
  const char* name;
  std::u16string text;
};

const Row kRows[] = {
    {"hebrew", u"\u05E9\u05DC\u05D5\u05DD"},
    {"hebrew-points", u"\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD"},
    {"arabic", u"\u0645\u0631\u062D\u0628\u0627"},
    {"mixed", u"abc \u05E9\u05DC\u05D5\u05DD 123 def"},
    {"devanagari", u"\u0939\u093F\u0928\u094D\u0926\u0940"},
    {"thai", u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"},
    {"emoji-zwj", u"\U0001F468\u200D\U0001F469\u200D\U0001F467"},
    {"combining", u"e\u0301a\u0308o"},
    {"latin", u"Hello"},
};

// Far apart at every step, so that a character's colour tells it from its neighbours'.
constexpr FadeSettings kSettings = FadeSettings::FromArray({255, 0, 0, 0, 200, 0, 0, 0, 255});
constexpr COLORREF kBack = RGB(255, 255, 255);
constexpr int kWidth = 320;
constexpr int kPitch = 30;
constexpr int kHeight = 22;
// Ink thresholds (the sum of the channels' distances from the background): a browser's joins
// are read where the ink is firm, the preview's where it is faint.
constexpr int kFirmInk = 200;
constexpr int kFaintInk = 60;

// What FadeText gives each character, in text order.
std::vector<test::Rgb> Palette(std::u16string_view markup) {
  std::vector<test::Rgb> colors;
  const std::u16string_view open = u"<Font Color=#";
  for (std::size_t at = markup.find(open); at != std::u16string_view::npos; at = markup.find(open, at + 1)) {
    const std::string hex = ToUtf8(markup.substr(at + open.size(), 6));
    const unsigned long value = std::stoul(hex, nullptr, 16);
    colors.push_back({static_cast<int>(value >> 16), static_cast<int>((value >> 8) & 0xFF),
                      static_cast<int>(value & 0xFF)});
  }
  return colors;
}

class RowForm : public Form {
 public:
  RowForm()
      : Form(FormDesign{u"Preview rows", BorderStyle::FixedSingle, 5400, 900, {u"MS Sans Serif", 8.25f}}) {}
  // Twips: kWidth x kHeight pixels of client area at 96 dpi, inside the box's edge.
  PictureBox strip{*this, {120, 120, (kWidth + 4) * 15, (kHeight + 4) * 15}, {kBack, {}, u""}};
};

Image Capture(PictureBox& box) {
  Image image(kWidth, kHeight);
  HDC dc = GetDC(box.Hwnd());
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      image.Set(x, y, {GetRValue(c), GetGValue(c), GetBValue(c)});
    }
  }
  ReleaseDC(box.Hwnd(), dc);
  return image;
}

int Write() {
  std::ostringstream page;
  page << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>body{margin:0;background:#FFFFFF}"
          "div{position:absolute;left:2px;font:13px "
          "Arial;white-space:nowrap;line-height:1}</style></head><body>\n";
  RowForm form;
  form.Show();
  DoEvents();
  int k = 0;
  for (const Row& row : kRows) {
    const std::u16string markup = FadeText(kSettings, row.text, {});
    page << "<div style=\"top:" << k * kPitch << "px\">" << ToUtf8(markup) << "</div>\n";
    RenderPreview(form.strip, markup, DoEvents);
    RedrawWindow(form.strip.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    DoEvents();
    Capture(form.strip).WritePpm("preview-" + std::to_string(k) + "-" + row.name + ".ppm");
    ++k;
  }
  page << "</body></html>\n";
  std::ofstream("rows.html", std::ios::binary) << page.str();
  form.Unload();
  return 0;
}

int Compare() {
  const std::optional<Image> browser = Image::ReadPpm("chromium.ppm");
  if (!browser) {
    std::printf("no chromium.ppm\n");
    return 2;
  }
  int failures = 0;
  int k = 0;
  for (const Row& row : kRows) {
    const std::vector<test::Rgb> palette = Palette(FadeText(kSettings, row.text, {}));
    const std::optional<Image> preview =
        Image::ReadPpm("preview-" + std::to_string(k) + "-" + row.name + ".ppm");
    if (!preview) {
      std::printf("%s: no preview picture\n", row.name);
      return 2;
    }
    const Image band = browser->Crop(0, k * kPitch, kWidth, kHeight);
    constexpr test::Rgb kWhite{255, 255, 255};
    const std::vector<int> expected = test::ColorOrder(band, kWhite, palette);
    const std::vector<int> actual = test::ColorOrder(*preview, kWhite, palette);
    const std::vector<std::vector<int>> browserBlots = test::Blots(band, kWhite, palette, kFirmInk);
    const std::vector<std::vector<int>> previewBlots = test::Blots(*preview, kWhite, palette, kFaintInk);
    const bool ordered = test::SameOrder(expected, actual);
    const bool joined = test::JoinedAlike(browserBlots, previewBlots, actual);
    const bool same = ordered && joined;
    std::printf("%-11s colours: browser %-26s preview %-26s %s\n", row.name, test::Describe(expected).c_str(),
                test::Describe(actual).c_str(), ordered ? "same" : "DIFFERENT");
    std::printf("%-11s joined:  browser %-26s preview %-26s %s\n", "", test::Describe(browserBlots).c_str(),
                test::Describe(previewBlots).c_str(), joined ? "same" : "DIFFERENT");
    failures += same ? 0 : 1;
    ++k;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode == L"write") return Write();
  if (mode == L"compare") return Compare();
  std::printf("usage: preview-rows write|compare\n");
  return 2;
}
