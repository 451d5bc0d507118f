// The Presets menu's fades as fade files, one file per preset, named after it.
#pragma once

#include <filesystem>
#include <string>

#include "FadeSettings.h"

namespace huesway {

// The preset's caption with ".hsw" after it, as the Save Fade command names a file.
std::string PresetFileName(const Preset& preset);

// Writes each preset's fade file into folder, which must exist. Returns the first failure as a
// message naming the file, or an empty string when all were written.
std::string WritePresetFiles(const std::filesystem::path& folder);

}  // namespace huesway
