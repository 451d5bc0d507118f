// An accessibility client of the tests' own, run in a process of its own as a screen reader
// would be: it reads windows of another process through AccessibleObjectFromWindow.
//   huesway-a11y-client.exe OUTPUT read HWND         -> role, name, value (length, hash, a short one's
//                                                      text), state, default action, place
//   huesway-a11y-client.exe OUTPUT caret HWND        -> role and place of the window's caret object
//   huesway-a11y-client.exe OUTPUT set HWND TEXT     -> sets the value; the result
//   huesway-a11y-client.exe OUTPUT do HWND           -> does the default action; the result
//   huesway-a11y-client.exe OUTPUT names HWND...     -> one line "HWND role name" per window
//   huesway-a11y-client.exe OUTPUT tree TITLE        -> what a screen reader gets from each control
//                                                      of the top-level window of that title
// HWND in hexadecimal; the lines go to the file OUTPUT, UTF-8.
#include <windows.h>

#include <oleacc.h>
#include <oleauto.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

#include "AccessibleBase.h"
#include "Guids.h"
#include "Text.h"

namespace {

using huesway::win::kIidAccessible;
using huesway::win::Self;

std::string Utf8(std::wstring_view text) { return huesway::win::ToUtf8(huesway::win::FromWide(text)); }

// The same hash as the tests compute over the box's text.
std::uint64_t Hash(const wchar_t* text, std::size_t length) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < length; ++i) {
    hash ^= static_cast<std::uint16_t>(text[i]);
    hash *= 1099511628211ull;
  }
  return hash;
}

IAccessible* ObjectOf(HWND hwnd, LONG id) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(id), kIidAccessible,
                                        reinterpret_cast<void**>(&object)))) {
    return nullptr;
  }
  return object;
}

long Role(IAccessible* object) {
  VARIANT role;
  VariantInit(&role);
  if (object->get_accRole(Self(), &role) != S_OK || role.vt != VT_I4) return -1;
  return role.lVal;
}

std::string Name(IAccessible* object) {
  BSTR name = nullptr;
  const HRESULT result = object->get_accName(Self(), &name);
  std::string text = result == S_OK && name ? Utf8(std::wstring_view(name, SysStringLen(name))) : "(none)";
  SysFreeString(name);
  return text;
}

void Place(std::FILE* out, const char* what, IAccessible* object) {
  long left = 0;
  long top = 0;
  long width = 0;
  long height = 0;
  const HRESULT result = object->accLocation(&left, &top, &width, &height, Self());
  if (result == S_OK) {
    std::fprintf(out, "%s %ld %ld %ld %ld\n", what, left, top, left + width, top + height);
  } else {
    std::fprintf(out, "%s none\n", what);
  }
}

HWND ParseHwnd(const wchar_t* text) {
  return reinterpret_cast<HWND>(static_cast<INT_PTR>(std::wcstoull(text, nullptr, 16)));
}

int Read(std::FILE* out, HWND hwnd) {
  IAccessible* object = ObjectOf(hwnd, OBJID_CLIENT);
  if (!object) return 1;
  std::fprintf(out, "role %ld\n", Role(object));
  std::fprintf(out, "name %s\n", Name(object).c_str());
  BSTR value = nullptr;
  if (object->get_accValue(Self(), &value) == S_OK) {
    const std::size_t length = value ? SysStringLen(value) : 0;
    std::fprintf(out, "value-length %zu\n", length);
    std::fprintf(out, "value-hash %llu\n", static_cast<unsigned long long>(Hash(value, length)));
    if (length <= 200)
      std::fprintf(out, "value %s\n", Utf8(std::wstring_view(value ? value : L"", length)).c_str());
  } else {
    std::fprintf(out, "value none\n");
  }
  SysFreeString(value);
  BSTR shortcut = nullptr;
  const HRESULT shortcutResult = object->get_accKeyboardShortcut(Self(), &shortcut);
  std::fprintf(out, "shortcut %s\n", shortcutResult == S_OK && shortcut ? Utf8(shortcut).c_str() : "(none)");
  SysFreeString(shortcut);
  VARIANT state;
  VariantInit(&state);
  object->get_accState(Self(), &state);
  std::fprintf(out, "state %ld\n", state.vt == VT_I4 ? state.lVal : -1);
  BSTR action = nullptr;
  const HRESULT actionResult = object->get_accDefaultAction(Self(), &action);
  std::fprintf(out, "action %s\n", actionResult == S_OK && action ? Utf8(action).c_str() : "(none)");
  SysFreeString(action);
  Place(out, "location", object);
  object->Release();
  return 0;
}

