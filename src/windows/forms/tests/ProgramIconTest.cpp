// The icons the main window hands out: the small one it gives the system, at the window's DPI,
// and the one the caption painter draws, each compared pixel for pixel with an icon made
// straight from the image of the program's icon group that it should come from.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "DpiChange.h"
#include "Icons.h"
#include "MainWindowFixture.h"
#include "Resources.h"

namespace huesway::win::formtest {
namespace {

struct IconImage {
  int width = 0;
  int height = 0;
  int colourBits = 0;                 // of the icon's colour bitmap
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, top row first
  bool operator==(const IconImage&) const = default;
};

IconImage ImageOf(HICON icon) {
  IconImage image;
  const std::optional<IconInfo> info = IconInfo::Of(icon);
  if (!info) return image;
  BITMAP bitmap{};
  GetObjectW(info->color.Get(), sizeof(bitmap), &bitmap);
  image.width = bitmap.bmWidth;
  image.height = bitmap.bmHeight;
  image.colourBits = bitmap.bmBitsPixel;
  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof(request.bmiHeader);
  request.bmiHeader.biWidth = bitmap.bmWidth;
  request.bmiHeader.biHeight = -bitmap.bmHeight;
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 32;
  request.bmiHeader.biCompression = BI_RGB;
  image.pixels.resize(static_cast<std::size_t>(bitmap.bmWidth) * bitmap.bmHeight);
  const WindowDc screen(nullptr, WindowDc::Area::Client);
  GetDIBits(screen.Get(), info->color.Get(), 0, bitmap.bmHeight, image.pixels.data(), &request,
            DIB_RGB_COLORS);
  return image;
}

// The image of the program's icon group with this size and depth, made into an icon of its own
// size as the system makes one from a resource; empty when the group has none such.
IconImage GroupImage(int size, int bitCount) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(IDI_HUESWAY), RT_GROUP_ICON);
  if (group == nullptr) return {};
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
  WORD count = 0;
  std::memcpy(&count, bytes + 4, sizeof(count));
  for (WORD i = 0; i < count; ++i) {
    const BYTE* entry = bytes + 6 + 14 * i;
    const int width = entry[0] == 0 ? 256 : entry[0];
    WORD bits = 0;
    WORD id = 0;
    std::memcpy(&bits, entry + 6, sizeof(bits));
    std::memcpy(&id, entry + 12, sizeof(id));
    if (width != size || bits != bitCount) continue;
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_ICON);
    auto* image = static_cast<BYTE*>(LockResource(LoadResource(module, found)));
    const Icon icon(CreateIconFromResourceEx(image, SizeofResource(module, found), TRUE, 0x00030000, size,
                                             size, LR_DEFAULTCOLOR));
    return ImageOf(icon.Get());
  }
  return {};
}

class ProgramIcon : public MainWindowTest {};

TEST_F(ProgramIcon, TheSmallIconIsTheImageMadeForTheWindowsDpi) {
  const int systemDpi = main.Dpi();
  ASSERT_EQ(systemDpi, 96) << "the images below are those of a 96-dpi screen";
  // SM_CXSMICON at each DPI: 16, 20, 24 and 32 pixels, each an image of its own in the group.
  struct Case {
    int dpi;
    int size;
  };
  const Case cases[] = {{96, 16}, {120, 20}, {144, 24}, {192, 32}, {96, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    if (c.dpi != main.Dpi()) {
      test::SendDpiChange(main.Hwnd(), c.dpi, test::ScaledWindowRect(main.Hwnd(), main.Dpi(), c.dpi));
      DoEvents();
    }
    const IconImage given =
        ImageOf(reinterpret_cast<HICON>(SendMessageW(main.Hwnd(), WM_GETICON, ICON_SMALL, 0)));
    const IconImage expected = GroupImage(c.size, 32);
    ASSERT_EQ(expected.width, c.size) << "the group has no 32-bit image of " << c.size << " pixels";
    EXPECT_EQ(given.width, c.size);
    EXPECT_EQ(given.height, c.size);
    EXPECT_TRUE(given == expected) << "the small icon is not the " << c.size << "-pixel 32-bit image";
  }
}

TEST_F(ProgramIcon, TheCaptionPainterDrawsTheSixteenColourImage) {
  const int size = GetSystemMetrics(SM_CXICON);
  const IconImage painted = ImageOf(main.CaptionIconHandle());
  const IconImage classic = GroupImage(size, 4);
  ASSERT_EQ(classic.width, size);
  EXPECT_TRUE(painted == classic) << "the caption painter is handed another image than the " << size
                                  << "-pixel one in 16 colours";
  // And not the 32-bit image of the same size, which the group holds too.
  const IconImage trueColour = GroupImage(size, 32);
  ASSERT_EQ(trueColour.width, size);
  EXPECT_FALSE(painted.pixels == trueColour.pixels);
}

}  // namespace
}  // namespace huesway::win::formtest
