// The UI Automation provider interfaces the text box's provider implements, as the system's
// UIAutomationCore.h declares them: not every tool chain's headers have them. Identifiers,
// method order and constants follow the system's documentation.
#pragma once

#include <windows.h>

#include <oleauto.h>
#include <uiautomationcore.h>

namespace huesway::win::uia {

inline constexpr GUID kIidRawElementProviderSimple{
    0xD6DD68D1, 0x86FD, 0x4332, {0x86, 0x66, 0x9A, 0xBE, 0xDE, 0xA2, 0xD2, 0x4C}};
inline constexpr GUID kIidValueProvider{
    0xC7935180, 0x6FB3, 0x4201, {0xB1, 0x74, 0x7D, 0xF7, 0x3A, 0xDB, 0xF6, 0x4A}};
inline constexpr GUID kIidTextProvider{
    0x3589C92C, 0x63F3, 0x4367, {0x99, 0xBB, 0xAD, 0xA6, 0x53, 0xB7, 0x7C, 0xF2}};
inline constexpr GUID kIidTextProvider2{
    0x0DC5E6ED, 0x3E16, 0x4BF1, {0x8F, 0x9A, 0xA9, 0x79, 0x87, 0x8B, 0xC1, 0x95}};
inline constexpr GUID kIidTextRangeProvider{
    0x5347AD7B, 0xC355, 0x46F8, {0xAF, 0xF5, 0x90, 0x90, 0x33, 0x58, 0x2F, 0x63}};

inline constexpr int kValuePatternId = 10002;
inline constexpr int kTextPatternId = 10014;
inline constexpr int kTextPattern2Id = 10024;
inline constexpr int kControlTypePropertyId = 30003;
inline constexpr int kNamePropertyId = 30005;
inline constexpr int kHasKeyboardFocusPropertyId = 30008;
inline constexpr int kIsKeyboardFocusablePropertyId = 30009;
inline constexpr int kIsEnabledPropertyId = 30010;
inline constexpr int kIsPasswordPropertyId = 30019;
inline constexpr int kIsTextPatternAvailablePropertyId = 30040;
inline constexpr int kIsValuePatternAvailablePropertyId = 30043;
inline constexpr int kEditControlTypeId = 50004;
inline constexpr int kTextSelectionChangedEventId = 20014;
inline constexpr int kTextChangedEventId = 20015;
// NotificationKind_ActionCompleted and NotificationProcessing_MostRecent.
inline constexpr int kNotificationKindActionCompleted = 2;
inline constexpr int kNotificationProcessingMostRecent = 3;
inline constexpr HRESULT kInvalidOperation = static_cast<HRESULT>(0x80131509);
inline constexpr HRESULT kElementNotEnabled = static_cast<HRESULT>(0x80040200);
inline constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201);
// The object id of WM_GETOBJECT that asks for the UI Automation provider.
inline constexpr LONG kRootObjectId = -25;

#if defined(__ITextRangeProvider_INTERFACE_DEFINED__) && defined(__ITextProvider_INTERFACE_DEFINED__) && \
    defined(__IValueProvider_INTERFACE_DEFINED__)
// The system's own declarations, where the headers have them.
using ::ITextProvider;
using ::ITextRangeProvider;
using ::IValueProvider;
using ::SupportedTextSelection;
using ::SupportedTextSelection_Multiple;
using ::SupportedTextSelection_None;
using ::SupportedTextSelection_Single;
using ::TextPatternRangeEndpoint;
using ::TextPatternRangeEndpoint_End;
using ::TextPatternRangeEndpoint_Start;
using ::TextUnit;
using ::TextUnit_Character;
using ::TextUnit_Document;
using ::TextUnit_Format;
using ::TextUnit_Line;
using ::TextUnit_Page;
using ::TextUnit_Paragraph;
using ::TextUnit_Word;
using Point = ::UiaPoint;
#else
enum TextUnit {
  TextUnit_Character = 0,
  TextUnit_Format,
  TextUnit_Word,
  TextUnit_Line,
  TextUnit_Paragraph,
  TextUnit_Page,
  TextUnit_Document
};
enum TextPatternRangeEndpoint { TextPatternRangeEndpoint_Start = 0, TextPatternRangeEndpoint_End = 1 };
enum SupportedTextSelection {
  SupportedTextSelection_None = 0,
  SupportedTextSelection_Single = 1,
  SupportedTextSelection_Multiple = 2
};

struct Point {
  double x;
  double y;
};

struct IValueProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) = 0;
};

struct ITextRangeProvider;

struct ITextProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** ranges) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** ranges) = 0;
  virtual HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple* child,
                                                   ITextRangeProvider** range) = 0;
  virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(Point point, ITextRangeProvider** range) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider** range) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(SupportedTextSelection* selection) = 0;
};

struct ITextRangeProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider** clone) = 0;
  virtual HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider* range, BOOL* same) = 0;
  virtual HRESULT STDMETHODCALLTYPE CompareEndpoints(TextPatternRangeEndpoint endpoint,
                                                     ITextRangeProvider* target,
                                                     TextPatternRangeEndpoint targetEndpoint, int* order) = 0;
  virtual HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(TextUnit unit) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAttribute(int attribute, VARIANT value, BOOL backward,
                                                  ITextRangeProvider** found) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                             ITextRangeProvider** found) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(int attribute, VARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** rectangles) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** element) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE Move(TextUnit unit, int count, int* moved) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(TextPatternRangeEndpoint endpoint, TextUnit unit,
                                                       int count, int* moved) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveEndpointByRange(TextPatternRangeEndpoint endpoint,
                                                        ITextRangeProvider* target,
                                                        TextPatternRangeEndpoint targetEndpoint) = 0;
  virtual HRESULT STDMETHODCALLTYPE Select() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** children) = 0;
};

#endif

#if defined(__ITextProvider2_INTERFACE_DEFINED__)
using ::ITextProvider2;
#else
struct ITextProvider2 : public ITextProvider {
  virtual HRESULT STDMETHODCALLTYPE RangeFromAnnotation(IRawElementProviderSimple* annotationElement,
                                                        ITextRangeProvider** range) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCaretRange(BOOL* isActive, ITextRangeProvider** range) = 0;
};
#endif

}  // namespace huesway::win::uia
