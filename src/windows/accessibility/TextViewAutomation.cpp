// The UI Automation provider of the text box and its text ranges. Positions are the box's
// character offsets; every read goes through EditWindow, which copies only what is asked for.
#include "TextViewAutomation.h"

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "AccessibleNames.h"
#include "Automation.h"
#include "AutomationInterfaces.h"
#include "Characters.h"
#include "EditWindow.h"
#include "Guids.h"

namespace huesway::win {
namespace {

using namespace uia;

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// Units the box does not know count as the next larger one it does.
TextUnit Supported(TextUnit unit) {
  switch (unit) {
    case TextUnit_Character:
    case TextUnit_Word:
    case TextUnit_Line:
    case TextUnit_Document:
      return unit;
    case TextUnit_Format:
      return TextUnit_Word;
    default:
      return TextUnit_Document;
  }
}

// Where units begin, read from the box a line at a time.
class Boundaries {
 public:
  explicit Boundaries(const EditWindow& edit) : edit_(edit), length_(edit.Length()) {}

  std::size_t Length() const { return length_; }

  // The start of the unit that holds position (for the end of the text, the last unit's).
  std::size_t UnitStart(std::size_t position, TextUnit unit) const {
    position = std::min(position, length_);
    switch (unit) {
      case TextUnit_Character:
        return position < length_ || position == 0 ? position : position - 1;
      case TextUnit_Word: {
        if (position == length_ && position > 0) --position;
        const std::size_t line = edit_.LineFromChar(position);
        const std::size_t start = edit_.LineStart(line);
        const std::u16string text = edit_.Range(start, position + 1);
        std::size_t at = position - start;
        while (at > 0 && !IsWordStart(text, at)) --at;
        return start + at;
      }
      case TextUnit_Line:
        return edit_.LineStart(
            edit_.LineFromChar(position == length_ && position > 0 ? position - 1 : position));
      default:
        return 0;
    }
  }

  // The next unit start after position, or the end of the text.
  std::size_t Next(std::size_t position, TextUnit unit) const {
    if (position >= length_) return length_;
    switch (unit) {
      case TextUnit_Character: {
        const std::u16string pair = edit_.Range(position, position + 2);
        const bool surrogates = pair.size() == 2 && pair[0] >= 0xD800 && pair[0] < 0xDC00;
        return position + (surrogates ? 2 : 1);
      }
      case TextUnit_Word: {
        const std::size_t line = edit_.LineFromChar(position);
        const std::size_t start = edit_.LineStart(line);
        const std::size_t limit = edit_.LineLimit(line);
        const std::u16string text = edit_.Range(start, limit);
        for (std::size_t at = position - start + 1; at < text.size(); ++at) {
          if (IsWordStart(text, at)) return start + at;
        }
        return limit;
      }
      case TextUnit_Line:
        return edit_.LineLimit(edit_.LineFromChar(position));
      default:
        return length_;
    }
  }

  // The unit start before position, or 0.
  std::size_t Previous(std::size_t position, TextUnit unit) const {
    if (position == 0) return 0;
    const std::size_t start = UnitStart(position, unit);
    return start < position ? start : UnitStart(position - 1, unit);
  }

 private:
  // A word starts after blanks or a line break, and at a line's start.
  static bool IsWordStart(const std::u16string& line, std::size_t at) {
    if (at == 0) return true;
    const char16_t before = line[at - 1];
    const char16_t here = line[at];
    if (IsBreak(here)) return !IsBreak(before);
    return (IsBlank(before) || IsBreak(before)) && !IsBlank(here);
  }

