// The markup preview renderer: tag scan, tag actions, and holding back what cannot show.
#include "RenderPreview.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Characters.h"
#include "FadeSettings.h"
#include "HexDigits.h"
#include "ReplaceAll.h"
#include "TextCase.h"

namespace huesway {
namespace {

constexpr std::size_t kNone = std::u16string_view::npos;
constexpr float kLineOrigin = 2.0f;
constexpr std::int64_t kLinePitch = 16;
constexpr std::size_t kColorDigits = 6;
constexpr std::u16string_view kResetFace = u"Arial";

// Whether the units of text from position on begin with piece, compared as bytes.
bool StartsAt(std::u16string_view text, std::size_t position, std::u16string_view piece) {
  return text.size() - position >= piece.size() &&
         std::memcmp(text.data() + position, piece.data(), piece.size() * sizeof(char16_t)) == 0;
}

// HexToInteger of the two units high, low.
std::int32_t HexPair(char16_t high, char16_t low) { return HexUnitValue(high) * 16 + HexUnitValue(low); }

// Whether text holds the unit anywhere. Blocks of units are compared whole, which compilers
// turn into vector compares: the question is asked of the whole markup before every render.
bool ContainsUnit(std::u16string_view text, char16_t unit) {
  constexpr std::size_t kBlock = 32;
  const char16_t* units = text.data();
  std::size_t i = 0;
  for (; i + kBlock <= text.size(); i += kBlock) {
    unsigned found = 0;
    for (std::size_t k = 0; k < kBlock; ++k) found |= units[i + k] == unit ? 1u : 0u;
    if (found != 0) return true;
  }
  for (; i < text.size(); ++i) {
    if (units[i] == unit) return true;
  }
  return false;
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
// The tags FadeText writes around every character.
constexpr std::u16string_view kGeneratedColorOpen = u"<Font Color=#";
constexpr std::size_t kGeneratedColorTagLength = kGeneratedColorOpen.size() + kColorDigits + 1;
constexpr std::u16string_view kGeneratedClose = u"</font>";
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
  // No text starts with both prefixes, so the first that matches decides.
  if (StartsWithLowered(tagText, kColorPrefix)) return TagKind::Color;
  if (StartsWithLowered(tagText, kFacePrefix)) return TagKind::Face;
  return TagKind::Ignored;
}

// Whether a tag can change where a later character lands or what the canvas's reach is for
// it: every style and shift tag and the face tag. The colour changes neither.
bool ChangesGeometry(TagKind kind) { return kind != TagKind::Color && kind != TagKind::Ignored; }

// ---------------------------------------------------------------------------------------
// The scan

struct Token {
  enum class Kind { Character, Tag, LineBreak };
  Kind kind;
  std::size_t next;             // index after the token
  std::u16string_view tagText;  // Tag: the units between "<" and ">", not lower-cased
};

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
    return {Token::Kind::Character, i + CharacterUnits(text_, i), {}};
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

// ---------------------------------------------------------------------------------------
// Holding back

// The rest of a line that cannot reach the canvas's pixels. Once a character cannot touch a
// pixel (its left edge at or right of the reach, or its top at or below it), no later
// character of its line can either, as long as no style, face or shift tag comes between:
// they start no further left (widths are never negative), on the same row, in the same font,
// for which the reach is the same. So from that character on the line is held back: nothing
// is printed, measured or asked. Tags still act. Should a tag that may change that come with
// a character after it on the line, the held-back characters are measured then, before the
// tag acts and in the font they were in (only colours can have changed since), so that the
// pen stands exactly where a full render has it.
class HeldBackText {
 public:
  explicit HeldBackText(std::u16string_view text) : text_(text), catchUp_(text), lookahead_(text) {}

  bool Holding() const { return from_ != kNone; }
  void HoldFrom(std::size_t i) { from_ = i; }
  // At a line break: what was held back is never needed.
  void Drop() { from_ = kNone; }

  // Whether the held-back characters must be measured before a tag of this kind, ending at
  // next, acts.
  bool MustCatchUp(TagKind kind, std::size_t next) {
    return Holding() && ChangesGeometry(kind) && CharacterFollows(next);
  }

