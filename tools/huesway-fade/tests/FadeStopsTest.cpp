// huesway-fade's stops, spaces, new formats and contrast check through RunFadeTool: literal
// outputs, the CSS and JSON forms read back, the contrast report recomputed, every refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "FadeFormats.h"
#include "FadeText.h"
#include "FadeTool.h"
#include "RunToolResult.h"
#include "Utf8.h"

namespace huesway {
namespace {

std::string Hex6(const Rgb& c) { return HexColor(c).substr(1); }

// --colors with a preset's three colours is the preset, in every format and with styles.
TEST(FadeStops, ThreeColoursOfAPresetAreThePreset) {
  for (const Preset& preset : kPresets) {
    const std::string caption = Utf16ToUtf8(preset.caption).value();
    const std::string colors = Hex6(preset.settings.Stop(0)) + ",#" + Hex6(preset.settings.Stop(1)) + "," +
                               Hex6(preset.settings.Stop(2));
    for (const FadeFormatName& format : kFadeFormats) {
      SCOPED_TRACE(caption + " " + std::string(format.name));
      const std::string name(format.name);
      const Result fromPreset = RunTool({"--preset", caption, "--format", name, "--bold", "Text To Fade..."});
      const Result fromColors = RunTool({"--colors", colors, "--format", name, "--bold", "--space", "srgb",
                                         "--positions", "0,0.5,1", "Text To Fade..."});
      EXPECT_EQ(fromPreset.status, kExitOk);
      EXPECT_EQ(fromColors.status, kExitOk);
      EXPECT_EQ(fromColors.out, fromPreset.out);
    }
    // And the font form is the window's FadeText.
    EXPECT_EQ(RunTool({"--colors", colors, "Text To Fade..."}).out,
              Utf16ToUtf8(FadeText(preset.settings, u"Text To Fade...", {})).value() + "\n");
  }
}

// Outputs worked out by hand from the rule and the formats' written forms.
TEST(FadeStops, LiteralOutputs) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--colors", "#000,#FFF", "abcd"},
       "<Font Color=#404040>a</font><Font Color=#808080>b</font><Font Color=#BFBFBF>c</font>"
       "<Font Color=#FFFFFF>d</font>"},
      {{"--colors", "ff0000,#00ff00,#0000FF,FFFFFF", "--format", "bbcode", "abcdefg"},
       "[color=#808000]a[/color][color=#00FF00]b[/color][color=#00AA55]c[/color][color=#0055AA]d[/color]"
       "[color=#0000FF]e[/color][color=#8080FF]f[/color][color=#FFFFFF]g[/color]"},
      {{"--colors", " #F00 , #00F ", "--space", "hsl", "--format", "ansi", "ab"},
       "\x1B[38;2;255;0;255ma\x1B[38;2;0;0;255mb\x1B[0m"},
      {{"--stops", "0,0,0,255,255,255,0,0,0", "--positions", "0,.25,1", "abcd"},
       "<Font Color=#FFFFFF>a</font><Font Color=#AAAAAA>b</font><Font Color=#555555>c</font>"
       "<Font Color=#000000>d</font>"},
      {{"--colors", "000000,FFFFFF", "--space", "oklab", "--format", "span", "a<"},
       "<span style=\"color:#636363\">a</span><span style=\"color:#FFFFFF\">&lt;</span>"},
      {{"--colors", "FF0000,0000FF", "--format", "minimessage", "--bold", "--italic", "--underline", "<\\"},
       "<b><i><u><#800080>\\<<#0000FF>\\\\<reset>"},
      {{"--colors", "FF0000,0000FF", "--format", "legacy", "--italic", "--underline", "&x"},
       "&#800080&o&n&&#0000FF&o&nx&r"},
      {{"--colors", "FF0000,0000FF", "--format", "legacy", ""}, "&r"},
      {{"--colors", "FF0000,0000FF", "--format", "minimessage", ""}, "<reset>"},
      // Boundaries 0, 0 and 3: the first segment holds no character.
      {{"--colors", "FF0000,00FF00,0000FF", "--positions", "0,0.125,1", "--space", "linear", "--format",
        "css", "--italic", "--underline", "A&B"},
       "<span style=\"background:linear-gradient(90deg,#00D59C 16.666667%,#009CD5 50%,#0000FF 83.333333%);"
       "background:linear-gradient(90deg in srgb-linear,#FF0000 -16.666667%,#00FF00 -16.666667%,"
       "#0000FF 83.333333%);-webkit-background-clip:text;background-clip:text;color:#00BCBC;"
       "-webkit-text-fill-color:transparent;font-style:italic;text-decoration:underline\">A&amp;B</span>"},
      {{"--colors", "000000,FFFFFF", "--format", "json", "--bold", "a\"\x01\xF0\x9F\x98\x80"},
       "{\"stops\":[\"#000000\",\"#FFFFFF\"],\"positions\":[0,1],\"space\":\"srgb\",\"bold\":true,"
       "\"italic\":false,\"underline\":false,\"characters\":[{\"text\":\"a\",\"color\":\"#404040\"},"
       "{\"text\":\"\\\"\",\"color\":\"#808080\"},{\"text\":\"\\u0001\",\"color\":\"#BFBFBF\"},"
       "{\"text\":\"\xF0\x9F\x98\x80\",\"color\":\"#FFFFFF\"}]}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Result r = RunTool(c.args);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, c.out + "\n");
    EXPECT_EQ(r.err, "");
  }
}

