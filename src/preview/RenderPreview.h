// The markup preview renderer: the line-break pre-pass and the tag interpreter.
#pragma once

#include <string_view>

#include "Canvas.h"
#include "EventPump.h"

namespace huesway {

// The line-break marker that the pre-pass puts in place of every carriage return.
inline constexpr std::u16string_view kLineBreakMarker = u"+chr13+";

// Draws markup onto canvas: carriage returns become line-break markers (pump runs once
// before each replacement, before the canvas is touched), the canvas is reset to Arial 10,
// no styles, black, AutoRedraw on, and cleared, then every character is drawn in the
// attributes and at the raised or lowered offset that the tags before it select. The scale
// mode is set to pixels for the render and restored on every path out, exceptions included;
// the text attributes are left as the markup left them.
//
// Also guaranteed:
// - Lower-casing of tag texts is Unicode's simple mapping, unit by unit (TextCase.h), as the
//   platform's is: "<B>" and "<İ>" (U+0130) are tags of the table too, and face names arrive
//   lower-cased beyond ASCII ("Ärial" gives "ärial").
// - A "<" with no ">" after it is an ordinary character: it is drawn, and the scan goes on
//   with the next character ("+chr13+" after it still breaks the line).
// - A valid surrogate pair is one character, as FadeText counts it: one Print and one
//   TextWidth of both units. Lone surrogates are characters of their own.
// - When the canvas gives a PixelReach, characters that provably cannot touch its pixels are
//   neither printed nor measured: past the reach on a line, the rest of the line is held
//   back until a style, face or shift tag with a character after it on the line (then the
//   held-back characters are measured, so that the pen is exact). Every tag acts, with the
//   same attribute writes in the same order, so the pixels and the attributes left on the
//   canvas are those of a full render. This relies on TextWidth never being negative and not
//   depending on the colour, and on the reach depending only on the canvas's font. Only the
//   canvas's text position after the last Print may differ, which the renderer never uses.
// - A line (up to a line break) holding a character that the canvas does not take for simple
//   is drawn by one PrintLine of all its characters, at (2, line top), each span in the style
//   the tags before it selected; the tags write the canvas's attributes all the same, in the
//   same order. Its characters are neither printed nor measured one by one, nor held back: the
//   canvas leaves out itself what lies outside it. A line of simple characters alone is drawn
//   as above, character by character; tag texts never make a line whole.
// - When the pumps let the canvas's window close (the canvas was loaded before them and is
//   not after), the render ends there without touching the canvas.
// markup must stay unchanged during the call; the pump may change the caller's buffers,
// since the text is copied before the first pump.
void RenderPreview(Canvas& canvas, std::u16string_view markup, const EventPump& pump);

}  // namespace huesway
