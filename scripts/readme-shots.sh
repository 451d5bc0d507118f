#!/usr/bin/env bash
# Regenerates the README's screenshots (docs/main-window.png, docs/about-window.png) by
# running the end-to-end suite, which takes them as it goes.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh all >/dev/null
scripts/wine-harness.sh --keepalive build/win/tests/support/huesway-keepalive.exe -- tests/e2e/run.sh --shots docs
