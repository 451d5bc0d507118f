// The markup preview renderer: line-break pre-pass, tag scan, drawing and colour digits.
#include "RenderPreview.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "FadeSettings.h"
#include "TextCase.h"

namespace huesway {
namespace {

constexpr std::size_t kNone = std::u16string_view::npos;
constexpr float kLineOrigin = 2.0f;
constexpr std::int64_t kLinePitch = 16;
constexpr std::size_t kColorDigits = 6;

void Pump(const EventPump& pump) {
  if (pump) pump();
}

// ---------------------------------------------------------------------------------------
// ReplaceAll

// One unit cannot be re-formed by a replacement: the prefix before the leftmost occurrence
// holds none, the replacement holds none (contract), and the rest is unchanged, so the next
// leftmost occurrence is simply the next one of the original text.
std::u16string ReplaceUnit(const std::u16string& source, char16_t find, std::u16string_view replacement,
                           const EventPump& pump) {
  const auto count = static_cast<std::size_t>(std::count(source.begin(), source.end(), find));
  std::u16string out;
  out.reserve(source.size() - count + count * replacement.size());
  std::size_t from = 0;
  for (std::size_t pos = source.find(find); pos != kNone; pos = source.find(find, from)) {
    Pump(pump);
    out.append(source, from, pos - from);
    out.append(replacement);
    from = pos + 1;
  }
  out.append(source, from, kNone);
  return out;
}

// The general case, as a stack: out is the finished front of the text, which holds no
// occurrence, with the matcher's state after each of its units; the units still to come are
// the pending replacements (innermost last) and then the rest of the source. Occurrences all
// have the same length, so the first one the matcher completes is the leftmost of the whole
// text; it is popped off out and the replacement is read next, so that anything it forms
// with the text before or after it is found as well.
std::u16string ReplaceRescanning(const std::u16string& source, std::u16string_view find,
                                 std::u16string_view replacement, const EventPump& pump) {
  const std::size_t m = find.size();
  // Knuth-Morris-Pratt failure function: fail[k] is the length of the longest proper border
  // of find's first k + 1 units.
  std::vector<std::size_t> fail(m, 0);
  for (std::size_t k = 1, b = 0; k < m; ++k) {
    while (b > 0 && find[k] != find[b]) b = fail[b - 1];
    if (find[k] == find[b]) ++b;
    fail[k] = b;
  }

  std::u16string out;
  out.reserve(source.size());
  std::vector<std::size_t> state;  // matched length after out[k], always below m
  state.reserve(source.size());
  std::vector<std::size_t> pending;  // read offsets into replacement, innermost last
  std::size_t next = 0;              // read offset into source

  for (;;) {
    char16_t c;
    while (!pending.empty() && pending.back() == replacement.size()) pending.pop_back();
    if (!pending.empty()) {
      c = replacement[pending.back()++];
    } else if (next < source.size()) {
      c = source[next++];
    } else {
      break;
    }
    std::size_t s = state.empty() ? 0 : state.back();
    while (s > 0 && find[s] != c) s = fail[s - 1];
    if (find[s] == c) ++s;
    if (s < m) {
      out.push_back(c);
      state.push_back(s);
      continue;
    }
    // c completes the leftmost occurrence: its first m - 1 units are the end of out.
    Pump(pump);
    out.resize(out.size() - (m - 1));
    state.resize(state.size() - (m - 1));
    while (!pending.empty() && pending.back() == replacement.size()) pending.pop_back();  // spent
    if (!replacement.empty()) pending.push_back(0);
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Tags

enum class TagKind {
  Underline,
  NoUnderline,
  Strikethru,
  NoStrikethru,
  Bold,
  NoBold,
  Italic,
  NoItalic,
  Sup,
  NoSup,
  Sub,
  NoSub,
  Color,
  Face,
  Ignored,
};

struct TagEntry {
  std::u16string_view text;
  TagKind kind;
};

// The tag table, in its order; compared whole with the lower-cased tag text.
constexpr TagEntry kTagTable[] = {
    {u"u", TagKind::Underline},     {u"/u", TagKind::NoUnderline}, {u"s", TagKind::Strikethru},
    {u"/s", TagKind::NoStrikethru}, {u"b", TagKind::Bold},         {u"/b", TagKind::NoBold},
    {u"i", TagKind::Italic},        {u"/i", TagKind::NoItalic},    {u"sup", TagKind::Sup},
    {u"/sup", TagKind::NoSup},      {u"sub", TagKind::Sub},        {u"/sub", TagKind::NoSub},
};
constexpr std::size_t kLongestEntry = 4;
constexpr std::u16string_view kColorPrefix = u"font color";
constexpr std::u16string_view kFacePrefix = u"font face";

// Whether text starts with prefix (lower-case) once lower-cased.
bool StartsWithLowered(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k) {
    if (LowerCaseUnit(text[k]) != prefix[k]) return false;
  }
  return true;
}

// What a tag does. Only the first ten units of its text decide it (no entry and neither
// prefix is longer), so only those are lower-cased, and only as far as needed.
TagKind ClassifyTag(std::u16string_view tagText) {
  if (tagText.size() <= kLongestEntry) {
    // Too short for either prefix.
    char16_t head[kLongestEntry];
    for (std::size_t k = 0; k < tagText.size(); ++k) head[k] = LowerCaseUnit(tagText[k]);
    const std::u16string_view lowered(head, tagText.size());
    for (const TagEntry& entry : kTagTable) {
      if (lowered == entry.text) return entry.kind;
    }
    return TagKind::Ignored;
  }
  // The two prefix tests are independent in the Part, but no text passes both.
  if (StartsWithLowered(tagText, kColorPrefix)) return TagKind::Color;
  if (StartsWithLowered(tagText, kFacePrefix)) return TagKind::Face;
  return TagKind::Ignored;
}

// Whether a tag can change where a later character lands or what the canvas's reach is for
// it: every style and shift tag and the face tag. The colour changes neither.
bool ChangesGeometry(TagKind kind) { return kind != TagKind::Color && kind != TagKind::Ignored; }

// HexToNumber of at most two digits: a whole number from 0 to 255.
int ToChannel(float value) { return static_cast<int>(value); }

// ---------------------------------------------------------------------------------------
// The scan

struct Token {
  enum class Kind { Character, Tag, LineBreak };
  Kind kind;
  std::size_t next;             // index after the token
  std::u16string_view tagText;  // Tag: the units between "<" and ">", not lower-cased
};

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Splits the working text into the scan's steps. Asked at increasing indices, an instance
// answers from its last search for ">", which keeps a whole scan linear, also over many
// unterminated "<".
class Scanner {
 public:
  explicit Scanner(std::u16string_view text) : text_(text) {}

  Token At(std::size_t i) {
    const char16_t c = text_[i];
    if (c == u'<') {
      const std::size_t g = FindClose(i + 1);
      if (g != kNone) return {Token::Kind::Tag, g + 1, text_.substr(i + 1, g - i - 1)};
      // No ">" after it: the "<" is an ordinary character.
    } else if (c == u'+' && text_.substr(i, kLineBreakMarker.size()) == kLineBreakMarker) {
      return {Token::Kind::LineBreak, i + kLineBreakMarker.size(), {}};
    }
    const bool pair = IsHighSurrogate(c) && i + 1 < text_.size() && IsLowSurrogate(text_[i + 1]);
    return {Token::Kind::Character, i + (pair ? 2 : 1), {}};
  }

 private:
  std::size_t FindClose(std::size_t from) {
    // The last answer holds while from has not passed it (a failed search holds for good).
    if (!searched_ || from < searchedFrom_ || (found_ != kNone && from > found_)) {
      searched_ = true;
      searchedFrom_ = from;
      found_ = text_.find(u'>', from);
    }
    return found_;
  }

  std::u16string_view text_;
  bool searched_ = false;
  std::size_t searchedFrom_ = 0;
  std::size_t found_ = kNone;
};

// One render's state, created afresh for every call.
//
// Skipping. Once a character cannot touch a pixel of the canvas (its left edge at or right of
// the reach, or its top at or below it), no later character of its line can either, as long
// as no style, face or shift tag comes between: they start no further left (widths are never
// negative), on the same row, in the same font, for which the reach is the same. So from that
// character on the line is held back: nothing is printed, measured or asked. Tags still act.
// Should a tag that may change that come with a character after it on the line, the held-back
// characters are measured then, before the tag acts and in the font they were in (only
// colours can have changed since), so that the pen stands exactly where a full render has it.
class Renderer {
 public:
  Renderer(Canvas& canvas, std::u16string_view text)
      : canvas_(canvas), text_(text), scanner_(text), catchUp_(text), lookahead_(text) {}

  void Run() {
    for (std::size_t i = 0; i < text_.size();) {
      const Token token = scanner_.At(i);
      switch (token.kind) {
        case Token::Kind::Tag:
          ApplyTag(token, i);
          break;
        case Token::Kind::LineBreak:
          BreakLine();
          break;
        case Token::Kind::Character:
          Draw(i, text_.substr(i, token.next - i));  // one unit, or a surrogate pair
          break;
      }
      i = token.next;
    }
  }

 private:
  void BreakLine() {
    lineTop_ += kLinePitch;
    penAdvance_ = 0.0f;
    heldBackFrom_ = kNone;  // what was held back is never needed
  }

  void Draw(std::size_t i, std::u16string_view character) {
    if (heldBackFrom_ != kNone) return;
    const auto y = static_cast<float>(lineTop_ + shift_);
    const float x = kLineOrigin + penAdvance_;
    if (const std::optional<Canvas::Reach> reach = canvas_.PixelReach()) {
      if (x >= reach->right || y >= reach->bottom) {
        heldBackFrom_ = i;
        return;
      }
    }
    canvas_.SetCurrentY(y);
    canvas_.SetCurrentX(x);
    canvas_.Print(character);
    penAdvance_ += canvas_.TextWidth(character);
  }

  // Measures the held-back characters, from heldBackFrom_ up to the tag at end. Only colour
  // and ignored tags lie between (anything else would have caught up already, or has no
  // character after it on the line), so the font is the one they were held back in.
  void CatchUp(std::size_t end) {
    for (std::size_t j = heldBackFrom_; j < end;) {
      const Token token = catchUp_.At(j);
      if (token.kind == Token::Kind::Character)
        penAdvance_ += canvas_.TextWidth(text_.substr(j, token.next - j));
      j = token.next;
    }
    heldBackFrom_ = kNone;
  }

  // Whether a character comes at or after index from before the end of its line. The answer
  // is kept: it holds for every later index up to the character found or the line's end, so
  // that the scans never overlap and stay linear in all.
  bool CharacterFollows(std::size_t from) {
    if (!(followsKnown_ && from >= followsFrom_ && from <= followsUntil_)) {
      followsKnown_ = true;
      followsFrom_ = from;
      followsFound_ = false;
      std::size_t j = from;
      while (j < text_.size()) {
        const Token token = lookahead_.At(j);
        if (token.kind == Token::Kind::Character) {
          followsFound_ = true;
          break;
        }
        if (token.kind == Token::Kind::LineBreak) break;
        j = token.next;
      }
      followsUntil_ = j;
    }
    return followsFound_;
  }

  void ApplyTag(const Token& token, std::size_t i) {
    const TagKind kind = ClassifyTag(token.tagText);
    if (heldBackFrom_ != kNone && ChangesGeometry(kind) && CharacterFollows(token.next)) CatchUp(i);
    switch (kind) {
      case TagKind::Underline:
        canvas_.SetFontUnderline(true);
        break;
      case TagKind::NoUnderline:
        canvas_.SetFontUnderline(false);
        break;
      case TagKind::Strikethru:
        canvas_.SetFontStrikethru(true);
        break;
      case TagKind::NoStrikethru:
        canvas_.SetFontStrikethru(false);
        break;
      case TagKind::Bold:
        canvas_.SetFontBold(true);
        break;
      case TagKind::NoBold:
        canvas_.SetFontBold(false);
        break;
      case TagKind::Italic:
        canvas_.SetFontItalic(true);
        break;
      case TagKind::NoItalic:
        canvas_.SetFontItalic(false);
        break;
      case TagKind::Sup:
        shift_ = -1;
        break;
      case TagKind::NoSup:
        shift_ = 0;
        break;
      case TagKind::Sub:
        shift_ = 1;
        break;
      case TagKind::NoSub:
        shift_ = 0;
        break;
      case TagKind::Color:
        ApplyColor(token.tagText);
        break;
      case TagKind::Face:
        ApplyFace(token.tagText);
        break;
      case TagKind::Ignored:
        break;
    }
  }

  // Colour tag: the up to six units after the first "#" (with none, the first six of the tag
  // text), as red from the first two, green from the third and fourth as far as they exist,
  // blue from the last two. Lower-casing keeps every position, and no unit lower-cases to
  // "#", so the raw text is searched.
  void ApplyColor(std::u16string_view tagText) {
    const std::size_t hash = tagText.find(u'#');
    const std::u16string_view raw = tagText.substr(hash == kNone ? 0 : hash + 1, kColorDigits);
    char16_t lowered[kColorDigits];
    for (std::size_t k = 0; k < raw.size(); ++k) lowered[k] = LowerCaseUnit(raw[k]);
    const std::u16string_view digits(lowered, raw.size());
    const float red = HexToNumber(digits.substr(0, 2));
    const float green = HexToNumber(digits.substr(std::min<std::size_t>(2, digits.size()), 2));
    const float blue = HexToNumber(digits.substr(digits.size() - std::min<std::size_t>(2, digits.size())));
    canvas_.SetForeColor(ColorValue(ToChannel(red), ToChannel(green), ToChannel(blue)));
  }

  // Face tag: the lower-cased name after the first double quote up to the next one or the
  // end; with no double quote, the whole tag text.
  void ApplyFace(std::u16string_view tagText) {
    LowerCaseInto(tagText, lowered_);
    const std::u16string_view text(lowered_);
    const std::size_t quote = text.find(u'"');
    const std::size_t start = quote == kNone ? 0 : quote + 1;
    const std::size_t end = text.find(u'"', start);
    canvas_.SetFontName(text.substr(start, end == kNone ? kNone : end - start));
  }

  Canvas& canvas_;
  std::u16string_view text_;
  // Each scan has its own scanner, so that each keeps asking at increasing indices.
  Scanner scanner_;
  Scanner catchUp_;
  Scanner lookahead_;
  std::u16string lowered_;

  float penAdvance_ = 0.0f;
  std::int64_t lineTop_ = 0;
  std::int64_t shift_ = 0;

  std::size_t heldBackFrom_ = kNone;  // the first held-back character of the line, if any
  bool followsKnown_ = false;         // CharacterFollows's last answer, for [from, until]
  std::size_t followsFrom_ = 0;
  std::size_t followsUntil_ = 0;
  bool followsFound_ = false;
};

// Puts the saved scale mode back when an exception leaves the render.
class ScaleModeRestorer {
 public:
  ScaleModeRestorer(Canvas& canvas, ScaleUnit mode) : canvas_(canvas), mode_(mode) {}
  ScaleModeRestorer(const ScaleModeRestorer&) = delete;
  ScaleModeRestorer& operator=(const ScaleModeRestorer&) = delete;
  ~ScaleModeRestorer() {
    if (!armed_) return;
    try {
      canvas_.SetScaleMode(mode_);
    } catch (...) {
      // Already unwinding from the canvas's own failure; the first exception is the one to see.
    }
  }

  void Restore() {
    armed_ = false;
    canvas_.SetScaleMode(mode_);
  }

 private:
  Canvas& canvas_;
  ScaleUnit mode_;
  bool armed_ = true;
};

}  // namespace

void RenderPreview(Canvas& canvas, std::u16string_view markup, const EventPump& pump) {
  // 1. Pre-pass. Without a carriage return it changes nothing and never yields.
  std::u16string working;
  std::u16string_view text = markup;
  if (markup.find(u'\r') != kNone) {
    working = ReplaceAll(markup, u"\r", kLineBreakMarker, pump);
    text = working;
  }

  // 2. Pixels for the render.
  const ScaleUnit savedScaleMode = canvas.ScaleMode();
  canvas.SetScaleMode(ScaleUnit::Pixels);
  ScaleModeRestorer restorer(canvas, savedScaleMode);

  // 3 and 4. The pen starts in the Renderer; the canvas is reset in the Part's order.
  canvas.SetFontName(u"Arial");
  canvas.SetFontSize(10.0f);
  canvas.SetFontBold(false);
  canvas.SetFontItalic(false);
  canvas.SetFontUnderline(false);
  canvas.SetFontStrikethru(false);
  canvas.SetAutoRedraw(true);
  canvas.SetForeColor(0);
  canvas.Cls();

  // 5. The scan.
  Renderer(canvas, text).Run();

  // 6.
  restorer.Restore();
}

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view find, std::u16string_view replacement,
                          const EventPump& pump) {
  if (find.empty() || replacement.find(find) != kNone) return std::u16string(text);  // contract broken
  if (text.find(find) == kNone) return std::u16string(text);
  // Copies, read after the pumps: they may change whatever the views look at.
  const std::u16string source(text);
  const std::u16string replacementCopy(replacement);
  if (find.size() == 1) return ReplaceUnit(source, find[0], replacementCopy, pump);
  return ReplaceRescanning(source, std::u16string(find), replacementCopy, pump);
}

float HexToNumber(std::u16string_view text) {
  if (text.size() > 8) text = text.substr(text.size() - 8);
  float value = 0.0f;
  double power = 1.0;  // 16^(length - i), exact for up to eight digits
  for (std::size_t i = text.size(); i >= 1; --i) {
    // Upper-casing: a to f become A to F. No other unit has a simple upper-case form among
    // the hex digits, and everything else counts 0 either way.
    char16_t c = text[i - 1];
    if (c >= u'a' && c <= u'f') c = static_cast<char16_t>(c - 32);
    value =
        static_cast<float>(static_cast<double>(value) + power * HexDigitValue(std::u16string_view(&c, 1)));
    power *= 16.0;
  }
  return value;
}

std::int16_t HexDigitValue(std::u16string_view text) {
  if (text.size() != 1) return 0;
  const char16_t c = text[0];
  if (c >= u'0' && c <= u'9') return static_cast<std::int16_t>(c - u'0');
  if (c >= u'A' && c <= u'F') return static_cast<std::int16_t>(c - u'A' + 10);
  return 0;
}

}  // namespace huesway
