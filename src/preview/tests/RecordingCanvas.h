// A canvas of fixed character widths that records every call with the attributes in force.
// Header-only and free of GoogleTest, so that the fuzz target uses it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Canvas.h"

namespace huesway::test {

// Stands in for a real canvas by keeping the attributes and text position itself and appending a
// snapshot of both to one call list. Setters change the state first and record afterwards, whereas
// Print records first and then moves the position. Widths and reach are computed from the current
// attributes, so a style or face tag affects later measurements as it would on a real canvas.
// Tests read the list back filtered, counted, or as short text lines.
struct Attributes {
  std::u16string fontName;
  float fontSize = 0.0f;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethru = false;
  bool autoRedraw = false;
  std::uint32_t foreColor = 0xFFFFFFFFu;  // no colour set yet
  int scaleMode = 1;                      // twips, a picture box's default
  friend bool operator==(const Attributes&, const Attributes&) = default;
};

struct Call {
  enum class Op {
    ReadScaleMode,
    SetScaleMode,
    SetFontName,
    SetFontSize,
    SetFontBold,
    SetFontItalic,
    SetFontUnderline,
    SetFontStrikethru,
    SetAutoRedraw,
    SetForeColor,
    Cls,
    SetCurrentX,
    SetCurrentY,
    Print,
    TextWidth,
    PrintLine,
  };
  Op op;
  std::u16string text;    // SetFontName, Print, TextWidth
  double number = 0;      // the value written, or TextWidth's result
  float x = 0, y = 0;     // the canvas's text position at the call
  Attributes attributes;  // in force after the call
  // PrintLine: its spans, the face copied.
  struct Span {
    std::size_t from = 0;
    std::u16string face;
    bool bold = false, italic = false, underline = false, strikethru = false;
    std::uint32_t color = 0;
    int shift = 0;
    friend bool operator==(const Span&, const Span&) = default;
  };
  std::vector<Span> spans;
  friend bool operator==(const Call&, const Call&) = default;

  bool IsDrawing() const {
    return op == Op::SetCurrentX || op == Op::SetCurrentY || op == Op::Print || op == Op::TextWidth ||
           op == Op::PrintLine;
  }
};

class RecordingCanvas : public Canvas {
 public:
  // The reach model, when on: a 249 x 22 strip; italic reaches 3 pixels further right, face
  // "wide" 500 further, face "tall" 20 further down, bold 1 further down.
  bool reachOn = false;
  float reachRight = 249.0f;
  float reachBottom = 22.0f;
  // When set, every character has this width (before the bold pixel).
  std::optional<float> fixedWidth;
  // The shaping model, when on: Hebrew and Arabic letters, combining diacritics and the zero
  // width joiner are not simple.
  bool shapingOn = false;

  Attributes attributes;
  // ScaleMode() and PixelReach() are const in the interface, and are counted all the same.
  mutable std::vector<Call> calls;
  mutable int reachQueries = 0;

  // All widths are multiples of 0.25, which binary floats represent exactly, so sums of ordinary
  // length carry no rounding error and positions can be compared with ==. For example "a" is 97,
  // 97 % 5 is 2, and the width is 5.5.
  static float BaseWidth(char16_t c) {
    switch (c) {
      case u'H':
        return 8.0f;
      case u'i':
        return 3.0f;
      case u'A':
        return 7.0f;
      case u'B':
        return 7.0f;
      case u'\n':
        return 2.5f;
      default:
        return 4.0f + static_cast<float>(c % 5) * 0.75f;
    }
  }

  // The bold pixel is added once per call, not per character: bold "Hi" measures 12 in one call,
  // but 9 + 4 = 13 in two. How the text is split into calls therefore shows up in the pen
  // positions.
  float WidthOf(std::u16string_view text) const {
    float w = 0.0f;
    for (char16_t c : text) w += fixedWidth ? *fixedWidth : BaseWidth(c);
    return w + (attributes.bold ? 1.0f : 0.0f);
  }

  // Takes the attributes as a parameter so that it also works for a recorded call. The extras add
  // up: italic "wide" reaches 249 + 3 + 500 = 752, and bold "tall" goes down to 22 + 20 + 1 = 43.
  // Colour plays no part.
  Reach ReachFor(const Attributes& a) const {
    Reach r{reachRight, reachBottom};
    if (a.italic) r.right += 3.0f;
    if (a.fontName == u"wide") r.right += 500.0f;
    if (a.fontName == u"tall") r.bottom += 20.0f;
    if (a.bold) r.bottom += 1.0f;
    return r;
  }