  // Adds the widths of the held-back characters up to the tag at end to pen, one by one, as
  // drawing them would have, and holds nothing back any more. Only colour and ignored tags lie
  // between (anything else would have caught up already, or has no character after it on the
  // line), so the font is the one they were held back in.
  float CatchUp(std::size_t end, Canvas& canvas, float pen) {
    for (std::size_t j = from_; j < end;) {
      const Token token = catchUp_.At(j);
      if (token.kind == Token::Kind::Character) pen += canvas.TextWidth(text_.substr(j, token.next - j));
      j = token.next;
    }
    from_ = kNone;
    return pen;
  }

 private:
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

  std::u16string_view text_;
  // Each scan has its own scanner, so that each keeps asking at increasing indices.
  Scanner catchUp_;
  Scanner lookahead_;
  std::size_t from_ = kNone;   // the first held-back character of the line, if any
  bool followsKnown_ = false;  // CharacterFollows's last answer, for [from, until]
  std::size_t followsFrom_ = 0;
  std::size_t followsUntil_ = 0;
  bool followsFound_ = false;
};

// ---------------------------------------------------------------------------------------
// The render

// One render's state, created afresh for every call.
//
// A line whose characters are all simple (Canvas::IsSimple) is drawn character by character at
// the pen. Any other line is one text for the bidirectional order and for shaping: its
// characters are gathered with the style each was read in (the tags still write the canvas's
// attributes as they come) and handed to the canvas whole at the line's end.
class Renderer {
 public:
  Renderer(Canvas& canvas, std::u16string_view text)
      : canvas_(canvas), text_(text), scanner_(text), lookahead_(text), heldBack_(text) {
    style_.face = kResetFace;
  }

  void Run() {
    wholeLine_ = LineNeedsShaping(0);
    for (std::size_t i = 0; i < text_.size();) {
      // The two tags of every element FadeText writes, spelt as it spells them, are known at
      // sight; any other spelling takes the general way, to the same effect.
      if (const std::size_t generated = GeneratedTagLength(i)) {
        if (generated == kGeneratedColorTagLength)
          ApplyColorDigits(text_.substr(i + kGeneratedColorOpen.size(), kColorDigits));
        // The closing tag's text "/font" matches nothing and is ignored.
        i += generated;
        continue;
      }
      const Token token = scanner_.At(i);
      switch (token.kind) {
        case Token::Kind::Tag:
          OnTag(token, i);
          break;
        case Token::Kind::LineBreak:
          BreakLine();
          wholeLine_ = LineNeedsShaping(token.next);
          break;
        case Token::Kind::Character:
          Draw(i, text_.substr(i, token.next - i));  // one unit, or a surrogate pair
          break;
      }
      i = token.next;
    }
    FlushLine();
  }

 private:
  // The length of the colour or closing tag FadeText writes when one starts at i, else 0.
  std::size_t GeneratedTagLength(std::size_t i) const {
    if (text_[i] != u'<') return 0;
    if (IsGeneratedColorTag(i)) return kGeneratedColorTagLength;
    if (StartsAt(text_, i, kGeneratedClose)) return kGeneratedClose.size();
    return 0;
  }

  // Whether a character of the line starting at from is not simple. Only a unit beyond ASCII
  // can be one, so without such a unit ahead the line is not scanned twice.
  bool LineNeedsShaping(std::size_t from) {
    if (!nonAsciiKnown_ || (nonAscii_ != kNone && nonAscii_ < from)) {
      nonAsciiKnown_ = true;
      nonAscii_ = from;
      while (nonAscii_ < text_.size() && text_[nonAscii_] < 0x80) ++nonAscii_;
      if (nonAscii_ == text_.size()) nonAscii_ = kNone;
    }
    if (nonAscii_ == kNone) return false;
    for (std::size_t j = from; j < text_.size();) {
      if (const std::size_t generated = GeneratedTagLength(j)) {
        j += generated;
        continue;
      }
      const Token token = lookahead_.At(j);
      if (token.kind == Token::Kind::LineBreak) return false;
      if (token.kind == Token::Kind::Character && text_[j] >= 0x80 &&
          !canvas_.IsSimple(text_.substr(j, token.next - j)))
        return true;
      j = token.next;
    }
    return false;
  }

