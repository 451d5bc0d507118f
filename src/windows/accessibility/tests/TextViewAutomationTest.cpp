// The text view's UI Automation provider, called in-process through its interfaces (Wine's
// UI Automation client side cannot reach it): control type, the Value pattern, and the Text
// pattern's ranges, moves, points and rectangles.
#include <windows.h>

#include <oleauto.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "AccessibleNames.h"
#include "AccessibleTestSupport.h"
#include "Automation.h"
#include "AutomationInterfaces.h"
#include "EventForm.h"
#include "MessageLoop.h"
#include "Text.h"
#include "TextView.h"
#include "TextViewAutomation.h"

namespace huesway::win {
namespace {

using namespace uia;
using test::EventForm;
template <typename T>
using Ref = test::ComRef<T>;
using test::TestFormDesign;

class BoxForm : public EventForm {
 public:
  BoxForm() : EventForm(TestFormDesign()) {}
  TextView view{*this, {120, 120, 3735, 1300}};
};

std::wstring Take(BSTR text) {
  std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return taken;
}

std::wstring TextOf(ITextRangeProvider* range, int maxLength = -1) {
  BSTR text = nullptr;
  EXPECT_EQ(range->GetText(maxLength, &text), S_OK);
  return Take(text);
}

// The ranges a SAFEARRAY of them holds, each with one reference.
std::vector<ITextRangeProvider*> RangesOf(SAFEARRAY* array) {
  std::vector<ITextRangeProvider*> ranges;
  LONG low = 0;
  LONG high = -1;
  SafeArrayGetLBound(array, 1, &low);
  SafeArrayGetUBound(array, 1, &high);
  for (LONG i = low; i <= high; ++i) {
    IUnknown* element = nullptr;
    SafeArrayGetElement(array, &i, &element);
    ITextRangeProvider* range = nullptr;
    if (element) element->QueryInterface(kIidTextRangeProvider, reinterpret_cast<void**>(&range));
    if (element) element->Release();
    ranges.push_back(range);
  }
  SafeArrayDestroy(array);
  return ranges;
}

class TextViewAutomationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Show();
    DoEvents();
    box = form.view.Hwnd();
    SetFocus(box);
    provider = Ref<IRawElementProviderSimple>(TextViewProviderOf(box));
    IUnknown* pattern = nullptr;
    ASSERT_EQ(provider->GetPatternProvider(kTextPatternId, &pattern), S_OK);
    ASSERT_NE(pattern, nullptr);
    pattern->QueryInterface(kIidTextProvider, reinterpret_cast<void**>(text.Out()));
    pattern->Release();
    ASSERT_TRUE(text);
  }

  // A range over [start, end) of the document, by moving the document range's endpoints.
  Ref<ITextRangeProvider> RangeAt(int start, int end) {
    Ref<ITextRangeProvider> range;
    EXPECT_EQ(text->get_DocumentRange(range.Out()), S_OK);
    int moved = 0;
    range->MoveEndpointByUnit(TextPatternRangeEndpoint_End, TextUnit_Document, -1, &moved);
    range->MoveEndpointByUnit(TextPatternRangeEndpoint_End, TextUnit_Character, end, &moved);
    range->MoveEndpointByUnit(TextPatternRangeEndpoint_Start, TextUnit_Character, start, &moved);
    return range;
  }

  BoxForm form;
  HWND box = nullptr;
  Ref<IRawElementProviderSimple> provider;
  Ref<ITextProvider> text;
};

