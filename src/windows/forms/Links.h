// The author's addresses, each in one place.
#pragma once

#include <string_view>

namespace huesway {

inline constexpr std::u16string_view kHomePageAddress = u"https://velmar.example.net/huesway/";
inline constexpr std::u16string_view kContactAddress = u"huesway@velmar.example.net";

}  // namespace huesway
