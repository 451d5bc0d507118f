// Reading a colour: hexadecimal, CSS named colours, and the CSS functional forms through a small
// tokenizer that follows CSS's own rules for numbers, percentages and dimensions.
#include "ColorInput.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "Characters.h"
#include "ColorSpace.h"

namespace huesway {
namespace {

constexpr std::string_view kColorForms =
    "a colour is #RRGGBB, RRGGBB, #RGB, a CSS colour name, or rgb(), hsl(), oklab() or oklch()";

struct NamedColor {
  std::string_view name;
  std::uint32_t rgb;  // 0xRRGGBB
};

// The named colours of CSS Color 4 with their sRGB values, in the order of their names so that a
// name is found by halving. transparent and currentcolor name no colour of their own.
constexpr std::array<NamedColor, 148> kNamedColors{{
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50},
    {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xA9A9A9},
    {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},
    {"darkslategrey", 0x2F4F4F},
    {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xADFF2F},
    {"grey", 0x808080},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},
    {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080},
    {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},
    {"orangered", 0xFF4500},
    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C},
    {"teal", 0x008080},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
}};
static_assert(std::is_sorted(kNamedColors.begin(), kNamedColors.end(),
                             [](const NamedColor& a, const NamedColor& b) { return a.name < b.name; }));

char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

std::string Lowered(std::string_view s) {
  std::string lower(s);
  for (char& ch : lower) ch = Lower(ch);
  return lower;
}

bool IsLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// #RRGGBB, RRGGBB or #RGB (each digit doubled).
std::optional<Rgb> ReadHex(std::string_view s) {
  const bool hash = !s.empty() && s.front() == '#';
  if (hash) s.remove_prefix(1);
  if (s.size() != 6 && !(hash && s.size() == 3)) return std::nullopt;
  int digits[6];
  for (std::size_t i = 0; i < s.size(); ++i) {
    digits[i] = HexDigit(s[i]);
    if (digits[i] < 0) return std::nullopt;
  }
  const auto channel = [&](std::size_t k) {
    return static_cast<std::int16_t>(s.size() == 3 ? digits[k] * 17 : digits[2 * k] * 16 + digits[2 * k + 1]);
  };
  return Rgb{channel(0), channel(1), channel(2)};
}

std::optional<Rgb> ReadName(std::string_view s) {
  const std::string name = Lowered(s);
  const auto* found = std::lower_bound(kNamedColors.begin(), kNamedColors.end(), name,
                                       [](const NamedColor& c, const std::string& n) { return c.name < n; });
  if (found == kNamedColors.end() || found->name != name) return std::nullopt;
  return Rgb{static_cast<std::int16_t>(found->rgb >> 16), static_cast<std::int16_t>((found->rgb >> 8) & 0xFF),
             static_cast<std::int16_t>(found->rgb & 0xFF)};
}

// The tokens a functional form's arguments are made of, as CSS tokenizes them.
struct Token {
  enum Kind { Number, Percentage, Dimension, Ident, Comma, Slash } kind = Number;
  double value = 0;  // Number, Percentage, Dimension
  std::string unit;  // Dimension: its unit; Ident: the word; both in lower case
};

bool IsWhiteSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f'; }
bool IsNameStart(char ch) { return IsLetter(ch) || ch == '_' || static_cast<unsigned char>(ch) >= 0x80; }
bool IsNameChar(char ch) { return IsNameStart(ch) || IsDigit(ch) || ch == '-'; }

// Whether an identifier starts at s[i] (escapes aside, which no colour needs).
bool StartsIdent(std::string_view s, std::size_t i) {
  if (i >= s.size()) return false;
  if (s[i] == '-') return i + 1 < s.size() && (IsNameStart(s[i + 1]) || s[i + 1] == '-');
  return IsNameStart(s[i]);
}

