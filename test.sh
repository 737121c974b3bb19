#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test and prints ctest's summary.
# Build jobs: $CMAKE_BUILD_PARALLEL_LEVEL when set, else one per processor.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build
# The playthrough (tests/play) plays the real program under Xvfb; without a display server it is skipped.
if ! command -v xvfb-run >/dev/null 2>&1 || ! xvfb-run -a true >/dev/null 2>&1; then
  echo "No display server (Xvfb) can be started here: the playthrough tests in tests/play are skipped."
fi
ctest --test-dir build --output-on-failure -j"$(nproc 2>/dev/null || echo 4)" --timeout 600
