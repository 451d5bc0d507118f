// Run-time lookups of the DPI, metrics and desktop-composition functions, with their fallbacks.
#include "SystemFunctions.h"

#include <dwmapi.h>

#include <string>
#include <utility>
#include <vector>

#include "Gdi.h"

namespace huesway::win {
namespace {

FunctionFinder finderInUse = &FindWithLoader;

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using DwmSetWindowAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
using LoadIconWithScaleDownFunction = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);

constexpr wchar_t kUser32[] = L"user32.dll";
constexpr wchar_t kDwmApi[] = L"dwmapi.dll";
constexpr wchar_t kComCtl32[] = L"comctl32.dll";

// By full path, so that a DLL of the same name beside the program is never taken instead.
HMODULE LoadSystemLibrary(const wchar_t* library) {
  wchar_t folder[MAX_PATH]{};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  std::wstring path(folder, length);
  path += L'\\';
  path += library;
  return LoadLibraryW(path.c_str());
}

}  // namespace

FARPROC FindWithLoader(const wchar_t* library, const char* name) {
  // A library that could not be loaded is remembered as such, so that a missing one costs one
  // attempt and not one per paint.
  static std::vector<std::pair<std::wstring, HMODULE>> loaded;
  HMODULE module = nullptr;
  bool known = false;
  for (const auto& [knownName, handle] : loaded) {
    if (CompareStringOrdinal(knownName.c_str(), -1, library, -1, TRUE) == CSTR_EQUAL) {
      module = handle;
      known = true;
      break;
    }
  }
  if (!known) {
    module = GetModuleHandleW(library);
    if (module == nullptr) module = LoadSystemLibrary(library);
    loaded.emplace_back(library, module);
  }
  return module ? GetProcAddress(module, name) : nullptr;
}

FunctionFinder SetFunctionFinder(FunctionFinder finder) {
  return std::exchange(finderInUse, finder ? finder : &FindWithLoader);
}

FARPROC FindFunction(const wchar_t* library, const char* name) { return finderInUse(library, name); }

const ScreenDpi& SystemScreenDpi() {
  static const ScreenDpi dpi = [] {
    const WindowDc screen(nullptr, WindowDc::Area::Client);
    const auto read = [&screen](int axis) {
      const int value = screen.Get() ? GetDeviceCaps(screen.Get(), axis) : 0;
      return value > 0 ? static_cast<UINT>(value) : UINT{USER_DEFAULT_SCREEN_DPI};
    };
    return ScreenDpi{read(LOGPIXELSX), read(LOGPIXELSY)};
  }();
  return dpi;
}

UINT DpiForWindow(HWND window) {
  const auto getDpi = FindSystemFunction<GetDpiForWindowFunction>(kUser32, "GetDpiForWindow");
  const UINT dpi = getDpi && window ? getDpi(window) : 0;
  return dpi != 0 ? dpi : SystemDpi();
}

int SystemMetricForDpi(int index, UINT dpi) {
  const auto metric = FindSystemFunction<GetSystemMetricsForDpiFunction>(kUser32, "GetSystemMetricsForDpi");
  if (metric && dpi != 0) return metric(index, dpi);
  return GetSystemMetrics(index);
}

bool NonClientMetricsForDpi(NONCLIENTMETRICSW& metrics, UINT dpi) {
  const auto parameters =
      FindSystemFunction<SystemParametersInfoForDpiFunction>(kUser32, "SystemParametersInfoForDpi");
  if (parameters && dpi != 0 && parameters(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0, dpi)) {
    return true;
  }
  return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0) != FALSE;
}

bool AdjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, UINT dpi) {
  const auto adjust =
      FindSystemFunction<AdjustWindowRectExForDpiFunction>(kUser32, "AdjustWindowRectExForDpi");
  if (adjust && dpi != 0) return adjust(&rect, style, menu ? TRUE : FALSE, exStyle, dpi) != FALSE;
  return AdjustWindowRectEx(&rect, style, menu ? TRUE : FALSE, exStyle) != FALSE;
}

bool SetNonClientRenderingPolicy(HWND window, int policy) {
  const auto setAttribute =
      FindSystemFunction<DwmSetWindowAttributeFunction>(kDwmApi, "DwmSetWindowAttribute");
  if (!setAttribute) return false;
  const DWORD value = static_cast<DWORD>(policy);
  return SUCCEEDED(setAttribute(window, DWMWA_NCRENDERING_POLICY, &value, sizeof(value)));
}

HICON LoadIconAtSize(HINSTANCE module, int id, int cx, int cy) {
  const auto scaleDown =
      FindSystemFunction<LoadIconWithScaleDownFunction>(kComCtl32, "LoadIconWithScaleDown");
  if (scaleDown) {
    HICON icon = nullptr;
    if (SUCCEEDED(scaleDown(module, MAKEINTRESOURCEW(id), cx, cy, &icon)) && icon != nullptr) return icon;
  }
  return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, cx, cy, 0));
}

}  // namespace huesway::win
