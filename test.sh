#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test and prints ctest's summary.
# Build jobs: $CMAKE_BUILD_PARALLEL_LEVEL when set, else one per processor.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build
ctest --test-dir build --output-on-failure -j"$(nproc 2>/dev/null || echo 4)" --timeout 600
