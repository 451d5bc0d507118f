// The start benchmark's floor: a plain Win32 window of the main window's shape, with the same
// menus, the same 30 controls as standard ones, the same manifest and the same system DLLs, and
// nothing else. It shows how soon the platform itself can have such a window painted and idle.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <imm.h>
#include <objbase.h>
#include <oleacc.h>
#include <oleauto.h>
#include <shellapi.h>
#include <usp10.h>

#include <initializer_list>

namespace {

// Command ids of the menu items, File > About first.
enum MenuId : UINT { kAbout = 40001, kExit, kFade1, kFade2, kFade3, kFade4, kSaveFade, kLoadFade };
constexpr int kFirstControlId = 100;
constexpr int kPreviewId = kFirstControlId + 20;

int g_dpi = 96;
HBRUSH g_black = nullptr;
HFONT g_formFont = nullptr;
HFONT g_buttonFont = nullptr;

int Pixels(int twips) { return MulDiv(twips, g_dpi, 1440); }

HFONT MakeFont(const wchar_t* face, int hundredthsOfPoint) {
  return CreateFontW(-MulDiv(hundredthsOfPoint, g_dpi, 7200), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

HWND Child(HWND parent, int id, const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle,
           int left, int top, int width, int height, HFONT font) {
  HWND hwnd =
      CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, Pixels(left), Pixels(top),
                      Pixels(width), Pixels(height), parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return hwnd;
}

void CreateControls(HWND form) {
  int id = kFirstControlId;
  const int columns[3] = {120, 1440, 2760};
  const int barTops[3] = {645, 855, 1065};
  for (int column : columns) {
    for (int top : barTops) {
      HWND bar =
          Child(form, id++, L"SCROLLBAR", L"", SBS_HORZ | WS_TABSTOP, 0, column, top, 1095, 200, g_formFont);
      SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 255, 0, 0, 0};
      SetScrollInfo(bar, SB_CTL, &info, TRUE);
    }
  }
  const wchar_t* buttons[3] = {L"Generate", L"Copy", L"Clear"};
  for (int i = 0; i < 3; ++i) {
    Child(form, id++, L"BUTTON", buttons[i], BS_PUSHBUTTON | WS_TABSTOP, 0, 120, 1320 + 300 * i, 855, 255,
          g_buttonFont);
  }
  const wchar_t* styles[3] = {L"Bold", L"Italic", L"Underline"};
  const int styleTops[3] = {2270, 2470, 2680};
  for (int i = 0; i < 3; ++i) {
    Child(form, id++, L"BUTTON", styles[i], BS_AUTOCHECKBOX | WS_TABSTOP, 0, 120, styleTops[i], 855, 210,
          g_formFont);
  }
  HWND input = Child(form, id++, L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 1080, 1320,
                     2775, 255, g_formFont);
  SendMessageW(input, EM_SETLIMITTEXT, 32767, 0);
  SetWindowTextW(input, L"Text To Fade...");
  Child(form, id++, L"EDIT", L"", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP,
        WS_EX_CLIENTEDGE, 1080, 1620, 2775, 1300, g_formFont);
  for (int column : columns) {
    Child(form, id++, L"STATIC", L"", SS_NOTIFY | WS_TABSTOP, WS_EX_CLIENTEDGE, column, 120, 495, 495,
          g_formFont);
  }
  HWND preview = Child(form, id++, L"STATIC", L"", SS_NOTIFY | WS_TABSTOP, WS_EX_CLIENTEDGE, 120, 2970, 3735,
                       330, g_formFont);
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  wchar_t tipText[] = L"Click to set background color.";
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = form;
  tool.uId = reinterpret_cast<UINT_PTR>(preview);
  tool.lpszText = tipText;
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  const wchar_t* prefixes[3] = {L"Red: 0", L"Green: 0", L"Blue: 0"};
  const int labelLefts[3] = {675, 1995, 3315};
  const int labelTops[3] = {120, 270, 435};
  const int labelWidths[3] = {390, 510, 420};
  for (int channel = 0; channel < 3; ++channel) {
    for (int left : labelLefts) {
      HWND label = Child(form, id++, L"STATIC", prefixes[channel], SS_LEFTNOWORDWRAP, 0, left,
                         labelTops[channel], labelWidths[channel], 165, g_formFont);
      SetWindowPos(label, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

struct MenuItem {
  MenuId id;
  const wchar_t* text;
};

// One menu of the bar, its items in order.
void AppendPopup(HMENU bar, const wchar_t* title, std::initializer_list<MenuItem> items) {
  HMENU popup = CreatePopupMenu();
  for (const MenuItem& item : items) AppendMenuW(popup, MF_STRING, item.id, item.text);
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
}

HMENU CreateMenuBar() {
  HMENU bar = CreateMenu();
  AppendPopup(bar, L"&File", {{kAbout, L"&About\tCtrl+A"}, {kExit, L"E&xit\tCtrl+X"}});
  AppendPopup(bar, L"&Presets",
              {{kFade1, L"Yellow-Green"},
               {kFade2, L"Blue-White"},
               {kFade3, L"Orange-Yellow-Red"},
               {kFade4, L"Blue-Violet-Blue"}});
  AppendPopup(bar, L"&Customization",
              {{kSaveFade, L"&Save Fade...\tCtrl+S"}, {kLoadFade, L"&Load Fade\tCtrl+L"}});
  return bar;
}

// The commands do little, but call into each DLL the program imports, so that the floor loads
// the same libraries at start.
void PickColor(HWND form) {
  COLORREF custom[16] = {};
  CHOOSECOLORW choice{};
  choice.lStructSize = sizeof(choice);
  choice.hwndOwner = form;
  choice.lpCustColors = custom;
  choice.Flags = CC_SOLIDCOLOR;
  ChooseColorW(&choice);
}

void TouchLibraries(HWND form) {
  if (HIMC context = ImmGetContext(form)) ImmReleaseContext(form, context);
  BSTR text = SysAllocStringLen(L"x", 1);
  SysFreeString(text);
  CoTaskMemFree(nullptr);
  IAccessible* accessible = nullptr;
  if (SUCCEEDED(CreateStdAccessibleObject(form, OBJID_CLIENT, IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible)))) {
    accessible->Release();
  }
  int argc = 0;
  LocalFree(CommandLineToArgvW(GetCommandLineW(), &argc));
  SCRIPT_ITEM items[4];
  int count = 0;
  ScriptItemize(L"x", 1, 3, nullptr, nullptr, items, &count);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLORSTATIC: {
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      HDC dc = reinterpret_cast<HDC>(wParam);
      if (id >= kFirstControlId + 17 && id <= kPreviewId) return reinterpret_cast<LRESULT>(g_black);
      SetBkMode(dc, TRANSPARENT);
      const COLORREF colors[3] = {RGB(255, 0, 0), RGB(0, 192, 0), RGB(0, 0, 255)};
      SetTextColor(dc, colors[(id - kPreviewId - 1) / 3 % 3]);
      return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kExit) DestroyWindow(hwnd);
      if (LOWORD(wParam) == kAbout) TouchLibraries(hwnd);
      if (LOWORD(wParam) == kPreviewId && HIWORD(wParam) == STN_CLICKED) PickColor(hwnd);
      return 0;
    case WM_DROPFILES:
      DragFinish(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      RECT client;
      GetClientRect(hwnd, &client);
      RECT shadow{0, 0, client.right, 1};
      FillRect(dc, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
      RECT highlight{0, 1, client.right, 2};
      FillRect(dc, &highlight, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  HDC screen = GetDC(nullptr);
  g_dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  g_black = CreateSolidBrush(RGB(0, 0, 0));
  g_formFont = MakeFont(L"Small Fonts", 675);
  g_buttonFont = MakeFont(L"Small Fonts", 600);

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = FormProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = L"StartFloor";
  RegisterClassExW(&windowClass);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT outer{0, 0, Pixels(3990), Pixels(3345)};
  AdjustWindowRectEx(&outer, style, TRUE, WS_EX_ACCEPTFILES);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  HWND form = CreateWindowExW(WS_EX_ACCEPTFILES, L"StartFloor", L"Huesway 2.0 - Velmar", style,
                              (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                              (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr,
                              CreateMenuBar(), instance, nullptr);
  if (!form) return 1;
  CreateControls(form);
  ACCEL shortcuts[4] = {{FCONTROL | FVIRTKEY, 'A', kAbout},
                        {FCONTROL | FVIRTKEY, 'X', kExit},
                        {FCONTROL | FVIRTKEY, 'S', kSaveFade},
                        {FCONTROL | FVIRTKEY, 'L', kLoadFade}};
  HACCEL accelerators = CreateAcceleratorTableW(shortcuts, 4);
  ShowWindow(form, SW_SHOWNORMAL);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (TranslateAcceleratorW(form, accelerators, &message) || IsDialogMessageW(form, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