// The options for chats and terminals, worked out by hand: lines, groups, blanks, merging, styles,
// the code forms, hue methods, the rainbow and reverse.
TEST(FadeStops, GroupsStylesAndHuesLiteral) {
  const std::string rb = "FF0000,0000FF";
  const std::string bw = "000000,FFFFFF";
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      // Each line from the first stop to the last; CR LF and LF written as they came.
      {{"--colors", rb, "--lines", "--format", "legacy", "ab\r\ncd\ne"},
       "&#800080a&#0000FFb\r\n&#800080c&#0000FFd\n&#0000FFe&r"},
      {{"--colors", rb, "--lines", "--format", "json", "a\n"},
       "{\"stops\":[\"#FF0000\",\"#0000FF\"],\"positions\":[0,1],\"space\":\"srgb\",\"bold\":false,"
       "\"italic\":false,\"underline\":false,\"characters\":[{\"text\":\"a\",\"color\":\"#0000FF\"},"
       "{\"text\":\"\\n\",\"color\":null}]}"},
      // Three groups, faded as three characters.
      {{"--colors", bw, "--per", "2", "abcde"},
       "<Font Color=#555555>ab</font><Font Color=#AAAAAA>cd</font><Font Color=#FFFFFF>e</font>"},
      {{"--colors", bw, "--per", "word", "--format", "bbcode", "ab  c"},
       "[color=#808080]ab[/color]  [color=#FFFFFF]c[/color]"},
      {{"--colors", bw, "--skip-spaces", "--format", "minimessage", "a b"}, "<#808080>a <#FFFFFF>b<reset>"},
      // A group goes on past a blank it leaves out: an element on each side, one code with --merge.
      {{"--colors", bw, "--skip-spaces", "--per", "2", "--format", "span", "a bc"},
       "<span style=\"color:#808080\">a</span> <span style=\"color:#808080\">b</span>"
       "<span style=\"color:#FFFFFF\">c</span>"},
      {{"--colors", bw, "--skip-spaces", "--per", "2", "--merge", "--format", "legacy", "a bc"},
       "&#808080a b&#FFFFFFc&r"},
      {{"--colors", "FF0000,FF0000,0000FF", "--positions", "0,0.5,1", "--merge", "abcd"},
       "<Font Color=#FF0000>ab</font><Font Color=#800080>c</font><Font Color=#0000FF>d</font>"},
      {{"--colors", "FF0000,FF0000,0000FF", "--positions", "0,0.5,1", "--merge", "--format", "ansi", "abc"},
       "\x1B[38;2;255;0;0mab\x1B[38;2;0;0;255mc\x1B[0m"},
      // Strike-through in every format.
      {{"--colors", bw, "--strikethrough", "x"}, "<S><Font Color=#FFFFFF>x</font></S>"},
      {{"--colors", bw, "--strikethrough", "--bold", "x"}, "<B><S><Font Color=#FFFFFF>x</font></B></S>"},
      {{"--colors", bw, "--strikethrough", "--bold", "--format", "span", "x"},
       "<b><s><span style=\"color:#FFFFFF\">x</span></s></b>"},
      {{"--colors", bw, "--strikethrough", "--format", "bbcode", "x"}, "[s][color=#FFFFFF]x[/color][/s]"},
      {{"--colors", bw, "--strikethrough", "--format", "ansi", "x"}, "\x1B[9m\x1B[38;2;255;255;255mx\x1B[0m"},
      {{"--colors", bw, "--strikethrough", "--format", "minimessage", "x"}, "<st><#FFFFFF>x<reset>"},
      {{"--colors", bw, "--strikethrough", "--italic", "--format", "legacy", "x"}, "&#FFFFFF&o&mx&r"},
      {{"--colors", bw, "--strikethrough", "--underline", "--format", "css", "x"},
       "<span style=\"background:linear-gradient(90deg,#000000 0%,#FFFFFF 100%);-webkit-background-clip:text;"
       "background-clip:text;color:#808080;-webkit-text-fill-color:transparent;"
       "text-decoration:underline line-through\">x</span>"},
      {{"--colors", bw, "--strikethrough", "--format", "css", "x"},
       "<span style=\"background:linear-gradient(90deg,#000000 0%,#FFFFFF 100%);-webkit-background-clip:text;"
       "background-clip:text;color:#808080;-webkit-text-fill-color:transparent;text-decoration:line-"
       "through\">"
       "x</span>"},
      {{"--colors", bw, "--strikethrough", "--format", "json", "x"},
       "{\"stops\":[\"#000000\",\"#FFFFFF\"],\"positions\":[0,1],\"space\":\"srgb\",\"bold\":false,"
       "\"italic\":false,\"underline\":false,\"strikethrough\":true,\"characters\":[{\"text\":\"x\","
       "\"color\":\"#FFFFFF\"}]}"},
      // Obfuscated, the server form and the code character.
      {{"--colors", bw, "--obfuscated", "--bold", "--format", "legacy", "x"}, "&#FFFFFF&l&kx&r"},
      {{"--colors", bw, "--obfuscated", "--format", "minimessage", "x"}, "<obf><#FFFFFF>x<reset>"},
      {{"--colors", "123456,ABCDEF", "--format", "legacy-x", "--underline", "x"}, "&x&A&B&C&D&E&F&nx&r"},
      {{"--colors", bw, "--format", "legacy", "--code-char", "\xC2\xA7", "--bold", "x"},
       "\xC2\xA7#FFFFFF\xC2\xA7lx\xC2\xA7r"},
      {{"--colors", bw, "--format", "legacy-x", "--code-char", "$", "x"}, "$x$F$F$F$F$F$Fx$r"},
      // Red (hue 0) to blue (hue 240) in HSL, each method; and back.
      {{"--colors", rb, "--space", "hsl", "--hue", "shorter", "--format", "legacy", "ab"},
       "&#FF00FFa&#0000FFb&r"},
      {{"--colors", rb, "--space", "hsl", "--hue", "longer", "--format", "legacy", "ab"},
       "&#00FF00a&#0000FFb&r"},
      {{"--colors", rb, "--space", "hsl", "--hue", "increasing", "--format", "legacy", "ab"},
       "&#00FF00a&#0000FFb&r"},
      {{"--colors", rb, "--space", "hsl", "--hue", "decreasing", "--format", "legacy", "ab"},
       "&#FF00FFa&#0000FFb&r"},
      {{"--colors", "0000FF,FF0000", "--space", "hsl", "--hue", "increasing", "--format", "legacy", "ab"},
       "&#FF00FFa&#FF0000b&r"},
      {{"--colors", "0000FF,FF0000", "--space", "hsl", "--hue", "decreasing", "--format", "legacy", "ab"},
       "&#00FF00a&#FF0000b&r"},
      // One hue both ends: the longer way is a full turn, red through cyan back to red.
      {{"--colors", "FF0000,FF0000", "--space", "hsl", "--hue", "longer", "--format", "legacy", "ab"},
       "&#00FFFFa&#FF0000b&r"},
      {{"--colors", rb, "--space", "oklch", "--hue", "longer", "--format", "css", "x"},
       "<span style=\"background:linear-gradient(90deg,#0000FF 50%);background:linear-gradient(90deg in "
       "oklch "
       "longer hue,#FF0000 -50%,#0000FF 50%);-webkit-background-clip:text;background-clip:text;color:#009300;"
       "-webkit-text-fill-color:transparent\">x</span>"},
      {{"--preset", "rainbow", "--format", "minimessage", "abcdef"},
       "<#FFFF00>a<#00FF00>b<#00FFFF>c<#0000FF>d<#FF00FF>e<#FF0000>f<reset>"},
      {{"--reverse", "--colors", "FF0000,00FF00,0000FF", "--positions", "0,0.25,1", "abcd"},
       "<Font Color=#0055AA>a</font><Font Color=#00AA55>b</font><Font Color=#00FF00>c</font>"
       "<Font Color=#FF0000>d</font>"},
      // The terminal sees pictures of the text's control characters (ESC, BEL, DEL, the C1 CSI),
      // never the controls; tab and the line ends pass.
      {{"--colors", "FF0000,FF0000", "--format", "ansi", "\x1B\x07\x7F\xC2\x9B\t"},
       "\x1B[38;2;255;0;0m\xE2\x90\x9B\x1B[38;2;255;0;0m\xE2\x90\x87\x1B[38;2;255;0;0m\xE2\x90\xA1"
       "\x1B[38;2;255;0;0m\xEF\xBF\xBD\x1B[38;2;255;0;0m\t\x1B[0m"},
      {{"--colors", "FF0000,FF0000", "--format", "ansi", "--per", "2", "a\x1B[2Jb"},
       "\x1B[38;2;255;0;0ma\xE2\x90\x9B\x1B[38;2;255;0;0m[2\x1B[38;2;255;0;0mJb\x1B[0m"},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const std::string& arg : c.args) trace += arg + " ";
    SCOPED_TRACE(trace);
    const Result r = RunTool(c.args);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, c.out + "\n");
    EXPECT_EQ(r.err, "");
  }
}

