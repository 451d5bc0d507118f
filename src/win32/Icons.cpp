// An icon made from the images of one colour depth of an icon group.
#include "Icons.h"

#include <cstring>
#include <vector>

namespace huesway::win {
namespace {

// The layouts of an icon group resource (RT_GROUP_ICON): a header, then one entry per image,
// packed to two bytes as the resource compiler writes them.
#pragma pack(push, 2)
struct GroupHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
struct GroupEntry {
  BYTE width;
  BYTE height;
  BYTE colourCount;
  BYTE reserved;
  WORD planes;
  WORD bitCount;
  DWORD bytesInRes;
  WORD id;
};
#pragma pack(pop)

// The bytes of a resource of this module; empty when it is missing.
std::vector<BYTE> ResourceBytes(LPCWSTR name, LPCWSTR type) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, name, type);
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const auto* data = static_cast<const BYTE*>(LockResource(loaded));
  if (data == nullptr) return {};
  return std::vector<BYTE>(data, data + SizeofResource(module, found));
}

}  // namespace

Icon LoadIconOfDepth(int id, WORD bitCount, int size) {
  const std::vector<BYTE> group = ResourceBytes(MAKEINTRESOURCEW(id), RT_GROUP_ICON);
  if (group.size() < sizeof(GroupHeader)) return Icon();
  GroupHeader header{};
  std::memcpy(&header, group.data(), sizeof(header));
  // The same group with only the images of the depth asked for, for the system to choose from.
  std::vector<BYTE> chosen(sizeof(GroupHeader));
  WORD kept = 0;
  for (WORD i = 0; i < header.count; ++i) {
    const std::size_t at = sizeof(GroupHeader) + i * sizeof(GroupEntry);
    if (at + sizeof(GroupEntry) > group.size()) break;
    GroupEntry entry{};
    std::memcpy(&entry, group.data() + at, sizeof(entry));
    if (entry.bitCount != bitCount) continue;
    chosen.insert(chosen.end(), group.data() + at, group.data() + at + sizeof(GroupEntry));
    ++kept;
  }
  if (kept == 0) return Icon();
  header.count = kept;
  std::memcpy(chosen.data(), &header, sizeof(header));
  const int imageId = LookupIconIdFromDirectoryEx(chosen.data(), TRUE, size, size, LR_DEFAULTCOLOR);
  if (imageId == 0) return Icon();
  std::vector<BYTE> image = ResourceBytes(MAKEINTRESOURCEW(imageId), RT_ICON);
  if (image.empty()) return Icon();
  return Icon(CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x00030000, size,
                                       size, LR_DEFAULTCOLOR));
}

}  // namespace huesway::win