TEST_F(TextViewAutomationTest, AnEditWithItsNameAndTheValuePattern) {
  SetAccessibleName(box, u"Markup");
  VARIANT value;
  VariantInit(&value);
  ASSERT_EQ(provider->GetPropertyValue(kControlTypePropertyId, &value), S_OK);
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, kEditControlTypeId);
  ASSERT_EQ(provider->GetPropertyValue(kNamePropertyId, &value), S_OK);
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(Take(value.bstrVal), L"Markup");
  ASSERT_EQ(provider->GetPropertyValue(kHasKeyboardFocusPropertyId, &value), S_OK);
  EXPECT_EQ(value.boolVal, VARIANT_TRUE);

  IUnknown* pattern = nullptr;
  ASSERT_EQ(provider->GetPatternProvider(kValuePatternId, &pattern), S_OK);
  Ref<IValueProvider> valuePattern;
  pattern->QueryInterface(kIidValueProvider, reinterpret_cast<void**>(valuePattern.Out()));
  pattern->Release();
  ASSERT_TRUE(valuePattern);
  form.view.SetText(u"<B>x</B>");
  BSTR current = nullptr;
  ASSERT_EQ(valuePattern->get_Value(&current), S_OK);
  EXPECT_EQ(Take(current), L"<B>x</B>");
  EXPECT_EQ(valuePattern->SetValue(L"set through the pattern"), S_OK);
  EXPECT_EQ(form.view.Text(), u"set through the pattern");
  BOOL readOnly = TRUE;
  valuePattern->get_IsReadOnly(&readOnly);
  EXPECT_FALSE(readOnly);
  // No pattern the box does not have.
  ASSERT_EQ(provider->GetPatternProvider(10000, &pattern), S_OK);
  EXPECT_EQ(pattern, nullptr);
}

TEST_F(TextViewAutomationTest, DocumentRangeSelectionAndTextOfAnyLength) {
  form.view.SetText(u"one two  three\r\nfour five");
  Ref<ITextRangeProvider> document;
  ASSERT_EQ(text->get_DocumentRange(document.Out()), S_OK);
  EXPECT_EQ(TextOf(document.Get()), L"one two  three\r\nfour five");
  EXPECT_EQ(TextOf(document.Get(), 5), L"one t");
  EXPECT_EQ(TextOf(document.Get(), 0), L"");

  SendMessageW(box, EM_SETSEL, 4, 7);
  SAFEARRAY* selection = nullptr;
  ASSERT_EQ(text->GetSelection(&selection), S_OK);
  std::vector<ITextRangeProvider*> ranges = RangesOf(selection);
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_EQ(TextOf(ranges[0]), L"two");
  ranges[0]->Release();

  // Selecting a range selects it in the box.
  Ref<ITextRangeProvider> five = RangeAt(21, 25);
  EXPECT_EQ(TextOf(five.Get()), L"five");
  EXPECT_EQ(five->Select(), S_OK);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 21u);
  EXPECT_EQ(end, 25u);
}

TEST_F(TextViewAutomationTest, MovesByCharacterWordLineAndDocument) {
  // Word starts 0, 4, 9, 14 (the line break), 16, 21; lines [0, 16) and [16, 25).
  form.view.SetText(u"one two  three\r\nfour five");
  struct Case {
    int at;
    TextUnit unit;
    int count;
    int moved;
    int landed;
  };
  const Case cases[] = {
      {0, TextUnit_Character, 1, 1, 1}, {0, TextUnit_Character, -1, 0, 0}, {24, TextUnit_Character, 3, 1, 25},
      {0, TextUnit_Word, 2, 2, 9},      {9, TextUnit_Word, -1, -1, 4},     {6, TextUnit_Word, -1, -1, 4},
      {10, TextUnit_Word, 2, 2, 16},    {2, TextUnit_Line, 1, 1, 16},      {18, TextUnit_Line, -1, -1, 16},
      {18, TextUnit_Line, -2, -2, 0},   {3, TextUnit_Document, 1, 1, 25},  {3, TextUnit_Paragraph, 1, 1, 25},
      {3, TextUnit_Format, 1, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at) + " unit " + std::to_string(c.unit) + " by " + std::to_string(c.count));
    Ref<ITextRangeProvider> range = RangeAt(c.at, c.at);
    int moved = 0;
    ASSERT_EQ(range->Move(c.unit, c.count, &moved), S_OK);
    EXPECT_EQ(moved, c.moved);
    Ref<ITextRangeProvider> expected = RangeAt(c.landed, c.landed);
    BOOL same = FALSE;
    range->Compare(expected.Get(), &same);
    EXPECT_TRUE(same);
  }

  struct Unit {
    int at;
    TextUnit unit;
    const wchar_t* text;
  };
  for (const Unit& u : {Unit{5, TextUnit_Word, L"two  "}, Unit{12, TextUnit_Line, L"one two  three\r\n"},
                        Unit{17, TextUnit_Line, L"four five"}, Unit{17, TextUnit_Character, L"o"},
                        Unit{2, TextUnit_Document, L"one two  three\r\nfour five"}}) {
    Ref<ITextRangeProvider> range = RangeAt(u.at, u.at);
    ASSERT_EQ(range->ExpandToEnclosingUnit(u.unit), S_OK);
    EXPECT_EQ(TextOf(range.Get()), u.text) << "at " << u.at;
  }
}

