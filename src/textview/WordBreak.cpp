// Word boundaries over the gap buffer.
#include "WordBreak.h"

#include <algorithm>

namespace huesway::textview {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
bool IsWord(char16_t c) { return !IsBlank(c) && !IsBreak(c); }

bool CrLfAt(const GapBuffer& text, std::size_t position) {
  return position + 1 < text.Size() && text.At(position) == u'\r' && text.At(position + 1) == u'\n';
}

}  // namespace

std::size_t NextWordStart(const GapBuffer& text, std::size_t position) {
  const std::size_t size = text.Size();
  std::size_t p = std::min(position, size);
  if (CrLfAt(text, p)) return p + 2;
  while (p < size && IsWord(text.At(p))) ++p;
  while (p < size && IsBlank(text.At(p))) ++p;
  // A lone CR or LF is a word of its own.
  if (p == std::min(position, size) && p < size && !CrLfAt(text, p)) ++p;
  return p;
}

std::size_t PreviousWordStart(const GapBuffer& text, std::size_t position) {
  std::size_t p = std::min(position, text.Size());
  if (p >= 2 && CrLfAt(text, p - 2)) return p - 2;
  while (p > 0 && IsBlank(text.At(p - 1))) --p;
  if (p >= 2 && CrLfAt(text, p - 2)) return p;
  while (p > 0 && IsWord(text.At(p - 1))) --p;
  if (p == std::min(position, text.Size()) && p > 0) --p;
  return p;
}

Range WordAt(const GapBuffer& text, std::size_t position) {
  const std::size_t size = text.Size();
  std::size_t p = std::min(position, size);
  // At the end of a word (before a blank, a break or the end) the word is the one before.
  if ((p == size || !IsWord(text.At(p))) && p > 0 && IsWord(text.At(p - 1))) --p;
  if (p == size) return {p, p};
  const char16_t c = text.At(p);
  if (IsBreak(c)) return {p, p};
  bool (*same)(char16_t) = IsWord(c) ? &IsWord : &IsBlank;
  std::size_t begin = p;
  std::size_t end = p;
  while (begin > 0 && same(text.At(begin - 1))) --begin;
  while (end < size && same(text.At(end))) ++end;
  return {begin, end};
}

}  // namespace huesway::textview
