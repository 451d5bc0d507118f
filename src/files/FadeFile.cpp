// Writing and reading fade records, and the wording of a malformed file's diagnosis.
#include "FadeFile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "Characters.h"

namespace huesway {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads [+-] (digits [. [digits]] | . digits) [(e|E) [+-] digits] and nothing else, so that
// "inf", "nan", hexadecimal and anything the C library would take from the locale are refused
// before from_chars sees the text. An overflow comes back as an infinity and an underflow as
// zero, so that the caller's range check decides both the same way as any other number.
std::optional<double> ParseDecimal(std::string_view text) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // from_chars takes no '+', so it gets the unsigned part and the sign is put back afterwards.
  const std::size_t unsignedStart = pos;

  // Only needed to tell overflow from underflow: the decimal order of the first significant digit.
  long long significantIntegerDigits = 0;
  long long leadingFractionZeros = 0;
  bool seenSignificant = false;
  bool seenDigit = false;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    seenDigit = true;
    if (seenSignificant || text[pos] != '0') {
      seenSignificant = true;
      ++significantIntegerDigits;
    }
  }
  if (pos < text.size() && text[pos] == '.') {
    for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos) {
      seenDigit = true;
      if (seenSignificant) continue;
      if (text[pos] == '0') {
        ++leadingFractionZeros;
      } else {
        seenSignificant = true;
      }
    }
  }
  if (!seenDigit) return std::nullopt;

  long long exponent = 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool negativeExponent = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      negativeExponent = text[pos] == '-';
      ++pos;
    }
    if (pos >= text.size() || !IsDigit(text[pos])) return std::nullopt;
    // Saturates far beyond any exponent a double can hold; the exact size no longer matters there.
    constexpr long long kExponentCap = 1'000'000'000'000LL;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
      exponent = std::min(exponent * 10 + (text[pos] - '0'), kExponentCap);
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (pos != text.size()) return std::nullopt;

  double value = 0.0;
  const char* const first = text.data() + unsignedStart;
  const char* const last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    const long long order =
        significantIntegerDigits > 0 ? significantIntegerDigits + exponent : exponent - leadingFractionZeros;
    value = order > 0 ? HUGE_VAL : 0.0;
  } else if (ec != std::errc{} || end != last) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::string ShownFieldText(std::string_view field) {
  if (field.size() <= kMaxShownFieldBytes) return std::string(field);
  // Back off to the start of a UTF-8 sequence so that the cut does not split a character.
  std::size_t cut = kMaxShownFieldBytes;
  for (int step = 0; step < 3 && cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80; ++step) {
    --cut;
  }
  std::string shown(field.substr(0, cut));
  shown += "...";
  return shown;
}

// Length of the well-formed UTF-8 sequence of a printable character at the start of text, or 0.
std::size_t PrintableSequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length = 0;
  unsigned char secondLow = 0x80, secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondLow = 0xA0;   // overlong
    if (lead == 0xED) secondHigh = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;   // overlong
    if (lead == 0xF4) secondHigh = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < secondLow || byte(1) > secondHigh) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  // U+0080..U+009F are control characters too.
  if (lead == 0xC2 && byte(1) < 0xA0) return 0;
  // A byte-order mark shows nothing, so a message quoting one would hide it.
  if (text.starts_with(kByteOrderMark)) return 0;
  return length;
}

void AppendQuoted(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += '"';
  while (!text.empty()) {
    const std::size_t length = PrintableSequenceLength(text);
    if (length > 0) {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    } else {
      const auto b = static_cast<unsigned char>(text.front());
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
      text.remove_prefix(1);
    }
  }
  out += '"';
}

// The field at `start` of a line when it is what the program writes, one to three digits
// ended by a comma or the line's end, and its value lies in 0..255: that value, with `comma`
// set to where the field ends (npos at the line's end). Anything else is left to the general
// reading, which gives such a field the same value and reports every other one.
std::optional<int> PlainChannelAt(std::string_view line, std::size_t start, std::size_t& comma) {
  int value = 0;
  std::size_t pos = start;
  while (pos < line.size() && pos - start < 4 && IsDigit(line[pos])) value = value * 10 + (line[pos++] - '0');
  const std::size_t digits = pos - start;
  if (digits == 0 || digits > 3 || value > 255) return std::nullopt;
  if (pos == line.size()) {
    comma = std::string_view::npos;
  } else if (line[pos] == ',') {
    comma = pos;
  } else {
    return std::nullopt;
  }
  return value;
}