// Whether a number starts at s[i]: a digit, or a point before one, either after an optional sign.
bool StartsNumber(std::string_view s, std::size_t i) {
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i < s.size() && s[i] == '.') ++i;
  return i < s.size() && IsDigit(s[i]);
}

std::size_t SkipDigits(std::string_view s, std::size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

// The tokens of s, or nothing when s holds something no colour argument can be (a nested
// function, a string, a stray character) or a number too large for a double.
std::optional<std::vector<Token>> Tokenize(std::string_view s) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    const char ch = s[i];
    if (IsWhiteSpace(ch)) {
      ++i;
    } else if (ch == ',') {
      tokens.push_back(Token{Token::Comma, 0, {}});
      ++i;
    } else if (ch == '/') {
      tokens.push_back(Token{Token::Slash, 0, {}});
      ++i;
    } else if (StartsNumber(s, i)) {
      const std::size_t start = i;
      if (s[i] == '+' || s[i] == '-') ++i;
      i = SkipDigits(s, i);
      if (i + 1 < s.size() && s[i] == '.' && IsDigit(s[i + 1])) i = SkipDigits(s, i + 1);
      if (i + 1 < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        const std::size_t digits = (s[i + 1] == '+' || s[i + 1] == '-') ? i + 2 : i + 1;
        if (digits < s.size() && IsDigit(s[digits])) i = SkipDigits(s, digits);
      }
      // from_chars reads no leading plus, and no locale.
      std::string_view text = s.substr(start, i - start);
      if (text.front() == '+') text.remove_prefix(1);
      Token token;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), token.value);
      if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(token.value))
        return std::nullopt;
      if (i < s.size() && s[i] == '%') {
        token.kind = Token::Percentage;
        ++i;
      } else if (StartsIdent(s, i)) {
        const std::size_t unit = i;
        while (i < s.size() && IsNameChar(s[i])) ++i;
        token.kind = Token::Dimension;
        token.unit = Lowered(s.substr(unit, i - unit));
      }
      tokens.push_back(std::move(token));
    } else if (StartsIdent(s, i)) {
      const std::size_t start = i;
      while (i < s.size() && IsNameChar(s[i])) ++i;
      Token token{Token::Ident, 0, {}};
      token.unit = Lowered(s.substr(start, i - start));
      tokens.push_back(std::move(token));
    } else {
      return std::nullopt;
    }
  }
  return tokens;
}

// What a component may be: CSS's <number>, <percentage>, an angle (for a hue) and "none".
enum Allowed : unsigned { kNumber = 1, kPercentage = 2, kAngle = 4, kNone = 8 };

// A component's value: a number as it stands, a percentage times percentScale / 100, an angle
// in degrees, none as 0; nothing when the token is not one of the allowed kinds.
std::optional<double> Component(const Token& token, unsigned allowed, double percentScale = 1) {
  switch (token.kind) {
    case Token::Number:
      if (allowed & kNumber) return token.value;
      break;
    case Token::Percentage:
      if (allowed & kPercentage) return token.value * percentScale / 100;
      break;
    case Token::Dimension:
      if (allowed & kAngle) {
        constexpr double kPi = 3.14159265358979323846;
        const std::pair<std::string_view, double> units[] = {
            {"deg", 1}, {"grad", 0.9}, {"rad", 180 / kPi}, {"turn", 360}};
        for (const auto& [unit, degrees] : units) {
          if (token.unit == unit) return token.value * degrees;
        }
      }
      break;
    case Token::Ident:
      if ((allowed & kNone) && token.unit == "none") return 0.0;
      break;
    default:
      break;
  }
  return std::nullopt;
}

// The three components and the alpha of a functional form, in the order written, from its
// tokens: "a b c" or "a b c / alpha", or with legacy commas "a, b, c" or "a, b, c, alpha".
// The tokens of the components are handed back to be read by the caller.
struct Arguments {
  std::array<const Token*, 3> components{};
  const Token* alpha = nullptr;
  bool legacy = false;
};

