// Live GDI handle count read from the PEB's GdiSharedHandleTable.
#include "GdiHandleCount.h"

#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace huesway::test {
namespace {

constexpr bool k64Bit = sizeof(void*) == 8;
constexpr std::size_t kTableOffsetInPeb = k64Bit ? 0xF8 : 0x94;  // PEB::GdiSharedHandleTable
constexpr std::size_t kEntrySize = k64Bit ? 24 : 16;
constexpr std::size_t kEntryCount = 0x10000;            // a GDI handle's index is its low 16 bits
constexpr std::size_t kUniqueOffset = k64Bit ? 12 : 8;  // USHORT
constexpr std::size_t kTypeOffset = kUniqueOffset + 2;  // UCHAR; 0 for a free slot
constexpr std::uint16_t kStockBit = 0x80;               // stock objects are never freed and never leak

using QueryProcess = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

const unsigned char* HandleTable() {
  // Looked up rather than linked, so that the tests need no ntdll import library.
  const auto query = reinterpret_cast<QueryProcess>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  if (!query) return nullptr;
  PROCESS_BASIC_INFORMATION info{};
  if (query(GetCurrentProcess(), ProcessBasicInformation, &info, sizeof(info), nullptr) != 0) return nullptr;
  if (!info.PebBaseAddress) return nullptr;
  const unsigned char* table = nullptr;
  std::memcpy(&table, reinterpret_cast<const unsigned char*>(info.PebBaseAddress) + kTableOffsetInPeb,
              sizeof(table));
  return table;
}

// Live entries of the type `type`, or of any type for 0.
int LiveEntries(const unsigned char* table, unsigned char type) {
  // Under Wine the table is the process's own, so every live entry is ours.
  int live = 0;
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    const unsigned char* entry = table + i * kEntrySize;
    std::uint16_t unique = 0;
    std::memcpy(&unique, entry + kUniqueOffset, sizeof(unique));
    if (entry[kTypeOffset] != 0 && (type == 0 || entry[kTypeOffset] == type) && (unique & kStockBit) == 0)
      ++live;
  }
  return live;
}

}  // namespace

int LiveGdiHandleCount() {
  const unsigned char* table = HandleTable();
  return table ? LiveEntries(table, 0) : -1;
}

int LiveGdiHandleCountLike(HGDIOBJ sample) {
  const unsigned char* table = HandleTable();
  if (!table || !sample) return -1;
  // A handle's low 16 bits are its index in the table.
  const unsigned char type =
      table[(reinterpret_cast<std::uintptr_t>(sample) & 0xFFFF) * kEntrySize + kTypeOffset];
  return type != 0 ? LiveEntries(table, type) : -1;
}

}  // namespace huesway::test
