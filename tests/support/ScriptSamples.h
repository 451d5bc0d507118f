// Words of the scripts the Win32 text suites draw, each spelled once; every suite keeps its own
// rows of them.
#pragma once

#include <string>

namespace huesway::test::samples {

// Thai "sawatdi": two of its letters carry a vowel mark above.
inline const std::u16string kThaiWithMarks = u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35";
// Thai "chao lok": letters and spacing vowels, no mark.
inline const std::u16string kThaiWithoutMarks = u"\u0E0A\u0E32\u0E27\u0E42\u0E25\u0E01";
// Devanagari "namaste": a conjunct through the virama and a vowel sign after it.
inline const std::u16string kDevanagariNamaste = u"\u0928\u092E\u0938\u094D\u0924\u0947";
// Devanagari "hindi": a vowel sign drawn before its letter and a conjunct.
inline const std::u16string kDevanagariHindi = u"\u0939\u093F\u0928\u094D\u0926\u0940";
// Lao "sabaidi", with vowels above and after.
inline const std::u16string kLaoSabaidi = u"\u0EAA\u0EB0\u0E9A\u0EB2\u0E8D\u0E94\u0EB5";
// Arabic "marhaba" and "bil-alam": joined letters, right to left.
inline const std::u16string kArabicMarhaba = u"\u0645\u0631\u062D\u0628\u0627";
inline const std::u16string kArabicBilAlam = u"\u0628\u0627\u0644\u0639\u0627\u0644\u0645";
// Hebrew "shalom" and "olam", right to left.
inline const std::u16string kHebrewShalom = u"\u05E9\u05DC\u05D5\u05DD";
inline const std::u16string kHebrewOlam = u"\u05E2\u05D5\u05DC\u05DD";

}  // namespace huesway::test::samples