  const EditWindow& edit_;
  std::size_t length_;
};

class TextViewProvider;

class TextRange final : public ITextRangeProvider {
 public:
  TextRange(TextViewProvider* provider, HWND hwnd, std::size_t start, std::size_t end);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualGUID(riid, kIidUnknown) || IsEqualGUID(riid, kIidTextRangeProvider)) {
      *object = static_cast<ITextRangeProvider*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider** clone) override {
    if (!clone) return E_POINTER;
    *clone = new TextRange(provider_, edit_.Hwnd(), start_, end_);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider* range, BOOL* same) override {
    if (!same) return E_POINTER;
    const TextRange* other = Of(range);
    if (!other) return E_INVALIDARG;
    *same = other->start_ == start_ && other->end_ == end_;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE CompareEndpoints(TextPatternRangeEndpoint endpoint, ITextRangeProvider* target,
                                             TextPatternRangeEndpoint targetEndpoint, int* order) override {
    if (!order) return E_POINTER;
    const TextRange* other = Of(target);
    if (!other) return E_INVALIDARG;
    const auto mine = static_cast<std::ptrdiff_t>(Endpoint(endpoint));
    const auto theirs = static_cast<std::ptrdiff_t>(other->Endpoint(targetEndpoint));
    *order = mine < theirs ? -1 : (mine > theirs ? 1 : 0);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(TextUnit unit) override {
    if (!edit_.Exists()) return kElementNotAvailable;
    const Boundaries boundaries(edit_);
    unit = Supported(unit);
    Clamp(boundaries.Length());
    start_ = boundaries.UnitStart(start_, unit);
    end_ = boundaries.Next(start_, unit);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE FindAttribute(int, VARIANT, BOOL, ITextRangeProvider** found) override {
    if (!found) return E_POINTER;
    *found = nullptr;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                     ITextRangeProvider** found) override {
    if (!found) return E_POINTER;
    *found = nullptr;
    if (!text) return E_INVALIDARG;
    if (!edit_.Exists()) return kElementNotAvailable;
    std::u16string range = edit_.Range(start_, end_);
    std::u16string wanted(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
    if (wanted.empty()) return S_OK;
    if (ignoreCase) {
      for (auto* s : {&range, &wanted}) {
        for (char16_t& c : *s) c = static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
      }
    }
    const std::size_t at = backward ? range.rfind(wanted) : range.find(wanted);
    if (at != std::u16string::npos)
      *found = new TextRange(provider_, edit_.Hwnd(), start_ + at, start_ + at + wanted.size());
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetAttributeValue(int, VARIANT* value) override {
    if (!value) return E_POINTER;
    VariantInit(value);
    // The box has one font and colour throughout: no attribute is told apart.
    IUnknown* notSupported = nullptr;
    if (Automation().reservedNotSupportedValue &&
        SUCCEEDED(Automation().reservedNotSupportedValue(&notSupported))) {
      value->vt = VT_UNKNOWN;
      value->punkVal = notSupported;
    }
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** rectangles) override;

  HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** element) override;

  HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* text) override {
    if (!text) return E_POINTER;
    *text = nullptr;
    if (!edit_.Exists()) return kElementNotAvailable;
    if (maxLength < -1) return E_INVALIDARG;
    std::size_t end = end_;
    if (maxLength >= 0) end = std::min(end, start_ + static_cast<std::size_t>(maxLength));
    const std::u16string range = edit_.Range(start_, end);
    *text =
        SysAllocStringLen(reinterpret_cast<const OLECHAR*>(range.data()), static_cast<UINT>(range.size()));
    return *text ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT STDMETHODCALLTYPE Move(TextUnit unit, int count, int* moved) override {
    if (!moved) return E_POINTER;
    *moved = 0;
    if (!edit_.Exists()) return kElementNotAvailable;
    const Boundaries boundaries(edit_);
    unit = Supported(unit);
    Clamp(boundaries.Length());
    const bool degenerate = start_ == end_;
    std::size_t position = degenerate ? start_ : boundaries.UnitStart(start_, unit);
    *moved = Step(boundaries, position, unit, count);
    start_ = position;
    end_ = degenerate ? position : boundaries.Next(position, unit);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(TextPatternRangeEndpoint endpoint, TextUnit unit, int count,
                                               int* moved) override {
    if (!moved) return E_POINTER;
    *moved = 0;
    if (!edit_.Exists()) return kElementNotAvailable;
    const Boundaries boundaries(edit_);
    Clamp(boundaries.Length());
    std::size_t position = Endpoint(endpoint);
    *moved = Step(boundaries, position, Supported(unit), count);
    SetEndpoint(endpoint, position);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE MoveEndpointByRange(TextPatternRangeEndpoint endpoint, ITextRangeProvider* target,
                                                TextPatternRangeEndpoint targetEndpoint) override {
    const TextRange* other = Of(target);
    if (!other) return E_INVALIDARG;
    SetEndpoint(endpoint, other->Endpoint(targetEndpoint));
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Select() override {
    if (!edit_.Exists()) return kElementNotAvailable;
    edit_.Select(start_, end_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddToSelection() override { return kInvalidOperation; }
  HRESULT STDMETHODCALLTYPE RemoveFromSelection() override { return kInvalidOperation; }

  HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) override {
    if (!edit_.Exists()) return kElementNotAvailable;
    const auto first = static_cast<std::ptrdiff_t>(edit_.FirstVisibleLine());
    const auto visible = static_cast<std::ptrdiff_t>(edit_.VisibleLineCount());
    const auto line = static_cast<std::ptrdiff_t>(edit_.LineFromChar(alignToTop ? start_ : end_));
    const std::ptrdiff_t top = alignToTop ? line : line - visible + 1;
    SendMessageW(edit_.Hwnd(), EM_LINESCROLL, 0, static_cast<LPARAM>(top - first));
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** children) override {
    if (!children) return E_POINTER;
    *children = SafeArrayCreateVector(VT_UNKNOWN, 0, 0);
    return *children ? S_OK : E_OUTOFMEMORY;
  }

  std::size_t Start() const { return start_; }
  std::size_t End() const { return end_; }

 private:
  ~TextRange();

  // Only ranges of this provider are handed to it.
  static const TextRange* Of(ITextRangeProvider* range) { return dynamic_cast<const TextRange*>(range); }

  std::size_t Endpoint(TextPatternRangeEndpoint endpoint) const {
    return endpoint == TextPatternRangeEndpoint_Start ? start_ : end_;
  }
  // An endpoint moved past the other takes the other with it.
  void SetEndpoint(TextPatternRangeEndpoint endpoint, std::size_t position) {
    if (endpoint == TextPatternRangeEndpoint_Start) {
      start_ = position;
      end_ = std::max(end_, position);
    } else {
      end_ = position;
      start_ = std::min(start_, position);
    }
  }
  // The text may have become shorter since the range was made.
  void Clamp(std::size_t length) {
    end_ = std::min(end_, length);
    start_ = std::min(start_, end_);
  }
  int Step(const Boundaries& boundaries, std::size_t& position, TextUnit unit, int count) const {
    if (unit == TextUnit_Character) return StepCharacters(boundaries, position, count);
    int moved = 0;
    for (; moved < count; ++moved) {
      const std::size_t next = boundaries.Next(position, unit);
      if (next == position) break;
      position = next;
    }
    for (; moved > count; --moved) {
      const std::size_t previous = boundaries.Previous(position, unit);
      if (previous == position) break;
      position = previous;
    }
    return moved;
  }

  // Characters are counted in code units and jumped over at once, whatever the count; only a
  // landing between the halves of a pair is corrected.
  int StepCharacters(const Boundaries& boundaries, std::size_t& position, int count) const {
    const std::size_t from = position;
    if (count >= 0) {
      position += std::min<std::size_t>(static_cast<std::size_t>(count), boundaries.Length() - position);
    } else {
      position -= std::min<std::size_t>(static_cast<std::size_t>(-static_cast<long long>(count)), position);
    }
    if (position > 0 && position < boundaries.Length()) {
      const std::u16string around = edit_.Range(position - 1, position + 1);
      const bool inPair = around.size() == 2 && around[0] >= 0xD800 && around[0] < 0xDC00 &&
                          around[1] >= 0xDC00 && around[1] < 0xE000;
      if (inPair) position += count >= 0 ? 1 : -1;
    }
    return static_cast<int>(static_cast<std::ptrdiff_t>(position) - static_cast<std::ptrdiff_t>(from));
  }

  std::atomic<ULONG> references_{1};
  TextViewProvider* provider_;
  EditWindow edit_;
  std::size_t start_;
  std::size_t end_;
};

class TextViewProvider final : public IRawElementProviderSimple,
                               public IValueProvider,
                               public ITextProvider2 {
 public:
  explicit TextViewProvider(HWND hwnd) : edit_(hwnd) {}

  // IUnknown, shared by the three interfaces.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualGUID(riid, kIidUnknown) || IsEqualGUID(riid, kIidRawElementProviderSimple)) {
      *object = static_cast<IRawElementProviderSimple*>(this);
    } else if (IsEqualGUID(riid, kIidValueProvider)) {
      *object = static_cast<IValueProvider*>(this);
    } else if (IsEqualGUID(riid, kIidTextProvider) || IsEqualGUID(riid, kIidTextProvider2)) {
      *object = static_cast<ITextProvider2*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IRawElementProviderSimple
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
    if (!options) return E_POINTER;
    *options =
        static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override {
    if (!provider) return E_POINTER;
    *provider = nullptr;
    if (pattern == kValuePatternId) *provider = static_cast<IValueProvider*>(this);
    if (pattern == kTextPatternId || pattern == kTextPattern2Id)
      *provider = static_cast<ITextProvider2*>(this);
    if (*provider) (*provider)->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
    if (!value) return E_POINTER;
    VariantInit(value);
    if (!edit_.Exists()) return kElementNotAvailable;
    const auto flag = [value](bool on) {
      value->vt = VT_BOOL;
      value->boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
    };
    switch (property) {
      case kControlTypePropertyId:
        value->vt = VT_I4;
        value->lVal = kEditControlTypeId;
        break;
      case kNamePropertyId: {
        const std::u16string name = AccessibleName(edit_.Hwnd());
        if (name.empty()) break;
        value->vt = VT_BSTR;
        value->bstrVal =
            SysAllocStringLen(reinterpret_cast<const OLECHAR*>(name.data()), static_cast<UINT>(name.size()));
        break;
      }
      case kHasKeyboardFocusPropertyId:
        flag(GetFocus() == edit_.Hwnd());
        break;
      case kIsKeyboardFocusablePropertyId:
      case kIsTextPatternAvailablePropertyId:
      case kIsValuePatternAvailablePropertyId:
        flag(true);
        break;
      case kIsEnabledPropertyId:
        flag(IsWindowEnabled(edit_.Hwnd()) != FALSE);
        break;
      case kIsPasswordPropertyId:
        flag(false);
        break;
      default:
        break;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
    if (!host) return E_POINTER;
    *host = nullptr;
    // The system's provider of the window itself: place, focus and parent come from it.
    if (Automation().hostProviderFromHwnd) return Automation().hostProviderFromHwnd(edit_.Hwnd(), host);
    return S_OK;
  }

  // IValueProvider
  HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) override {
    if (!edit_.Exists()) return kElementNotAvailable;
    if (!IsWindowEnabled(edit_.Hwnd())) return kElementNotEnabled;
    edit_.SetText(value ? std::u16string_view(reinterpret_cast<const char16_t*>(value))
                        : std::u16string_view());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) override {
    if (!value) return E_POINTER;
    *value = nullptr;
    if (!edit_.Exists()) return kElementNotAvailable;
    *value = edit_.TextBstr();
    return *value ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) override {
    if (!readOnly) return E_POINTER;
    *readOnly = FALSE;
    return S_OK;
  }

  // ITextProvider
  HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** ranges) override {
    if (!edit_.Exists()) return kElementNotAvailable;
    const EditWindow::Selection selection = edit_.GetSelection();
    return OneRange(new TextRange(this, edit_.Hwnd(), selection.start, selection.end), ranges);
  }
  HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** ranges) override {
    if (!edit_.Exists()) return kElementNotAvailable;
    const std::size_t first = edit_.FirstVisibleLine();
    const std::size_t last = std::min(edit_.LineCount(), first + edit_.VisibleLineCount()) - 1;
    return OneRange(new TextRange(this, edit_.Hwnd(), edit_.LineStart(first), edit_.LineLimit(last)), ranges);
  }
  HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple*, ITextRangeProvider** range) override {
    if (range) *range = nullptr;
    // The box has no children.
    return E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE RangeFromPoint(Point point, ITextRangeProvider** range) override {
    if (!range) return E_POINTER;
    *range = nullptr;
    if (!edit_.Exists()) return kElementNotAvailable;
    POINT client{static_cast<LONG>(point.x), static_cast<LONG>(point.y)};
    ScreenToClient(edit_.Hwnd(), &client);
    const std::size_t position = edit_.CharFromPos(client);
    *range = new TextRange(this, edit_.Hwnd(), position, position);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider** range) override {
    if (!range) return E_POINTER;
    *range = nullptr;
    if (!edit_.Exists()) return kElementNotAvailable;
    *range = new TextRange(this, edit_.Hwnd(), 0, edit_.Length());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(SupportedTextSelection* selection) override {
    if (!selection) return E_POINTER;
    *selection = SupportedTextSelection_Single;
    return S_OK;
  }

  // ITextProvider2
  HRESULT STDMETHODCALLTYPE RangeFromAnnotation(IRawElementProviderSimple*,
                                                ITextRangeProvider** range) override {
    if (range) *range = nullptr;
    // The box has no annotations.
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetCaretRange(BOOL* isActive, ITextRangeProvider** range) override {
    if (!isActive || !range) return E_POINTER;
    *isActive = FALSE;
    *range = nullptr;
    if (!edit_.Exists()) return kElementNotAvailable;
    *isActive = GetFocus() == edit_.Hwnd();
    const std::size_t caret = CaretPosition();
    *range = new TextRange(this, edit_.Hwnd(), caret, caret);
    return S_OK;
  }

 private:
  ~TextViewProvider() = default;

  // The end of the selection the caret stands at: the system caret's place tells which, while
  // the box shows it; otherwise the end, where a selection made forwards leaves it.
  std::size_t CaretPosition() const {
    const EditWindow::Selection selection = edit_.GetSelection();
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (selection.start != selection.end &&
        GetGUIThreadInfo(GetWindowThreadProcessId(edit_.Hwnd(), nullptr), &info) &&
        info.hwndCaret == edit_.Hwnd()) {
      const std::optional<POINT> start = edit_.PosFromChar(selection.start);
      if (start && start->x == info.rcCaret.left && start->y == info.rcCaret.top) return selection.start;
    }
    return selection.end;
  }

  static HRESULT OneRange(TextRange* range, SAFEARRAY** ranges) {
    if (!ranges) {
      range->Release();
      return E_POINTER;
    }
    *ranges = SafeArrayCreateVector(VT_UNKNOWN, 0, 1);
    if (!*ranges) {
      range->Release();
      return E_OUTOFMEMORY;
    }
    LONG index = 0;
    const HRESULT result = SafeArrayPutElement(*ranges, &index, static_cast<IUnknown*>(range));
    range->Release();
    return result;
  }

  std::atomic<ULONG> references_{1};
  EditWindow edit_;
};

TextRange::TextRange(TextViewProvider* provider, HWND hwnd, std::size_t start, std::size_t end)
    : provider_(provider), edit_(hwnd), start_(std::min(start, end)), end_(std::max(start, end)) {
  // The range keeps its provider, which GetEnclosingElement gives back.
  provider_->AddRef();
}

TextRange::~TextRange() { provider_->Release(); }

ULONG TextRange::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT TextRange::GetEnclosingElement(IRawElementProviderSimple** element) {
  if (!element) return E_POINTER;
  *element = static_cast<IRawElementProviderSimple*>(provider_);
  provider_->AddRef();
  return S_OK;
}

HRESULT TextRange::GetBoundingRectangles(SAFEARRAY** rectangles) {
  if (!rectangles) return E_POINTER;
  *rectangles = nullptr;
  if (!edit_.Exists()) return kElementNotAvailable;
  // Left, top, width and height on the screen of the range's part of each visible line.
  std::vector<double> bounds;
  const std::size_t first = edit_.FirstVisibleLine();
  const std::size_t last = std::min(edit_.LineCount(), first + edit_.VisibleLineCount());
  const int height = edit_.LineHeight();
  const RECT area = edit_.TextArea();
  HDC dc = GetDC(edit_.Hwnd());
  const auto font = reinterpret_cast<HFONT>(SendMessageW(edit_.Hwnd(), WM_GETFONT, 0, 0));
  HGDIOBJ previous = dc && font ? SelectObject(dc, font) : nullptr;
  for (std::size_t line = std::max(first, edit_.LineFromChar(start_)); line < last; ++line) {
    const std::size_t lineStart = edit_.LineStart(line);
    const std::size_t lineEnd = lineStart + edit_.LineLength(line);
    if (lineStart > end_ || (lineStart == end_ && end_ != start_)) break;
    const std::size_t from = std::max(start_, lineStart);
    const std::size_t to = std::min(end_, lineEnd);
    const std::optional<POINT> left = edit_.PosFromChar(from);
    if (!left) continue;
    int right = left->x;
    if (to > from) {
      // The right edge of the last character: its left edge and its width.
      const std::optional<POINT> lastChar = edit_.PosFromChar(to - 1);
      const std::u16string character = edit_.Range(to - 1, to);
      SIZE size{};
      if (dc && !character.empty())
        GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(character.data()), 1, &size);
      right = (lastChar ? lastChar->x : left->x) + size.cx;
    }
    POINT topLeft{std::max<LONG>(left->x, area.left), left->y};
    POINT bottomRight{std::min<LONG>(right, area.right), left->y + height};
    ClientToScreen(edit_.Hwnd(), &topLeft);
    ClientToScreen(edit_.Hwnd(), &bottomRight);
    bounds.insert(bounds.end(), {static_cast<double>(topLeft.x), static_cast<double>(topLeft.y),
                                 static_cast<double>(std::max<LONG>(0, bottomRight.x - topLeft.x)),
                                 static_cast<double>(height)});
  }
  if (previous) SelectObject(dc, previous);
  if (dc) ReleaseDC(edit_.Hwnd(), dc);
  *rectangles = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(bounds.size()));
  if (!*rectangles) return E_OUTOFMEMORY;
  for (LONG i = 0; i < static_cast<LONG>(bounds.size()); ++i)
    SafeArrayPutElement(*rectangles, &i, &bounds[i]);
  return S_OK;
}

// The property that holds a box's one provider, with one reference, from the first request to
// WM_DESTROY.
constexpr wchar_t kProviderProperty[] = L"Huesway.AutomationProvider";

}  // namespace

IRawElementProviderSimple* TextViewProviderOf(HWND hwnd) {
  auto* provider = static_cast<IRawElementProviderSimple*>(GetPropW(hwnd, kProviderProperty));
  if (!provider) {
    if (!IsWindow(hwnd)) return nullptr;
    provider = new TextViewProvider(hwnd);
    if (!SetPropW(hwnd, kProviderProperty, provider)) return provider;
  }
  provider->AddRef();
  return provider;
}

LRESULT AnswerTextViewAutomation(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const AutomationFunctions& automation = Automation();
  if (!automation.returnRawElementProvider) return 0;
  IRawElementProviderSimple* provider = TextViewProviderOf(hwnd);
  if (!provider) return 0;
  const LRESULT result = automation.returnRawElementProvider(hwnd, wParam, lParam, provider);
  provider->Release();
  return result;
}

void ReleaseTextViewAutomation(HWND hwnd) {
  auto* provider = static_cast<IRawElementProviderSimple*>(RemovePropW(hwnd, kProviderProperty));
  if (!provider) return;
  // The documented farewell: the system lets go of the providers it handed out for the window.
  if (const auto release = Automation().returnRawElementProvider) release(hwnd, 0, 0, nullptr);
  provider->Release();
}

void RaiseTextViewAutomationEvent(HWND hwnd, int eventId) {
  // A client that never asked the program for anything cannot be listening to the box; the
  // library is not loaded for it.
  if (!AutomationLoaded()) return;
  const AutomationFunctions& automation = Automation();
  if (!automation.raiseAutomationEvent || !automation.clientsAreListening ||
      !automation.clientsAreListening())
    return;
  IRawElementProviderSimple* provider = TextViewProviderOf(hwnd);
  if (!provider) return;
  automation.raiseAutomationEvent(provider, eventId);
  provider->Release();
}

bool AnnounceTextViewAction(HWND hwnd, std::u16string_view text, std::u16string_view activityId) {
  // A screen reader may listen without ever having asked the box itself (it reads the buttons
  // through the system's own objects): the library is loaded for an announcement once a client
  // has asked the program anything, or while the system says a screen reader runs.
  BOOL screenReader = FALSE;
  if (!AutomationLoaded() &&
      !(SystemParametersInfoW(SPI_GETSCREENREADER, 0, &screenReader, 0) && screenReader))
    return false;
  const AutomationFunctions& automation = Automation();
  if (!automation.raiseNotificationEvent || !automation.clientsAreListening ||
      !automation.clientsAreListening())
    return false;
  IRawElementProviderSimple* provider = TextViewProviderOf(hwnd);
  if (!provider) return false;
  BSTR shown =
      SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
  BSTR activity = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(activityId.data()),
                                    static_cast<UINT>(activityId.size()));
  const HRESULT result = automation.raiseNotificationEvent(
      provider, kNotificationKindActionCompleted, kNotificationProcessingMostRecent, shown, activity);
  SysFreeString(activity);
  SysFreeString(shown);
  provider->Release();
  return SUCCEEDED(result);
}

}  // namespace huesway::win