std::optional<Arguments> SplitArguments(const std::vector<Token>& tokens, bool legacyAllowed) {
  Arguments args;
  const auto isValue = [](const Token& t) { return t.kind != Token::Comma && t.kind != Token::Slash; };
  const bool commas =
      std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Token::Comma; });
  if (commas) {
    if (!legacyAllowed || (tokens.size() != 5 && tokens.size() != 7)) return std::nullopt;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      if ((k % 2 == 0) != isValue(tokens[k]) || (k % 2 == 1 && tokens[k].kind != Token::Comma))
        return std::nullopt;
    }
    args = {{&tokens[0], &tokens[2], &tokens[4]}, tokens.size() == 7 ? &tokens[6] : nullptr, true};
  } else {
    if (tokens.size() != 3 && tokens.size() != 5) return std::nullopt;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      if (isValue(tokens[k]) != (k != 3)) return std::nullopt;
    }
    args = {{&tokens[0], &tokens[1], &tokens[2]}, tokens.size() == 5 ? &tokens[4] : nullptr, false};
  }
  return args;
}

double Clamp(double v, double low, double high) { return std::min(std::max(v, low), high); }

// An sRGB channel 0..255 as a byte: clamped, rounded to the nearest integer, ties to even.
std::int16_t ChannelByte(double v) { return static_cast<std::int16_t>(std::nearbyint(Clamp(v, 0, 255))); }

constexpr std::string_view kNoTransparency = "the output has no transparency";

// One functional form: its name (lower case), its arguments, and whether ")" closed them.
ColorReading ReadFunction(std::string_view name, std::string_view body, bool closed) {
  const bool rgb = name == "rgb" || name == "rgba";
  const bool hsl = name == "hsl" || name == "hsla";
  if (!rgb && !hsl && name != "oklab" && name != "oklch") {
    return ColorReading::Failure("the functions are rgb(), hsl(), oklab() and oklch()");
  }
  std::string usage;
  if (rgb) {
    usage = std::string(name) + "() takes R G B [/ alpha] or R, G, B[, alpha]";
  } else if (hsl) {
    usage = std::string(name) + "() takes H S L [/ alpha] or H, S%, L%[, alpha]";
  } else {
    usage = std::string(name) + (name == "oklab" ? "() takes L a b [/ alpha]" : "() takes L C H [/ alpha]");
  }
  if (!closed) return ColorReading::Failure(std::string(name) + "() must end with \")\"");
  const std::optional<std::vector<Token>> tokens = Tokenize(body);
  const std::optional<Arguments> args = tokens ? SplitArguments(*tokens, rgb || hsl) : std::nullopt;
  if (!args) return ColorReading::Failure(usage);
  // The legacy form takes no "none", and rgb()'s components there are all numbers or all
  // percentages.
  const unsigned none = args->legacy ? 0u : unsigned{kNone};
  std::array<std::optional<double>, 3> c;
  Rgb bytes;
  if (rgb) {
    unsigned kinds = kNumber | kPercentage | none;
    if (args->legacy) kinds = args->components[0]->kind == Token::Percentage ? kPercentage : kNumber;
    for (std::size_t k = 0; k < 3; ++k) c[k] = Component(*args->components[k], kinds, 255);
  } else if (hsl) {
    c[0] = Component(*args->components[0], kNumber | kAngle | none);
    const unsigned kinds = args->legacy ? unsigned{kPercentage} : kNumber | kPercentage | kNone;
    for (std::size_t k = 1; k < 3; ++k) c[k] = Component(*args->components[k], kinds, 100);
  } else {
    c[0] = Component(*args->components[0], kNumber | kPercentage | kNone, 1);
    c[1] = Component(*args->components[1], kNumber | kPercentage | kNone, 0.4);
    c[2] = name == "oklab" ? Component(*args->components[2], kNumber | kPercentage | kNone, 0.4)
                           : Component(*args->components[2], kNumber | kAngle | kNone);
  }
  // A hue of a huge angle in turns is no longer finite in degrees.
  for (const std::optional<double>& v : c) {
    if (!v || !std::isfinite(*v)) return ColorReading::Failure(usage);
  }
  if (args->alpha) {
    const std::optional<double> alpha = Component(*args->alpha, kNumber | kPercentage | none, 1);
    if (!alpha) return ColorReading::Failure(usage);
    if (*alpha < 1)
      return ColorReading::Failure(std::string(kNoTransparency) + ", so an alpha must be 1 (100%)");
  }
  if (rgb) {
    bytes = {ChannelByte(*c[0]), ChannelByte(*c[1]), ChannelByte(*c[2])};
  } else if (hsl) {
    // Only a negative saturation is clamped; a lightness past 0..100% is clipped in sRGB.
    const Components srgb = HslToSrgb({*c[0], std::max(*c[1], 0.0) / 100, *c[2] / 100});
    if (!std::isfinite(srgb.x) || !std::isfinite(srgb.y) || !std::isfinite(srgb.z)) {
      return ColorReading::Failure(usage);
    }
    bytes = {static_cast<std::int16_t>(EncodedToByte(srgb.x)),
             static_cast<std::int16_t>(EncodedToByte(srgb.y)),
             static_cast<std::int16_t>(EncodedToByte(srgb.z))};
  } else {
    // Lightness is clamped to 0..1 and chroma to 0 and above, as CSS does when it parses them.
    const double lightness = Clamp(*c[0], 0, 1);
    const Components lab = name == "oklab" ? Components{lightness, *c[1], *c[2]}
                                           : OklchToOklab({lightness, std::max(*c[1], 0.0), *c[2]});
    const Components linear = OklabToLinearSrgb(lab);
    if (!std::isfinite(linear.x) || !std::isfinite(linear.y) || !std::isfinite(linear.z)) {
      return ColorReading::Failure(usage);
    }
    bytes = {static_cast<std::int16_t>(LinearToByte(linear.x)),
             static_cast<std::int16_t>(LinearToByte(linear.y)),
             static_cast<std::int16_t>(LinearToByte(linear.z))};
  }
  return {bytes, std::nullopt};
}

}  // namespace