TEST_F(TextViewAutomationTest, ACharacterMoveNeverStopsInsideASurrogatePair) {
  form.view.SetText(u"a\U0001F600b");
  struct Case {
    int at;
    int count;
    int landed;
    const wchar_t* character;
  };
  for (const Case& c : {Case{1, 1, 3, L"b"}, Case{3, -1, 1, L"\U0001F600"}, Case{0, 2, 3, L"b"}}) {
    Ref<ITextRangeProvider> range = RangeAt(c.at, c.at);
    int moved = 0;
    range->Move(TextUnit_Character, c.count, &moved);
    Ref<ITextRangeProvider> expected = RangeAt(c.landed, c.landed);
    BOOL same = FALSE;
    range->Compare(expected.Get(), &same);
    EXPECT_TRUE(same) << "from " << c.at << " by " << c.count;
    range->ExpandToEnclosingUnit(TextUnit_Character);
    EXPECT_EQ(TextOf(range.Get()), c.character) << "from " << c.at << " by " << c.count;
  }
}

TEST_F(TextViewAutomationTest, EndpointsComparedAndMovedPastEachOther) {
  form.view.SetText(u"abcdef");
  Ref<ITextRangeProvider> early = RangeAt(1, 3);
  Ref<ITextRangeProvider> late = RangeAt(2, 5);
  // Each comparison starts from an order no answer gives, so that one left unwritten fails.
  const auto compare = [](ITextRangeProvider* range, TextPatternRangeEndpoint endpoint,
                          ITextRangeProvider* other, TextPatternRangeEndpoint otherEndpoint) {
    int order = 99;
    EXPECT_EQ(range->CompareEndpoints(endpoint, other, otherEndpoint, &order), S_OK);
    return order;
  };
  EXPECT_LT(compare(early.Get(), TextPatternRangeEndpoint_Start, late.Get(), TextPatternRangeEndpoint_Start),
            0);
  EXPECT_GT(compare(early.Get(), TextPatternRangeEndpoint_End, late.Get(), TextPatternRangeEndpoint_Start),
            0);
  EXPECT_EQ(compare(early.Get(), TextPatternRangeEndpoint_Start, early.Get(), TextPatternRangeEndpoint_Start),
            0);
  // The start moved past the end takes the end along.
  ASSERT_EQ(
      early->MoveEndpointByRange(TextPatternRangeEndpoint_Start, late.Get(), TextPatternRangeEndpoint_End),
      S_OK);
  EXPECT_EQ(TextOf(early.Get()), L"");
  EXPECT_EQ(compare(early.Get(), TextPatternRangeEndpoint_End, late.Get(), TextPatternRangeEndpoint_End), 0);
  int order = 99;
  EXPECT_EQ(early->CompareEndpoints(TextPatternRangeEndpoint_Start, nullptr, TextPatternRangeEndpoint_Start,
                                    &order),
            E_INVALIDARG);
  Ref<ITextRangeProvider> found;
  Ref<ITextRangeProvider> document = RangeAt(0, 6);
  BSTR wanted = SysAllocString(L"CD");
  ASSERT_EQ(document->FindText(wanted, FALSE, TRUE, found.Out()), S_OK);
  SysFreeString(wanted);
  ASSERT_TRUE(found);
  EXPECT_EQ(TextOf(found.Get()), L"cd");
}

