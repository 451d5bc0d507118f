// Text of every Unicode block through the markup box's portable core.
#include <gtest/gtest.h>

#include <fstream>

#include "BlockSweep.h"
#include "UnicodeBlocks.h"

namespace huesway::textview::test {
namespace {

TEST(BlockSweepTest, TextOfEveryBlockKeepsTheCoresPromises) {
  std::ifstream file("/usr/share/unicode/Blocks.txt");
  const auto blocks = huesway::test::ReadUnicodeBlocks(file);
  if (blocks.empty()) GTEST_SKIP() << "no Blocks.txt (Debian's unicode-data) in this system";
  for (const auto& block : blocks) {
    SCOPED_TRACE(block.name);
    // Lone surrogates too: the box keeps whatever it is given.
    EXPECT_EQ(SweepText(huesway::test::BlockSample(block)), "");
  }
}

}  // namespace
}  // namespace huesway::textview::test
