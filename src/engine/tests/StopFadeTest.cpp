// The n-stop fade: literal colours of short fades, FadeText's colours for three even sRGB
// stops, and every character recomputed from the rule written in StopFade.h.
#include "StopFade.h"

#include "FontElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace huesway {
namespace {

Rgb Hex(std::uint32_t rrggbb) {
  return {static_cast<std::int16_t>(rrggbb >> 16), static_cast<std::int16_t>((rrggbb >> 8) & 0xFF),
          static_cast<std::int16_t>(rrggbb & 0xFF)};
}

std::vector<std::uint32_t> Colours(const StopFade& fade, std::u16string_view text) {
  std::vector<std::uint32_t> out;
  for (const FadeCharacter& c : StopFadeCharacters(fade, text)) {
    out.push_back(static_cast<std::uint32_t>(c.color.red << 16 | c.color.green << 8 | c.color.blue));
  }
  return out;
}

StopFade Fade(std::vector<std::uint32_t> hex, std::vector<StopPosition> positions = {},
              ColorSpace space = ColorSpace::Srgb) {
  StopFade fade;
  for (const std::uint32_t h : hex) fade.colors.push_back(Hex(h));
  fade.positions = positions.empty() ? EvenPositions(hex.size()) : positions;
  fade.space = space;
  return fade;
}

// Worked out by hand from the rule: the boundaries, i / L of each segment, the rounding.
TEST(StopFade, ShortFadesColourAsTheRuleSays) {
  const StopPosition zero{0, 1}, quarter{1, 4}, half{1, 2}, one{1, 1};
  const struct {
    const char* what;
    StopFade fade;
    std::u16string text;
    std::vector<std::uint32_t> colours;
  } cases[] = {
      // 63.75, 127.5 (the tie goes to 128), 191.25, 255.
      {"two stops", Fade({0x000000, 0xFFFFFF}), u"abcd", {0x404040, 0x808080, 0xBFBFBF, 0xFFFFFF}},
      // Boundaries round(7/3) = 2 and round(14/3) = 5: segments of 2, 3 and 2.
      {"four even stops",
       Fade({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}),
       u"abcdefg",
       {0x808000, 0x00FF00, 0x00AA55, 0x0055AA, 0x0000FF, 0x8080FF, 0xFFFFFF}},
      {"a repeated position is a hard edge",
       Fade({0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF}, {zero, half, half, one}),
       u"abcd",
       {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF}},
      {"uneven positions",
       Fade({0x000000, 0xFFFFFF, 0x000000}, {zero, quarter, one}),
       u"abcd",
       {0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000}},
      // Halfway in linear light is 0.5, which encodes to 187.5...: 188.
      {"linear", Fade({0x000000, 0xFFFFFF}, {}, ColorSpace::Linear), u"ab", {0xBCBCBC, 0xFFFFFF}},
      // Red (hue 0) to blue (240): the shorter way runs down through magenta (300).
      {"hsl takes the shorter arc",
       Fade({0xFF0000, 0x0000FF}, {}, ColorSpace::Hsl),
       u"ab",
       {0xFF00FF, 0x0000FF}},
      // L = 0.5, a = b = 0: each cone response 0.125, linear grey 0.125, encoded 0.3886: 99.
      {"oklab grey", Fade({0x000000, 0xFFFFFF}, {}, ColorSpace::Oklab), u"ab", {0x636363, 0xFFFFFF}},
      {"one character takes the last stop", Fade({0x112233, 0x445566, 0x778899}), u"x", {0x778899}},
      {"a surrogate pair is one character",
       Fade({0x000000, 0xFFFFFF}),
       u"\U0001F600\U0001F600",
       {0x808080, 0xFFFFFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(CheckStopFade(c.fade), std::nullopt);
    EXPECT_EQ(Colours(c.fade, c.text), c.colours);
  }
  EXPECT_TRUE(Colours(Fade({0, 0xFFFFFF}), u"").empty());
}

// An achromatic stop in oklch keeps the other stop's hue all the way, as in CSS.
TEST(StopFade, OklchGreyTakesTheOtherStopsHue) {
  const StopFade fade = Fade({0xFFFFFF, 0xFF0000}, {}, ColorSpace::Oklch);
  const double redHue = ToSpace(ColorSpace::Oklch, 255, 0, 0).z;
  for (const FadeCharacter& c : StopFadeCharacters(fade, u"abcdefgh")) {
    const Components lch = ToSpace(ColorSpace::Oklch, c.color.red, c.color.green, c.color.blue);
    // Near white the bytes hold the hue only roughly; the hue of white itself (about 90) would
    // put the middle characters near 60.
    EXPECT_NEAR(lch.z, redHue, 6.0) << c.color.red << "," << c.color.green << "," << c.color.blue;
  }
  EXPECT_GT(ToSpace(ColorSpace::Oklch, 255, 255, 255).z, 60.0);
}

std::u16string RandomText(std::mt19937& random, std::size_t length) {
  std::u16string text;
  std::uniform_int_distribution<int> kind(0, 9);
  while (text.size() < length) {
    switch (kind(random)) {
      case 0:
        text += u"\U0001F600";
        break;
      case 1:
        text += u'\xD800';  // an unpaired surrogate is a character of its own
        break;
      case 2:
        text += u"<&>";
        break;
      default:
        text += static_cast<char16_t>(u'a' + kind(random));
    }
  }
  return text;
}

Rgb RandomRgb(std::mt19937& random) {
  std::uniform_int_distribution<int> byte(0, 255);
  return {static_cast<std::int16_t>(byte(random)), static_cast<std::int16_t>(byte(random)),
          static_cast<std::int16_t>(byte(random))};
}

// Fractions of 64-bit integers, reduced after every step. A step whose result would not fit
// throws, and the case that needed it is left out.
struct Q {
  std::int64_t n = 0, d = 1;

  static std::int64_t Times(std::int64_t x, std::int64_t y) {
    const std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    if (x != 0 && (y > limit / std::llabs(x) || y < -limit / std::llabs(x))) throw std::overflow_error("Q");
    return x * y;
  }
  static Q Of(std::int64_t n, std::int64_t d) {
    const std::int64_t g = std::gcd(n, d);
    return d < 0 ? Q{-n / g, -d / g} : Q{n / g, d / g};
  }
  friend Q operator*(Q a, Q b) {
    const std::int64_t g1 = std::gcd(a.n, b.d), g2 = std::gcd(b.n, a.d);
    if (g1 > 1) a.n /= g1, b.d /= g1;
    if (g2 > 1) b.n /= g2, a.d /= g2;
    return Of(Times(a.n, b.n), Times(a.d, b.d));
  }
  friend Q operator+(Q a, Q b) {
    const std::int64_t g = std::gcd(a.d, b.d);
    const std::int64_t n1 = Times(a.n, b.d / g), n2 = Times(b.n, a.d / g);
    if ((n2 > 0 && n1 > std::numeric_limits<std::int64_t>::max() - n2) ||
        (n2 < 0 && n1 < std::numeric_limits<std::int64_t>::min() - n2))
      throw std::overflow_error("Q");
    return Of(n1 + n2, Times(a.d, b.d / g));
  }
  friend Q operator-(Q a, Q b) { return a + Q{-b.n, b.d}; }
  friend bool operator<(Q a, Q b) { return (a - b).n < 0; }
};

// HSL of a stop and back, as CSS Color 4 writes the conversions, in exact fractions; the byte
// 255 x channel rounded half to even. Returns how many of the three channels were exact ties.
int ExactHslColour(const Rgb& from, const Rgb& to, std::int64_t i, std::int64_t length, Rgb& out) {
  struct Hsl {
    Q h, s, l;
  };
  const auto hsl = [](const Rgb& c) {
    const std::int64_t r = c.red, g = c.green, b = c.blue;
    const std::int64_t max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    Hsl x{{0, 1}, {0, 1}, Q::Of(max + min, 510)};
    if (d == 0) return x;
    x.s = Q::Of(d, std::min(max + min, 510 - max - min));
    const std::int64_t segment = max == r   ? g - b + (g < b ? 6 * d : 0)
                                 : max == g ? b - r + 2 * d
                                            : r - g + 4 * d;
    x.h = Q::Of(60 * segment, d);
    return x;
  };
  Hsl a = hsl(from), b = hsl(to);
  if (a.s.n == 0 && b.s.n != 0) a.h = b.h;
  if (b.s.n == 0 && a.s.n != 0) b.h = a.h;
  if (Q{180, 1} < b.h - a.h) a.h = a.h + Q{360, 1};
  if (b.h - a.h < Q{-180, 1}) b.h = b.h + Q{360, 1};
  const Q t = Q::Of(i, length), u = Q{1, 1} - t;
  Q h = u * a.h + t * b.h;
  const Q s = u * a.s + t * b.s, l = u * a.l + t * b.l;
  if (!(h < Q{360, 1})) h = h - Q{360, 1};
  const Q lightness = l < Q{1, 1} - l ? l : Q{1, 1} - l;
  int ties = 0;
  std::int16_t bytes[3];
  const std::int64_t ns[3] = {0, 8, 4};
  for (int c = 0; c < 3; ++c) {
    Q k = Q{ns[c], 1} + h * Q{1, 30};
    if (!(k < Q{12, 1})) k = k - Q{12, 1};
    Q m = k - Q{3, 1};
    if (Q{9, 1} - k < m) m = Q{9, 1} - k;
    if (Q{1, 1} < m) m = Q{1, 1};
    if (m < Q{-1, 1}) m = Q{-1, 1};
    const Q v = Q{255, 1} * (l - s * lightness * m);
    std::int64_t whole = v.n / v.d;  // v lies in 0..255
    const Q rest = v - Q{whole, 1};
    if (Q{1, 2} < rest || (rest.n * 2 == rest.d && whole % 2 == 1)) ++whole;
    ties += rest.n * 2 == rest.d ? 1 : 0;
    bytes[c] = static_cast<std::int16_t>(whole);
  }
  out = {bytes[0], bytes[1], bytes[2]};
  return ties;
}

// Exact halves in HSL go to the even byte, whatever double precision makes of them: every step
// of short random fades against the same fade in exact fractions.
TEST(StopFade, HslTiesGoToEvenAsExactFractionsSay) {
  // The case that showed it: red of character 5 is 369/2 and blue 181/2, so 184 and 90.
  EXPECT_EQ(Colours(Fade({0x2BA73C, 0xB98281}, {}, ColorSpace::Hsl), u"xxxxxxxx")[4], 0xB8A75Au);
  std::mt19937 random(184);
  int ties = 0, cases = 0;
  for (int round = 0; round < 200000; ++round) {
    const Rgb from = RandomRgb(random), to = RandomRgb(random);
    const std::int64_t length = 1 + static_cast<std::int64_t>(random() % 8);
    const std::int64_t i = 1 + static_cast<std::int64_t>(random()) % length;
    Rgb want;
    try {
      ties += ExactHslColour(from, to, i, length, want);
    } catch (const std::overflow_error&) {
      continue;
    }
    ++cases;
    const SegmentColors colors(from, to, static_cast<std::size_t>(length), ColorSpace::Hsl);
    ASSERT_EQ(colors.Colour(static_cast<std::size_t>(i)), want)
        << from.red << "," << from.green << "," << from.blue << " to " << to.red << "," << to.green << ","
        << to.blue << ", step " << i << " of " << length;
  }
  EXPECT_GT(cases, 190000);
  EXPECT_GT(ties, 50);
}

// The window's markup of the fade's characters, each in its colour, written with the element's
// own pieces.
std::u16string FontMarkupOf(const StopFade& fade, std::u16string_view text, FadeStyle style) {
  const std::vector<FadeCharacter> characters = StopFadeCharacters(fade, text);
  std::u16string markup(FadeMarkupLength(text.size(), characters.size(), style), u'\0');
  char16_t* out = markup.data();
  out = PutFontStyles(out, style, kFontStyleOpen);
  for (const FadeCharacter& c : characters) out = PutFontClose(PutUnits(PutFontOpen(out, c.color), c.text));
  out = PutFontStyles(out, style, kFontStyleClose);
  markup.resize(static_cast<std::size_t>(out - markup.data()));
  return markup;
}

// Three evenly placed sRGB stops give FadeText's markup, byte for byte.
TEST(StopFade, ThreeEvenSrgbStopsAreFadeText) {
  std::mt19937 random(3);
  std::vector<FadeSettings> settings;
  for (const Preset& preset : kPresets) settings.push_back(preset.settings);
  for (int n = 0; n < 60; ++n) {
    FadeSettings s;
    for (std::size_t c = 0; c < kChannelCount; ++c) s[c] = static_cast<std::int16_t>(random() % 256);
    settings.push_back(s);
  }
  const FadeStyle styles[] = {{}, {true, false, true}, {true, true, true}};
  for (std::size_t k = 0; k < settings.size(); ++k) {
    for (const std::size_t length : {0u, 1u, 2u, 3u, 5u, 7u, 14u, 15u, 28u, 61u, 200u}) {
      const std::u16string text =
          k < kPresets.size() && length == 15 ? u"Text To Fade..." : RandomText(random, length);
      const FadeStyle style = styles[(k + length) % 3];
      ASSERT_EQ(FontMarkupOf(StopFadeOf(settings[k]), text, style), FadeText(settings[k], text, style))
          << k << " " << length;
    }
  }
  const std::u16string longest(kMaxStops * 512, u'x');
  EXPECT_EQ(FontMarkupOf(StopFadeOf(kPresets[1].settings), longest, {}),
            FadeText(kPresets[1].settings, longest, {}));
}

// The rule of StopFade.h, written again here from its words.
struct Reference {
  static std::size_t Boundary(std::size_t n, StopPosition p) {
    // The integer nearest n x p, ties to even, by comparing twice the product with odd halves.
    const std::int64_t twice = 2 * static_cast<std::int64_t>(n) * p.numerator;
    std::int64_t q = 0;
    while ((2 * q + 1) * p.denominator < twice) ++q;
    if ((2 * q + 1) * p.denominator == twice && q % 2 == 1) ++q;
    return static_cast<std::size_t>(q);
  }

  static int Srgb(int s, int e, std::size_t i, std::size_t length) {
    const float step = static_cast<float>(static_cast<double>(e - s) / static_cast<double>(length));
    const float p = static_cast<float>(static_cast<double>(i) * step);
    const float v = static_cast<float>(static_cast<double>(p) + s);
    return static_cast<int>(std::nearbyint(v));
  }

  static int Byte(double encoded) {
    return static_cast<int>(std::nearbyint(255 * std::fmin(1.0, std::fmax(0.0, encoded))));
  }
  static int LinearByte(double linear) {
    const double c = std::fmin(1.0, std::fmax(0.0, linear));
    return Byte(c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
  }

  static Rgb Colour(const StopFade& fade, std::size_t segment, std::size_t i, std::size_t length) {
    const Rgb& s = fade.colors[segment];
    const Rgb& e = fade.colors[segment + 1];
    if (fade.space == ColorSpace::Srgb) {
      return {static_cast<std::int16_t>(Srgb(s.red, e.red, i, length)),
              static_cast<std::int16_t>(Srgb(s.green, e.green, i, length)),
              static_cast<std::int16_t>(Srgb(s.blue, e.blue, i, length))};
    }
    Components a = ToSpace(fade.space, s.red, s.green, s.blue);
    Components b = ToSpace(fade.space, e.red, e.green, e.blue);
    double* hueA = fade.space == ColorSpace::Hsl ? &a.x : &a.z;
    double* hueB = fade.space == ColorSpace::Hsl ? &b.x : &b.z;
    if (fade.space == ColorSpace::Hsl || fade.space == ColorSpace::Oklch) {
      const bool greyA = fade.space == ColorSpace::Hsl ? a.y == 0 : a.y < 1e-4;
      const bool greyB = fade.space == ColorSpace::Hsl ? b.y == 0 : b.y < 1e-4;
      if (greyA && !greyB) *hueA = *hueB;
      if (greyB && !greyA) *hueB = *hueA;
      // CSS Color 4's fix-up of the two hues, one method at a time.
      const double d = *hueB - *hueA;
      switch (fade.hue) {
        case HueMethod::Shorter:
          if (d > 180) *hueA += 360;
          if (d < -180) *hueB += 360;
          break;
        case HueMethod::Longer:
          if (0 < d && d < 180) *hueA += 360;
          if (-180 < d && d <= 0) *hueB += 360;
          break;
        case HueMethod::Increasing:
          if (d < 0) *hueB += 360;
          break;
        case HueMethod::Decreasing:
          if (d > 0) *hueA += 360;
          break;
      }
    }
    const double t = static_cast<double>(i) / static_cast<double>(length);
    Components c{(1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y, (1 - t) * a.z + t * b.z};
    const auto rgb = [](int r, int g, int bl) {
      return Rgb{static_cast<std::int16_t>(r), static_cast<std::int16_t>(g), static_cast<std::int16_t>(bl)};
    };
    if (fade.space == ColorSpace::Hsl) {
      c = HslToSrgb(c);
      return rgb(Byte(c.x), Byte(c.y), Byte(c.z));
    }
    if (fade.space == ColorSpace::Oklch) c = OklchToOklab(c);
    if (fade.space != ColorSpace::Linear) c = OklabToLinearSrgb(c);
    return rgb(LinearByte(c.x), LinearByte(c.y), LinearByte(c.z));
  }

  // Colours of the n characters, by finding each character's segment from the boundaries.
  static std::vector<Rgb> Colours(const StopFade& fade, std::size_t n) {
    std::vector<std::size_t> bounds;
    for (const StopPosition& p : fade.positions) bounds.push_back(Boundary(n, p));
    std::vector<Rgb> out;
    for (std::size_t m = 1; m <= n; ++m) {
      std::size_t j = 0;
      while (!(bounds[j] < m && m <= bounds[j + 1])) ++j;
      out.push_back(Colour(fade, j, m - bounds[j], bounds[j + 1] - bounds[j]));
    }
    return out;
  }
};

TEST(StopFade, EveryCharacterAsTheWrittenRuleGivesIt) {
  std::mt19937 random(64);
  const ColorSpace spaces[] = {ColorSpace::Srgb, ColorSpace::Linear, ColorSpace::Oklab, ColorSpace::Oklch,
                               ColorSpace::Hsl};
  for (int round = 0; round < 300; ++round) {
    StopFade fade;
    const std::size_t k = kMinStops + random() % (round % 10 == 0 ? kMaxStops - 1 : 8);
    for (std::size_t j = 0; j < k; ++j) fade.colors.push_back(RandomRgb(random));
    if (round % 3 == 0) {
      fade.positions = EvenPositions(k);
    } else {
      // Sorted decimals with repeats, first 0 and last 1.
      const std::int64_t denominator = round % 2 == 0 ? 1000000000 : 20;
      std::vector<std::int64_t> numerators;
      for (std::size_t j = 0; j < k; ++j)
        numerators.push_back(static_cast<std::int64_t>(random() % (denominator + 1)));
      std::sort(numerators.begin(), numerators.end());
      numerators.front() = 0;
      numerators.back() = denominator;
      for (const std::int64_t v : numerators) fade.positions.push_back({v, denominator});
    }
    fade.space = spaces[round % 5];
    const HueMethod methods[] = {HueMethod::Shorter, HueMethod::Longer, HueMethod::Increasing,
                                 HueMethod::Decreasing};
    fade.hue = methods[round / 5 % 4];
    const std::u16string text = RandomText(random, random() % 300);
    ASSERT_EQ(CheckStopFade(fade), std::nullopt);
    const std::vector<FadeCharacter> got = StopFadeCharacters(fade, text);
    const std::vector<Rgb> want = Reference::Colours(fade, FadeCharacterCount(text));
    ASSERT_EQ(got.size(), FadeCharacterCount(text));
    std::u16string joined;
    for (std::size_t m = 0; m < got.size(); ++m) {
      ASSERT_EQ(got[m].color, want[m])
          << "round " << round << ", character " << m + 1 << " of " << got.size();
      joined += got[m].text;
    }
    EXPECT_EQ(joined, text);
  }
}

// Runs of one colour end exactly where Colour changes, short segments and long ones alike (past
// 2^21 characters the single-precision sum no longer holds every bit of the double one).
TEST(StopFade, RunsOfOneColourEndWhereTheColourChanges) {
  std::mt19937 random(29);
  const std::size_t lengths[] = {1, 2, 3, 7, 14, 255, 256, 1000, 32767, 100000, 2097152 + 7, 5242880};
  for (const std::size_t length : lengths) {
    for (int round = 0; round < (length > 100000 ? 2 : 40); ++round) {
      const Rgb from = round == 0 ? Rgb{255, 0, 128} : RandomRgb(random);
      const Rgb to = round == 0 ? Rgb{0, 255, 128} : RandomRgb(random);
      const SegmentColors colors(from, to, length, ColorSpace::Srgb);
      std::size_t runs = 0;
      for (std::size_t i = 1; i <= length;) {
        const std::size_t last = colors.LastOfColour(i);
        ASSERT_GE(last, i);
        ASSERT_LE(last, length);
        const Rgb colour = colors.Colour(i);
        for (std::size_t m = i + 1; m <= last; ++m)
          ASSERT_EQ(colors.Colour(m), colour) << m << " of " << length;
        if (last < length) {
          ASSERT_NE(colors.Colour(last + 1), colour) << last + 1 << " of " << length;
        }
        ++runs;
        i = last + 1;
      }
      // A channel changes at most once per byte it crosses.
      const auto span = [](std::int16_t a, std::int16_t b) {
        return static_cast<std::size_t>(std::abs(a - b));
      };
      EXPECT_LE(runs, span(from.red, to.red) + span(from.green, to.green) + span(from.blue, to.blue) + 1);
    }
  }
  // Outside srgb every character is a run of its own.
  const SegmentColors oklab(Rgb{0, 0, 0}, Rgb{0, 0, 0}, 10, ColorSpace::Oklab);
  EXPECT_EQ(oklab.LastOfColour(3), 3u);
}

// The runs give every character the colour VisitStopFade gives it, in every space.
TEST(StopFade, RunsColourAsTheCharactersDo) {
  std::mt19937 random(30);
  const ColorSpace spaces[] = {ColorSpace::Srgb, ColorSpace::Linear, ColorSpace::Oklab, ColorSpace::Oklch,
                               ColorSpace::Hsl};
  for (int round = 0; round < 200; ++round) {
    StopFade fade;
    const std::size_t k = kMinStops + random() % 6;
    for (std::size_t j = 0; j < k; ++j) fade.colors.push_back(RandomRgb(random));
    fade.positions = EvenPositions(k);
    // A hard edge: an inner stop at its neighbour's position.
    if (round % 2 == 1 && k > 2) {
      const std::size_t j = 1 + random() % (k - 2);
      fade.positions[j] = fade.positions[j + 1];
    }
    fade.space = spaces[round % 5];
    const std::u16string text(random() % (round % 10 == 0 ? 40000 : 300), u'x');
    ASSERT_EQ(CheckStopFade(fade), std::nullopt);
    std::vector<Rgb> want;
    VisitStopFade(fade, text, [&want](std::u16string_view, const Rgb& colour) { want.push_back(colour); });
    std::vector<Rgb> got;
    VisitStopFadeRuns(fade, text.size(), [&got](const Rgb& colour, std::size_t count) {
      ASSERT_GE(count, 1u);
      got.insert(got.end(), count, colour);
    });
    ASSERT_EQ(got, want) << "round " << round;
  }
}

TEST(StopFade, RefusesWhatItCannotUse) {
  const StopPosition zero{0, 1}, half{1, 2}, one{1, 1};
  const struct {
    StopFade fade;
    std::string message;
  } cases[] = {
      {Fade({0xFF0000}), "a fade takes 2 to 64 colours, got 1"},
      {Fade(std::vector<std::uint32_t>(65, 0)), "a fade takes 2 to 64 colours, got 65"},
      {Fade({0, 0, 0}, {zero, one}), "3 colours need 3 positions, got 2"},
      {Fade({0, 0, 0}, {zero, one, half}), "position 3 comes before position 2"},
      {Fade({0, 0}, {half, one}), "the first position must be 0"},
      {Fade({0, 0}, {zero, half}), "the last position must be 1"},
      {Fade({0, 0}, {zero, {3, 2}}), "position 2 lies outside 0..1"},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckStopFade(c.fade), c.message);
  EXPECT_EQ(CheckStopFade(Fade(std::vector<std::uint32_t>(64, 0))), std::nullopt);
  EXPECT_EQ(CheckStopFade(Fade({0, 0, 0}, {zero, zero, one})), std::nullopt);
}

}  // namespace
}  // namespace huesway
