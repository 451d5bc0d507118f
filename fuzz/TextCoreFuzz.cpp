// libFuzzer target for the markup box's text core: a run of edits, moves, selections, undos,
// width and font changes decoded from the input, each checked against a reference model (a
// plain string, a layout made from scratch, grapheme clusters found by a forward pass over the
// whole text) and the core's promises: the selection within the text and never inside a CR LF,
// a pair, a grapheme cluster or a shaped cluster; arrows and deletes over whole clusters,
// Backspace one code point but an emoji sequence whole; word moves on word boundaries; undo
// and redo restoring exact texts; moves that saturate instead of wrapping; hits and places on
// each line's stops.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LineLayout.h"
#include "Segmentation.h"
#include "TextDocument.h"
#include "tests/FakeShaper.h"

namespace {

using namespace huesway::textview;
using huesway::textview::test::FakeShaper;
using huesway::textview::test::IsCombiningMark;
using huesway::textview::test::kAlef;
using huesway::textview::test::kLam;

// A broken promise ends the run, naming the check's line (this target is built by clang
// alone, which has the builtin).
void Check(bool holds, int line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "check failed at line %d\n", line);
  std::abort();
}

// Advances of three to seven pixels with no shaping, as the box's font gives for markup.
class PlainWidths : public CharWidths {
 public:
  int Measure(std::u16string_view character) override {
    return character.size() == 2 ? 9 : 3 + static_cast<int>(character[0] % 5);
  }
};

