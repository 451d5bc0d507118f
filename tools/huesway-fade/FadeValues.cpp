// Reading the values of huesway-fade's options, and quoting what a message echoes.
#include "FadeValues.h"

#include <algorithm>

#include "Characters.h"
#include "FontElement.h"
#include "Utf8.h"

namespace huesway::cli {
namespace {

// A decimal's digits before and after its point, blanks around it left out, and whether it has
// a point at all ("5." has one, with no digits after it).
struct DecimalParts {
  std::string_view whole;
  std::string_view fraction;
  bool pointed = false;
};

// Splits at the first point only. A second one stays in fraction, so "1.2.3" gives "1" and "2.3"
// and fails the callers' digit checks; nothing is validated here.
DecimalParts SplitDecimal(std::string_view field) {
  const std::string_view s = TrimBlanks(field);
  const std::size_t point = s.find('.');
  if (point == std::string_view::npos) return {s, std::string_view(), false};
  return {s.substr(0, point), s.substr(point + 1), true};
}

}  // namespace

std::string Quoted(std::string_view s, bool withQuotes) {
  std::string q = withQuotes ? "\"" : "";
  std::size_t wellFormedUntil = 0;  // s[i..wellFormedUntil) is known to be UTF-8
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Runs again only once the known well-formed stretch is used up. For the bytes 61 FF 62 the
    // first scan stops at 1; at i = 1 the rescan stops at 1 again, so FF becomes \xFF; at i = 2 a
    // new scan accepts the rest.
    if (i >= wellFormedUntil) {
      const std::optional<std::size_t> illFormedAt = FindInvalidUtf8(s.substr(i));
      wellFormedUntil = illFormedAt ? i + *illFormedAt : s.size();
    }
    const char ch = s[i];
    const auto b = static_cast<unsigned char>(ch);
    // Escaping the backslash too keeps a literal \x41 in the input distinct from an escape written
    // below.
    if (withQuotes && (ch == '"' || ch == '\\')) {
      q += '\\';
      q += ch;
    } else if (b < 0x20 || b == 0x7F || i == wellFormedUntil) {
      q += "\\x";
      q += kUpperHexDigits[b >> 4];
      q += kUpperHexDigits[b & 0xF];
    } else {
      q += ch;
    }
  }
  if (withQuotes) q += '"';
  return q;
}

std::string FileName(std::string_view s) { return Quoted(s, false); }

std::optional<std::int16_t> ParseChannel(std::string_view field) {
  std::string_view digits = TrimBlanks(field);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  int value = 0;
  for (const char ch : digits) {
    if (ch < '0' || ch > '9') return std::nullopt;
    // Saturate well past the range so that long digit strings cannot overflow.
    value = std::min(value * 10 + (ch - '0'), 1000);
  }
  // The sign is judged after the digits, so "-0" is accepted as 0 while "-1" is refused.
  if (negative && value != 0) return std::nullopt;
  if (value > 255) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

// The fields are views into s and keep their blanks. An empty s has no fields, but "a,,b," has
// four, the second and last empty.
std::vector<std::string_view> SplitCommas(std::string_view s) {
  std::vector<std::string_view> fields;
  if (s.empty()) return fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = s.find(',', start);
    // Without a further comma, npos - start exceeds what is left, and substr cuts it to the rest
    // of s.
    fields.push_back(s.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

// Keeps the decimal as an exact, unreduced fraction: "0.25" becomes 25/100, ".5" 5/10 and "1."
// 1/1, while "1.01" is refused because 101 > 100.
std::optional<StopPosition> ParsePosition(std::string_view field) {
  const auto [whole, fraction, pointed] = SplitDecimal(field);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (whole.size() > 1 || fraction.size() > static_cast<std::size_t>(kMaxPositionDigits)) return std::nullopt;
  std::int64_t numerator = 0, denominator = 1;
  for (const std::string_view part : {whole, fraction}) {
    for (const char ch : part) {
      if (ch < '0' || ch > '9') return std::nullopt;
    }
  }
  // At most one digit is left here; with none, the numerator stays 0.
  for (const char ch : whole) numerator = ch - '0';
  for (const char ch : fraction) {
    numerator = numerator * 10 + (ch - '0');
    denominator *= 10;
  }
  if (numerator > denominator) return std::nullopt;
  return StopPosition{numerator, denominator};
}

std::optional<std::size_t> ParseCount(std::string_view value) {
  const std::string_view digits = TrimBlanks(value);
  // Leading zeros count towards the ten digits.
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  std::size_t n = 0;
  for (const char ch : digits) {
    if (ch < '0' || ch > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(ch - '0');
  }
  if (n < 1 || n > kMaxCount) return std::nullopt;
  return n;
}

std::optional<double> ParseContrastRatio(std::string_view value) {
  const auto [whole, fraction, pointed] = SplitDecimal(value);
  // Stricter than ParsePosition: both ".5" and "5." are refused.
  bool ok = !whole.empty() && whole.size() <= 2 && fraction.size() <= 6 && (!pointed || !fraction.empty());
  double ratio = 0, unit = 1;
  for (const char ch : whole) {
    ok = ok && ch >= '0' && ch <= '9';
    ratio = ratio * 10 + (ch - '0');
  }
  for (const char ch : fraction) {
    ok = ok && ch >= '0' && ch <= '9';
    unit /= 10;
    ratio += (ch - '0') * unit;
  }
  // The loops run on after a bad character, so ratio means something only while ok holds.
  if (!ok || ratio < 1 || ratio > 21) return std::nullopt;
  return ratio;
}

}  // namespace huesway::cli
