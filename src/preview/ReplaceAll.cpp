// Replacing every occurrence of a text: a copy loop for one unit, a rescanning matcher
// otherwise.
#include "ReplaceAll.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace huesway {
namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

void Pump(const EventPump& pump) {
  if (pump) pump();
}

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

}  // namespace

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

}  // namespace huesway
