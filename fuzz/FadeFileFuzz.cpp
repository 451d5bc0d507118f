// libFuzzer target for the fade file reader: arbitrary bytes in, the reader's promises checked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FadeFile.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// An independent check of what the diagnosis promises: well-formed UTF-8 on a single line.
bool IsOneLineOfUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead == '\r' || lead == '\n' || lead == 0) return false;
    std::size_t length = 1;
    std::uint32_t code = lead;
    if (lead >= 0x80) {
      if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu;
      } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu;
      } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u;
      } else {
        return false;
      }
      if (i + length > text.size()) return false;
      for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return false;
        code = (code << 6) | (next & 0x3Fu);
      }
      const std::uint32_t smallest = length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u;
      if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace huesway;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const FadeFileContents contents = ReadFadeFile(bytes);

  // A byte-order mark in front of a file that has none changes nothing, the lines included.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (!bytes.starts_with(kByteOrderMark)) {
    const FadeFileContents marked = ReadFadeFile(std::string(kByteOrderMark) + std::string(bytes));
    Check(marked.records == contents.records && marked.error == contents.error);
  }

  if (contents.error) {
    const FadeFileError& error = *contents.error;
    Check(contents.records.empty());
    Check(error.line >= 1);
    Check(error.field >= 1 && error.field <= static_cast<int>(kChannelCount));
    Check(error.kind != FadeFileError::Kind::CutShort || (error.field >= 2 && error.text.empty()));
    Check(error.text.size() <= kMaxShownFieldBytes + 3);
    const std::string description = DescribeFadeFileError(error);
    Check(description.rfind("line ", 0) == 0);
    Check(IsOneLineOfUtf8(description));
    return 0;
  }

  std::string rewritten;
  for (const FadeSettings& record : contents.records) {
    for (std::size_t i = 0; i < kChannelCount; ++i) Check(record[i] >= 0 && record[i] <= 255);
    const std::string line = FormatFadeRecord(record);
    Check(line.size() >= 19 && line.size() <= 37);
    const FadeFileContents again = ReadFadeFile(line);
    Check(!again.error && again.records.size() == 1 && again.records.front() == record);
    rewritten += line;
  }
  // Written out again as a whole, the file reads back as the same records in the same order.
  const FadeFileContents again = ReadFadeFile(rewritten);
  Check(!again.error && again.records == contents.records);
  return 0;
}