// The fewest characters per colour, merged, that fit; one colour per word last; exit 3 past that.
TEST(FadeStops, MaxLengthChoosesTheGroupSize) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      // Per character 101, per 2 61, per 3 45, per 4 37 characters.
      {{"--max-length", "40", "--colors", "FF0000,0000FF", "--format", "legacy", "Hello there"},
       kExitOk,
       "&#AA0055Hell&#5500AAo th&#0000FFere&r\n",
       "--max-length 40: one colour per 4 characters, 37 characters"},
      {{"--max-length", "101", "--colors", "FF0000,0000FF", "--format", "legacy", "Hello there"},
       kExitOk,
       "&#E80017H&#D1002Ee&#B90046l&#A2005Dl&#8B0074o&#74008B "
       "&#5D00A2t&#4600B9h&#2E00D1e&#1700E8r&#0000FFe&r\n",
       "--max-length 101: one colour per character, 101 characters"},
      // Per character 47, per 2 31 characters; per 3 has no more colours than words.
      {{"--max-length", "25", "--colors", "FF0000,0000FF", "--format", "legacy", "ab cd"},
       kExitOk,
       "&#800080ab &#0000FFcd&r\n",
       "--max-length 25: one colour per word, 23 characters"},
      {{"--max-length", "22", "--colors", "FF0000,0000FF", "--format", "legacy", "ab cd"},
       kExitOverLength,
       "",
       "--max-length 22: even one colour per word takes 23 characters"},
      {{"--max-length", "3", "abcd"}, kExitOverLength, "", "--max-length 3: the text alone has 4 characters"},
      // Code points are counted, not bytes: the section sign is one (14 bytes here).
      {{"--max-length", "12", "--code-char", "\xC2\xA7", "--colors", "FF0000,0000FF", "--format", "legacy",
        "ab"},
       kExitOk,
       "\xC2\xA7#0000FFab\xC2\xA7r\n",
       "--max-length 12: one colour per word, 12 characters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back() + " " + c.args[1]);
    const Result r = RunTool(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "huesway-fade: " + c.err + "\n");
  }
}

// The CSS form read back: its gradients (an sRGB one first outside srgb, then the one in the
// space unless a stop is hueless), what follows them in the style attribute, and the text.
struct Gradient {
  std::string interpolation;
  std::vector<std::string> colors;
  std::vector<double> percents;
};

struct Css {
  std::vector<Gradient> gradients;
  std::string rest;  // what follows the gradients in the style attribute
  std::string text;
};

Css ParseCss(const std::string& css) {
  Css parsed;
  const std::string open = "<span style=\"";
  EXPECT_EQ(css.rfind(open, 0), 0u) << css;
  std::size_t p = open.size();
  const std::string background = "background:linear-gradient(90deg";
  while (css.compare(p, background.size(), background) == 0) {
    Gradient g;
    p += background.size();
    const std::size_t comma = css.find(',', p);
    g.interpolation = css.substr(p, comma - p);
    p = comma;
    while (css[p] == ',') {
      const std::size_t blank = css.find(' ', p);
      g.colors.push_back(css.substr(p + 1, blank - p - 1));
      const std::size_t percent = css.find('%', blank);
      g.percents.push_back(std::stod(css.substr(blank + 1, percent - blank - 1)));
      p = percent + 1;
    }
    EXPECT_EQ(css[p], ')');
    ++p;
    parsed.gradients.push_back(g);
    if (css[p] == ';' && css.compare(p + 1, background.size(), background) == 0) ++p;
  }
  const std::size_t quote = css.find("\">", p);
  parsed.rest = css.substr(p, quote - p);
  parsed.text = css.substr(quote + 2, css.rfind("</span>") - quote - 2);
  return parsed;
}

std::string Clip(const std::string& middle) {
  return ";-webkit-background-clip:text;background-clip:text;color:" + middle +
         ";-webkit-text-fill-color:transparent";
}

TEST(FadeStops, CssReadsBackAsItsOptions) {
  const struct {
    std::vector<std::string> args;
    std::string interpolation;  // of the last gradient
    std::vector<std::string> colors;
    std::vector<double> percents;  // at the centres of the characters before each segment
    std::size_t gradients;
    std::string styles;
    std::string text;
  } cases[] = {
      {{"--preset", "Blue-White", "x"}, "", {"#0000B2", "#0064FF", "#00BAFF"}, {0, 50, 100}, 1, "", "x"},
      // Three characters: the stops at the centres of the characters at 0 and 3, -1/6 and 5/6.
      {{"--colors", "#abc,123456", "--space", "oklab", "--bold", "<b>"},
       " in oklab",
       {"#AABBCC", "#123456"},
       {-100.0 / 6, 500.0 / 6},
       2,
       ";font-weight:bold",
       "&lt;b&gt;"},
      // One character: the boundaries 0, 0 (half of 1, to even) and 1.
      {{"--colors", "F00000,00F000,0000F0", "--space", "oklch", "x"},
       " in oklch shorter hue",
       {"#F00000", "#00F000", "#0000F0"},
       {-50, -50, 50},
       2,
       "",
       "x"},
      // No text: the stops where they were given.
      {{"--colors", "000000,FF0000,00FF00,FFFFFF", "--positions", "0,0.333,0.333,1", "--space", "hsl",
        "--underline", "--italic", ""},
       " in hsl shorter hue",
       {"#000000", "#FF0000", "#00FF00", "#FFFFFF"},
       {0, 33.3, 33.3, 100},
       1,
       ";font-style:italic;text-decoration:underline",
       ""},
      {{"--colors", "000000,FFFFFF", "--positions", "0.0,1.000000000", "--space", "linear", "caf\xC3\xA9"},
       " in srgb-linear",
       {"#000000", "#FFFFFF"},
       {-12.5, 87.5},
       2,
       "",
       "caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args[1]);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--format", "css"});
    const Result r = RunTool(args);
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const Css css = ParseCss(r.out.substr(0, r.out.size() - 1));
    ASSERT_EQ(css.gradients.size(), c.gradients);
    const Gradient& g = css.gradients.back();
    EXPECT_EQ(g.interpolation, c.interpolation);
    EXPECT_EQ(g.colors, c.colors);
    ASSERT_EQ(g.percents.size(), c.percents.size());
    for (std::size_t j = 0; j < g.percents.size(); ++j) EXPECT_NEAR(g.percents[j], c.percents[j], 1e-6);
    if (c.gradients == 2) {
      EXPECT_EQ(css.gradients.front().interpolation, "");
    }
    // The fallback colour is the fade's middle: the first of two characters.
    std::vector<std::string> middleArgs(c.args.begin(), c.args.end() - 1);
    middleArgs.insert(middleArgs.end(), {"--format", "json", "xx"});
    const std::string json = RunTool(middleArgs).out;
    const std::string middle = json.substr(json.find("\"color\":\"") + 9, 7);
    EXPECT_EQ(css.rest, Clip(middle) + c.styles);
    EXPECT_EQ(css.text, c.text);
  }
}

