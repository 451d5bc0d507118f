// The blocks of the Unicode Character Database's Blocks.txt, and a short text from each, for the
// sweeps that run text of every block through the markup box and the window.
#pragma once

#include <cstdlib>
#include <istream>
#include <string>
#include <vector>

namespace huesway::test {

struct UnicodeBlock {
  char32_t first = 0;
  char32_t last = 0;
  std::string name;
};

// The blocks listed in a Blocks.txt ("0000..007F; Basic Latin" lines; comments skipped).
inline std::vector<UnicodeBlock> ReadUnicodeBlocks(std::istream& file) {
  std::vector<UnicodeBlock> blocks;
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t dots = line.find("..");
    const std::size_t semicolon = line.find(';');
    if (line.empty() || line[0] == '#' || dots == std::string::npos || semicolon == std::string::npos)
      continue;
    UnicodeBlock block;
    block.first = static_cast<char32_t>(std::strtoul(line.substr(0, dots).c_str(), nullptr, 16));
    block.last =
        static_cast<char32_t>(std::strtoul(line.substr(dots + 2, semicolon - dots - 2).c_str(), nullptr, 16));
    block.name = line.substr(semicolon + 1);
    if (!block.name.empty() && block.name[0] == ' ') block.name.erase(0, 1);
    if (!block.name.empty() && block.name.back() == '\r') block.name.pop_back();
    blocks.push_back(block);
  }
  return blocks;
}

inline bool IsSurrogateBlock(const UnicodeBlock& block) {
  return block.first >= 0xD800 && block.last <= 0xDFFF;
}

inline void AppendCode(std::u16string& text, char32_t code) {
  if (code < 0x10000) {
    text += static_cast<char16_t>(code);
  } else {
    text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
    text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
  }
}

// The block's first three code points and the one in its middle: a block of marks starts with
// marks, so the text begins with one, as a pasted fragment may.
inline std::u16string BlockSample(const UnicodeBlock& block) {
  std::u16string text;
  for (char32_t code = block.first; code < block.first + 3 && code <= block.last; ++code)
    AppendCode(text, code);
  AppendCode(text, block.first + (block.last - block.first) / 2);
  return text;
}

}  // namespace huesway::test
