// The preview's whole lines: items, runs of one font, visual order, shaping and drawing.
#include "PreviewLine.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "Characters.h"
#include "FontDesign.h"
#include "FontFallback.h"
#include "MarkLike.h"
#include "Segmentation.h"
#include "Text.h"
#include "Units.h"

namespace huesway::win {
namespace {

// Runs longer than this are cut after a blank, so that the stretch of a long line that shows is
// shaped without the rest. No script joins or positions across a blank.
constexpr std::size_t kPieceUnits = 48;

// The format controls, the variation selectors and the grapheme joiner: they change how their
// neighbours are shaped, ordered or shown and have no ink of their own.
bool IsInvisibleControl(char32_t c) {
  return IsFormatControl(c) || c == 0x034F || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// A character that attaches to the one before it: a combining mark, an emoji modifier, the
// keycap, a tag of a subdivision flag.
bool Attaches(char32_t c) {
  if (c > 0xFFFF) return (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F);
  if (c == 0x20E3) return true;
  // Asked of every character of a line: the answers are kept, per BMP unit.
  static std::vector<std::uint8_t> known(0x10000, 0);
  std::uint8_t& answer = known[c];
  if (answer == 0) {
    const wchar_t unit = static_cast<wchar_t>(c);
    WORD kind = 0;
    // A precomposed letter with an accent is non-spacing and diacritic too, but a letter.
    answer = GetStringTypeW(CT_CTYPE3, &unit, 1, &kind) && (kind & (C3_NONSPACING | C3_VOWELMARK)) != 0 &&
                     (kind & C3_ALPHA) == 0
                 ? 1
                 : 2;
  }
  return answer == 1;
}

// The direction a unit takes in the bidirectional algorithm, as far as finding the stretches of
// a long line that show needs it.
enum class Direction : std::uint8_t { Unknown, LeftToRight, RightToLeft, Number, Other };

Direction DirectionOf(char16_t unit) {
  static std::vector<Direction> known(0x10000, Direction::Unknown);
  Direction& answer = known[unit];
  if (answer == Direction::Unknown) {
    const wchar_t wide = static_cast<wchar_t>(unit);
    WORD type = 0;
    GetStringTypeW(CT_CTYPE2, &wide, 1, &type);
    answer = type == C2_LEFTTORIGHT                               ? Direction::LeftToRight
             : type == C2_RIGHTTOLEFT                             ? Direction::RightToLeft
             : type == C2_EUROPENUMBER || type == C2_ARABICNUMBER ? Direction::Number
                                                                  : Direction::Other;
  }
  return answer;
}

// Embeddings, overrides and isolates: they reach across any stretch a line is cut into.
bool IsExplicitDirection(char16_t unit) {
  return (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
}

// A line this long or shorter is itemized whole.
constexpr std::size_t kWholeLineUnits = 2048;
// Of a longer line, this many units from its left end in reading order are laid out: far more
// than a strip shows.
constexpr std::size_t kShownUnits = 1024;

// The stretches of text, in logical order, that hold the first kShownUnits units from the left
// end of the line as the bidirectional algorithm orders it, each of which the algorithm
// resolves alone as it does within the whole line. With a left-to-right base the line is
// stretches at level 0 in logical order and, between them, right-to-left stretches (from a
// right-to-left letter after a left-to-right one, or the start, to the last right-to-left
// letter or number before the next left-to-right letter), each shown reversed: from such a
// stretch the end shows first, and it is cut so as to start with a right-to-left letter.
std::vector<std::pair<std::size_t, std::size_t>> ShownStretches(std::u16string_view text) {
  const std::size_t n = text.size();
  if (n <= kWholeLineUnits || std::any_of(text.begin(), text.end(), IsExplicitDirection)) return {{0, n}};
  std::vector<std::pair<std::size_t, std::size_t>> stretches;
  std::size_t budget = kShownUnits;
  for (std::size_t i = 0; i < n && budget > 0;) {
    std::size_t j = i;
    while (j < n && j - i < budget && DirectionOf(text[j]) != Direction::RightToLeft) ++j;
    if (j > i) stretches.push_back({i, j});
    budget -= j - i;
    if (budget == 0 || j == n) break;
    std::size_t last = j;
    std::size_t k = j;
    for (; k < n && DirectionOf(text[k]) != Direction::LeftToRight; ++k) {
      const Direction d = DirectionOf(text[k]);
      if (d == Direction::RightToLeft || d == Direction::Number) last = k;
    }
    const std::size_t end = last + 1;
    std::size_t from = end - j <= budget ? j : end - budget;
    while (from < end && DirectionOf(text[from]) != Direction::RightToLeft) ++from;
    stretches.push_back({from, end});
    budget -= std::min(budget, end - j);
    i = end;
  }
  return stretches;
}

// Where the extended grapheme cluster that starts at i ends, by the text core's rules: the
// character, the marks and joined parts after it, both halves of a flag.
std::size_t ClusterEnd(std::u16string_view text, std::size_t i) {
  const textview::UnitsView units(text);
  std::size_t end = i + CharacterUnits(text, i);
  while (end < text.size() && !textview::IsGraphemeBoundary(units, end)) end += CharacterUnits(text, end);
  return end;
}

// The cluster's units that need a glyph.
std::u16string Visible(std::u16string_view cluster) {
  std::u16string out;
  for (std::size_t i = 0; i < cluster.size(); i += CharacterUnits(cluster, i)) {
    if (!IsInvisibleControl(CodePointAt(cluster, i)))
      out.append(cluster.substr(i, CharacterUnits(cluster, i)));
  }
  return out;
}

}  // namespace

// The span in force at unit i: the last that starts at or before it. The spans are read in
// logical order while runs are cut, and in visual order while they are drawn.
class SpanCursor {
 public:
  explicit SpanCursor(std::span<const TextSpan> spans) : spans_(spans) {}
  const TextStyle& At(std::size_t i) {
    if (i < spans_[index_].from || (index_ + 1 < spans_.size() && spans_[index_ + 1].from <= i)) {
      const auto after =
          std::upper_bound(spans_.begin(), spans_.end(), i,
                           [](std::size_t unit, const TextSpan& span) { return unit < span.from; });
      index_ = after == spans_.begin() ? 0 : static_cast<std::size_t>(after - spans_.begin() - 1);
    }
    return spans_[index_].style;
  }

 private:
  std::span<const TextSpan> spans_;
  std::size_t index_ = 0;
};

bool IsSimpleCharacter(std::u16string_view character) {
  if (character.empty()) return true;
  const char32_t c = CodePointAt(character, 0);
  if (c > 0xFFFF) return !Attaches(c) && !textview::IsRegionalIndicator(c) && !IsInvisibleControl(c);
  // A lone half of a pair is drawn on its own, as ever.
  if (IsSurrogate(c)) return true;
  if (IsInvisibleControl(c) || Attaches(c)) return false;
  const wchar_t unit = static_cast<wchar_t>(c);
  WORD direction = 0;
  GetStringTypeW(CT_CTYPE2, &unit, 1, &direction);
  return direction != C2_RIGHTTOLEFT && direction != C2_ARABICNUMBER &&
         ScriptIsComplex(&unit, 1, SIC_COMPLEX) != S_OK;
}

struct PreviewLinePainter::Run {
  std::size_t from = 0;
  std::size_t to = 0;
  SCRIPT_ANALYSIS analysis{};
  Face* face = nullptr;
};

struct PreviewLinePainter::Shaped {
  struct Cluster {
    std::size_t charFrom = 0;  // in the run, logical
    std::size_t charTo = 0;
    int glyphFrom = 0;  // glyphs: the cluster's, in visual order
    int glyphTo = 0;
    int width = 0;
  };
  // True: drawn by glyphs; false: each cluster's characters drawn as text.
  bool glyphs = false;
  std::vector<WORD> glyph;
  std::vector<int> advance;
  std::vector<GOFFSET> offset;
  // In visual order.
  std::vector<Cluster> clusters;
};

PreviewLinePainter::~PreviewLinePainter() {
  for (auto& [name, face] : faces_) {
    if (face->cache) ScriptFreeCache(&face->cache);
  }
}

PreviewLinePainter::Face& PreviewLinePainter::FaceFor(std::u16string_view name, bool bold, bool italic) {
  if (lastFace_ && bold == lastBold_ && italic == lastItalic_ && name == lastName_) return *lastFace_;
  lastName_ = name;
  lastBold_ = bold;
  lastItalic_ = italic;
  lastFace_ = &FaceNamed(name, bold, italic);
  return *lastFace_;
}

PreviewLinePainter::Face& PreviewLinePainter::FaceNamed(std::u16string_view name, bool bold, bool italic) {
  std::u16string key;
  key.reserve(name.size() + 2);
  for (char16_t c : name)
    key.push_back(c < 0x80 ? static_cast<char16_t>(std::tolower(static_cast<int>(c))) : c);
  key.push_back(bold ? u'B' : u'-');
  key.push_back(italic ? u'I' : u'-');
  auto found = faces_.find(key);
  if (found != faces_.end()) return *found->second;
  auto face = std::make_unique<Face>();
  FontDesign design{std::u16string(name), points_, bold, italic, false, false};
  face->font = CreateFontFromDesign(design, dpi_);
  const MemoryDc probe(nullptr);
  const SelectScope selected(probe.Get(), face->font.Get());
  OUTLINETEXTMETRICW outline{};
  outline.otmSize = sizeof(outline);
  TEXTMETRICW metrics{};
  GetTextMetricsW(probe.Get(), &metrics);
  face->ascent = metrics.tmAscent;
  if (GetOutlineTextMetricsW(probe.Get(), sizeof(outline), &outline)) {
    face->underlineTop = -outline.otmsUnderscorePosition - static_cast<int>(outline.otmsUnderscoreSize) / 2;
    face->underlineHeight = std::max<int>(1, static_cast<int>(outline.otmsUnderscoreSize));
    face->strikeTop = static_cast<int>(outline.otmsStrikeoutPosition);
    face->strikeHeight = std::max<int>(1, static_cast<int>(outline.otmsStrikeoutSize));
  } else {
    face->underlineTop = std::max<int>(1, metrics.tmDescent / 2);
    face->strikeTop = metrics.tmAscent / 3;
  }
  return *faces_.emplace(std::move(key), std::move(face)).first->second;
}

bool PreviewLinePainter::Has(HDC dc, Face& face, std::u16string_view cluster) {
  for (std::size_t i = 0; i < cluster.size(); i += CharacterUnits(cluster, i)) {
    const char32_t c = CodePointAt(cluster, i);
    if (IsInvisibleControl(c)) continue;
    if (c > 0xFFFF || IsSurrogate(c)) {
      auto known = face.hasBeyond.find(c);
      if (known == face.hasBeyond.end()) {
        const SelectScope selected(dc, face.font.Get());
        known =
            face.hasBeyond.emplace(c, FontHasGlyphs(dc, cluster.substr(i, CharacterUnits(cluster, i)))).first;
      }
      if (!known->second) return false;
      continue;
    }
    std::uint8_t& known = face.has[c];
    if (known == 0) {
      const SelectScope selected(dc, face.font.Get());
      const wchar_t unit = static_cast<wchar_t>(c);
      WORD glyph = 0;
      known =
          GetGlyphIndicesW(dc, &unit, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && glyph != 0xFFFF ? 1 : 2;
    }
    if (known != 1) return false;
  }
  return true;
}

PreviewLinePainter::Face& PreviewLinePainter::FaceForCluster(HDC dc, Face& face, const TextStyle& style,
                                                             std::u16string_view cluster) {
  if (Has(dc, face, cluster)) return face;
  const bool oneUnit = cluster.size() == 1;
  if (oneUnit) {
    const auto known = face.drawnBy.find(cluster[0]);
    if (known != face.drawnBy.end()) return *known->second;
  }
  const std::u16string visible = Visible(cluster);
  auto known = fallbackNames_.find(visible);
  if (known == fallbackNames_.end()) known = fallbackNames_.emplace(visible, FallbackFaceFor(visible)).first;
  Face& drawing = known->second.empty() ? face : FaceNamed(known->second, style.bold, style.italic);
  if (oneUnit) face.drawnBy.emplace(cluster[0], &drawing);
  return drawing;
}

void PreviewLinePainter::SplitIntoRuns(HDC dc, std::u16string_view text, std::span<const TextSpan> spans,
                                       std::vector<Run>& runs) {
  SpanCursor cursor(spans);
  std::vector<SCRIPT_ITEM> items;
  for (const auto& [stretchFrom, stretchTo] : ShownStretches(text)) {
    const std::u16string_view stretch = text.substr(stretchFrom, stretchTo - stretchFrom);
    const int length = static_cast<int>(stretch.size());
    if (length == 0) continue;
    items.assign(stretch.size() + 2, SCRIPT_ITEM{});
    SCRIPT_CONTROL control{};
    // Level 0: the strip's base direction is left to right.
    SCRIPT_STATE state{};
    int count = 0;
    if (FAILED(ScriptItemize(WidePtr(stretch), length, length + 1, &control, &state, items.data(), &count)) ||
        count <= 0) {
      count = 1;
      items[0] = SCRIPT_ITEM{};
      items[1].iCharPos = length;
    }
    SplitItems(dc, text, stretchFrom, std::span(items).first(static_cast<std::size_t>(count) + 1), cursor,
               runs);
  }
}

void PreviewLinePainter::SplitItems(HDC dc, std::u16string_view text, std::size_t offset,
                                    std::span<const SCRIPT_ITEM> items, SpanCursor& cursor,
                                    std::vector<Run>& runs) {
  for (std::size_t k = 0; k + 1 < items.size(); ++k) {
    const std::size_t end = offset + static_cast<std::size_t>(items[k + 1].iCharPos);
    bool first = true;
    for (std::size_t i = offset + static_cast<std::size_t>(items[k].iCharPos); i < end;) {
      const std::size_t clusterEnd = std::min(ClusterEnd(text, i), end);
      const TextStyle& style = cursor.At(i);
      Face& face = FaceForCluster(dc, FaceFor(style.face, style.bold, style.italic), style,
                                  text.substr(i, clusterEnd - i));
      Run* last = runs.empty() ? nullptr : &runs.back();
      if (first || last->face != &face || (last->to - last->from >= kPieceUnits && text[i - 1] == u' ')) {
        runs.push_back({i, clusterEnd, items[k].a, &face});
      } else {
        last->to = clusterEnd;
      }
      first = false;
      i = clusterEnd;
    }
  }
}

bool PreviewLinePainter::Shape(HDC dc, Face& face, std::u16string_view units, SCRIPT_ANALYSIS analysis,
                               Shaped& out) {
  // Wine's mark positioning reads the glyph before a mark also when the mark is the first glyph
  // of the string, so no run handed to Uniscribe starts with one: the box's rule.
  if (units.empty() || textview::IsMarkLike(CodePointAt(units, 0))) return false;
  const int length = static_cast<int>(units.size());
  std::vector<WORD> clusters(units.size());
  std::vector<SCRIPT_VISATTR> attributes;
  int count = 0;
  HRESULT result = E_FAIL;
  for (int capacity = length * 3 / 2 + 16, tries = 0; tries < 4; ++tries) {
    out.glyph.resize(static_cast<std::size_t>(capacity));
    attributes.resize(static_cast<std::size_t>(capacity));
    result = ScriptShape(dc, &face.cache, WidePtr(units), length, capacity, &analysis, out.glyph.data(),
                         clusters.data(), attributes.data(), &count);
    if (result == E_OUTOFMEMORY) {
      capacity *= 2;
    } else if (result == USP_E_SCRIPT_NOT_IN_FONT && analysis.eScript != SCRIPT_UNDEFINED) {
      analysis.eScript = SCRIPT_UNDEFINED;
    } else {
      break;
    }
  }
  if (FAILED(result) || count <= 0) return false;
  // The glyph positioning meets first (in logical order) must not be a mark either.
  const SCRIPT_VISATTR& lead = attributes[static_cast<std::size_t>(analysis.fRTL ? count - 1 : 0)];
  if (lead.fDiacritic || lead.fZeroWidth) return false;
  out.glyph.resize(static_cast<std::size_t>(count));
  out.advance.assign(static_cast<std::size_t>(count), 0);
  out.offset.assign(static_cast<std::size_t>(count), GOFFSET{});
  ABC abc{};
  if (FAILED(ScriptPlace(dc, &face.cache, out.glyph.data(), count, attributes.data(), &analysis,
                         out.advance.data(), out.offset.data(), &abc)))
    return false;

  // A cluster's characters share one value of clusters[]: for a left-to-right run the first of
  // its glyphs, for a right-to-left run (glyphs in visual order) the last.
  out.glyphs = true;
  out.clusters.clear();
  for (std::size_t c = 0; c < units.size(); ++c) {
    if (c > 0 && clusters[c] == clusters[c - 1]) {
      out.clusters.back().charTo = c + 1;
      continue;
    }
    out.clusters.push_back({c, c + 1, clusters[c], clusters[c], 0});
  }
  std::sort(out.clusters.begin(), out.clusters.end(),
            [](const Shaped::Cluster& a, const Shaped::Cluster& b) { return a.glyphFrom < b.glyphFrom; });
  for (std::size_t k = 0; k < out.clusters.size(); ++k) {
    Shaped::Cluster& cluster = out.clusters[k];
    if (analysis.fRTL) {
      cluster.glyphTo = k + 1 < out.clusters.size() ? cluster.glyphFrom + 1 : count;
      cluster.glyphFrom = k > 0 ? out.clusters[k - 1].glyphTo : 0;
    } else {
      cluster.glyphTo = k + 1 < out.clusters.size() ? out.clusters[k + 1].glyphFrom : count;
    }
    for (int g = cluster.glyphFrom; g < cluster.glyphTo; ++g)
      cluster.width += out.advance[static_cast<std::size_t>(g)];
  }
  return true;
}

void PreviewLinePainter::ShapeOneByOne(HDC dc, std::u16string_view units, bool rightToLeft, Shaped& out) {
  out.glyphs = false;
  out.clusters.clear();
  for (std::size_t i = 0; i < units.size();) {
    const std::size_t end = ClusterEnd(units, i);
    const std::u16string visible = Visible(units.substr(i, end - i));
    SIZE extent{};
    if (!visible.empty())
      GetTextExtentPoint32W(dc, WidePtr(visible), static_cast<int>(visible.size()), &extent);
    out.clusters.push_back({i, end, 0, 0, static_cast<int>(extent.cx)});
    i = end;
  }
  if (rightToLeft) std::reverse(out.clusters.begin(), out.clusters.end());
}

void PreviewLinePainter::Draw(HDC dc, int x, int top, std::u16string_view text,
                              std::span<const TextSpan> spans, int right) {
  if (text.empty() || spans.empty()) return;
  const HGDIOBJ original = GetCurrentObject(dc, OBJ_FONT);
  std::vector<Run> runs;
  SplitIntoRuns(dc, text, spans, runs);
  std::vector<BYTE> levels;
  levels.reserve(runs.size());
  for (const Run& run : runs) levels.push_back(static_cast<BYTE>(run.analysis.s.uBidiLevel));
  std::vector<int> visual(runs.size());
  if (FAILED(ScriptLayout(static_cast<int>(runs.size()), levels.data(), visual.data(), nullptr))) {
    for (std::size_t k = 0; k < visual.size(); ++k) visual[k] = static_cast<int>(k);
  }

  const UINT alignment = SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  SpanCursor cursor(spans);
  Shaped shaped;
  std::vector<std::size_t> sequenceStart;
  int pen = x;
  for (const int index : visual) {
    if (pen >= right) break;
    const Run& run = runs[static_cast<std::size_t>(index)];
    SelectObject(dc, run.face->font.Get());
    const std::u16string_view units = text.substr(run.from, run.to - run.from);
    if (!Shape(dc, *run.face, units, run.analysis, shaped))
      ShapeOneByOne(dc, units, run.analysis.fRTL, shaped);
    // Uniscribe may split what a reader takes for one character (an emoji sequence's parts):
    // a glyph cluster takes the colour of the first character of the sequence it is part of.
    sequenceStart.assign(units.size(), 0);
    for (std::size_t i = 0; i < units.size();) {
      const std::size_t end = ClusterEnd(units, i);
      std::fill(sequenceStart.begin() + static_cast<std::ptrdiff_t>(i),
                sequenceStart.begin() + static_cast<std::ptrdiff_t>(end), i);
      i = end;
    }
    for (const Shaped::Cluster& cluster : shaped.clusters) {
      if (pen >= right) break;
      const TextStyle& style = cursor.At(run.from + sequenceStart[cluster.charFrom]);
      const Face& own = FaceFor(style.face, style.bold, style.italic);
      const int baseline = top + style.shift + own.ascent;
      const COLORREF color = ResolveColor(style.color);
      SetTextColor(dc, color);
      if (shaped.glyphs) {
        int glyphX = pen;
        for (int g = cluster.glyphFrom; g < cluster.glyphTo; ++g) {
          const auto k = static_cast<std::size_t>(g);
          const wchar_t glyph = static_cast<wchar_t>(shaped.glyph[k]);
          ExtTextOutW(dc, glyphX + shaped.offset[k].du, baseline - shaped.offset[k].dv, ETO_GLYPH_INDEX,
                      nullptr, &glyph, 1, nullptr);
          glyphX += shaped.advance[k];
        }
      } else {
        const std::u16string visible =
            Visible(units.substr(cluster.charFrom, cluster.charTo - cluster.charFrom));
        if (!visible.empty()) TextOutW(dc, pen, baseline, WidePtr(visible), static_cast<int>(visible.size()));
      }
      // The lines run under and through the cluster's whole advance, in its colour, as a
      // browser draws an element's decorations.
      if ((style.underline || style.strikethru) && cluster.width > 0) {
        const Brush brush(CreateSolidBrush(color));
        if (style.underline) {
          const RECT line{pen, baseline + own.underlineTop, pen + cluster.width,
                          baseline + own.underlineTop + own.underlineHeight};
          FillRect(dc, &line, brush.Get());
        }
        if (style.strikethru) {
          const RECT line{pen, baseline - own.strikeTop, pen + cluster.width,
                          baseline - own.strikeTop + own.strikeHeight};
          FillRect(dc, &line, brush.Get());
        }
      }
      pen += cluster.width;
    }
  }
  SetTextAlign(dc, alignment);
  SelectObject(dc, original);
}

}  // namespace huesway::win