int Caret(std::FILE* out, HWND hwnd) {
  IAccessible* object = ObjectOf(hwnd, OBJID_CARET);
  if (!object) return 1;
  std::fprintf(out, "role %ld\n", Role(object));
  Place(out, "location", object);
  object->Release();
  return 0;
}

int Set(std::FILE* out, HWND hwnd, const wchar_t* text) {
  IAccessible* object = ObjectOf(hwnd, OBJID_CLIENT);
  if (!object) return 1;
  BSTR value = SysAllocString(text);
  const HRESULT result = object->put_accValue(Self(), value);
  SysFreeString(value);
  std::fprintf(out, "set %08lx\n", static_cast<unsigned long>(result));
  object->Release();
  return 0;
}

int DoDefaultAction(std::FILE* out, HWND hwnd) {
  IAccessible* object = ObjectOf(hwnd, OBJID_CLIENT);
  if (!object) return 1;
  std::fprintf(out, "do %08lx\n", static_cast<unsigned long>(object->accDoDefaultAction(Self())));
  object->Release();
  return 0;
}

int Names(std::FILE* out, int count, wchar_t** hwnds) {
  for (int i = 0; i < count; ++i) {
    IAccessible* object = ObjectOf(ParseHwnd(hwnds[i]), OBJID_CLIENT);
    if (!object) {
      std::fprintf(out, "%ls -1 (no object)\n", hwnds[i]);
      continue;
    }
    std::fprintf(out, "%ls %ld %s\n", hwnds[i], Role(object), Name(object).c_str());
    object->Release();
  }
  return 0;
}

// One line per child window, in the order Tab visits them: class, role, name and the start of
// the value with its length.
int Tree(std::FILE* out, const wchar_t* title) {
  HWND window = FindWindowW(nullptr, title);
  if (!window) return 1;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[64]{};
    GetClassNameW(child, className, 64);
    IAccessible* object = ObjectOf(child, OBJID_CLIENT);
    if (!object) {
      std::fprintf(out, "%ls: no object\n", className);
      continue;
    }
    BSTR value = nullptr;
    std::string shown = "(no value)";
    if (object->get_accValue(Self(), &value) == S_OK) {
      const std::size_t length = value ? SysStringLen(value) : 0;
      shown = "\"" + Utf8(std::wstring_view(value ? value : L"", std::min<std::size_t>(length, 40))) +
              (length > 40 ? "...\"" : "\"") + " (" + std::to_string(length) + " characters)";
    }
    SysFreeString(value);
    std::string name = Name(object);
    if (name.size() > 60) name = name.substr(0, 60) + "... (" + std::to_string(name.size()) + " bytes)";
    std::fprintf(out, "%ls: role %ld, name %s, value %s\n", className, Role(object), name.c_str(),
                 shown.c_str());
    object->Release();
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: huesway-a11y-client OUTPUT read|caret|set|do|names HWND...\n");
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::FILE* out = _wfopen(argv[1], L"wb");
  if (!out) return 2;
  const std::wstring command = argv[2];
  const HWND hwnd = ParseHwnd(argv[3]);
  int status = 2;
  if (command == L"read") {
    status = Read(out, hwnd);
  } else if (command == L"caret") {
    status = Caret(out, hwnd);
  } else if (command == L"set" && argc == 5) {
    status = Set(out, hwnd, argv[4]);
  } else if (command == L"do") {
    status = DoDefaultAction(out, hwnd);
  } else if (command == L"tree") {
    status = Tree(out, argv[3]);
  } else if (command == L"names") {
    status = Names(out, argc - 3, argv + 3);
  }
  std::fclose(out);
  CoUninitialize();
  return status;
}