// Just enough JSON for the companion's output: objects, arrays, strings, numbers, true, false.
struct Json {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> items;
  std::map<std::string, Json> fields;

  const Json& operator[](const std::string& key) const { return fields.at(key); }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view s) : s_(s) {}
  Json Read() {
    Json v = Value();
    EXPECT_EQ(p_, s_.size()) << "trailing bytes";
    return v;
  }

 private:
  Json Value() {
    Json v;
    if (p_ >= s_.size()) {
      ADD_FAILURE() << "JSON ends early";
      return v;
    }
    const char c = s_[p_];
    if (c == '{') {
      v.kind = Json::Object;
      ++p_;
      while (s_[p_] != '}') {
        const std::string key = Value().string;
        EXPECT_EQ(s_[p_++], ':');
        v.fields[key] = Value();
        if (s_[p_] == ',') ++p_;
      }
      ++p_;
    } else if (c == '[') {
      v.kind = Json::Array;
      ++p_;
      while (s_[p_] != ']') {
        v.items.push_back(Value());
        if (s_[p_] == ',') ++p_;
      }
      ++p_;
    } else if (c == '"') {
      v.kind = Json::String;
      for (++p_; s_[p_] != '"'; ++p_) {
        if (s_[p_] != '\\') {
          v.string += s_[p_];
          continue;
        }
        const char e = s_[++p_];
        if (e == 'u') {
          v.string += static_cast<char>(std::stoi(std::string(s_.substr(p_ + 1, 4)), nullptr, 16));
          p_ += 4;
        } else {
          v.string += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
      }
      ++p_;
    } else if (s_.substr(p_, 4) == "null") {
      p_ += 4;
    } else if (s_.substr(p_, 4) == "true" || s_.substr(p_, 5) == "false") {
      v.kind = Json::Bool;
      v.boolean = c == 't';
      p_ += v.boolean ? 4 : 5;
    } else {
      v.kind = Json::Number;
      std::size_t used = 0;
      v.number = std::stod(std::string(s_.substr(p_, 32)), &used);
      p_ += used;
    }
    return v;
  }

  std::string_view s_;
  std::size_t p_ = 0;
};

std::string RandomUtf8Text(std::mt19937& random, std::size_t length) {
  const char* pieces[] = {"a",
                          "Z",
                          " ",
                          "<",
                          "&",
                          "\"",
                          "\\",
                          "\n",
                          "\t",
                          "\x01",
                          "\xC3\xA9",
                          "\xE2\x82\xAC",
                          "\xF0\x9F\x98\x80"};
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += pieces[random() % std::size(pieces)];
  return text;
}

std::string RandomColors(std::mt19937& random, std::size_t count) {
  std::string colors;
  for (std::size_t j = 0; j < count; ++j) {
    if (j > 0) colors += ",";
    const Rgb c{static_cast<std::int16_t>(random() % 256), static_cast<std::int16_t>(random() % 256),
                static_cast<std::int16_t>(random() % 256)};
    colors += HexColor(c);
  }
  return colors;
}

// The font form's colours and characters, read off its markup.
std::vector<std::pair<std::string, std::string>> FontElements(const std::string& markup) {
  std::vector<std::pair<std::string, std::string>> elements;
  const std::string open = "<Font Color=#";
  for (std::size_t p = markup.find(open); p != std::string::npos; p = markup.find(open, p + 1)) {
    const std::size_t start = p + open.size() + 7;
    // A character may itself be "<", so the closing tag is looked for after it.
    const std::size_t end = markup.find("</font>", start + 1);
    elements.emplace_back("#" + markup.substr(p + open.size(), 6), markup.substr(start, end - start));
    p = end;
  }
  return elements;
}

TEST(FadeStops, JsonReadsBackAsTheFontFormsColours) {
  std::mt19937 random(21);
  const char* spaces[] = {"srgb", "linear", "oklab", "oklch", "hsl"};
  for (int round = 0; round < 40; ++round) {
    const std::size_t k = 2 + random() % 9;
    const std::string colors = RandomColors(random, k);
    const std::string text = RandomUtf8Text(random, random() % 40);
    const std::string space = spaces[round % 5];
    std::vector<std::string> args = {"--colors", colors, "--space", space, "--", text};
    if (round % 2 == 1) args.insert(args.begin(), "--italic");
    const Result font = RunTool(args);
    args.insert(args.begin(), {"--format", "json"});
    const Result json = RunTool(args);
    ASSERT_EQ(json.status, kExitOk) << json.err;
    ASSERT_EQ(json.out.back(), '\n');
    const Json doc = JsonReader(std::string_view(json.out).substr(0, json.out.size() - 1)).Read();
    ASSERT_EQ(doc.kind, Json::Object);
    EXPECT_EQ(doc["space"].string, space);
    EXPECT_EQ(doc["italic"].boolean, round % 2 == 1);
    EXPECT_FALSE(doc["bold"].boolean);
    EXPECT_FALSE(doc["underline"].boolean);
    std::string stops;
    for (const Json& stop : doc["stops"].items) stops += (stops.empty() ? "" : ",") + stop.string;
    EXPECT_EQ(stops, colors);
    ASSERT_EQ(doc["positions"].items.size(), k);
    for (std::size_t j = 0; j < k; ++j) {
      EXPECT_NEAR(doc["positions"].items[j].number, static_cast<double>(j) / static_cast<double>(k - 1),
                  1e-9);
    }
    const auto elements = FontElements(font.out);
    const std::vector<Json>& characters = doc["characters"].items;
    ASSERT_EQ(characters.size(), elements.size());
    std::string joined;
    for (std::size_t m = 0; m < characters.size(); ++m) {
      EXPECT_EQ(characters[m]["color"].string, elements[m].first) << m;
      EXPECT_EQ(characters[m]["text"].string, elements[m].second) << m;
      joined += characters[m]["text"].string;
    }
    EXPECT_EQ(joined, text);
  }
}

