// The manifests and version information built into huesway.exe and huesway-fade.exe, read back
// from the built files through the system's own readers.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "Icons.h"

namespace {

std::wstring ProgramPath(std::wstring_view relative) {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  path.erase(path.find_last_of(L"\\/") + 1);
  for (const wchar_t c : relative) path += c == L'/' ? L'\\' : c;
  return path;
}

const std::wstring kMainProgram = ProgramPath(HUESWAY_EXE);
const std::wstring kCompanion = ProgramPath(HUESWAY_FADE_EXE);

std::wstring FileNameOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

// A program's resources, mapped as data: none of its code runs.
class ResourceImage {
 public:
  explicit ResourceImage(const std::wstring& path)
      : module_(LoadLibraryExW(path.c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ResourceImage() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  ResourceImage(const ResourceImage&) = delete;
  ResourceImage& operator=(const ResourceImage&) = delete;

  bool Loaded() const { return module_ != nullptr; }

  // The numeric names of every resource of this type, in the file's order.
  std::vector<int> Ids(LPCWSTR type) const {
    std::vector<int> ids;
    EnumResourceNamesW(
        module_, type,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) -> BOOL {
          auto* out = reinterpret_cast<std::vector<int>*>(param);
          out->push_back(IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name)) : -1);
          return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ids));
    return ids;
  }

  std::string Bytes(LPCWSTR type, int id) const {
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module_, found);
    const auto* data = static_cast<const char*>(LockResource(loaded));
    return data == nullptr ? std::string() : std::string(data, SizeofResource(module_, found));
  }

 private:
  HMODULE module_;
};

