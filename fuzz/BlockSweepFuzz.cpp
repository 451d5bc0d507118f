// The block sweep of the text core under the sanitizers: every Unicode block's sample first,
// then the fuzzer's texts, each through the same checks; a broken promise aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/BlockSweep.h"
#include "tests/UnicodeBlocks.h"

namespace {

void Expect(const std::string& broken, const std::string& what) {
  if (broken.empty()) return;
  std::fprintf(stderr, "%s: %s\n", what.c_str(), broken.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ifstream file("/usr/share/unicode/Blocks.txt");
  const auto blocks = huesway::test::ReadUnicodeBlocks(file);
  for (const auto& block : blocks)
    Expect(huesway::textview::test::SweepText(huesway::test::BlockSample(block)), block.name);
  std::fprintf(stderr, "block sweep: %zu blocks\n", blocks.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size && text.size() < 64; i += 2)
    text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  Expect(huesway::textview::test::SweepText(text), "fuzzed text");
  return 0;
}