TEST_F(TextViewAutomationTest, PointsRectanglesAndTheVisibleLines) {
  std::u16string words;
  for (int i = 0; words.size() < 20000; ++i) words += i % 3 ? u"ab " : u"wxyz ";
  form.view.SetText(words);
  const std::size_t target = 9000;
  SendMessageW(box, EM_SETSEL, target, target);
  SendMessageW(box, EM_SCROLLCARET, 0, 0);

  // The range from the point on a character is that character's position.
  const LRESULT packed = SendMessageW(box, EM_POSFROMCHAR, target, 0);
  POINT at{static_cast<short>(LOWORD(packed)) + 1, static_cast<short>(HIWORD(packed)) + 2};
  ClientToScreen(box, &at);
  Ref<ITextRangeProvider> fromPoint;
  ASSERT_EQ(
      text->RangeFromPoint(Point{static_cast<double>(at.x), static_cast<double>(at.y)}, fromPoint.Out()),
      S_OK);
  Ref<ITextRangeProvider> expected = RangeAt(static_cast<int>(target), static_cast<int>(target));
  BOOL same = FALSE;
  fromPoint->Compare(expected.Get(), &same);
  EXPECT_TRUE(same);

  // The visible lines: fewer characters than the text, the target among them.
  SAFEARRAY* visible = nullptr;
  ASSERT_EQ(text->GetVisibleRanges(&visible), S_OK);
  std::vector<ITextRangeProvider*> ranges = RangesOf(visible);
  ASSERT_EQ(ranges.size(), 1u);
  const std::wstring shown = TextOf(ranges[0]);
  EXPECT_LT(shown.size(), words.size());
  EXPECT_GT(shown.size(), 0u);
  int order = 0;
  ranges[0]->CompareEndpoints(TextPatternRangeEndpoint_Start, expected.Get(), TextPatternRangeEndpoint_Start,
                              &order);
  EXPECT_LE(order, 0);
  ranges[0]->CompareEndpoints(TextPatternRangeEndpoint_End, expected.Get(), TextPatternRangeEndpoint_Start,
                              &order);
  EXPECT_GE(order, 0);

  // One rectangle per visible line of the range, inside the box, a line apart.
  Ref<ITextRangeProvider> line = RangeAt(static_cast<int>(target), static_cast<int>(target));
  line->ExpandToEnclosingUnit(TextUnit_Line);
  int moved = 0;
  line->MoveEndpointByUnit(TextPatternRangeEndpoint_End, TextUnit_Line, 1, &moved);
  // The caret's line was the lowest shown; scrolled to the top, both lines show.
  ASSERT_EQ(line->ScrollIntoView(TRUE), S_OK);
  EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), SendMessageW(box, EM_LINEFROMCHAR, target, 0));
  SAFEARRAY* rectangles = nullptr;
  ASSERT_EQ(line->GetBoundingRectangles(&rectangles), S_OK);
  LONG high = -1;
  SafeArrayGetUBound(rectangles, 1, &high);
  ASSERT_EQ(high + 1, 8) << "two lines, four numbers each";
  double r[8] = {};
  for (LONG i = 0; i < 8; ++i) SafeArrayGetElement(rectangles, &i, &r[i]);
  SafeArrayDestroy(rectangles);
  RECT window{};
  GetWindowRect(box, &window);
  for (int i = 0; i < 2; ++i) {
    EXPECT_GE(r[4 * i], window.left);
    EXPECT_GE(r[4 * i + 1], window.top);
    EXPECT_GT(r[4 * i + 2], 0.0);
    EXPECT_LE(r[4 * i] + r[4 * i + 2], window.right);
    EXPECT_LE(r[4 * i + 1] + r[4 * i + 3], window.bottom);
  }
  EXPECT_EQ(r[5] - r[1], r[3]);
  for (ITextRangeProvider* range : ranges) range->Release();
}

// ---------------------------------------------------------------------------------------------
// The longest markup the program makes, past the 16 bits of the packed edit replies.

// Line k holds "l 00000k ab cd" and a line break: 16 characters, so that line k starts at 16k.
std::u16string NumberedLines(std::size_t length) {
  std::u16string text;
  text.reserve(length + 16);
  for (int line = 0; text.size() < length; ++line) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "l %06d ab cd\r\n", line);
    text.append(digits, digits + 16);
  }
  text.resize(length);
  return text;
}

std::wstring LineText(int line) {
  wchar_t text[17];
  std::swprintf(text, 17, L"l %06d ab cd\r\n", line);
  return text;
}