// The units edits are made of: line breaks alone and together, the halves of pairs, blanks,
// markup punctuation, Hebrew, Arabic with a lam and an alef, combining marks; and what emoji
// sequences are made of (the halves of pictographs, regional indicators and a skin tone, the
// joiner, the emoji selector, the keycap), Hangul jamo, a prepended and a spacing mark.
constexpr char16_t kAlphabet[] = {
    u'a',   u'b',   u'W',   u' ',   u'\t', u'\r',  u'\n',  u'\r',  u'\n',  0xD83D, 0xDE00, 0xD800,
    0xDC00, u'-',   u'/',   u'<',   u'>',  u'#',   u'0',   u'=',   0x05D0, 0x05D1, kLam,   kAlef,
    0x0301, 0x0302, 0x0628, u'x',   u'.',  0x0416, u'F',   u' ',   0x200D, 0xD83C, 0xDDEB, 0xDDF7,
    0xDFFD, 0xDC68, 0xFE0F, 0x20E3, u'1',  0x1100, 0x1161, 0x11A8, 0x0600, 0x0903, 0x00A9, 0x200D};

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::size_t Upto(std::size_t limit) { return limit == 0 ? 0 : (Byte() | (Byte() << 8)) % (limit + 1); }
  std::u16string Text(std::size_t length) {
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(kAlphabet[Byte() % std::size(kAlphabet)]);
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Long texts, as a paste of a whole file gives: a repeated piece, some words longer than a
// shaped run. Only one per input, so that the checks stay quick; HUESWAY_TEXT_FUZZ_LONG sets
// a longer length for a slower run.
std::size_t LongLength() {
  static const std::size_t length = [] {
    const char* given = std::getenv("HUESWAY_TEXT_FUZZ_LONG");
    return given ? std::strtoul(given, nullptr, 10) : 3000ul;
  }();
  return length;
}

std::u16string LongText(Input& input) {
  const std::size_t length = input.Byte() % 2 ? LongLength() : 600;
  const std::u16string piece = input.Text(1 + input.Byte() % 12);
  std::u16string text;
  while (text.size() < length) text += piece;
  return text;
}

bool InsideCharacter(const std::u16string& text, std::size_t position) {
  return position > 0 && position < text.size() && Joins(text[position - 1], text[position]);
}

// The fake's clusters: a mark after a character (not at the start of a run), an alef after
// a lam.
bool InsideFakeCluster(const ShapedText& shaped, const std::u16string& text, std::size_t position) {
  if (position == 0 || position >= text.size()) return false;
  const char16_t before = text[position - 1];
  const char16_t at = text[position];
  if (IsBlankOrBreak(before)) return false;
  const bool joins = IsCombiningMark(at) || (before == kLam && at == kAlef);
  return joins && shaped.RunStart(position) != position;
}

// The grapheme cluster boundaries of the whole text, found in one pass from its start with the
// state the rules carry forward (the run of regional indicators, a pictograph with its marks
// and joiner), unlike the core, which looks back from one position.
std::vector<bool> GraphemeBoundaries(const std::u16string& text) {
  std::vector<bool> boundary(text.size() + 1, false);
  boundary[0] = boundary[text.size()] = true;
  using G = GraphemeBreak;
  UnicodeProperties previous;
  std::size_t regionalRun = 0;
  // 0: none, 1: a pictograph and marks, 2: those and a joiner.
  int pictograph = 0;
  std::size_t units = 0;
  for (std::size_t p = 0; p < text.size(); p += units) {
    const UnicodeProperties at = PropertiesOf(CodePointAt(UnitsView(text), p, units));
    if (p > 0) {
      const G b = previous.grapheme;
      const G a = at.grapheme;
      bool breaks = true;
      if (b == G::CR && a == G::LF) {
        breaks = false;
      } else if (b == G::Control || b == G::CR || b == G::LF || a == G::Control || a == G::CR || a == G::LF) {
        breaks = true;
      } else if ((b == G::L && (a == G::L || a == G::V || a == G::LV || a == G::LVT)) ||
                 ((b == G::LV || b == G::V) && (a == G::V || a == G::T)) ||
                 ((b == G::LVT || b == G::T) && a == G::T)) {
        breaks = false;
      } else if (a == G::Extend || a == G::ZWJ || a == G::SpacingMark || b == G::Prepend) {
        breaks = false;
      } else if (pictograph == 2 && at.extendedPictographic) {
        breaks = false;
      } else if (b == G::RegionalIndicator && a == G::RegionalIndicator) {
        breaks = regionalRun % 2 == 0;
      }
      boundary[p] = breaks;
    }
    regionalRun = at.grapheme == G::RegionalIndicator ? regionalRun + 1 : 0;
    if (at.extendedPictographic) {
      pictograph = 1;
    } else if (pictograph == 1 && at.grapheme == G::ZWJ) {
      pictograph = 2;
    } else if (!(pictograph == 1 && at.grapheme == G::Extend)) {
      pictograph = 0;
    }
    previous = at;
  }
  return boundary;
}

// The caret stops of the reference: cluster boundaries that the shaping also lets the caret
// stand at.
std::size_t ReferenceNext(const std::vector<bool>& clusters, const ShapedText& shaped, std::size_t p) {
  const std::size_t size = clusters.size() - 1;
  do {
    p = std::min(p + 1, size);
  } while (p < size && !(clusters[p] && shaped.IsCaretStop(p)));
  return p;
}
std::size_t ReferencePrevious(const std::vector<bool>& clusters, const ShapedText& shaped, std::size_t p) {
  do {
    p = p == 0 ? 0 : p - 1;
  } while (p > 0 && !(clusters[p] && shaped.IsCaretStop(p)));
  return p;
}

// Where Backspace at caret deletes from: the unit before it whole when it is one code point, a
// CR LF or holds an emoji sequence's part, else its last code point.
std::size_t ReferenceBackspace(const std::u16string& text, std::size_t from, std::size_t caret) {
  std::vector<std::size_t> starts;
  bool emoji = false;
  std::size_t units = 0;
  for (std::size_t p = from; p < caret; p += units) {
    starts.push_back(p);
    emoji = IsEmojiSequencePart(CodePointAt(UnitsView(text), p, units)) || emoji;
  }
  if (starts.size() <= 1 || text[from] == u'\r' || emoji) return from;
  return starts.back();
}

struct Model {
  std::u16string text;
  int width = 40;
  int tabWidth = 32;
  // The texts before each edit since the last undo; an undo goes back to one of them.
  std::vector<std::u16string> before;
};

// The sources, and the caches the layouts from scratch read, kept from one input to the next.
struct Sources {
  FakeShaper fake;
  PlainWidths plain;
  WidthCache fakeWidths{fake};
  WidthCache plainWidths{plain};
  // Documents are reused too: each input starts with SetText, which forgets all but the
  // advances the source gives anyway.
  TextDocument fakeDocument{fake};
  TextDocument plainDocument{plain};
};
Sources& TheSources() {
  static Sources sources;
  return sources;
}

void CheckAgainstModel(const TextDocument& document, WidthCache& widths, const Model& model, bool shaping) {
  Check(document.Text() == model.text);
  Check(document.Length() == model.text.size());
  Check(document.Anchor() <= model.text.size() && document.Caret() <= model.text.size());
  Check(!InsideCharacter(model.text, document.Anchor()) && !InsideCharacter(model.text, document.Caret()));
  const std::vector<bool> clusters = GraphemeBoundaries(model.text);
  Check(clusters[document.Anchor()] && clusters[document.Caret()]);
  const LineLayout& layout = document.Layout();
  if (shaping) {
    Check(!InsideFakeCluster(layout.Shaped(), model.text, document.Anchor()));
    Check(!InsideFakeCluster(layout.Shaped(), model.text, document.Caret()));
  }
  // The lines against a layout from scratch.
  const GapBuffer text(model.text);
  LineLayout fresh(text, widths);
  fresh.SetTabWidth(model.tabWidth);
  fresh.SetLineWidth(model.width);
  Check(fresh.LineCount() == layout.LineCount());
  for (std::size_t line = 0; line < fresh.LineCount(); ++line) {
    Check(fresh.LineStart(line) == layout.LineStart(line));
    Check(!InsideCharacter(model.text, layout.LineStart(line)));
  }
  Check(document.CaretLine() < layout.LineCount());
}

void Run(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const std::uint8_t setup = input.Byte();
  const bool shaping = setup % 2 == 1;
  Sources& sources = TheSources();
  WidthCache& reference = shaping ? sources.fakeWidths : sources.plainWidths;
  TextDocument& document = shaping ? sources.fakeDocument : sources.plainDocument;
  Model model;
  model.width = 1 + setup / 2;
  document.SetText(u"");
  document.SetTabWidth(model.tabWidth);
  document.SetLineWidth(model.width);
  bool longTextUsed = false;

  for (int step = 0; step < 64 && !input.Done(); ++step) {
    const std::uint8_t op = input.Byte();
    const std::size_t length = model.text.size();
    const std::u16string beforeOp = model.text;
    const std::size_t start = document.SelectionStart();
    const std::size_t end = document.SelectionEnd();
    const std::size_t caret = document.Caret();
    const ShapedText& shaped = document.Layout().Shaped();
    // What an edit takes away when nothing is selected: from..to of the text before it.
    std::size_t from = start;
    std::size_t to = end;
    bool edit = false;
    switch (op % 16) {
      case 0:
      case 1:
      case 2: {  // typing and pasting
        std::u16string given = input.Text(op % 16 == 2 ? input.Byte() % 24 : 1);
        if (!longTextUsed && given.size() == 23) {
          given = LongText(input);
          longTextUsed = true;
        }
        document.ReplaceSelection(given, op % 16 != 2);
        model.text = beforeOp.substr(0, start) + given + beforeOp.substr(end);
        edit = true;
        break;
      }
      case 3:
      case 4:
      case 5: {  // Backspace, Delete, and with Ctrl
        const bool word = op % 16 == 5;
        const bool backward = word ? input.Byte() % 2 == 1 : op % 16 == 3;
        if (start == end && word) {
          const TextStops& stops = document.Stops();
          from = backward ? PreviousWordStart(stops, caret) : caret;
          to = backward ? caret : NextWordStart(stops, caret);
          // Where the word delete ends (the caret is anywhere).
          Check(IsWordBoundary(UnitsView(beforeOp), backward ? from : to));
        } else if (start == end) {
          const std::vector<bool> clusters = GraphemeBoundaries(beforeOp);
          from = backward ? ReferenceBackspace(beforeOp, ReferencePrevious(clusters, shaped, caret), caret)
                          : caret;
          to = backward ? caret : ReferenceNext(clusters, shaped, caret);
        }
        Check(from <= to && !InsideCharacter(beforeOp, from) && !InsideCharacter(beforeOp, to));
        if (word && backward) {
          document.DeleteWordBackward();
        } else if (word) {
          document.DeleteWordForward();
        } else if (backward) {
          document.DeleteBackward();
        } else {
          document.DeleteForward();
        }
        model.text = beforeOp.substr(0, from) + beforeOp.substr(to);
        edit = true;
        break;
      }
      case 6:
      case 7: {  // a key move
        const std::uint8_t how = input.Byte();
        const auto motion = static_cast<Motion>(how % 12);
        const bool extend = (how & 0x80) != 0;
        const std::uint8_t pages = input.Byte();
        const std::size_t pageLines = pages == 0xFF ? static_cast<std::size_t>(-1) - pages % 3 : pages;
        const std::size_t lineBefore = document.CaretLine();
        const std::size_t caretBefore = document.Caret();
        const bool selected = document.HasSelection();
        document.Move(motion, extend, pageLines);
        const std::size_t lineAfter = document.CaretLine();
        const std::size_t lastLine = document.Layout().LineCount() - 1;
        if (motion == Motion::Up || motion == Motion::PageUp) Check(lineAfter <= lineBefore);
        if (motion == Motion::Down || motion == Motion::PageDown) Check(lineAfter >= lineBefore);
        if (motion == Motion::PageDown && pageLines >= lastLine) Check(lineAfter == lastLine);
        if (motion == Motion::PageUp && pageLines >= lastLine) Check(lineAfter == 0);
        const std::vector<bool> clusters = GraphemeBoundaries(model.text);
        if (motion == Motion::Right && (!selected || extend))
          Check(document.Caret() == ReferenceNext(clusters, shaped, caretBefore));
        if (motion == Motion::Left && (!selected || extend))
          Check(document.Caret() == ReferencePrevious(clusters, shaped, caretBefore));
        if (motion == Motion::WordRight || motion == Motion::WordLeft) {
          Check(IsWordBoundary(UnitsView(model.text), document.Caret()));
          Check(motion == Motion::WordRight ? document.Caret() >= caretBefore
                                            : document.Caret() <= caretBefore);
        }
        if (!extend) Check(!document.HasSelection());
        break;
      }
      case 8: {
        const std::size_t anchor = input.Upto(length + 2);
        document.Select(anchor, input.Upto(length + 2));
        break;
      }
      case 9: {
        const std::size_t position = input.Upto(length + 2);
        const std::uint8_t how = input.Byte();
        document.PlaceCaret(position, how % 2, how & 2 ? Affinity::Upstream : Affinity::Downstream);
        break;
      }
      case 10: {
        const std::size_t anchor = input.Upto(length);
        if (input.Byte() % 2) {
          document.SelectWordAt(anchor);
        } else {
          document.SelectWords(anchor, input.Upto(length));
        }
        break;
      }
      case 11: {  // undo, and then at once redo, or not
        if (!document.CanUndo()) break;
        const std::u16string beforeUndo = model.text;
        Check(document.Undo());
        const std::u16string afterUndo = document.Text();
        Check(std::find(model.before.begin(), model.before.end(), afterUndo) != model.before.end());
        model.text = afterUndo;
        CheckAgainstModel(document, reference, model, shaping);
        if (input.Byte() % 2) {
          Check(document.Undo());
          model.text = beforeUndo;
          model.before.assign(1, afterUndo);
        } else {
          model.before.assign(1, beforeUndo);
        }
        break;
      }
      case 12:
        model.width = input.Byte() % 64;
        document.SetLineWidth(model.width);
        break;
      case 13: {
        model.text = input.Text(input.Byte() % 32);
        document.SetText(model.text);
        model.before.clear();
        Check(!document.CanUndo());
        break;
      }
      case 14:
        model.tabWidth = 1 + input.Byte() % 40;
        document.FontChanged(model.tabWidth);
        break;
      case 15: {  // a hit and a caret place on a line
        const LineLayout& layout = document.Layout();
        const std::size_t line = input.Upto(layout.LineCount() - 1);
        const int x = static_cast<int>(input.Byte()) - 20;
        const std::size_t hit = layout.PositionAt(line, x);
        Check(hit >= layout.LineStart(line) && hit <= layout.LineLimit(line));
        Check(layout.Shaped().IsCaretStop(hit));
        const int place = layout.XOf(line, hit);
        Check(place >= 0);
        break;
      }
    }
    if (edit) {
      model.before.push_back(beforeOp);
      if (model.text != beforeOp) Check(document.CanUndo());
    }
    CheckAgainstModel(document, reference, model, shaping);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Run(data, size);
  return 0;
}