std::wstring GuidText(const GUID& id) {
  wchar_t text[40];
  std::swprintf(text, std::size(text), L"{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned long>(id.Data1), id.Data2, id.Data3, id.Data4[0], id.Data4[1],
                id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  return text;
}

// The activation context Windows builds from a program's manifest when it starts the program.
class ActivationContext {
 public:
  explicit ActivationContext(const std::wstring& path) {
    ACTCTXW request{};
    request.cbSize = sizeof(request);
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = path.c_str();
    request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    handle_ = CreateActCtxW(&request);
  }
  ~ActivationContext() {
    if (handle_ != INVALID_HANDLE_VALUE) ReleaseActCtx(handle_);
  }
  ActivationContext(const ActivationContext&) = delete;
  ActivationContext& operator=(const ActivationContext&) = delete;

  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }

  std::optional<std::wstring> Setting(const wchar_t* schema, const wchar_t* name) const {
    wchar_t value[256] = {};
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, handle_, schema, name, value, std::size(value), &written))
      return std::nullopt;
    return std::wstring(value);
  }

  // The supportedOS entries, sorted.
  std::vector<std::wstring> SupportedSystems() const {
    SIZE_T needed = 0;
    QueryActCtxW(0, handle_, nullptr, CompatibilityInformationInActivationContext, nullptr, 0, &needed);
    std::vector<ULONGLONG> buffer(needed / sizeof(ULONGLONG) + 1);
    std::vector<std::wstring> systems;
    if (!QueryActCtxW(0, handle_, nullptr, CompatibilityInformationInActivationContext, buffer.data(),
                      buffer.size() * sizeof(ULONGLONG), &needed)) {
      return systems;
    }
    // Windows 10 1903 added MaxVersionTested to each element, and headers differ in which record
    // they declare; the size that came back tells which one the system wrote.
    struct ShortElement {
      GUID id;
      ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
    };
    struct LongElement {
      GUID id;
      ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
      ULONGLONG maxVersionTested;
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
    DWORD count = 0;
    std::memcpy(&count, bytes, sizeof(count));
    auto collect = [&](auto element, std::size_t offset) {
      for (DWORD i = 0; i < count; ++i) {
        std::memcpy(&element, bytes + offset + i * sizeof(element), sizeof(element));
        if (element.type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) systems.push_back(GuidText(element.id));
      }
    };
    if (needed == alignof(LongElement) + count * sizeof(LongElement)) {
      collect(LongElement{}, alignof(LongElement));
    } else if (needed == alignof(ShortElement) + count * sizeof(ShortElement)) {
      collect(ShortElement{}, alignof(ShortElement));
    } else {
      ADD_FAILURE() << "compatibility information of unknown layout, " << needed << " bytes for " << count;
    }
    std::sort(systems.begin(), systems.end());
    return systems;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

constexpr const wchar_t* kSettings2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr const wchar_t* kSettings2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

// Windows 7, 8, 8.1, and 10 (which 11 shares), sorted.
const std::vector<std::wstring> kWindows7To11{
    L"{1F676C76-80E1-4239-95BB-83D0F6D0DA78}",
    L"{35138B9A-5D96-4FBD-8E2D-A2440225F93A}",
    L"{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}",
    L"{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}",
};

TEST(Manifest, EachProgramCarriesOneUnderTheIdWindowsReadsAtStartUp) {
  for (const std::wstring& program : {kMainProgram, kCompanion}) {
    const ResourceImage image(program);
    ASSERT_TRUE(image.Loaded()) << "cannot open " << testing::PrintToString(program);
    EXPECT_EQ(image.Ids(RT_MANIFEST), std::vector<int>{1}) << testing::PrintToString(program);
    const std::string manifest = image.Bytes(RT_MANIFEST, 1);
    EXPECT_EQ(manifest.rfind("<?xml", 0), 0u) << manifest.substr(0, 80);
  }
}

TEST(Manifest, MainProgramIsPerMonitorAwareWithASystemAwareFallbackAndTakesLongPaths) {
  const ActivationContext context(kMainProgram);
  ASSERT_TRUE(context.Valid()) << "the manifest does not parse, error " << GetLastError();
  EXPECT_EQ(context.Setting(kSettings2016, L"dpiAwareness"), L"PerMonitorV2, PerMonitor");
  EXPECT_EQ(context.Setting(kSettings2005, L"dpiAware"), L"true/pm");
  EXPECT_EQ(context.Setting(kSettings2016, L"longPathAware"), L"true");
  EXPECT_EQ(context.SupportedSystems(), kWindows7To11);
}

TEST(Manifest, CompanionKnowsTheSameSystemsAndTakesLongPaths) {
  const ActivationContext context(kCompanion);
  ASSERT_TRUE(context.Valid()) << "the manifest does not parse, error " << GetLastError();
  EXPECT_EQ(context.Setting(kSettings2016, L"longPathAware"), L"true");
  EXPECT_EQ(context.SupportedSystems(), kWindows7To11);
}

// What Explorer shows on a program's Details page.
class VersionInfo {
 public:
  explicit VersionInfo(const std::wstring& path) {
    DWORD unused = 0;
    data_.resize(GetFileVersionInfoSizeW(path.c_str(), &unused));
    if (data_.empty() ||
        !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data_.size()), data_.data())) {
      data_.clear();
    }
  }

  bool Present() const { return !data_.empty(); }

  const VS_FIXEDFILEINFO* Fixed() const {
    UINT length = 0;
    const void* value = Query(L"\\", length);
    return length >= sizeof(VS_FIXEDFILEINFO) ? static_cast<const VS_FIXEDFILEINFO*>(value) : nullptr;
  }

  // The language and code page pairs, each as the hex key of its string table.
  std::vector<std::wstring> Translations() const {
    UINT length = 0;
    const auto* pairs = static_cast<const WORD*>(Query(L"\\VarFileInfo\\Translation", length));
    std::vector<std::wstring> keys;
    for (UINT i = 0; pairs != nullptr && i + 1 < length / sizeof(WORD); i += 2) {
      wchar_t key[9];
      std::swprintf(key, std::size(key), L"%04X%04X", pairs[i], pairs[i + 1]);
      keys.push_back(key);
    }
    return keys;
  }

  std::optional<std::wstring> String(const std::wstring& translation, const wchar_t* name) const {
    UINT length = 0;
    const auto* text = static_cast<const wchar_t*>(
        Query((L"\\StringFileInfo\\" + translation + L"\\" + name).c_str(), length));
    if (text == nullptr) return std::nullopt;
    return std::wstring(text, wcsnlen(text, length));
  }

 private:
  const void* Query(const wchar_t* path, UINT& length) const {
    void* value = nullptr;
    length = 0;
    if (data_.empty() || !VerQueryValueW(data_.data(), path, &value, &length)) return nullptr;
    return value;
  }

  std::vector<unsigned char> data_;
};

