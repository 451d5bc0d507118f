// A width source for tests: one pixel per code unit unless a table says otherwise.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "CharWidths.h"

namespace huesway::textview::test {

class TableWidths : public CharWidths {
 public:
  TableWidths() = default;
  explicit TableWidths(std::map<std::u16string, int> widths) : widths_(std::move(widths)) {}

  int Measure(std::u16string_view character) override {
    ++calls;
    const auto found = widths_.find(std::u16string(character));
    if (found != widths_.end()) return found->second;
    return static_cast<int>(character.size());
  }

  int calls = 0;

 private:
  std::map<std::u16string, int> widths_;
};

}  // namespace huesway::textview::test