// The grouped forms against their rule written again here: the text cut into lines, units and
// blanks by the options' words, each line's units coloured as the plain fade colours a text of as
// many characters, and with --merge neighbouring elements of one colour joined.
TEST(FadeStops, GroupedFadesAgreeWithTheirRule) {
  std::mt19937 random(29);
  const char* spaces[] = {"srgb", "linear", "oklab", "oklch", "hsl"};
  const char* hues[] = {"shorter", "longer", "increasing", "decreasing"};
  using Object = std::pair<std::string, std::string>;  // text, colour ("" for none)
  for (int round = 0; round < 160; ++round) {
    const std::string colors = RandomColors(random, 2 + random() % 5);
    const std::string space = spaces[round % 5];
    std::vector<std::string> fadeArgs = {"--format", "json", "--colors", colors, "--space", space};
    if (space == "oklch" || space == "hsl") fadeArgs.insert(fadeArgs.end(), {"--hue", hues[random() % 4]});
    if (random() % 4 == 0) fadeArgs.push_back("--reverse");
    const bool lines = random() % 2 == 1, skip = random() % 2 == 1, merge = random() % 2 == 1;
    const std::size_t per = random() % 4;  // 0: per word
    const std::string text = RandomUtf8Text(random, random() % 40);
    std::vector<std::string> args = fadeArgs;
    if (lines) args.push_back("--lines");
    if (skip) args.push_back("--skip-spaces");
    if (merge) args.push_back("--merge");
    args.insert(args.end(), {"--per", per == 0 ? "word" : std::to_string(per), "--", text});
    std::string trace;
    for (const std::string& arg : args) trace += arg + " ";
    SCOPED_TRACE(trace);

    // The characters (code points), cut into lines.
    std::vector<std::vector<std::string>> lineChars(1);
    std::vector<bool> endsWithLf;
    for (std::size_t p = 0; p < text.size();) {
      const auto lead = static_cast<unsigned char>(text[p]);
      const std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const std::string c = text.substr(p, size);
      p += size;
      if (lines && c == "\n") {
        lineChars.emplace_back();
        continue;
      }
      lineChars.back().push_back(c);
    }
    std::vector<Object> want;
    for (std::size_t line = 0; line < lineChars.size(); ++line) {
      if (line > 0) want.push_back({"\n", ""});
      const std::vector<std::string>& chars = lineChars[line];
      std::vector<long> unitOf;  // -1: a blank without colour
      long units = 0;
      std::size_t inGroup = 0;
      bool afterBlank = true;
      for (const std::string& c : chars) {
        const bool blank = c == " " || c == "\t" || c == "\n";
        if (blank && (skip || per == 0)) {
          unitOf.push_back(-1);
          afterBlank = true;
          continue;
        }
        if (per == 0 ? afterBlank : inGroup == 0) ++units;
        if (per != 0) inGroup = (inGroup + 1) % per;
        afterBlank = false;
        unitOf.push_back(units - 1);
      }
      std::vector<std::string> unitColors;
      if (units > 0) {
        std::vector<std::string> plain = fadeArgs;
        plain.push_back(std::string(static_cast<std::size_t>(units), 'x'));
        const Result r = RunTool(plain);
        const Json doc = JsonReader(std::string_view(r.out).substr(0, r.out.size() - 1)).Read();
        for (const Json& character : doc["characters"].items) unitColors.push_back(character["color"].string);
      }
      for (std::size_t k = 0; k < chars.size(); ++k) {
        const bool joins = k > 0 && unitOf[k] == unitOf[k - 1];
        if (joins) {
          want.back().first += chars[k];
        } else {
          want.push_back({chars[k], unitOf[k] < 0 ? "" : unitColors[static_cast<std::size_t>(unitOf[k])]});
        }
      }
    }
    if (merge) {
      std::vector<Object> merged;
      for (const Object& o : want) {
        if (!merged.empty() && !o.second.empty() && merged.back().second == o.second) {
          merged.back().first += o.first;
        } else {
          merged.push_back(o);
        }
      }
      want = merged;
    }

    const Result r = RunTool(args);
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const Json doc = JsonReader(std::string_view(r.out).substr(0, r.out.size() - 1)).Read();
    std::vector<Object> got;
    for (const Json& o : doc["characters"].items) got.push_back({o["text"].string, o["color"].string});
    EXPECT_EQ(got, want);
  }
}

// Outside srgb the first gradient is sRGB stops at character centres: between them the browser
// blends the bytes straight, which must stay within a byte of every character's own colour; and
// the gradient in the space stands at the centres of the characters before each segment.
TEST(FadeStops, CssSrgbStopsFollowEveryCharacter) {
  std::mt19937 random(3255);
  const char* spaces[] = {"linear", "oklab", "oklch", "hsl"};
  for (int round = 0; round < 80; ++round) {
    const std::size_t k = 2 + random() % 4;
    std::string colors = RandomColors(random, k);
    if (round % 4 == 0) colors.replace(0, 7, round % 8 == 0 ? "#808080" : "#FFFFFF");  // a hueless stop
    const std::string space = spaces[round % 4];
    const std::size_t n = 1 + random() % 120;
    const std::vector<std::string> fadeArgs = {"--colors", colors, "--space", space};
    std::vector<std::string> args = fadeArgs;
    args.insert(args.end(), {"--format", "css", std::string(n, 'x')});
    const Css css = ParseCss(RunTool(args).out);
    args = fadeArgs;
    args.insert(args.end(), {"--format", "json", std::string(n, 'x')});
    const Json doc =
        JsonReader(std::string_view(RunTool(args).out).substr(0, RunTool(args).out.size() - 1)).Read();
    SCOPED_TRACE(colors + " " + space + " " + std::to_string(n));
    const bool hueless = (space == "oklch" || space == "hsl") && round % 4 == 0;
    ASSERT_EQ(css.gradients.size(), hueless ? 1u : 2u);
    const Gradient& stops = css.gradients.front();
    EXPECT_EQ(stops.interpolation, "");
    const auto channel = [](const std::string& hex, int c) {
      return std::stoi(hex.substr(1 + 2 * static_cast<std::size_t>(c), 2), nullptr, 16);
    };
    std::size_t next = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double at = (i + 0.5) * 100.0 / static_cast<double>(n);
      while (next < stops.percents.size() && stops.percents[next] < at - 1e-6) ++next;
      const std::string& want = doc["characters"].items[i]["color"].string;
      for (int c = 0; c < 3; ++c) {
        double shown = 0;
        if (next == 0) {
          shown = channel(stops.colors[0], c);
        } else if (next == stops.percents.size()) {
          shown = channel(stops.colors.back(), c);
        } else {
          const double t =
              (at - stops.percents[next - 1]) / (stops.percents[next] - stops.percents[next - 1]);
          shown = (1 - t) * channel(stops.colors[next - 1], c) + t * channel(stops.colors[next], c);
        }
        // A byte, and what the positions lose to their six decimal places.
        EXPECT_NEAR(shown, channel(want, c), 1.001) << "character " << i + 1;
      }
    }
    if (!hueless) {
      const Gradient& inSpace = css.gradients.back();
      ASSERT_EQ(inSpace.percents.size(), k);
      for (std::size_t j = 0; j < k; ++j) {
        const double boundary = std::nearbyint(static_cast<double>(n * j) / static_cast<double>(k - 1));
        EXPECT_NEAR(inSpace.percents[j], (boundary - 0.5) * 100.0 / static_cast<double>(n), 1e-6) << j;
      }
    }
  }
}

