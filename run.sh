#!/usr/bin/env bash
# Sets everything up and runs the program's main job.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"

scripts/setup.sh
scripts/build.sh native >/dev/null
build/native/tools/huesway-fade/huesway-fade --preset Yellow-Green "Text To Fade..."