TEST_F(TextViewAutomationTest, EveryPatternCallReachesPositionsPastTheSixteenBitsOf917497Characters) {
  constexpr std::size_t kLength = 917497;
  form.view.SetText(NumberedLines(kLength));
  ASSERT_EQ(form.view.Text().size(), kLength);

  Ref<ITextRangeProvider> document;
  ASSERT_EQ(text->get_DocumentRange(document.Out()), S_OK);
  const std::wstring whole = TextOf(document.Get());
  ASSERT_EQ(whole.size(), kLength);
  EXPECT_EQ(whole.substr(kLength - 9), L"l 057343 ");
  IUnknown* pattern = nullptr;
  ASSERT_EQ(provider->GetPatternProvider(kValuePatternId, &pattern), S_OK);
  Ref<IValueProvider> value;
  pattern->QueryInterface(kIidValueProvider, reinterpret_cast<void**>(value.Out()));
  pattern->Release();
  ASSERT_TRUE(value);
  BSTR current = nullptr;
  ASSERT_EQ(value->get_Value(&current), S_OK);
  EXPECT_EQ(Take(current), whole);

  constexpr int kLine = 50000;
  constexpr int kAt = 16 * kLine;  // 800,000
  Ref<ITextRangeProvider> line = RangeAt(kAt + 3, kAt + 3);
  ASSERT_EQ(line->ExpandToEnclosingUnit(TextUnit_Line), S_OK);
  EXPECT_EQ(TextOf(line.Get()), LineText(kLine));

  // Words start at the line, its number, "ab", "cd" and the line break.
  struct Move {
    int at;
    TextUnit unit;
    int count;
    int moved;
    int landed;
  };
  const Move moves[] = {
      {kAt + 5, TextUnit_Character, 7, 7, kAt + 12},
      {kAt, TextUnit_Word, 3, 3, kAt + 12},
      {kAt + 12, TextUnit_Word, -2, -2, kAt + 2},
      {kAt + 3, TextUnit_Line, 2, 2, kAt + 32},
      {kAt + 3, TextUnit_Line, -1, -1, kAt},
      {kAt, TextUnit_Document, -1, -1, 0},
      {kAt, TextUnit_Document, 1, 1, static_cast<int>(kLength)},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(std::to_string(m.at) + " unit " + std::to_string(m.unit) + " by " + std::to_string(m.count));
    Ref<ITextRangeProvider> range = RangeAt(m.at, m.at);
    int moved = 0;
    ASSERT_EQ(range->Move(m.unit, m.count, &moved), S_OK);
    EXPECT_EQ(moved, m.moved);
    Ref<ITextRangeProvider> expected = RangeAt(m.landed, m.landed);
    BOOL same = FALSE;
    ASSERT_EQ(range->Compare(expected.Get(), &same), S_OK);
    EXPECT_TRUE(same);
  }

  // The box's selection read, and a range's selection made.
  SendMessageW(box, EM_SETSEL, 16 * 43750, 16 * 43751);
  SAFEARRAY* selection = nullptr;
  ASSERT_EQ(text->GetSelection(&selection), S_OK);
  std::vector<ITextRangeProvider*> selected = RangesOf(selection);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(TextOf(selected[0]), LineText(43750));
  selected[0]->Release();
  Ref<ITextRangeProvider> late = RangeAt(900002, 900008);
  EXPECT_EQ(TextOf(late.Get()), L"056250");
  ASSERT_EQ(late->Select(), S_OK);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 900002u);
  EXPECT_EQ(end, 900008u);

  // The caret's range, where the caret stands.
  SendMessageW(box, EM_SETSEL, kAt + 5, kAt + 5);
  SendMessageW(box, EM_SCROLLCARET, 0, 0);
  BOOL active = FALSE;
  Ref<ITextProvider2> text2;
  ASSERT_EQ(text->QueryInterface(kIidTextProvider2, reinterpret_cast<void**>(text2.Out())), S_OK);
  Ref<ITextRangeProvider> caret;
  ASSERT_EQ(text2->GetCaretRange(&active, caret.Out()), S_OK);
  EXPECT_TRUE(active);
  Ref<ITextRangeProvider> atCaret = RangeAt(kAt + 5, kAt + 5);
  BOOL same = FALSE;
  caret->Compare(atCaret.Get(), &same);
  EXPECT_TRUE(same);
  Ref<ITextRangeProvider> annotated;
  EXPECT_EQ(text2->RangeFromAnnotation(nullptr, annotated.Out()), E_NOTIMPL);
  EXPECT_FALSE(annotated);

  // A point on "ab" of the caret's line, and the rectangle of that line.
  const LRESULT packed = SendMessageW(box, EM_POSFROMCHAR, kAt + 9, 0);
  ASSERT_NE(packed, -1);
  POINT point{static_cast<short>(LOWORD(packed)) + 1, static_cast<short>(HIWORD(packed)) + 2};
  ClientToScreen(box, &point);
  Ref<ITextRangeProvider> fromPoint;
  ASSERT_EQ(text->RangeFromPoint(Point{static_cast<double>(point.x), static_cast<double>(point.y)},
                                 fromPoint.Out()),
            S_OK);
  Ref<ITextRangeProvider> ab = RangeAt(kAt + 9, kAt + 9);
  same = FALSE;
  fromPoint->Compare(ab.Get(), &same);
  EXPECT_TRUE(same);

  Ref<ITextRangeProvider> shown = RangeAt(kAt, kAt + 14);
  SAFEARRAY* rectangles = nullptr;
  ASSERT_EQ(shown->GetBoundingRectangles(&rectangles), S_OK);
  LONG high = -1;
  SafeArrayGetUBound(rectangles, 1, &high);
  ASSERT_EQ(high + 1, 4) << "one line, four numbers";
  double r[4] = {};
  for (LONG i = 0; i < 4; ++i) SafeArrayGetElement(rectangles, &i, &r[i]);
  SafeArrayDestroy(rectangles);
  RECT window{};
  GetWindowRect(box, &window);
  EXPECT_GE(r[0], window.left);
  EXPECT_GT(r[2], 0.0);
  EXPECT_LE(r[0] + r[2], window.right);
  EXPECT_LE(r[1], point.y);
  EXPECT_GT(r[1] + r[3], point.y);
}

