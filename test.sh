#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test and prints ctest's summary.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build
ctest --test-dir build --output-on-failure -j"$(nproc 2>/dev/null || echo 4)" --timeout 600
