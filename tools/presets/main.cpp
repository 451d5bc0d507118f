// huesway-presets FOLDER: writes the four preset fade files into FOLDER.
#include <cstdio>

#include "PresetFiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: huesway-presets FOLDER\n", stderr);
    return 2;
  }
  const std::string failure = huesway::WritePresetFiles(argv[1]);
  if (!failure.empty()) {
    std::fprintf(stderr, "huesway-presets: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}
