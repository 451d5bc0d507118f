// The gap buffer's moves and growth.
#include "GapBuffer.h"

#include <algorithm>

namespace huesway::textview {
namespace {

// Room left after an assignment or a growth, so that a run of typing does not grow the
// storage at every key.
constexpr std::size_t kSpareGap = 4096;

}  // namespace

void GapBuffer::Assign(std::u16string_view text) {
  // Written once: the text copied in, then only the gap filled.
  std::u16string storage;
  storage.reserve(text.size() + kSpareGap);
  storage.assign(text);
  storage.resize(text.size() + kSpareGap);
  storage_ = std::move(storage);
  gapStart_ = text.size();
  gapLength_ = kSpareGap;
}

void GapBuffer::Assign(std::u16string&& text) {
  storage_ = std::move(text);
  gapStart_ = storage_.size();
  // Growing within the capacity keeps the storage where it is.
  storage_.resize(storage_.capacity());
  gapLength_ = storage_.size() - gapStart_;
}

std::u16string_view GapBuffer::Contiguous() {
  MoveGap(Size());
  return Front();
}

void GapBuffer::Replace(std::size_t position, std::size_t count, std::u16string_view text) {
  position = std::min(position, Size());
  count = std::min(count, Size() - position);
  // Moving the gap to the end of the replaced range makes the removal a growth of the gap.
  MoveGap(position + count);
  gapStart_ -= count;
  gapLength_ += count;
  Reserve(text.size());
  std::copy(text.begin(), text.end(), storage_.begin() + static_cast<std::ptrdiff_t>(gapStart_));
  gapStart_ += text.size();
  gapLength_ -= text.size();
}

void GapBuffer::MoveGap(std::size_t position) {
  auto base = storage_.begin();
  if (position < gapStart_) {
    const auto from = base + static_cast<std::ptrdiff_t>(position);
    const auto to = base + static_cast<std::ptrdiff_t>(gapStart_);
    std::copy_backward(from, to, to + static_cast<std::ptrdiff_t>(gapLength_));
  } else if (position > gapStart_) {
    const auto from = base + static_cast<std::ptrdiff_t>(gapStart_ + gapLength_);
    std::copy(from, from + static_cast<std::ptrdiff_t>(position - gapStart_),
              base + static_cast<std::ptrdiff_t>(gapStart_));
  }
  gapStart_ = position;
}

void GapBuffer::Reserve(std::size_t gapNeeded) {
  if (gapLength_ >= gapNeeded) return;
  const std::size_t size = Size();
  const std::size_t newGap = gapNeeded + std::max(kSpareGap, size / 2);
  std::u16string storage(size + newGap, u'\0');
  const std::u16string_view front = Front();
  const std::u16string_view back = Back();
  std::copy(front.begin(), front.end(), storage.begin());
  std::copy(back.begin(), back.end(), storage.begin() + static_cast<std::ptrdiff_t>(gapStart_ + newGap));
  storage_ = std::move(storage);
  gapLength_ = newGap;
}

std::size_t GapBuffer::CopyTo(std::size_t position, std::size_t count, char16_t* out) const {
  position = std::min(position, Size());
  count = std::min(count, Size() - position);
  const std::u16string_view front = Front();
  const std::u16string_view back = Back();
  std::size_t copied = 0;
  if (position < front.size()) {
    const std::size_t n = std::min(count, front.size() - position);
    std::copy_n(front.data() + position, n, out);
    copied = n;
  }
  if (copied < count) {
    const std::size_t from = position + copied - front.size();
    std::copy_n(back.data() + from, count - copied, out + copied);
    copied = count;
  }
  return copied;
}

std::u16string GapBuffer::Substring(std::size_t position, std::size_t count) const {
  position = std::min(position, Size());
  count = std::min(count, Size() - position);
  std::u16string out(count, u'\0');
  CopyTo(position, count, out.data());
  return out;
}

}  // namespace huesway::textview
