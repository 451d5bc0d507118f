#!/usr/bin/env bash
# What this machine can check of the Visual Studio build: the presets parse and name the three
# trees, the hosted Windows workflow is valid YAML that configures, builds and tests through the
# msvc preset, the vcpkg manifest names the test libraries, and with BUILD_TESTING=OFF both trees
# configure and build with no GoogleTest anywhere in sight. (MSVC itself cannot run here; the GCC
# builds reject what it would, through -Wpedantic and -Wvla.)
#   scripts/check-msvc-path.sh
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source tests/lib/checks.sh

echo "-- presets"
configure=$(cmake --list-presets 2>&1)
check "cmake --list-presets parses them and lists native and mingw" \
  grep -q '"native"' <<<"$configure"
check "... and mingw" grep -q '"mingw"' <<<"$configure"
check "the build presets include msvc" grep -q '"msvc"' <<<"$(cmake --list-presets=build 2>&1)"
check "the test presets include msvc" grep -q '"msvc"' <<<"$(cmake --list-presets=test 2>&1)"
msvc_preset() {
  python3 - <<'PY'
import json, sys
presets = json.load(open("CMakePresets.json"))
msvc = next(p for p in presets["configurePresets"] if p["name"] == "msvc")
assert msvc["generator"] == "Ninja" or msvc["generator"].startswith("Visual Studio"), msvc["generator"]
assert msvc["cacheVariables"]["VCPKG_TARGET_TRIPLET"] == "x64-windows"
assert msvc["toolchainFile"].endswith("scripts/buildsystems/vcpkg.cmake")
assert msvc.get("architecture", "x64") == "x64"
PY
}
check "the msvc preset builds x64-windows through vcpkg" msvc_preset
check "MSVC compiles with /W4 /permissive- /utf-8" grep -qF '$<$<COMPILE_LANGUAGE:C,CXX>:/W4;/permissive-;/utf-8>' CMakeLists.txt
manifest() {
  python3 -c 'import json; d = json.load(open("vcpkg.json"))["dependencies"]; assert {"gtest", "benchmark"} <= set(x if isinstance(x, str) else x["name"] for x in d), d'
}
check "vcpkg.json names GoogleTest and Google Benchmark" manifest

# The msvc test preset runs the portable suites by their labels: every suite of the native tree
# (where only portable code is built) must be among them.
portable_labels() {
  local regex label missing=""
  regex=$(python3 -c 'import json; print(next(p for p in json.load(open("CMakePresets.json"))["testPresets"] if p["name"] == "msvc")["filter"]["include"]["label"])')
  for label in $(ctest --test-dir build/native --print-labels | sed -n 's/^  //p'); do
    [[ $label =~ $regex ]] || missing+=" $label"
  done
  [ -z "$missing" ] || { echo "       not run by the msvc test preset:$missing"; return 1; }
}
if [ -f build/native/CTestTestfile.cmake ]; then
  check "the msvc test preset runs every portable suite" portable_labels
fi

echo "-- the workflow"
workflow() {
  python3 - <<'PY'
import yaml
flow = yaml.safe_load(open(".github/workflows/windows.yml"))
# YAML 1.1 reads the key "on" as true.
assert "on" in flow or True in flow, "no trigger"
jobs = flow["jobs"]
assert jobs, "no job"
for name, job in jobs.items():
    assert job["runs-on"].startswith("windows"), job["runs-on"]
    runs = " ".join(step.get("run", "") for step in job["steps"])
    for command in ("cmake --preset msvc", "cmake --build --preset msvc", "ctest --preset msvc"):
        assert command in runs, command + " is missing from job " + name
PY
}
if python3 -c 'import yaml' 2>/dev/null; then
  check ".github/workflows/windows.yml is valid YAML that configures, builds and tests with msvc" workflow
else
  echo "  skip the workflow check: python3 has no yaml module"
fi

echo "-- BUILD_TESTING=OFF with GoogleTest out of sight"
hidden=(-DBUILD_TESTING=OFF -DHUESWAY_GTEST_SOURCE=/nonexistent -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  -DHUESWAY_BENCHMARK_SOURCE=/nonexistent -DCMAKE_BUILD_TYPE=Release)
log=build/no-tests.log
: >"$log"
without_tests() {  # without_tests TREE TARGET... [-- CMAKE ARGS]
  local tree=$1
  shift
  cmake -S . -B "$tree" -G Ninja "${hidden[@]}" "${@:2}" >>"$log" 2>&1 && cmake --build "$tree" --target "$1" >>"$log" 2>&1
}
check "the native tree configures and builds huesway-fade" without_tests build/no-tests-native huesway-fade
check "the mingw tree configures and builds huesway-fade" without_tests build/no-tests-win huesway-fade \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The tests' own programs are test targets: none is configured without the tests.
no_test_client() { ! cmake --build build/no-tests-win --target help 2>>"$log" | grep -q 'huesway-a11y-client'; }
check "... and has no accessibility client of the tests among its targets" no_test_client
# Nor any other: a tree without the tests registers no test and compiles nothing from a tests
# folder (no suite, no test support, no keep-alive, no end-to-end probe).
no_tests_registered() {  # no_tests_registered TREE
  local count
  count=$(ctest --test-dir "$1" -N 2>>"$log" | sed -n 's/^Total Tests: //p')
  [ "$count" = 0 ] || { echo "       $1 registers ${count:-an unknown number of} tests"; return 1; }
}
nothing_from_tests() {  # nothing_from_tests TREE
  local built
  built=$(grep -oE "$root/([^ :]*/)?tests/[^ :]*\.(cpp|c|rc)" "$1/build.ninja" | sort -u)
  [ -z "$built" ] || { echo "       $1 compiles:"; sed 's/^/         /' <<<"$built" | head; return 1; }
}
for tree in build/no-tests-native build/no-tests-win; do
  check "$tree registers no test" no_tests_registered "$tree"
  check "$tree compiles nothing from a tests folder" nothing_from_tests "$tree"
done
[ "$failed" -eq 0 ] || sed 's/^/       /' "$log" | tail -20
# huesway.exe itself is built with BUILD_TESTING=OFF by scripts/package.sh.

echo "check-msvc-path: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
