// The output formats of huesway-fade: the window's font markup, HTML5 spans, BBCode and ANSI colour.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "FadeSettings.h"
#include "FadeText.h"

namespace huesway {

enum class FadeFormat { Font, Span, Bbcode, Ansi };

struct FadeFormatName {
  FadeFormat format;
  std::string_view name;
  std::string_view help;
};

// Every format, the default first.
inline constexpr std::array<FadeFormatName, 4> kFadeFormats{{
    {FadeFormat::Font, "font", "<Font Color=#RRGGBB> per character, the window's markup (default)"},
    {FadeFormat::Span, "span",
     "HTML5: <span style=\"color:#RRGGBB\"> per character, <b><i><u>, text escaped"},
    {FadeFormat::Bbcode, "bbcode", "forums: [color=#RRGGBB] per character, [b][i][u]"},
    {FadeFormat::Ansi, "ansi", "a terminal preview: 24-bit colour escape sequences"},
}};

// The format with exactly this name, if there is one.
const FadeFormatName* FindFadeFormat(std::string_view name);

// The fade of text (well-formed UTF-16) in the given format, as UTF-8 without a final line end.
// Every format colours and splits the characters as FadeText does; the font format is FadeText's
// own markup. The other formats close their style tags in reverse order, so that they nest.
std::string WriteFade(FadeFormat format, const FadeSettings& settings, std::u16string_view text,
                      FadeStyle style);

}  // namespace huesway