// ---------------------------------------------------------------------------------------------
// The provider's lifetime, seen through stand-ins for the system's functions.

struct Returned {
  HWND hwnd;
  WPARAM wParam;
  LPARAM lParam;
  IRawElementProviderSimple* provider;
};
std::vector<Returned> returned;

LRESULT WINAPI RecordReturn(HWND hwnd, WPARAM wParam, LPARAM lParam, IRawElementProviderSimple* provider) {
  returned.push_back({hwnd, wParam, lParam, provider});
  return 1;
}

TEST_F(TextViewAutomationTest, EachBoxHasOneProviderWhichTheSystemIsToldToDropWhenTheBoxGoes) {
  returned.clear();
  AutomationFunctions standIn;
  standIn.returnRawElementProvider = &RecordReturn;
  const AutomationFunctions* previous = SetAutomationFunctions(&standIn);

  for (int request = 0; request < 3; ++request)
    EXPECT_EQ(SendMessageW(box, WM_GETOBJECT, 0, static_cast<LPARAM>(kRootObjectId)), 1);
  ASSERT_EQ(returned.size(), 3u);
  for (const Returned& each : returned) EXPECT_EQ(each.provider, provider.Get()) << "a new provider";
  // The box's reference and the fixture's two (the provider is its own Text pattern): AddRef
  // answers the count.
  EXPECT_EQ(provider->AddRef(), 4u);
  provider->Release();

  returned.clear();
  form.Unload();
  ASSERT_FALSE(IsWindow(box));
  ASSERT_EQ(returned.size(), 1u) << "the system was not told the box is gone";
  EXPECT_EQ(returned[0].hwnd, box);
  EXPECT_EQ(returned[0].wParam, 0u);
  EXPECT_EQ(returned[0].lParam, 0);
  EXPECT_EQ(returned[0].provider, nullptr);
  EXPECT_EQ(provider->AddRef(), 3u) << "the box kept its reference";
  provider->Release();
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(provider->GetPropertyValue(kControlTypePropertyId, &value), kElementNotAvailable);
  SetAutomationFunctions(previous);
}

}  // namespace
}  // namespace huesway::win
