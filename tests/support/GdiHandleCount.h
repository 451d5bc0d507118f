// Counts the process's live GDI objects from the GDI handle table that the PEB points at.
#pragma once

#include <windows.h>

namespace huesway::test {

// Live, non-stock entries of the table. GetGuiResources gives nothing under Wine, so leak tests
// count here. Returns -1 when the table cannot be found.
int LiveGdiHandleCount();
// The live entries of the same kind as `sample` (a font counts the fonts), or -1.
int LiveGdiHandleCountLike(HGDIOBJ sample);

}  // namespace huesway::test
