// huesway-fade's usage and preset table, and the lists of names its messages give.
#pragma once

#include <string>

namespace huesway::cli {

// The presets' captions and the rainbow, by commas.
std::string PresetList();

// The formats' names, by commas.
std::string FormatList();

// One line per preset: its caption, its nine values as --stops takes them, and its stops as
// --colors takes them.
std::string PresetTable();

// What --help writes.
std::string Usage();

}  // namespace huesway::cli
