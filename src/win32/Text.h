// Text as the W functions take it: UTF-16 seen as wchar_t, UTF-8 both ways, a window's text, the
// system's error text.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace huesway::win {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 text goes to the W functions as it is");

// The same code units under the other name. A pointer into a std::u16string is terminated,
// one into any other view is not.
inline const wchar_t* WidePtr(std::u16string_view text) {
  return reinterpret_cast<const wchar_t*>(text.data());
}
inline wchar_t* WidePtr(std::u16string& text) { return reinterpret_cast<wchar_t*>(text.data()); }
inline const char16_t* Utf16Ptr(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

inline std::wstring ToWide(std::u16string_view text) { return std::wstring(WidePtr(text), text.size()); }
inline std::u16string FromWide(std::wstring_view text) {
  return std::u16string(Utf16Ptr(text.data()), text.size());
}
// Up to the terminator.
inline std::u16string FromWide(const wchar_t* text) { return std::u16string(Utf16Ptr(text)); }

// UTF-8 to UTF-16 and back through the system's conversions, which replace what is ill-formed
// rather than fail; empty when the system cannot convert at all.
std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);

// A whole number in decimal digits.
std::u16string Decimal(long long value);

// The whole text of a window (or control), however long.
std::u16string WindowText(HWND hwnd);

// The system's text for an error code (GetLastError), without the trailing line end.
std::u16string SystemErrorText(unsigned long code);

}  // namespace huesway::win
