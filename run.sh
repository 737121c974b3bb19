#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps
jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
if [ -x build/desktop/brickmor ]; then
  exec build/desktop/brickmor "$@"
fi
echo "run.sh: no desktop program yet; running the headless frame loop of an empty scene"
exec build/tools/brickmor-headless --frames 10 "$@"