// Where a field stands: its line, its place in the line, its record and its position there.
struct FieldPlace {
  int line;
  int value;
  int record;
  std::size_t field;
};

FadeFileContents Failed(FadeFileError::Kind kind, const FieldPlace& at, std::string_view text) {
  FadeFileContents contents;
  contents.error =
      FadeFileError{kind, at.line, at.value, at.record, static_cast<int>(at.field), ShownFieldText(text)};
  return contents;
}

int Counted(std::size_t count) { return count < INT_MAX ? static_cast<int>(count) : INT_MAX; }

}  // namespace

std::string FormatFadeRecord(const FadeSettings& settings) {
  std::string out;
  out.reserve(37);
  for (std::size_t i = 0; i < kChannelCount; ++i) {
    if (i > 0) out += ',';
    char digits[8];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<int>(settings[i]));
    out.append(digits, end);
  }
  out += "\r\n";
  return out;
}

FadeFileContents ReadFadeFile(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  FadeFileContents contents;
  FadeSettings record;
  std::size_t filled = 0;  // fields of `record` read so far
  int line = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (line < INT_MAX) ++line;
    std::size_t lineEnd = pos;
    while (lineEnd < bytes.size() && bytes[lineEnd] != '\r' && bytes[lineEnd] != '\n') ++lineEnd;
    const std::string_view text = bytes.substr(pos, lineEnd - pos);
    pos = lineEnd;
    if (pos < bytes.size()) {
      const bool crlf = bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n';
      pos += crlf ? 2 : 1;
    }
    if (TrimBlanks(text).empty()) continue;

    // Every comma separates two fields, so a line of n commas holds n + 1 fields, empty or not.
    std::size_t fieldStart = 0;
    std::size_t valueInLine = 0;
    for (;;) {
      ++valueInLine;
      std::size_t comma = std::string_view::npos;
      const std::optional<int> plain = PlainChannelAt(text, fieldStart, comma);
      if (plain) {
        record[filled] = static_cast<std::int16_t>(*plain);
      } else {
        comma = text.find(',', fieldStart);
        const std::string_view field = TrimBlanks(text.substr(fieldStart, comma - fieldStart));
        const std::optional<double> number = ParseDecimal(field);
        const FieldPlace at{line, Counted(valueInLine), Counted(contents.records.size() + 1), filled + 1};
        if (!number) return Failed(FadeFileError::Kind::NotANumber, at, field);
        const std::optional<std::int16_t> channel = ChannelFromNumber(*number);
        if (!channel) return Failed(FadeFileError::Kind::OutOfRange, at, field);
        record[filled] = *channel;
      }
      if (++filled == kChannelCount) {
        contents.records.push_back(record);
        filled = 0;
      }
      if (comma == std::string_view::npos) break;
      fieldStart = comma + 1;
    }
  }
  if (filled != 0) {
    return Failed(FadeFileError::Kind::CutShort, {line, 0, Counted(contents.records.size() + 1), filled + 1},
                  {});
  }
  return contents;
}

std::string DescribeFadeFileError(const FadeFileError& error) {
  std::string out = "line " + std::to_string(error.line);
  if (error.kind == FadeFileError::Kind::CutShort) {
    out += ": record ";
    out += std::to_string(error.record);
    out += " ends after ";
    out += std::to_string(error.field - 1);
    out += " of its ";
    out += std::to_string(kChannelCount);
    out += " values";
    return out;
  }
  out += ", value ";
  out += std::to_string(error.value);
  out += ": ";
  if (error.kind == FadeFileError::Kind::NotANumber && error.text.empty()) {
    out += "an empty field is not a number";
    return out;
  }
  AppendQuoted(out, error.text);
  out += error.kind == FadeFileError::Kind::OutOfRange ? " is outside 0..255" : " is not a number";
  return out;
}

}  // namespace huesway
