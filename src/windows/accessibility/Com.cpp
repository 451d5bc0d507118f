// The apartment of the user-interface thread, entered on first need.
#include "Com.h"

#include <windows.h>

#include <objbase.h>

namespace huesway::win {

void EnsureComOnThisThread() {
  // The thread stays in its apartment until it ends: the objects handed out live as long.
  thread_local const bool joined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  (void)joined;
}

}  // namespace huesway::win
