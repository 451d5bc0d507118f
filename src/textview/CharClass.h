// The classes of code units the text core treats apart: the halves of a surrogate pair, the
// line breaks, the blanks, and the punctuation after which a word starts.
#pragma once

#include "Characters.h"

namespace huesway::textview {

using huesway::IsHighSurrogate;
using huesway::IsLowSurrogate;
using huesway::IsSurrogate;

// Spaces and tabs: a line may break after a run of them, and they separate words.
using huesway::IsBlank;
// CR and LF each end a line; CR LF together is one break.
inline bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
inline bool IsBlankOrBreak(char16_t c) { return IsBlank(c) || IsLineBreak(c); }

// True when the boundary between before and after lies inside one character: a CR LF or a
// surrogate pair. The caret never stands there and an edit never cuts there.
inline bool Joins(char16_t before, char16_t after) {
  return (before == u'\r' && after == u'\n') || (IsHighSurrogate(before) && IsLowSurrogate(after));
}

inline bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A hyphen or a slash lets a line break after it (Unicode line breaking classes HY and SY),
// and the system's edit lets a word start there: `</font>` holds the words `</` and `font>`,
// `left-to-right` three words. Not before a digit (`1-2`, `10/20` stay one word), and a run of
// them (`--`, `//`) is one piece of its word.
inline bool IsWordBreakingPunctuation(char16_t c) { return c == u'-' || c == u'/'; }

}  // namespace huesway::textview
