// How the companion gathers the characters of a text into coloured pieces: a fade per line,
// one colour per group of characters or per word, blanks left uncoloured.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "FadeSettings.h"
#include "StopFade.h"

namespace huesway {

struct Grouping {
  bool lines = false;       // every line its own fade; line ends take no colour
  std::size_t per = 1;      // characters that share one colour
  bool perWord = false;     // one colour per run of non-blank characters; blanks take none
  bool skipSpaces = false;  // blanks take no colour and are not counted
  bool OneColourPerCharacter() const { return !lines && per == 1 && !perWord && !skipSpaces; }
};

// A run of the text that is written as one: coloured (one element or code), a run of blanks that
// takes no colour, or a line end (LF or CR LF) under Grouping::lines.
struct FadePiece {
  enum class Kind { Coloured, Blank, LineEnd };
  Kind kind = Kind::Coloured;
  std::u16string_view text;
  Rgb color;
};

// Blanks as --skip-spaces and --per word see them: space, tab, the line ends, no-break and
// ideographic space.
constexpr bool IsSpacing(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u00A0' || c == u'\u3000';
}

// Units of a fade across one run of the text (a line, or the whole text): the fade runs over them
// as if each were one character.
std::size_t CountUnits(std::u16string_view run, const Grouping& grouping);

// The units of the whole text: over all its lines with Grouping::lines.
std::size_t CountAllUnits(std::u16string_view text, const Grouping& grouping);

// The colours of the units 1..count of a fade in order, one at a time, by the fade's rule.
class FadeCursor {
 public:
  FadeCursor(const StopFade& fade, std::size_t count);
  // The colour of unit `unit`; units are asked for in increasing order, from 1.
  Rgb Colour(std::size_t unit);

 private:
  const StopFade& fade_;
  std::vector<std::size_t> bounds_;
  std::size_t segment_ = 0;
  std::optional<SegmentColors> colors_;
};

namespace detail {

inline std::size_t CharacterUnits(std::u16string_view text, std::size_t pos) {
  return pos + 1 < text.size() && text[pos] >= 0xD800 && text[pos] <= 0xDBFF && text[pos + 1] >= 0xDC00 &&
                 text[pos + 1] <= 0xDFFF
             ? 2
             : 1;
}

// The pieces of one run of the text, faded over its own units.
template <typename Visit>
void VisitRunPieces(const StopFade& fade, std::u16string_view run, const Grouping& grouping, Visit& visit) {
  const bool blanksApart = grouping.skipSpaces || grouping.perWord;
  FadeCursor cursor(fade, CountUnits(run, grouping));
  std::size_t unit = 0, inGroup = 0, start = 0;
  bool previousBlank = true, pieceBlank = false;
  Rgb color;
  const auto flush = [&](std::size_t end) {
    if (end > start) {
      visit(FadePiece{pieceBlank ? FadePiece::Kind::Blank : FadePiece::Kind::Coloured,
                      run.substr(start, end - start), color});
    }
    start = end;
  };
  for (std::size_t pos = 0; pos < run.size();) {
    const std::size_t units = CharacterUnits(run, pos);
    if (blanksApart && IsSpacing(run[pos])) {
      if (!pieceBlank) flush(pos);
      pieceBlank = true;
      previousBlank = true;
      pos += units;
      continue;
    }
    const bool newUnit = grouping.perWord ? previousBlank : inGroup == 0;
    if (pieceBlank || newUnit) flush(pos);
    pieceBlank = false;
    previousBlank = false;
    if (newUnit) color = cursor.Colour(++unit);
    if (!grouping.perWord) inGroup = (inGroup + 1) % grouping.per;
    pos += units;
  }
  flush(run.size());
}

}  // namespace detail

// Calls visit(const FadePiece&) for the pieces of text in order; together they hold the whole
// text. The fade must pass CheckStopFade.
template <typename Visit>
void VisitFadePieces(const StopFade& fade, std::u16string_view text, const Grouping& grouping,
                     Visit&& visit) {
  if (!grouping.lines) {
    detail::VisitRunPieces(fade, text, grouping, visit);
    return;
  }
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t lf = text.find(u'\n', start);
    if (lf == std::u16string_view::npos) {
      detail::VisitRunPieces(fade, text.substr(start), grouping, visit);
      return;
    }
    const std::size_t end = lf > start && text[lf - 1] == u'\r' ? lf - 1 : lf;
    detail::VisitRunPieces(fade, text.substr(start, end - start), grouping, visit);
    visit(FadePiece{FadePiece::Kind::LineEnd, text.substr(end, lf + 1 - end), {}});
    start = lf + 1;
  }
}

}  // namespace huesway
