#!/usr/bin/env bash
# The native benchmarks (FadeText, the preview, the text view's core) built as the release
# packages build them and as the tested tree builds them, run in turn in one run, each
# benchmark's median in the release build against the tested build's.
#   scripts/release-bench.sh [ROUNDS]     (default 5 rounds of each program in each build)
# HUESWAY_RELEASE_BUILD_TYPE as for scripts/package.sh; the default is package.sh's.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
rounds=${1:-5}
default_type=$(sed -n 's/^build_type=\${HUESWAY_RELEASE_BUILD_TYPE:-\(.*\)}$/\1/p' scripts/package.sh)
build_type=${HUESWAY_RELEASE_BUILD_TYPE:-$default_type}
tested=build/native
release=build/release-bench-$build_type
programs=(huesway-bench textview-core-bench)

scripts/build.sh native "${programs[@]}" >/dev/null
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$release" --target "${programs[@]}" >/dev/null

out=$(mktemp -d "${TMPDIR:-/tmp}/huesway-release-bench.XXXXXX")
trap 'rm -rf "$out"' EXIT
for round in $(seq "$rounds"); do
  for program in "${programs[@]}"; do
    for tree in tested release; do
      dir=$tested
      [ "$tree" = release ] && dir=$release
      "$dir/bench/$program" --benchmark_format=json --benchmark_repetitions=1 \
        --benchmark_out_format=json --benchmark_out="$out/$tree-$program-$round.json" >/dev/null 2>&1
    done
  done
done

echo "Medians of $rounds rounds, the release build ($build_type) against the tested build ($tested):"
python3 - "$out" <<'EOF'
import glob, json, os, statistics, sys
times = {}
for path in glob.glob(os.path.join(sys.argv[1], "*.json")):
    tree = os.path.basename(path).split("-", 1)[0]
    for run in json.load(open(path))["benchmarks"]:
        if run.get("error_occurred"):
            continue
        # Single runs, or the medians of benchmarks that repeat themselves.
        if run.get("run_type") == "aggregate":
            if run.get("aggregate_name") != "median":
                continue
            name = run["run_name"]
        else:
            name = run["name"]
        times.setdefault(name, {}).setdefault(tree, []).append(run["real_time"])
worst = 0.0
for name in sorted(times):
    both = times[name]
    if "tested" not in both or "release" not in both:
        continue
    ratio = statistics.median(both["release"]) / statistics.median(both["tested"])
    worst = max(worst, ratio)
    print(f"  {name:48} ratio {ratio:6.3f}")
print(f"  largest ratio {worst:.3f}")
EOF
