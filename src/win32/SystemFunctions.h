// Functions that older Windows lacks, found at run time with a fallback to today's calls, and the
// seam through which a test puts stand-ins in their place.
#pragma once

#include <windows.h>

namespace huesway::win {

// Finds function `name` in the system DLL `library` ("user32.dll"); null when either is missing.
using FunctionFinder = FARPROC (*)(const wchar_t* library, const char* name);

// The system's loader: a DLL the process has loaded already is asked (for comctl32.dll that is
// the version the manifest chose); any other is loaded from the system folder on first use and
// stays loaded.
FARPROC FindWithLoader(const wchar_t* library, const char* name);

// Every lookup below goes through the finder in use, the loader unless a test has put another in
// its place. Returns the finder it replaced; null puts the loader back.
FunctionFinder SetFunctionFinder(FunctionFinder finder);

// A lookup through the finder in use.
FARPROC FindFunction(const wchar_t* library, const char* name);

// The lookup as a typed function pointer: FARPROC is only the loader's way of handing it over.
template <typename Function>
Function FindSystemFunction(const wchar_t* library, const char* name) {
  // Through the generic function pointer type, which every function pointer converts to and from.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(FindFunction(library, name)));
}

// The DPI every window has until its monitor says otherwise, across and down, fixed for the
// process and so read once; 96 where the screen gives none.
struct ScreenDpi {
  UINT x;
  UINT y;
};
const ScreenDpi& SystemScreenDpi();
// The vertical one, which is what the DPI-aware calls below take.
inline UINT SystemDpi() { return SystemScreenDpi().y; }

// The window's DPI (GetDpiForWindow, Windows 10 1607), else the system's.
UINT DpiForWindow(HWND window);

// The metric at `dpi` (GetSystemMetricsForDpi), else as GetSystemMetrics has it.
int SystemMetricForDpi(int index, UINT dpi);

// Fills `metrics` (cbSize set by the caller) at `dpi` (SystemParametersInfoForDpi), else as
// SystemParametersInfoW has them. False when neither could.
bool NonClientMetricsForDpi(NONCLIENTMETRICSW& metrics, UINT dpi);

// The outer rectangle of a window whose client area is `rect` at `dpi` (AdjustWindowRectExForDpi),
// else with today's frame.
bool AdjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, UINT dpi);

// Sets how the desktop window manager renders the window's frame (DwmSetWindowAttribute with
// DWMWA_NCRENDERING_POLICY). False where dwmapi.dll or the call is missing, or the call fails.
bool SetNonClientRenderingPolicy(HWND window, int policy);

// The icon resource `id` of `module` at cx by cy pixels, owned by the caller: drawn from the
// nearest larger image (LoadIconWithScaleDown, comctl32 6.0), else as LoadImageW picks and
// stretches it. Null when there is no such icon.
HICON LoadIconAtSize(HINSTANCE module, int id, int cx, int cy);

}  // namespace huesway::win
