// Replacing every occurrence of a text, the leftmost first, with a pump before each step.
#pragma once

#include <string>
#include <string_view>

#include "EventPump.h"

namespace huesway {

// Replaces every occurrence of find in text by replacement, always the leftmost one of the
// text as it stands, so that an occurrence that a replacement forms with the text around it
// is replaced too; pump runs once before each replacement. Linear for a one-unit find (the
// renderer's case); otherwise O((n + r * |replacement|) * |find|) for r replacements.
// Contract: find is not empty and does not occur in replacement. Broken, replacing the
// leftmost occurrence would never end once find occurs in text, so text comes back
// unchanged, without a pump. Positions are not limited to 16 bits.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view find, std::u16string_view replacement,
                          const EventPump& pump);

}  // namespace huesway