  // Judges a print by its starting point and the attributes it was made with, whether or not
  // reachOn is set, so a full render can be filtered down to what a limited one must contain. Both
  // bounds are exclusive: in a plain face x = 248.75 is visible and x = 249 is not.
  bool Visible(const Call& print) const {
    const Reach r = ReachFor(print.attributes);
    return print.x < r.right && print.y < r.bottom;
  }

  std::vector<Call> Prints() const {
    std::vector<Call> out;
    for (const Call& c : calls) {
      if (c.op == Call::Op::Print) out.push_back(c);
    }
    return out;
  }
  std::vector<Call> Lines() const {
    std::vector<Call> out;
    for (const Call& c : calls) {
      if (c.op == Call::Op::PrintLine) out.push_back(c);
    }
    return out;
  }
  std::vector<Call> NonDrawing() const {
    std::vector<Call> out;
    for (const Call& c : calls) {
      if (!c.IsDrawing()) out.push_back(c);
    }
    return out;
  }
  int Count(Call::Op op) const {
    int n = 0;
    for (const Call& c : calls) n += c.op == op ? 1 : 0;
    return n;
  }

  // Canvas
  ScaleUnit ScaleMode() const override {
    calls.push_back(Make(Call::Op::ReadScaleMode));
    return static_cast<ScaleUnit>(attributes.scaleMode);
  }
  void SetScaleMode(ScaleUnit mode) override {
    attributes.scaleMode = static_cast<int>(mode);
    Record(Call::Op::SetScaleMode, attributes.scaleMode);
  }
  void SetFontName(std::u16string_view name) override {
    attributes.fontName = name;
    Record(Call::Op::SetFontName, 0, name);
  }
  void SetFontSize(float points) override {
    attributes.fontSize = points;
    Record(Call::Op::SetFontSize, points);
  }
  void SetFontBold(bool on) override {
    attributes.bold = on;
    Record(Call::Op::SetFontBold, on);
  }
  void SetFontItalic(bool on) override {
    attributes.italic = on;
    Record(Call::Op::SetFontItalic, on);
  }
  void SetFontUnderline(bool on) override {
    attributes.underline = on;
    Record(Call::Op::SetFontUnderline, on);
  }
  void SetFontStrikethru(bool on) override {
    attributes.strikethru = on;
    Record(Call::Op::SetFontStrikethru, on);
  }
  void SetAutoRedraw(bool on) override {
    attributes.autoRedraw = on;
    Record(Call::Op::SetAutoRedraw, on);
  }
  void SetForeColor(std::uint32_t color) override {
    attributes.foreColor = color;
    Record(Call::Op::SetForeColor, color);
  }
  void Cls() override {
    currentX_ = currentY_ = 0.0f;
    Record(Call::Op::Cls, 0);
  }
  void SetCurrentX(float x) override {
    currentX_ = x;
    Record(Call::Op::SetCurrentX, x);
  }
  void SetCurrentY(float y) override {
    currentY_ = y;
    Record(Call::Op::SetCurrentY, y);
  }
  void Print(std::u16string_view text) override {
    Record(Call::Op::Print, 0, text);
    // Like a picture box, Print moves the text position (to the next line).
    currentX_ = 0.0f;
    currentY_ += 16.0f;
  }
  float TextWidth(std::u16string_view text) override {
    const float w = WidthOf(text);
    Record(Call::Op::TextWidth, w, text);
    return w;
  }
  bool IsSimple(std::u16string_view character) override {
    if (!shapingOn) return true;
    for (char16_t c : character) {
      if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0x0300 && c <= 0x036F) || c == 0x200D) return false;
    }
    return true;
  }
  void PrintLine(std::u16string_view text, std::span<const TextSpan> spans) override {
    Call call = Make(Call::Op::PrintLine, 0, text);
    for (const TextSpan& span : spans) {
      const TextStyle& s = span.style;
      call.spans.push_back(
          {span.from, std::u16string(s.face), s.bold, s.italic, s.underline, s.strikethru, s.color, s.shift});
    }
    calls.push_back(std::move(call));
    currentX_ = 0.0f;
    currentY_ += 16.0f;
  }

  // The window the canvas belongs to; a pump may close it.
  bool loaded = true;
  bool IsLoaded() const override { return loaded; }

  std::optional<Reach> PixelReach() const override {
    // Queries are counted apart from the call list, so that recordings with and without a reach
    // stay comparable.
    ++reachQueries;
    if (!reachOn) return std::nullopt;
    return ReachFor(attributes);
  }

  // The calls as short lines, for tables of expected calls.
  std::vector<std::string> Log() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(Describe(c));
    return out;
  }

  static std::string Narrow(std::u16string_view text) {
    std::string s;
    for (char16_t c : text) {
      if (c >= 0x20 && c < 0x7F) {
        s.push_back(static_cast<char>(c));
      } else {
        char buf[12];
        std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
        s += buf;
      }
    }
    return s;
  }

  // Nine significant digits tell any two different floats apart, while short values stay short:
  // 5.5 prints as "5.5".
  static std::string Number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
  }

  // Red is the lowest byte, so 0x0000FF gives RGB(255,0,0). The top byte is not printed, so the
  // initial 0xFFFFFFFF reads like white.
  static std::string Rgb(std::uint32_t c) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "RGB(%u,%u,%u)", c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu);
    return buf;
  }

  // Face, size, styles and colour, as "Arial 10 B I U S RGB(...)".
  static std::string Font(const Attributes& a) {
    std::string s = Narrow(a.fontName) + " " + Number(a.fontSize);
    if (a.bold) s += " B";
    if (a.italic) s += " I";
    if (a.underline) s += " U";
    if (a.strikethru) s += " S";
    return s + " " + Rgb(a.foreColor);
  }

  // A span's style, as Font writes attributes: "arial B U RGB(...)", and the shift when set.
  static std::string SpanStyle(const Call::Span& span) {
    std::string s = Narrow(span.face);
    if (span.bold) s += " B";
    if (span.italic) s += " I";
    if (span.underline) s += " U";
    if (span.strikethru) s += " S";
    s += " " + Rgb(span.color);
    if (span.shift != 0) s += " shift " + std::to_string(span.shift);
    return s;
  }

  static std::string Describe(const Call& c) {
    switch (c.op) {
      case Call::Op::ReadScaleMode:
        return "ScaleMode?";
      case Call::Op::SetScaleMode:
        return "ScaleMode=" + Number(c.number);
      case Call::Op::SetFontName:
        return "FontName=" + Narrow(c.text);
      case Call::Op::SetFontSize:
        return "FontSize=" + Number(c.number);
      case Call::Op::SetFontBold:
        return std::string("FontBold=") + (c.number != 0 ? "on" : "off");
      case Call::Op::SetFontItalic:
        return std::string("FontItalic=") + (c.number != 0 ? "on" : "off");
      case Call::Op::SetFontUnderline:
        return std::string("FontUnderline=") + (c.number != 0 ? "on" : "off");
      case Call::Op::SetFontStrikethru:
        return std::string("FontStrikethru=") + (c.number != 0 ? "on" : "off");
      case Call::Op::SetAutoRedraw:
        return std::string("AutoRedraw=") + (c.number != 0 ? "on" : "off");
      case Call::Op::SetForeColor:
        return "ForeColor=" + Rgb(static_cast<std::uint32_t>(c.number));
      case Call::Op::Cls:
        return "Cls";
      case Call::Op::SetCurrentX:
        return "CurrentX=" + Number(c.number);
      case Call::Op::SetCurrentY:
        return "CurrentY=" + Number(c.number);
      case Call::Op::Print:
        return "Print " + Narrow(c.text) + " at (" + Number(c.x) + "," + Number(c.y) + ") " +
               Font(c.attributes);
      case Call::Op::TextWidth:
        return "TextWidth " + Narrow(c.text) + " = " + Number(c.number);
      case Call::Op::PrintLine: {
        std::string s = "PrintLine " + Narrow(c.text) + " at (" + Number(c.x) + "," + Number(c.y) + ")";
        for (const Call::Span& span : c.spans)
          s += " | " + std::to_string(span.from) + ": " + SpanStyle(span);
        return s;
      }
    }
    return "?";
  }

 private:
  Call Make(Call::Op op, double number = 0, std::u16string_view text = {}) const {
    return Call{op, std::u16string(text), number, currentX_, currentY_, attributes, {}};
  }
  void Record(Call::Op op, double number, std::u16string_view text = {}) {
    calls.push_back(Make(op, number, text));
  }

  float currentX_ = 0.0f;
  float currentY_ = 0.0f;
};

}  // namespace huesway::test
