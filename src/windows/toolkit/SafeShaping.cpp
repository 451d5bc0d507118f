// The guard before every ScriptStringAnalyse of the markup box and the picture box.
#include "SafeShaping.h"

#include <windows.h>

#include <usp10.h>

#include <vector>

#include "Characters.h"
#include "MarkLike.h"
#include "Text.h"

namespace huesway::win {
namespace {

// Whether an item of Uniscribe's cut of text, with the given control and state, starts with a
// mark-like character.
bool AnItemStartsWithAMark(std::u16string_view text, const SCRIPT_CONTROL* control,
                           const SCRIPT_STATE* state) {
  const int length = static_cast<int>(text.size());
  std::vector<SCRIPT_ITEM> items(text.size() + 1);
  int count = 0;
  // Where it cannot be cut, nothing can be shaped safely.
  if (FAILED(ScriptItemize(WidePtr(text), length, length + 1, control, state, items.data(), &count)))
    return true;
  for (int k = 0; k < count; ++k) {
    if (textview::IsMarkLike(
            CodePointAt(text, static_cast<std::size_t>(items[static_cast<std::size_t>(k)].iCharPos))))
      return true;
  }
  return false;
}

}  // namespace

bool UniscribeCanShape(std::u16string_view text, bool rightToLeft) {
  if (text.empty()) return true;
  if (textview::IsMarkLike(CodePointAt(text, 0))) return false;
  bool anyMark = false;
  for (std::size_t i = 1; i < text.size() && !anyMark; i += CharacterUnits(text, i))
    anyMark = textview::IsMarkLike(CodePointAt(text, i));
  if (!anyMark) return true;
  // ScriptStringAnalyse cuts the text without a control and state of its caller, or with a
  // state of its own for a right-to-left paragraph; both cuts are asked, as either may be the
  // one it makes.
  SCRIPT_CONTROL control{};
  SCRIPT_STATE state{};
  state.uBidiLevel = rightToLeft ? 1 : 0;
  return !AnItemStartsWithAMark(text, nullptr, nullptr) && !AnItemStartsWithAMark(text, &control, &state);
}

}  // namespace huesway::win
