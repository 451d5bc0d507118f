// The yardstick of the text view benchmarks: FadeText making markup of a given length, and a
// reporter that prints each benchmark's median beside that of FadeText at the same length.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace huesway::bench {

// FadeText's markup of about that length (within three characters): the longest input's
// with all three styles is 917,497 characters.
std::u16string MarkupOfLength(std::int64_t length);

// Registers BM_FadeTextOfLength/<length> for each length, once however often asked.
// Benchmarks whose last argument is a length are reported against the one of that length.
bool RegisterFadeTextReference(std::initializer_list<std::int64_t> lengths);

}  // namespace huesway::bench