// WCAG 2, written again here.
double Luminance(const std::string& hex) {
  double l = 0;
  const double weights[] = {0.2126, 0.7152, 0.0722};
  for (int k = 0; k < 3; ++k) {
    const double c = std::stoi(hex.substr(1 + 2 * static_cast<std::size_t>(k), 2), nullptr, 16) / 255.0;
    l += weights[k] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return l;
}

TEST(FadeStops, ContrastReportLiteral) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      // #808080 on white is 3.949...:1, shown cut to 3.94:1; the white character is 1:1.
      {{"--colors", "000000,FFFFFF", "--background", "#FFF", "ab"},
       kExitOk,
       "huesway-fade: contrast against #FFFFFF: lowest 1.00:1, character 2 \"b\" in #FFFFFF; 2 of 2 "
       "characters "
       "below 4.5:1, 1 below 3:1\n"},
      // #808080 on black: (0.2159 + 0.05) / 0.05 = 5.317.
      {{"--colors", "000000,FFFFFF", "--background", "000000", "--require-contrast", "6", "ab"},
       kExitLowContrast,
       "huesway-fade: contrast against #000000: lowest 5.31:1, character 1 \"a\" in #808080; 0 of 2 "
       "characters "
       "below 4.5:1, 0 below 3:1\n"
       "huesway-fade: 1 of 2 characters below the required 6.00:1\n"},
      {{"--background", "FFFFFF", "--require-contrast", "4.5", ""},
       kExitOk,
       "huesway-fade: contrast against #FFFFFF: the text has no characters\n"},
      {{"--colors", "000000,000000", "--background", "FFFFFF", "--require-contrast", "20.99", "a\nb"},
       kExitOk,
       "huesway-fade: contrast against #FFFFFF: lowest 21.00:1, character 1 \"a\" in #000000; 0 of 3 "
       "characters "
       "below 4.5:1, 0 below 3:1\n"},
      // A line end in the text is shown escaped. #25FF6C on white: 1.05 / 0.7800 = 1.346; #00FF00:
      // 1.05 / 0.7652 = 1.372.
      {{"--preset", "Yellow-Green", "--background", "FFFFFF", "--require-contrast", "1.35", "\na"},
       kExitLowContrast,
       "huesway-fade: contrast against #FFFFFF: lowest 1.34:1, character 1 \"\\x0A\" in #25FF6C; 2 of 2 "
       "characters below 4.5:1, 2 below 3:1\n"
       "huesway-fade: 1 of 2 characters below the required 1.35:1\n"},
      // The colours of the groups, as written: a and b in #808080.
      {{"--colors", "000000,FFFFFF", "--per", "2", "--background", "000000", "abcd"},
       kExitOk,
       "huesway-fade: contrast against #000000: lowest 5.31:1, character 1 \"a\" in #808080; 0 of 4 "
       "characters below 4.5:1, 0 below 3:1\n"},
      // A blank without colour is counted in the place of a character, not among the coloured.
      {{"--colors", "000000,FFFFFF", "--skip-spaces", "--background", "FFFFFF", " a b"},
       kExitOk,
       "huesway-fade: contrast against #FFFFFF: lowest 1.00:1, character 4 \"b\" in #FFFFFF; 2 of 2 "
       "characters below 4.5:1, 1 below 3:1\n"},
      // Per character 38 characters, per 2 characters 22: the report follows the grouping chosen.
      {{"--max-length", "30", "--format", "legacy", "--colors", "000000,FFFFFF", "--background", "000000",
        "abcd"},
       kExitOk,
       "huesway-fade: --max-length 30: one colour per 2 characters, 22 characters\n"
       "huesway-fade: contrast against #000000: lowest 5.31:1, character 1 \"a\" in #808080; 0 of 4 "
       "characters below 4.5:1, 0 below 3:1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Result r = RunTool(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    // The fade itself is written whatever the contrast, and is the fade without the check.
    std::vector<std::string> plain = c.args;
    for (const char* option : {"--background", "--require-contrast"}) {
      const auto at = std::find(plain.begin(), plain.end(), option);
      if (at != plain.end()) plain.erase(at, at + 2);
    }
    EXPECT_EQ(r.out, RunTool(plain).out);
  }
}

TEST(FadeStops, ContrastReportAgreesWithTheColours) {
  std::mt19937 random(45);
  for (int round = 0; round < 30; ++round) {
    const std::string colors = RandomColors(random, 2 + random() % 6);
    const std::string background = RandomColors(random, 1);
    const std::string text = RandomUtf8Text(random, 1 + random() % 30);
    const Result json = RunTool({"--format", "json", "--colors", colors, "--space", "oklab", "--", text});
    const Json doc = JsonReader(std::string_view(json.out).substr(0, json.out.size() - 1)).Read();
    const double bg = Luminance(background);
    double lowest = 100;
    std::size_t at = 0, below45 = 0, below3 = 0;
    const std::vector<Json>& characters = doc["characters"].items;
    for (std::size_t m = 0; m < characters.size(); ++m) {
      const double l = Luminance(characters[m]["color"].string);
      const double ratio = (std::max(l, bg) + 0.05) / (std::min(l, bg) + 0.05);
      if (ratio < lowest) {
        lowest = ratio;
        at = m + 1;
      }
      below45 += ratio < 4.5;
      below3 += ratio < 3;
    }
    const Result r =
        RunTool({"--background", background, "--colors", colors, "--space", "oklab", "--", text});
    EXPECT_EQ(r.status, kExitOk);
    const std::string line = r.err;
    const std::string expectedEnd = "; " + std::to_string(below45) + " of " +
                                    std::to_string(characters.size()) + " characters below 4.5:1, " +
                                    std::to_string(below3) + " below 3:1\n";
    EXPECT_TRUE(line.ends_with(expectedEnd)) << line << expectedEnd;
    EXPECT_NE(line.find(", character " + std::to_string(at) + " "), std::string::npos) << line << at;
    const std::size_t ratioAt = line.find("lowest ") + 7;
    EXPECT_NEAR(std::stod(line.substr(ratioAt)), lowest, 0.01) << line;
    EXPECT_LE(std::stod(line.substr(ratioAt)), lowest);
  }
}

