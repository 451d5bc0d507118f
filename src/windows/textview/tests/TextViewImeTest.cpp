// The markup box under Wine taking an input method's result.
#include <windows.h>

#include <imm.h>

#include <gtest/gtest.h>

#include <string>

#include "TextViewFixture.h"

namespace huesway::win::textview_tests {
namespace {

TEST_F(TextViewTest, TheImesResultIsTypedIn) {
  Start(u"ab", 1, 1);
  PostMessageW(box, WM_IME_CHAR, L'\u4E16', 1);
  Pump();
  EXPECT_EQ(Text(), u"a\u4E16b");

  // A composition finished in the input context arrives as its result string.
  HIMC context = ImmGetContext(box);
  ASSERT_NE(context, nullptr);
  const std::wstring result = L"\u4E16\u754C";
  ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(result.c_str()),
                           static_cast<DWORD>(result.size() * sizeof(wchar_t)), nullptr, 0);
  ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
  ImmReleaseContext(box, context);
  Pump();
  EXPECT_EQ(Text(), u"a\u4E16\u4E16\u754Cb");
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{4, 4}));
  Play(box, {Ctrl('Z')});
  EXPECT_EQ(Text(), u"ab") << "the IME's characters undo as typing does";
}

}  // namespace
}  // namespace huesway::win::textview_tests