  void Gather(std::u16string_view character) {
    if (spans_.empty() || spans_.back().style != style_) spans_.push_back({line_.size(), style_});
    line_ += character;
  }

  void FlushLine() {
    if (line_.empty()) return;
    canvas_.SetCurrentY(static_cast<float>(lineTop_));
    canvas_.SetCurrentX(kLineOrigin);
    canvas_.PrintLine(line_, spans_);
    line_.clear();
    spans_.clear();
  }

  // "<Font Color=#", six units none of which is ">", then ">": a tag whose text starts with
  // the colour prefix, whose first "#" has exactly those six units after it.
  bool IsGeneratedColorTag(std::size_t i) const {
    if (text_.size() - i < kGeneratedColorTagLength || !StartsAt(text_, i, kGeneratedColorOpen)) return false;
    const std::size_t digits = i + kGeneratedColorOpen.size();
    for (std::size_t k = digits; k < digits + kColorDigits; ++k) {
      if (text_[k] == u'>') return false;
    }
    return text_[digits + kColorDigits] == u'>';
  }

  void BreakLine() {
    FlushLine();
    lineTop_ += kLinePitch;
    penAdvance_ = 0.0f;
    heldBack_.Drop();
  }

  void Draw(std::size_t i, std::u16string_view character) {
    if (wholeLine_) {
      Gather(character);
      return;
    }
    if (heldBack_.Holding()) return;
    const auto y = static_cast<float>(lineTop_ + shift_);
    const float x = kLineOrigin + penAdvance_;
    if (const std::optional<Canvas::Reach> reach = canvas_.PixelReach()) {
      if (x >= reach->right || y >= reach->bottom) {
        heldBack_.HoldFrom(i);
        return;
      }
    }
    canvas_.SetCurrentY(y);
    canvas_.SetCurrentX(x);
    canvas_.Print(character);
    penAdvance_ += canvas_.TextWidth(character);
  }

  void OnTag(const Token& token, std::size_t i) {
    const TagKind kind = ClassifyTag(token.tagText);
    if (heldBack_.MustCatchUp(kind, token.next)) penAdvance_ = heldBack_.CatchUp(i, canvas_, penAdvance_);
    ApplyTag(kind, token.tagText);
  }

  // Every write of a style also goes into style_, the style gathered characters are read in.
  void SetStyle(bool TextStyle::*flag, void (Canvas::*write)(bool), bool on) {
    style_.*flag = on;
    (canvas_.*write)(on);
  }

  void SetShift(int shift) {
    shift_ = shift;
    style_.shift = shift;
  }

  void ApplyTag(TagKind kind, std::u16string_view tagText) {
    // clang-format off
    switch (kind) {
      case TagKind::Underline:    SetStyle(&TextStyle::underline, &Canvas::SetFontUnderline, true); break;
      case TagKind::NoUnderline:  SetStyle(&TextStyle::underline, &Canvas::SetFontUnderline, false); break;
      case TagKind::Strikethru:   SetStyle(&TextStyle::strikethru, &Canvas::SetFontStrikethru, true); break;
      case TagKind::NoStrikethru: SetStyle(&TextStyle::strikethru, &Canvas::SetFontStrikethru, false); break;
      case TagKind::Bold:         SetStyle(&TextStyle::bold, &Canvas::SetFontBold, true); break;
      case TagKind::NoBold:       SetStyle(&TextStyle::bold, &Canvas::SetFontBold, false); break;
      case TagKind::Italic:       SetStyle(&TextStyle::italic, &Canvas::SetFontItalic, true); break;
      case TagKind::NoItalic:     SetStyle(&TextStyle::italic, &Canvas::SetFontItalic, false); break;
      case TagKind::Sup:          SetShift(-1); break;
      case TagKind::NoSup:        SetShift(0); break;
      case TagKind::Sub:          SetShift(1); break;
      case TagKind::NoSub:        SetShift(0); break;
      case TagKind::Color:        ApplyColor(tagText); break;
      case TagKind::Face:         ApplyFace(tagText); break;
      case TagKind::Ignored:      break;
    }
    // clang-format on
  }

  void SetColor(std::uint32_t color) {
    style_.color = color;
    canvas_.SetForeColor(color);
  }

