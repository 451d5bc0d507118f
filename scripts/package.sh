#!/usr/bin/env bash
# Builds the release packages from optimised, stripped build trees of their own:
#   build/dist/huesway-VERSION-win64.zip               huesway.exe, huesway-fade.exe, README.txt,
#                                                      the four presets as fade files
#   build/dist/huesway-fade-VERSION-linux-x86_64.tar.gz  the native companion and its manual page,
#                                                      as cmake --install lays them out
#   scripts/package.sh
# HUESWAY_RELEASE_BUILD_TYPE picks the CMake build type. The default, MinSizeRel, keeps the
# statically linked programs small (-Os), while the code whose speed users feel (the generator,
# the preview, the markup box's text core, the companion's formats) is compiled there as in the
# tested trees (-O2: huesway_speed_critical in CMakeLists.txt); scripts/release-bench.sh measures
# the two builds side by side. RelWithDebInfo builds everything as the tested trees are, and
# larger.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

build_type=${HUESWAY_RELEASE_BUILD_TYPE:-MinSizeRel}
win=build/release-win
native=build/release-native
dist=build/dist
version=$(sed -n 's/^project(Huesway VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no project version in CMakeLists.txt" >&2; exit 1; }
win_name=huesway-$version-win64
linux_name=huesway-fade-$version-linux-x86_64
strip_win=x86_64-w64-mingw32-strip
# Every file in the packages carries the time of the last commit, so that a rebuild of the same
# sources gives the same archives.
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)

echo "package: native tree ($build_type) in $native"
cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DBUILD_TESTING=OFF -DHUESWAY_WERROR=ON >/dev/null
cmake --build "$native" --target huesway-fade huesway-presets
echo "package: Windows tree ($build_type) in $win"
# No benchmarks in a release tree: pointing at no sources spares configuring them.
cmake -S . -B "$win" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE="$build_type" \
  -DBUILD_TESTING=OFF -DHUESWAY_WERROR=ON -DHUESWAY_BENCHMARK_SOURCE=/nonexistent >/dev/null
cmake --build "$win" --target huesway huesway-fade

stage=$(mktemp -d "${TMPDIR:-/tmp}/huesway-package.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir -p "$dist"

# The Windows zip: the programs at the top, where Explorer's "Extract All" puts them in one folder.
w=$stage/$win_name
mkdir -p "$w/presets"
# The build keeps huesway.exe's debug information in a file beside it; the package has no such file.
"$strip_win" --strip-all --remove-section=.gnu_debuglink -o "$w/huesway.exe" "$win/src/windows/huesway.exe"
"$strip_win" --strip-all -o "$w/huesway-fade.exe" "$win/tools/huesway-fade/huesway-fade.exe"
"$native/tools/presets/huesway-presets" "$w/presets"
# Notepad before Windows 10 1809 shows a text file as one line unless its lines end in CR LF.
sed 's/$/\r/' packaging/README-windows.txt >"$w/README.txt"
find "$w" -exec touch -h -d "@$stamp" {} +
rm -f "$dist/$win_name.zip"
(cd "$w" && LC_ALL=C find . -type f | LC_ALL=C sort | sed 's|^\./||' >"$stage/zip-list" &&
  cmake -E tar cf "$root/$dist/$win_name.zip" --format=zip --files-from="$stage/zip-list")

# The Linux tarball, one folder holding bin/ and share/man/man1/ as the install rules place them.
l=$stage/$linux_name
cmake --install "$native" --prefix "$l" --strip >/dev/null
for f in bin/huesway-fade share/man/man1/huesway-fade.1; do
  [ -f "$l/$f" ] || { echo "package: the install rules put no $f" >&2; exit 1; }
done
find "$l" -exec touch -h -d "@$stamp" {} +
(cd "$stage" && tar --sort=name --owner=0 --group=0 --numeric-owner -cf - "$linux_name") |
  gzip -9n >"$dist/$linux_name.tar.gz"

size() { wc -c <"$1" | awk '{ printf "%d bytes (%.0f KiB)", $1, $1 / 1024 }'; }
echo "package: $dist/$win_name.zip, $(size "$dist/$win_name.zip")"
echo "           huesway.exe       $(size "$w/huesway.exe")"
echo "           huesway-fade.exe  $(size "$w/huesway-fade.exe")"
echo "package: $dist/$linux_name.tar.gz, $(size "$dist/$linux_name.tar.gz")"
echo "           bin/huesway-fade  $(size "$l/bin/huesway-fade")"
