// One ScriptStringAnalyse of a text, for the markup box and the picture box.
#pragma once

#include <windows.h>

#include <usp10.h>

#include <cstddef>
#include <string_view>

namespace huesway::win {

// Whether Uniscribe may draw characters the font on the DC lacks from faces of its own choice
// (SSA_FALLBACK | SSA_LINK). The markup box lets it; the picture box has already chosen the
// face that has the glyphs, and asks for exactly that one.
enum class UniscribeFallback { Off, On };

// One ScriptStringAnalyse of a text in the font selected into a DC, freed with the object. A
// text that UniscribeCanShape refuses, an empty text and a null DC have no analysis: the
// caller then draws the text unshaped.
class ScriptString {
 public:
  // flags: SSA_* beyond SSA_GLYPHS, which is always asked for (and with fallback SSA_FALLBACK
  // | SSA_LINK); SSA_RTL also makes the guard cut the text as a right-to-left paragraph.
  // tabWidth > 0 expands tabs to its multiples (SSA_TAB).
  ScriptString(HDC dc, std::u16string_view text, UniscribeFallback fallback, DWORD flags = 0,
               int tabWidth = 0);
  ScriptString(const ScriptString&) = delete;
  ScriptString& operator=(const ScriptString&) = delete;
  ~ScriptString();

  explicit operator bool() const { return analysis_ != nullptr; }
  SCRIPT_STRING_ANALYSIS Get() const { return analysis_; }
  // 0 without an analysis.
  int Width() const;
  // The x of the caret at position: after the character before it (its trailing edge), as
  // the system's edit box places it; at the start, the line's left edge.
  int CaretX(std::size_t position) const;

 private:
  SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
  std::size_t length_ = 0;
};

}  // namespace huesway::win