TEST(VersionInformation, NamesProductVersionAndMakerOfBothPrograms) {
  std::vector<std::wstring> descriptions;
  for (const std::wstring& program : {kMainProgram, kCompanion}) {
    SCOPED_TRACE(testing::PrintToString(program));
    const VersionInfo info(program);
    ASSERT_TRUE(info.Present());

    const VS_FIXEDFILEINFO* fixed = info.Fixed();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD versionHigh = MAKELONG(HUESWAY_VERSION_MINOR, HUESWAY_VERSION_MAJOR);
    const DWORD versionLow = MAKELONG(0, HUESWAY_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, versionHigh);
    EXPECT_EQ(fixed->dwFileVersionLS, versionLow);
    EXPECT_EQ(fixed->dwProductVersionMS, versionHigh);
    EXPECT_EQ(fixed->dwProductVersionLS, versionLow);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));

    // U.S. English in UTF-16, the one table there is.
    ASSERT_EQ(info.Translations(), std::vector<std::wstring>{L"040904B0"});
    const std::wstring table = info.Translations()[0];
    EXPECT_EQ(info.String(table, L"ProductName"), L"Huesway");
    EXPECT_EQ(info.String(table, L"CompanyName"), L"Velmar");
    EXPECT_EQ(info.String(table, L"ProductVersion"), HUESWAY_VERSION);
    EXPECT_EQ(info.String(table, L"FileVersion"), HUESWAY_VERSION);
    EXPECT_EQ(info.String(table, L"OriginalFilename"), FileNameOf(program));
    const std::wstring description = info.String(table, L"FileDescription").value_or(L"");
    EXPECT_NE(description.find(L"Huesway"), std::wstring::npos) << testing::PrintToString(description);
    descriptions.push_back(description);
  }
  ASSERT_EQ(descriptions.size(), 2u);
  EXPECT_NE(descriptions[0], descriptions[1]) << "each program says what it is";
}

TEST(VersionInformation, CompanionShowsTheProgramsIcon) {
  const ResourceImage main(kMainProgram);
  const ResourceImage companion(kCompanion);
  ASSERT_TRUE(main.Loaded());
  ASSERT_TRUE(companion.Loaded());
  EXPECT_EQ(companion.Ids(RT_GROUP_ICON).size(), 1u);
  // The same images, whatever ids each file gives them.
  auto images = [](const ResourceImage& image) {
    std::vector<std::string> all;
    for (const int id : image.Ids(RT_ICON)) all.push_back(image.Bytes(RT_ICON, id));
    std::sort(all.begin(), all.end());
    return all;
  };
  const std::vector<std::string> mainImages = images(main);
  ASSERT_FALSE(mainImages.empty());
  EXPECT_EQ(images(companion), mainImages);
}

TEST(VersionInformation, BothProgramsCarryTheCopyright) {
  for (const std::wstring& program : {kMainProgram, kCompanion}) {
    SCOPED_TRACE(testing::PrintToString(program));
    const VersionInfo info(program);
    ASSERT_TRUE(info.Present());
    EXPECT_EQ(info.String(L"040904B0", L"LegalCopyright"), HUESWAY_COPYRIGHT);
  }
}

// ---------------------------------------------------------------------------------------------
// The icon: its images as the files carry them.

struct IconEntry {
  int size;
  int bitCount;
  std::string bytes;
};

// The images of a file's first icon group, as the group lists them.
std::vector<IconEntry> IconImages(const ResourceImage& image) {
  std::vector<IconEntry> entries;
  const std::vector<int> groups = image.Ids(RT_GROUP_ICON);
  if (groups.empty()) return entries;
  const std::string group = image.Bytes(RT_GROUP_ICON, groups.front());
  if (group.size() < 6) return entries;
  WORD count = 0;
  std::memcpy(&count, group.data() + 4, sizeof(count));
  for (std::size_t i = 0; i < count && 6 + 14 * (i + 1) <= group.size(); ++i) {
    const char* entry = group.data() + 6 + 14 * i;
    WORD bits = 0;
    WORD id = 0;
    std::memcpy(&bits, entry + 6, sizeof(bits));
    std::memcpy(&id, entry + 12, sizeof(id));
    const int width = static_cast<unsigned char>(entry[0]);
    entries.push_back({width == 0 ? 256 : width, bits, image.Bytes(RT_ICON, id)});
  }
  return entries;
}

// The images of an .ico file's bytes.
std::vector<IconEntry> IcoImages(const std::string& ico) {
  std::vector<IconEntry> entries;
  WORD count = 0;
  std::memcpy(&count, ico.data() + 4, sizeof(count));
  for (WORD i = 0; i < count; ++i) {
    const char* entry = ico.data() + 6 + 16 * i;
    WORD bits = 0;
    DWORD size = 0;
    DWORD offset = 0;
    std::memcpy(&bits, entry + 6, sizeof(bits));
    std::memcpy(&size, entry + 8, sizeof(size));
    std::memcpy(&offset, entry + 12, sizeof(offset));
    const int width = static_cast<unsigned char>(entry[0]);
    entries.push_back({width == 0 ? 256 : width, bits, ico.substr(offset, size)});
  }
  return entries;
}

std::string FixtureBytes(int id) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_RCDATA);
  if (found == nullptr) return {};
  const auto* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  return std::string(data, SizeofResource(nullptr, found));
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The alpha values of a 32-bit DIB image, counted: transparent, partly covered, opaque.
struct AlphaCounts {
  int clear = 0;
  int partial = 0;
  int opaque = 0;
};