ColorReading ReadColor(std::string_view text) {
  const std::string_view s = TrimBlanks(text);
  if (const std::optional<Rgb> hex = ReadHex(s)) return {*hex, std::nullopt};
  std::size_t nameEnd = 0;
  while (nameEnd < s.size() && IsLetter(s[nameEnd])) ++nameEnd;
  if (nameEnd > 0 && nameEnd == s.size()) {
    if (const std::optional<Rgb> named = ReadName(s)) return {*named, std::nullopt};
    if (Lowered(s) == "transparent") return ColorReading::Failure(std::string(kNoTransparency));
    return ColorReading::Failure("no CSS colour has that name");
  }
  // A function's name stands right before its parenthesis, and its closing one ends the text.
  if (nameEnd > 0 && s[nameEnd] == '(') {
    const bool closed = s.back() == ')';
    const std::string_view body = s.substr(nameEnd + 1, s.size() - nameEnd - (closed ? 2 : 1));
    return ReadFunction(Lowered(s.substr(0, nameEnd)), body, closed);
  }
  return ColorReading::Failure(std::string(kColorForms));
}

std::vector<std::string_view> SplitColorList(std::string_view list) {
  std::vector<std::string_view> colors;
  if (list.empty()) return colors;
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == '(') {
      ++depth;
    } else if (list[i] == ')') {
      depth = std::max(depth - 1, 0);
    } else if (list[i] == ',' && depth == 0) {
      colors.push_back(list.substr(start, i - start));
      start = i + 1;
    }
  }
  colors.push_back(list.substr(start));
  return colors;
}

}  // namespace huesway
