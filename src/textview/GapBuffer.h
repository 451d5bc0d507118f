// A UTF-16 text held as one buffer with a movable gap, so that edits near one place are cheap.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace huesway::textview {

// The text lies before and after the gap; an edit moves the gap to its position first, which
// costs the distance moved, so that typing at one place costs almost nothing however long the
// text. There is no limit but memory.
class GapBuffer {
 public:
  GapBuffer() = default;
  explicit GapBuffer(std::u16string_view text) { Assign(text); }

  std::size_t Size() const { return storage_.size() - gapLength_; }
  bool Empty() const { return Size() == 0; }
  char16_t At(std::size_t position) const {
    return storage_[position < gapStart_ ? position : position + gapLength_];
  }
  // The code unit at position, or 0 past the end.
  char16_t AtOrNull(std::size_t position) const { return position < Size() ? At(position) : u'\0'; }

  void Assign(std::u16string_view text);
  // Takes text's storage as its own: the text is not copied, and the gap is whatever room
  // the string had beyond its end (an edit grows it as usual).
  void Assign(std::u16string&& text);
  void Assign(const char16_t* text) { Assign(std::u16string_view(text)); }
  // Replaces count code units at position (both clamped to the text) with text.
  void Replace(std::size_t position, std::size_t count, std::u16string_view text);
  void Insert(std::size_t position, std::u16string_view text) { Replace(position, 0, text); }
  void Erase(std::size_t position, std::size_t count) { Replace(position, count, {}); }

  // The text before and the text after the gap; together, in this order, the whole text.
  std::u16string_view Front() const { return {storage_.data(), gapStart_}; }
  std::u16string_view Back() const {
    return {storage_.data() + gapStart_ + gapLength_, storage_.size() - gapStart_ - gapLength_};
  }

  // Copies count code units from position (clamped) into out; returns how many it copied.
  std::size_t CopyTo(std::size_t position, std::size_t count, char16_t* out) const;
  std::u16string Substring(std::size_t position, std::size_t count) const;
  std::u16string Text() const { return Substring(0, Size()); }
  // The whole text in place, with the gap moved behind it: valid until the next edit or
  // assignment. Costs the move of the gap the first time after an edit elsewhere.
  std::u16string_view Contiguous();

 private:
  void MoveGap(std::size_t position);
  void Reserve(std::size_t gapNeeded);

  // Text and gap are both held in the string: its size is the text's plus the gap's.
  std::u16string storage_;
  std::size_t gapStart_ = 0;
  std::size_t gapLength_ = 0;
};

}  // namespace huesway::textview
