// Whether the user has high contrast on: the one place that asks the system.
#pragma once

namespace huesway::win {

bool HighContrastOn();

// Replaces the question to the system (null: the system again) and gives back what was
// there; for tests, since not every system lets a program switch high contrast on.
using HighContrastQuery = bool (*)();
HighContrastQuery SetHighContrastQuery(HighContrastQuery query);

}  // namespace huesway::win
