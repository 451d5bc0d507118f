// Test probe for the end-to-end suite: where a top-level window of a given title is on the
// screen, as a person sees it.
//   huesway-probe.exe TITLE  ->  "left top right bottom clientLeft clientTop iconic visible"
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: huesway-probe TITLE\n");
    return 2;
  }
  HWND window = FindWindowW(nullptr, argv[1]);
  if (!window) {
    std::printf("none\n");
    return 1;
  }
  RECT rect{};
  GetWindowRect(window, &rect);
  POINT client{0, 0};
  ClientToScreen(window, &client);
  std::printf("%ld %ld %ld %ld %ld %ld %d %d\n", rect.left, rect.top, rect.right, rect.bottom, client.x, client.y,
              IsIconic(window) ? 1 : 0, IsWindowVisible(window) ? 1 : 0);
  return 0;
}