// Pieces of a chosen size: as the default ones, but bounded by that size, and so fewer.
TEST(FadeStops, OutputInPiecesOfAChosenSize) {
  std::string input;
  while (input.size() < 300000) input += "ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80<&";
  input += "\n";
  constexpr std::size_t kPiece = 256 * 1024;
  for (const FadeFormatName& format : kFadeFormats) {
    SCOPED_TRACE(std::string(format.name));
    for (const bool perWord : {false, true}) {
      std::vector<std::string> args = {"--format", std::string(format.name), "--colors", "#F00,#0F0,#00F"};
      if (perWord && format.format != FadeFormat::Css) args.insert(args.end(), {"--per", "3"});
      const Result gathered = RunTool(args, input);
      std::vector<std::string> pieces;
      std::string err;
      const int status = RunFadeTool(
          args, [&input](std::size_t) -> std::optional<std::string> { return input; },
          [&pieces](std::string_view piece) {
            pieces.emplace_back(piece);
            return true;
          },
          err, kPiece);
      EXPECT_EQ(status, kExitOk) << err;
      std::string joined;
      for (const std::string& piece : pieces) {
        EXPECT_LE(piece.size(), kPiece + 6u * 1024);
        ASSERT_FALSE(piece.empty());
        EXPECT_NE(static_cast<unsigned char>(piece.front()) & 0xC0, 0x80u)
            << "a piece starts inside a character";
        joined += piece;
      }
      EXPECT_EQ(joined, gathered.out);
      // The fade's pieces but the last are nearly full; the line end comes as a piece of its own.
      EXPECT_LE(pieces.size(), gathered.out.size() / (kPiece - 6u * 1024) + 2);
    }
  }
}

// The output in pieces: together they are the gathered output, each ends between characters
// (whole UTF-8 sequences) and is bounded; a failing write ends the run with status 1.
TEST(FadeStops, OutputInPiecesIsTheSameOutput) {
  std::string text;
  while (text.size() < 32000) text += "ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80<&";
  const std::string input = text.substr(0, 32000 - 32000 % 13) + "\n";
  for (const FadeFormatName& format : kFadeFormats) {
    SCOPED_TRACE(std::string(format.name));
    const std::vector<std::string> args = {"--format", std::string(format.name), "--colors", "#F00,#0F0,#00F",
                                           "--bold"};
    const Result gathered = RunTool(args, input);
    std::vector<std::string> pieces;
    std::string err;
    const InputReader reader = [&input](std::size_t) -> std::optional<std::string> { return input; };
    const int status = RunFadeTool(
        args, reader,
        [&pieces](std::string_view piece) {
          pieces.emplace_back(piece);
          return true;
        },
        err);
    EXPECT_EQ(status, kExitOk);
    EXPECT_EQ(err, "");
    std::string joined;
    for (const std::string& piece : pieces) {
      EXPECT_LE(piece.size(), 70u * 1024);
      ASSERT_FALSE(piece.empty());
      EXPECT_NE(static_cast<unsigned char>(piece.front()) & 0xC0, 0x80u)
          << "a piece starts inside a character";
      joined += piece;
    }
    EXPECT_EQ(joined, gathered.out);
    if (gathered.out.size() > 200000) {
      EXPECT_GT(pieces.size(), 3u);
    }

    int calls = 0;
    const int failed = RunFadeTool(
        args, reader,
        [&calls](std::string_view) {
          ++calls;
          return false;
        },
        err);
    EXPECT_EQ(failed, kExitIoFailure);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(err, "huesway-fade: cannot write standard output\n");
  }
}

struct RefusalCase {
  const char* what;
  std::vector<std::string> args;
  std::string message;  // without the program prefix and line end
};

const std::string kColorForms =
    "; a colour is #RRGGBB, RRGGBB, #RGB, a CSS colour name, or rgb(), hsl(), oklab() or oklch()";
const std::string kPositionForm = "; each position must be a decimal 0..1 with at most 9 decimal places";

std::string Colors(std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += (i ? ",#" : "#") + std::string("123456");
  return s;
}

