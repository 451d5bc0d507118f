// The web forms as headless Chromium shows them: each character of the span form in its own
// colour exactly, and the css form's gradient within 3/255 of every character's colour at the
// character's centre, for stop sets with grey, white and black stops in the hue spaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FadeTool.h"
#include "RunToolResult.h"

#ifndef HUESWAY_RENDER_HTML
#error "HUESWAY_RENDER_HTML must name the script that renders a page in Chromium"
#endif

namespace huesway {
namespace {

struct Pixel {
  int r = 0, g = 0, b = 0;
};

// The character's colours as the json form gives them.
std::vector<Pixel> JsonColours(const std::string& json) {
  std::vector<Pixel> colours;
  const std::string key = "\"color\":\"#";
  for (std::size_t p = json.find(key); p != std::string::npos; p = json.find(key, p + 1)) {
    const std::string hex = json.substr(p + key.size(), 6);
    colours.push_back({std::stoi(hex.substr(0, 2), nullptr, 16), std::stoi(hex.substr(2, 2), nullptr, 16),
                       std::stoi(hex.substr(4, 2), nullptr, 16)});
  }
  return colours;
}

constexpr int kWidth = 1000, kRowHeight = 60, kCharacters = 24;

class Picture {
 public:
  Picture(const std::string& rgbPath, int height) : height_(height) {
    std::ifstream in(rgbPath, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Whole() const { return bytes_.size() == static_cast<std::size_t>(kWidth * height_ * 3); }
  Pixel At(int x, int y) const {
    const std::size_t p = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 3;
    return {static_cast<unsigned char>(bytes_[p]), static_cast<unsigned char>(bytes_[p + 1]),
            static_cast<unsigned char>(bytes_[p + 2])};
  }

 private:
  int height_;
  std::string bytes_;
};

TEST(Browser, SpanIsExactAndCssIsWithinThreeAtEveryCharacter) {
  if (std::system("command -v chromium >/dev/null 2>&1 || command -v chromium-browser >/dev/null 2>&1") !=
          0 &&
      std::getenv("HUESWAY_CHROMIUM") == nullptr) {
    GTEST_SKIP() << "no Chromium";
  }
  const std::vector<std::vector<std::string>> stopSets = {
      {"--space", "oklch", "--colors", "808080,FF0000"},
      {"--space", "oklch", "--colors", "FFFFFF,0000FF"},
      {"--space", "oklch", "--colors", "000000,00FF00,FFFFFF"},
      {"--space", "hsl", "--colors", "808080,FF0000"},
      {"--space", "hsl", "--colors", "FFFFFF,00FF00,000000"},
      {"--space", "oklch", "--colors", "FF0000,0000FF"},
      {"--space", "hsl", "--hue", "longer", "--colors", "FF0000,0000FF"},
      {"--space", "oklab", "--colors", "0032D8,FFFFFF", "--positions", "0,1"},
      {"--space", "oklab", "--colors", "FF0000,00FF00,0000FF", "--positions", "0,0.3,1"},
      {"--space", "linear", "--colors", "FF0000,00FF00,0000FF", "--positions", "0,0.3,1"},
      {"--space", "linear", "--colors", "000000,FFFFFF"},
  };
  // A full block is solid over its whole advance, so its centre pixels are the colour alone.
  std::string text;
  for (int i = 0; i < kCharacters; ++i) text += "\xE2\x96\x88";
  std::string page =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>body{margin:0;background:#FFFFFF}"
      "div{height:60px;line-height:60px;white-space:pre;padding-left:20px;font:32px 'DejaVu Sans Mono'}"
      "</style></head><body>\n";
  // Row 0 marks where the characters stand: black blocks on white.
  page += "<div><span style=\"color:#000000\">" + text + "</span></div>\n";
  std::vector<std::vector<Pixel>> expected;
  for (const std::vector<std::string>& stops : stopSets) {
    for (const char* format : {"span", "css"}) {
      std::vector<std::string> args = stops;
      args.insert(args.end(), {"--format", format, text});
      const Result r = RunTool(args);
      ASSERT_EQ(r.status, kExitOk) << r.err;
      page += "<div>" + r.out.substr(0, r.out.size() - 1) + "</div>\n";
    }
    std::vector<std::string> args = stops;
    args.insert(args.end(), {"--format", "json", text});
    expected.push_back(JsonColours(RunTool(args).out));
    ASSERT_EQ(expected.back().size(), static_cast<std::size_t>(kCharacters));
  }
  page += "</body></html>\n";

  const std::string dir = testing::TempDir();
  const std::string html = dir + "huesway-browser-forms.html", png = dir + "huesway-browser-forms.png",
                    rgb = dir + "huesway-browser-forms.rgb";
  std::ofstream(html, std::ios::binary) << page;
  const int height = kRowHeight * static_cast<int>(1 + 2 * stopSets.size());
  const std::string render = std::string("bash '") + HUESWAY_RENDER_HTML + "' '" + html + "' '" + png + "' " +
                             std::to_string(kWidth) + "x" + std::to_string(height) + " && convert '" + png +
                             "' -depth 8 'rgb:" + rgb + "'";
  ASSERT_EQ(std::system(render.c_str()), 0) << render;
  const Picture picture(rgb, height);
  ASSERT_TRUE(picture.Whole());

  // The blocks' extent in row 0, at the row's middle.
  const int middle = kRowHeight / 2;
  int left = -1, right = -1;
  for (int x = 0; x < kWidth; ++x) {
    const Pixel p = picture.At(x, middle);
    if (p.r < 128 && p.g < 128 && p.b < 128) {
      if (left < 0) left = x;
      right = x + 1;
    }
  }
  ASSERT_GT(left, 0);
  // The edges to a fraction of a pixel, from how much of the edge pixels the blocks cover: the
  // steepest gradients (linear light near black) change by a few steps per pixel.
  const auto covered = [&](int x) { return 1.0 - picture.At(x, middle).g / 255.0; };
  const double leftEdge = left + 1 - covered(left) - covered(left - 1);
  const double rightEdge = right - 1 + covered(right - 1) + covered(right);
  const double advance = (rightEdge - leftEdge) / kCharacters;
  ASSERT_GT(advance, 10.0);

  const auto same = [](const Pixel& a, const Pixel& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  for (std::size_t set = 0; set < stopSets.size(); ++set) {
    std::string what;
    for (const std::string& arg : stopSets[set]) what += arg + " ";
    const int spanRow = kRowHeight * static_cast<int>(1 + 2 * set) + middle;
    const int cssRow = spanRow + kRowHeight;
    for (int i = 0; i < kCharacters; ++i) {
      SCOPED_TRACE(what + "character " + std::to_string(i + 1));
      const Pixel want = expected[set][static_cast<std::size_t>(i)];
      // The span form: the glyph's solid pixels all in its colour. Glyphs stand on whole pixels
      // with one blended pixel between them; the run found gives the glyph's own centre.
      const double estimate = leftEdge + (i + 0.5) * advance;
      const int reach = static_cast<int>(advance * 0.7);
      int first = static_cast<int>(estimate), last = first;
      ASSERT_TRUE(same(picture.At(first, spanRow), want))
          << picture.At(first, spanRow).r << "," << picture.At(first, spanRow).g << ","
          << picture.At(first, spanRow).b << " at " << first;
      while (first > estimate - reach && same(picture.At(first - 1, spanRow), want)) --first;
      while (last < estimate + reach && same(picture.At(last + 1, spanRow), want)) ++last;
      EXPECT_GE(last - first + 1, static_cast<int>(advance) - 2);
      // The css form at that centre: it lies between two pixel centres, and a gradient that
      // passes within 3 of the colour there lies, in each channel, within 3 of the range of the two.
      const double centre = (first + last + 1) / 2.0;
      const int below = static_cast<int>(centre - 0.5);
      const Pixel p = picture.At(below, cssRow), q = picture.At(below + 1, cssRow);
      const auto within = [](int value, int a, int b) {
        return value >= std::min(a, b) - 3 && value <= std::max(a, b) + 3;
      };
      EXPECT_TRUE(within(want.r, p.r, q.r) && within(want.g, p.g, q.g) && within(want.b, p.b, q.b))
          << "want " << want.r << "," << want.g << "," << want.b << "; pixels " << p.r << "," << p.g << ","
          << p.b << " and " << q.r << "," << q.g << "," << q.b << " at " << below;
    }
  }
}

}  // namespace
}  // namespace huesway
