// Writing the presets' fade files through the codec that Save Fade uses.
#include "PresetFiles.h"

#include <fstream>

#include "FadeFile.h"

namespace huesway {

std::string PresetFileName(const Preset& preset) {
  std::string name;
  // The captions are plain ASCII, so each code unit is one byte of the name.
  for (const char16_t unit : preset.caption) name += static_cast<char>(unit);
  return name + ".hsw";
}

std::string WritePresetFiles(const std::filesystem::path& folder) {
  for (const Preset& preset : kPresets) {
    const std::filesystem::path path = folder / PresetFileName(preset);
    const std::string record = FormatFadeRecord(preset.settings);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(record.data(), static_cast<std::streamsize>(record.size()));
    file.close();
    if (!file) return path.string() + ": could not be written";
  }
  return {};
}

}  // namespace huesway