// clang-format off
const RefusalCase kRefusals[] = {
    {"one colour", {"--colors", "#FF0000", "x"}, "--colors needs 2 to 64 colours, got 1"},
    {"65 colours", {"--colors", Colors(65), "x"}, "--colors needs 2 to 64 colours, got 65"},
    {"no colours", {"--colors=", "x"}, "--colors needs 2 to 64 colours, got 0"},
    {"bad hex digit", {"--colors", "#FF0000,#GG0000", "x"}, "--colors value 2 is \"#GG0000\"" + kColorForms},
    {"five digits", {"--colors", "#FF000,#000000", "x"}, "--colors value 1 is \"#FF000\"" + kColorForms},
    {"three digits need the hash", {"--colors", "F00,00F", "x"}, "--colors value 1 is \"F00\"" + kColorForms},
    {"a misspelt colour name", {"--colors", "red,bleu", "x"}, "--colors value 2 is \"bleu\"; no CSS colour has that name"},
    {"empty colour", {"--colors", "#000000,,#FFFFFF", "x"}, "--colors value 2 is \"\"" + kColorForms},
    {"colors with a preset", {"--preset", "Blue-White", "--colors", "#000,#FFF", "x"},
     "--preset and --colors cannot be used together"},
    {"colors with stops", {"--colors", "#000,#FFF", "--stops", "0,0,0,0,0,0,0,0,0", "x"},
     "--colors and --stops cannot be used together"},
    {"positions out of order", {"--colors", "#000,#888,#FFF", "--positions", "0,0.6,0.5", "x"},
     "--positions: position 3 comes before position 2"},
    {"positions fewer than colours", {"--colors", "#000,#888,#FFF", "--positions", "0,1", "x"},
     "--positions: 3 colours need 3 positions, got 2"},
    {"positions more than the preset's three", {"--preset", "Blue-White", "--positions", "0,0.2,0.8,1", "x"},
     "--positions: 3 colours need 3 positions, got 4"},
    {"first position not 0", {"--colors", "#000,#FFF", "--positions", "0.1,1", "x"},
     "--positions: the first position must be 0"},
    {"last position not 1", {"--colors", "#000,#FFF", "--positions", "0,0.9", "x"},
     "--positions: the last position must be 1"},
    {"position above 1", {"--colors", "#000,#FFF", "--positions", "0,1.5", "x"}, "--positions value 2 is \"1.5\"" + kPositionForm},
    {"negative position", {"--colors", "#000,#FFF", "--positions", "-0,1", "x"}, "--positions value 1 is \"-0\"" + kPositionForm},
    {"ten decimal places", {"--colors", "#000,#FFF", "--positions", "0,0.9999999999", "x"},
     "--positions value 2 is \"0.9999999999\"" + kPositionForm},
    {"position as a percentage", {"--colors", "#000,#FFF", "--positions", "0,100%", "x"}, "--positions value 2 is \"100%\"" + kPositionForm},
    {"lone point", {"--colors", "#000,#FFF", "--positions", "0,.", "x"}, "--positions value 2 is \".\"" + kPositionForm},
    {"no positions", {"--colors", "#000,#FFF", "--positions=", "x"}, "--positions needs one position for each colour, got none"},
    {"unknown space", {"--space", "hsv", "x"}, "unknown space \"hsv\"; the spaces are srgb, linear, oklab, oklch, hsl"},
    {"space names are exact", {"--space", "OKLab", "x"}, "unknown space \"OKLab\"; the spaces are srgb, linear, oklab, oklch, hsl"},
    {"space twice", {"--space", "hsl", "--space=hsl", "x"}, "--space given more than once"},
    {"require-contrast without background", {"--require-contrast", "4.5", "x"}, "--require-contrast needs --background"},
    {"bad background", {"--background", "#FFFFF", "x"}, "--background is \"#FFFFF\"" + kColorForms},
    {"ratio below 1", {"--background", "#FFF", "--require-contrast", "0.5", "x"},
     "--require-contrast is \"0.5\"; it must be a contrast ratio from 1 to 21, such as 4.5"},
    {"ratio above 21", {"--background", "#FFF", "--require-contrast", "22", "x"},
     "--require-contrast is \"22\"; it must be a contrast ratio from 1 to 21, such as 4.5"},
    {"ratio written as a ratio", {"--background", "#FFF", "--require-contrast", "4.5:1", "x"},
     "--require-contrast is \"4.5:1\"; it must be a contrast ratio from 1 to 21, such as 4.5"},
    {"new format names are exact", {"--format", "JSON", "x"},
     "unknown format \"JSON\"; the formats are font, span, bbcode, ansi, css, json, minimessage, legacy, legacy-x"},
    {"per zero", {"--per", "0", "x"}, "--per is \"0\"; it must be a whole number 1 to 1000000000 or word"},
    {"per negative", {"--per", "-2", "x"}, "--per is \"-2\"; it must be a whole number 1 to 1000000000 or word"},
    {"per words", {"--per", "words", "x"}, "--per is \"words\"; it must be a whole number 1 to 1000000000 or word"},
    {"per empty", {"--per=", "x"}, "--per is \"\"; it must be a whole number 1 to 1000000000 or word"},
    {"per past the bound", {"--per", "1000000001", "x"}, "--per is \"1000000001\"; it must be a whole number 1 to 1000000000 or word"},
    {"per twice", {"--per", "2", "--per", "3", "x"}, "--per given more than once"},
    {"max-length zero", {"--max-length", "0", "x"}, "--max-length is \"0\"; it must be a whole number 1 to 1000000000"},
    {"max-length a size", {"--max-length", "256c", "x"}, "--max-length is \"256c\"; it must be a whole number 1 to 1000000000"},
    {"max-length with per", {"--max-length", "256", "--per", "2", "x"},
     "--max-length chooses the characters per colour itself; leave out --per"},
    {"lines takes no value", {"--lines=yes", "x"}, "--lines takes no value"},
    {"merge takes no value", {"--merge=1", "x"}, "--merge takes no value"},
    {"code-char empty", {"--code-char", "", "--format", "legacy", "x"},
     "--code-char is \"\"; it must be one character that is not a blank or a control"},
    {"code-char two characters", {"--code-char", "&&", "--format", "legacy", "x"},
     "--code-char is \"&&\"; it must be one character that is not a blank or a control"},
    {"code-char a blank", {"--code-char", " ", "--format", "legacy", "x"},
     "--code-char is \" \"; it must be one character that is not a blank or a control"},
    {"code-char a control", {"--code-char", "\x1B", "--format", "legacy", "x"},
     "--code-char is \"\\x1B\"; it must be one character that is not a blank or a control"},
    {"code-char outside the legacy forms", {"--code-char", "$", "--format", "minimessage", "x"},
     "--code-char needs --format legacy or legacy-x"},
    {"obfuscated in span", {"--obfuscated", "--format", "span", "x"},
     "--obfuscated has no form in --format span; legacy, legacy-x and minimessage have one"},
    {"obfuscated in the default format", {"--obfuscated", "x"},
     "--obfuscated has no form in --format font; legacy, legacy-x and minimessage have one"},
    {"unknown hue method", {"--space", "hsl", "--hue", "short", "x"},
     "unknown hue method \"short\"; the methods are shorter, longer, increasing, decreasing"},
    {"hue without a hue space", {"--hue", "longer", "x"}, "--hue needs --space oklch or --space hsl, the spaces with a hue"},
    {"hue in oklab", {"--space", "oklab", "--hue", "longer", "x"},
     "--hue needs --space oklch or --space hsl, the spaces with a hue"},
    {"reverse takes no value", {"--reverse=1", "x"}, "--reverse takes no value"},
    {"rainbow with colors", {"--preset", "rainbow", "--colors", "#000,#FFF", "x"},
     "--preset and --colors cannot be used together"},
    {"per in css", {"--format", "css", "--per", "2", "x"},
     "--per does not apply to --format css, whose colours are one gradient"},
    {"skip-spaces in css", {"--format", "css", "--skip-spaces", "x"},
     "--skip-spaces does not apply to --format css, whose colours are one gradient"},
    {"merge in css", {"--format", "css", "--merge", "x"}, "--merge does not apply to --format css, whose colours are one gradient"},
    {"max-length in css", {"--format", "css", "--max-length", "9", "x"},
     "--max-length does not apply to --format css, whose colours are one gradient"},
};
// clang-format on

TEST(FadeStops, BadInputIsRefusedWithOneLine) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.what);
    const Result r = RunTool(c.args, "unused");
    EXPECT_EQ(r.status, kExitBadInput);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "huesway-fade: " + c.message + "\n");
  }
  // The limits themselves are taken.
  EXPECT_EQ(RunTool({"--colors", Colors(64), "x"}).status, kExitOk);
  EXPECT_EQ(RunTool({"--colors", Colors(2), "--positions", "0,1.000000000", "x"}).status, kExitOk);
  EXPECT_EQ(RunTool({"--background", "#FFF", "--require-contrast", "21", ""}).status, kExitOk);
}

TEST(FadeStops, HelpNamesEveryNewOptionSpaceAndFormat) {
  const Result r = RunTool({"--help"});
  for (const char* mention :
       {"--colors LIST", "--positions LIST", "--space NAME", "--background COLOR", "--require-contrast RATIO",
        "\n  srgb ", "\n  linear ", "\n  oklab ", "\n  oklch ", "\n  hsl ", "\n  css ", "\n  json ",
        "\n  minimessage ", "\n  legacy ", "3 a character below"}) {
    EXPECT_NE(r.out.find(mention), std::string::npos) << mention;
  }
  // One example for each format and each space, each of them runnable.
  for (const FadeFormatName& format : kFadeFormats) {
    if (format.format == FadeFormat::Font) continue;
    EXPECT_NE(r.out.find("huesway-fade --format " + std::string(format.name) + " "), std::string::npos)
        << format.name;
  }
  for (const char* space : {"linear", "oklab", "oklch", "hsl"}) {
    EXPECT_NE(r.out.find("--space " + std::string(space) + " "), std::string::npos) << space;
  }
}

}  // namespace
}  // namespace huesway