  // Colour tag: the up to six units after the first "#" (with none, the first six of the tag
  // text). Lower-casing keeps every position, and no unit lower-cases to "#", so the raw text
  // is searched.
  void ApplyColor(std::u16string_view tagText) {
    const std::size_t hash = tagText.find(u'#');
    ApplyColorDigits(tagText.substr(hash == kNone ? 0 : hash + 1, kColorDigits));
  }

  // Red from the first two digits, green from the third and fourth as far as they exist, blue
  // from the last two. HexToNumber reads lower-cased digits; the raw ones read the same, since
  // the only units that lower-case to a letter below 0x80 from beyond it become "i" and "k",
  // which count 0 either way.
  void ApplyColorDigits(std::u16string_view digits) {
    if (digits.size() == kColorDigits) {
      SetColor(ColorValue(HexPair(digits[0], digits[1]), HexPair(digits[2], digits[3]),
                          HexPair(digits[4], digits[5])));
      return;
    }
    const std::int32_t red = HexToInteger(digits.substr(0, 2));
    const std::int32_t green = HexToInteger(digits.substr(std::min<std::size_t>(2, digits.size()), 2));
    const std::int32_t blue =
        HexToInteger(digits.substr(digits.size() - std::min<std::size_t>(2, digits.size())));
    SetColor(ColorValue(red, green, blue));
  }

  // Face tag: the lower-cased name after the first double quote up to the next one or the
  // end; with no double quote, the whole tag text.
  void ApplyFace(std::u16string_view tagText) {
    LowerCaseInto(tagText, lowered_);
    const std::u16string_view text(lowered_);
    const std::size_t quote = text.find(u'"');
    const std::size_t start = quote == kNone ? 0 : quote + 1;
    const std::size_t end = text.find(u'"', start);
    const std::u16string_view face = text.substr(start, end == kNone ? kNone : end - start);
    canvas_.SetFontName(face);
    // Kept for the characters gathered in it; a deque's elements stay where they are.
    faces_.emplace_back(face);
    style_.face = faces_.back();
  }

  Canvas& canvas_;
  std::u16string_view text_;
  Scanner scanner_;
  // LineNeedsShaping's own, so that each scanner keeps asking at increasing indices.
  Scanner lookahead_;
  HeldBackText heldBack_;
  std::u16string lowered_;

  float penAdvance_ = 0.0f;
  std::int64_t lineTop_ = 0;
  std::int64_t shift_ = 0;

  // The style a character read now is drawn in, as the tags so far wrote it to the canvas.
  TextStyle style_;
  std::deque<std::u16string> faces_;
  // Whether the current line is handed over whole, and what it has gathered so far.
  bool wholeLine_ = false;
  std::u16string line_;
  std::vector<TextSpan> spans_;
  // The first unit beyond ASCII at or after the last line start asked about, or none.
  bool nonAsciiKnown_ = false;
  std::size_t nonAscii_ = kNone;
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

void ResetCanvas(Canvas& canvas) {
  canvas.SetFontName(kResetFace);
  canvas.SetFontSize(10.0f);
  canvas.SetFontBold(false);
  canvas.SetFontItalic(false);
  canvas.SetFontUnderline(false);
  canvas.SetFontStrikethru(false);
  canvas.SetAutoRedraw(true);
  canvas.SetForeColor(0);
  canvas.Cls();
}

}  // namespace

void RenderPreview(Canvas& canvas, std::u16string_view markup, const EventPump& pump) {
  // Without a carriage return the markup is scanned where it lies, uncopied.
  std::u16string working;
  std::u16string_view text = markup;
  if (ContainsUnit(markup, u'\r')) {
    const bool loaded = canvas.IsLoaded();
    working = ReplaceAll(markup, u"\r", kLineBreakMarker, pump);
    if (loaded && !canvas.IsLoaded()) return;
    text = working;
  }

  const ScaleUnit savedScaleMode = canvas.ScaleMode();
  canvas.SetScaleMode(ScaleUnit::Pixels);
  ScaleModeRestorer restorer(canvas, savedScaleMode);
  ResetCanvas(canvas);
  Renderer(canvas, text).Run();
  restorer.Restore();
}

}  // namespace huesway
