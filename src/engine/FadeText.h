// The fade markup generator: one font-colour element per character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FadeSettings.h"

namespace huesway {

struct FadeStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// Six upper-case hexadecimal digits, RRGGBB, for colour numbers 0..0xFFFFFF. Longer numbers
// keep all their digits.
std::u16string ColorToHex(std::uint32_t number);

// The fade markup of text: the head runs from stop 1 to stop 2, the tail from stop 2 to
// stop 3, every character in its own element, wrapped in the chosen style tags.
// A character is one UTF-16 code unit, except that a valid surrogate pair is one character.
std::u16string FadeText(const FadeSettings& settings, std::u16string_view text, FadeStyle style);

// One character of a fade as FadeText colours it: its code units (two for a surrogate pair,
// otherwise one) and its colour.
struct FadeCharacter {
  std::u16string_view text;
  Rgb color;
  friend constexpr bool operator==(const FadeCharacter&, const FadeCharacter&) = default;
};

// The characters of text in order, split and coloured exactly as FadeText splits and colours
// them, for writers of other markup. The views point into text.
std::vector<FadeCharacter> FadeCharacters(const FadeSettings& settings, std::u16string_view text);

// Number of characters FadeText sees in text (surrogate pairs count once).
std::size_t FadeCharacterCount(std::u16string_view text);

// Length of the markup FadeText gives for a text of that many code units and characters.
std::size_t FadeMarkupLength(std::size_t codeUnits, std::size_t characters, FadeStyle style);

// The longest text of a fade in the window, in UTF-16 code units: what the main window's input box
// holds.
inline constexpr std::size_t kMaxFadeTextUnits = 32767;
// The longest markup there is: FadeMarkupLength of kMaxFadeTextUnits characters with all three
// styles, the most the markup box must hold.
inline constexpr std::size_t kMaxFadeMarkupLength = 917497;

}  // namespace huesway
