// The window's font element and style tags, and the writers of their pieces, for any code unit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "FadeSettings.h"
#include "FadeText.h"

namespace huesway {

// One character's element is kFontOpen, RRGGBB, '>', the character and kFontClose.
inline constexpr std::string_view kFontOpen = "<Font Color=#";
inline constexpr std::string_view kFontClose = "</font>";
// The element's code units besides the character's own.
inline constexpr std::size_t kFontElementUnits = kFontOpen.size() + 6 + 1 + kFontClose.size();

// Bold, italic, underline and strike-through, in the order they open and close.
inline constexpr std::array<std::string_view, 4> kFontStyleOpen{"<B>", "<I>", "<U>", "<S>"};
inline constexpr std::array<std::string_view, 4> kFontStyleClose{"</B>", "</I>", "</U>", "</S>"};

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// Writes an ASCII piece as code units of Char; returns the end.
template <typename Char>
Char* PutAscii(Char* out, std::string_view piece) {
  if constexpr (sizeof(Char) == 1) {
    std::memcpy(out, piece.data(), piece.size());
    return out + piece.size();
  } else {
    for (const char c : piece) *out++ = static_cast<Char>(c);
    return out;
  }
}

// Writes code units as they are; returns the end.
template <typename Char>
Char* PutUnits(Char* out, std::type_identity_t<std::basic_string_view<Char>> piece) {
  std::memcpy(out, piece.data(), piece.size() * sizeof(Char));
  return out + piece.size();
}

// RRGGBB in upper case.
template <typename Char>
Char* PutHex(Char* out, const Rgb& color) {
  for (const std::int16_t channel : {color.red, color.green, color.blue}) {
    const auto c = static_cast<unsigned>(channel) & 0xFFu;
    *out++ = static_cast<Char>(kUpperHexDigits[c >> 4]);
    *out++ = static_cast<Char>(kUpperHexDigits[c & 0xFu]);
  }
  return out;
}

// The element's opening for a colour: "<Font Color=#RRGGBB>".
template <typename Char>
Char* PutFontOpen(Char* out, const Rgb& color) {
  out = PutHex(PutAscii(out, kFontOpen), color);
  *out++ = static_cast<Char>('>');
  return out;
}

template <typename Char>
Char* PutFontClose(Char* out) {
  return PutAscii(out, kFontClose);
}

// The tags of the window's styles that are on (bold, italic, underline), in order, from
// kFontStyleOpen or kFontStyleClose.
template <typename Char>
Char* PutFontStyles(Char* out, FadeStyle style, const std::array<std::string_view, 4>& tags) {
  const bool on[3] = {style.bold, style.italic, style.underline};
  for (std::size_t s = 0; s < 3; ++s) {
    if (on[s]) out = PutAscii(out, tags[s]);
  }
  return out;
}

}  // namespace huesway
