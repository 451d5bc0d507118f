// Owning and borrowed icons and cursors.
#pragma once

#include <windows.h>

#include <optional>

#include "Borrowed.h"
#include "Gdi.h"
#include "Owned.h"

namespace huesway::win {

struct DestroyIconHandle {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct DestroyCursorHandle {
  void operator()(HCURSOR cursor) const { DestroyCursor(cursor); }
};

// Icons and cursors made or loaded without LR_SHARED are owned and destroyed with the function
// that matches their kind. Shared ones (LoadIconW, LoadCursorW, LR_SHARED) belong to the system
// and are only ever borrowed.
using Icon = Owned<HICON, DestroyIconHandle>;
using Cursor = Owned<HCURSOR, DestroyCursorHandle>;
// HCURSOR is HICON to the system, so the two borrowed kinds are one type.
using IconRef = Borrowed<HICON>;
using CursorRef = Borrowed<HCURSOR>;

// An icon or cursor of this module's resources at its default size, owned by the caller.
inline Icon LoadIconResource(int id) {
  return Icon(static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
}
// An icon of this module's resources made from the one image of its group with bitCount bits per
// pixel that the system would pick for `size` (LookupIconIdFromDirectoryEx), owned by the caller;
// null when the group has no image of that depth. The group may hold images of other depths
// beside it for the shell's use.
Icon LoadIconOfDepth(int id, WORD bitCount, int size);

// What GetIconInfo tells of an icon or cursor, with the copies of its bitmaps that it hands to
// the caller, owned here (color is null for a monochrome cursor, whose mask holds both images).
struct IconInfo {
  ICONINFO info{};
  Bitmap mask;
  Bitmap color;

  static std::optional<IconInfo> Of(HICON icon) {
    IconInfo read;
    if (!icon || !GetIconInfo(icon, &read.info)) return std::nullopt;
    read.mask.Reset(read.info.hbmMask);
    read.color.Reset(read.info.hbmColor);
    return read;
  }
};

inline Cursor LoadCursorResource(int id) {
  return Cursor(static_cast<HCURSOR>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE)));
}

}  // namespace huesway::win