AlphaCounts AlphaOf(const std::string& dib, int size) {
  AlphaCounts counts;
  for (int i = 0; i < size * size; ++i) {
    const auto alpha = static_cast<unsigned char>(dib[40 + i * 4 + 3]);
    if (alpha == 0) {
      ++counts.clear;
    } else if (alpha == 255) {
      ++counts.opaque;
    } else {
      ++counts.partial;
    }
  }
  return counts;
}

TEST(Icon, EachProgramCarriesEverySizeAndTheSixteenColourImagesAsTheyWere) {
  const std::vector<IconEntry> before = IcoImages(FixtureBytes(1));
  ASSERT_EQ(before.size(), 2u) << "the fixture holds the 32- and 48-pixel images in 16 colours";
  const std::vector<std::pair<int, int>> expected = {{16, 32}, {20, 32}, {24, 32}, {32, 4},  {32, 32},
                                                     {40, 32}, {48, 4},  {48, 32}, {64, 32}, {256, 32}};
  for (const std::wstring& program : {kMainProgram, kCompanion}) {
    SCOPED_TRACE(testing::PrintToString(program));
    const ResourceImage image(program);
    ASSERT_TRUE(image.Loaded());
    const std::vector<IconEntry> images = IconImages(image);
    std::vector<std::pair<int, int>> kinds;
    for (const IconEntry& entry : images) kinds.emplace_back(entry.size, entry.bitCount);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, expected);

    for (const IconEntry& old : before) {
      const auto same = std::find_if(images.begin(), images.end(), [&](const IconEntry& entry) {
        return entry.size == old.size && entry.bitCount == 4;
      });
      ASSERT_NE(same, images.end()) << old.size;
      EXPECT_TRUE(same->bytes == old.bytes) << "the " << old.size << "-pixel 16-colour image changed";
    }
  }
}

TEST(Icon, TheTrueColourImagesHaveAlphaAndAreReadBackAtTheirSize) {
  const ResourceImage image(kMainProgram);
  ASSERT_TRUE(image.Loaded());
  for (const IconEntry& entry : IconImages(image)) {
    if (entry.bitCount != 32) continue;
    SCOPED_TRACE(entry.size);
    if (entry.bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0) {
      // IHDR: width, height, 8 bits per sample, colour type 6 (red, green, blue and alpha).
      ASSERT_GE(entry.bytes.size(), 33u);
      EXPECT_EQ(entry.bytes.substr(12, 4), "IHDR");
      EXPECT_EQ(BigEndian32(entry.bytes, 16), static_cast<std::uint32_t>(entry.size));
      EXPECT_EQ(BigEndian32(entry.bytes, 20), static_cast<std::uint32_t>(entry.size));
      EXPECT_EQ(entry.bytes[24], 8);
      EXPECT_EQ(entry.bytes[25], 6);
    } else {
      BITMAPINFOHEADER header{};
      ASSERT_GE(entry.bytes.size(), sizeof(header) + entry.size * entry.size * 4u);
      std::memcpy(&header, entry.bytes.data(), sizeof(header));
      EXPECT_EQ(header.biWidth, entry.size);
      EXPECT_EQ(header.biHeight, 2 * entry.size) << "colour and mask";
      EXPECT_EQ(header.biBitCount, 32);
      // Transparent corners, an opaque inside, and anti-aliased edges between them.
      const AlphaCounts alpha = AlphaOf(entry.bytes, entry.size);
      EXPECT_GT(alpha.clear, 0);
      EXPECT_GT(alpha.partial, 0);
      EXPECT_GT(alpha.opaque, entry.size * entry.size / 2);
    }
    // The system makes an icon of exactly that size from it.
    std::string bytes = entry.bytes;
    const huesway::win::Icon icon(CreateIconFromResourceEx(reinterpret_cast<PBYTE>(bytes.data()),
                                                           static_cast<DWORD>(bytes.size()), TRUE, 0x00030000,
                                                           entry.size, entry.size, LR_DEFAULTCOLOR));
    ASSERT_NE(icon.Get(), nullptr);
    const std::optional<huesway::win::IconInfo> info = huesway::win::IconInfo::Of(icon.Get());
    ASSERT_TRUE(info.has_value());
    BITMAP colour{};
    GetObjectW(info->color.Get(), sizeof(colour), &colour);
    EXPECT_EQ(colour.bmWidth, entry.size);
    EXPECT_EQ(colour.bmHeight, entry.size);
  }
}

}  // namespace
