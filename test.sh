#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test and prints ctest's summary.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps
jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
