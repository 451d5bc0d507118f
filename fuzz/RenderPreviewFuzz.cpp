// libFuzzer target for the markup preview: any UTF-16 text through a full render and a
// render that skips what lies outside the canvas's reach, with and without lines handed over
// whole, and through ReplaceAll.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RenderPreview.h"
#include "ReplaceAll.h"
#include "tests/RecordingCanvas.h"

namespace {

using huesway::test::Call;
using huesway::test::RecordingCanvas;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool SameSetter(const Call& a, const Call& b) {
  return a.op == b.op && a.text == b.text && a.number == b.number && a.attributes == b.attributes;
}

// Search from the start, replace the first occurrence, again: the behaviour at its plainest,
// for short texts only, giving up after a number of steps.
std::optional<std::u16string> NaiveReplaceAll(std::u16string s, std::u16string_view find,
                                              std::u16string_view replacement, int& pumps) {
  for (std::size_t pos = s.find(find); pos != std::u16string::npos; pos = s.find(find)) {
    if (++pumps > 2000 || s.size() > 4000) return std::nullopt;
    s = s.substr(0, pos) + std::u16string(replacement) + s.substr(pos + find.size());
  }
  return s;
}

void CheckReplaceAll(std::u16string_view markup) {
  // The renderer's case against a plain copy loop.
  std::u16string expected;
  int crs = 0;
  for (char16_t c : markup) {
    if (c == u'\r') {
      expected += huesway::kLineBreakMarker;
      ++crs;
    } else {
      expected.push_back(c);
    }
  }
  int pumps = 0;
  Check(huesway::ReplaceAll(markup, u"\r", huesway::kLineBreakMarker, [&] { ++pumps; }) == expected);
  Check(pumps == crs);

  // A find and a replacement taken from the text itself, against the naive loop.
  if (markup.size() < 4 || markup.size() > 80) return;
  const std::size_t findLength = 1 + markup[0] % 3;
  const std::size_t replacementLength = markup[1] % 4;
  if (2 + findLength + replacementLength > markup.size()) return;
  const std::u16string_view find = markup.substr(2, findLength);
  const std::u16string_view replacement = markup.substr(2 + findLength, replacementLength);
  const std::u16string_view text = markup.substr(2 + findLength + replacementLength);
  if (replacement.find(find) != std::u16string_view::npos) {
    Check(huesway::ReplaceAll(text, find, replacement, [] { __builtin_trap(); }) == text);
    return;
  }
  int naivePumps = 0;
  const std::optional<std::u16string> naive =
      NaiveReplaceAll(std::u16string(text), find, replacement, naivePumps);
  if (!naive) return;  // too long a rewriting to check
  int fastPumps = 0;
  Check(huesway::ReplaceAll(text, find, replacement, [&] { ++fastPumps; }) == *naive);
  Check(fastPumps == naivePumps);
}

}  // namespace

// The first byte chooses the scale mode and the reach; the rest, in pairs of bytes (low byte
// first), is the markup.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t control = data[0];
  std::u16string markup;
  for (size_t i = 1; i + 1 < size; i += 2)
    markup.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  CheckReplaceAll(markup);

  RecordingCanvas full;
  full.attributes.scaleMode = control % 8;
  full.reachRight = static_cast<float>(control % 64) * 4.0f;
  full.reachBottom = static_cast<float>(control / 64) * 12.0f;
  if (control & 0x20) full.fixedWidth = 0.3f;
  // Lines with Hebrew, Arabic, a diacritic or a joiner go whole to PrintLine.
  full.shapingOn = (control & 0x10) != 0;
  RecordingCanvas skip = full;
  skip.reachOn = true;

  int fullPumps = 0, skipPumps = 0;
  huesway::RenderPreview(full, markup, [&] { ++fullPumps; });
  huesway::RenderPreview(skip, markup, [&] { ++skipPumps; });

  // The scale mode comes back; the reset's fixed attributes hold.
  Check(full.attributes.scaleMode == control % 8);
  Check(skip.attributes.scaleMode == control % 8);
  Check(full.attributes.fontSize == 10.0f && full.attributes.autoRedraw);
  int crs = 0;
  for (char16_t c : markup) crs += c == u'\r' ? 1 : 0;
  Check(fullPumps == crs && skipPumps == crs);

  // Skipping leaves the same attributes, through the same writes, and the same Prints of
  // everything inside the reach.
  Check(skip.attributes == full.attributes);
  const std::vector<Call> fullSetters = full.NonDrawing();
  const std::vector<Call> skipSetters = skip.NonDrawing();
  Check(fullSetters.size() == skipSetters.size());
  for (size_t k = 0; k < fullSetters.size(); ++k) Check(SameSetter(fullSetters[k], skipSetters[k]));
  std::vector<Call> visible;
  for (const Call& p : full.Prints()) {
    if (full.Visible(p)) visible.push_back(p);
  }
  Check(skip.Prints() == visible);
  // A line handed over whole is handed over alike, whatever the reach.
  Check(skip.Lines() == full.Lines());
  for (const Call& line : full.Lines()) {
    Check(!line.spans.empty() && line.spans.front().from == 0);
    for (size_t k = 1; k < line.spans.size(); ++k) Check(line.spans[k - 1].from < line.spans[k].from);
    Check(line.spans.back().from < line.text.size());
  }
  Check(skip.Count(Call::Op::TextWidth) <= full.Count(Call::Op::TextWidth));
  return 0;
}
