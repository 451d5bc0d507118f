// The character tests every layer that reads text asks: UTF-16 surrogates and blanks.
#pragma once

#include <cstddef>
#include <string_view>

namespace huesway {

// UTF-16 surrogates, for code units (char16_t) and for the code points a decoder meets alike.
constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The code units of the character at `i`: 2 for a high surrogate with its low one after it, else 1
// (a lone surrogate is one character of its own).
constexpr std::size_t CharacterUnits(std::u16string_view text, std::size_t i) {
  return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

// The code point a high and a low surrogate stand for together.
constexpr char32_t CodePointOfPair(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The code point of the character at `i`: a pair's, or the unit's own.
constexpr char32_t CodePointAt(std::u16string_view text, std::size_t i) {
  return CharacterUnits(text, i) == 2 ? CodePointOfPair(text[i], text[i + 1]) : text[i];
}

// Joiners, marks of direction, isolates and the byte order mark: they change how their
// neighbours are shaped or ordered and have no ink of their own.
constexpr bool IsFormatControl(char32_t c) {
  return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         c == 0xFEFF;
}

// A space or a tab, in bytes and in UTF-16 alike.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The text without the blanks around it.
constexpr std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace huesway
