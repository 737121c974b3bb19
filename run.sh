#!/usr/bin/env bash
# Installs what is missing, builds the game and the relay (not the tests), and starts the game.
# Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build --game
if [ -x build/desktop/brickmor ] && [ -d build/desktop/CMakeFiles/brickmor.dir ]; then
  exec build/desktop/brickmor "$@"
fi
echo "run.sh: the desktop program was not built (no SDL2, OpenGL or Dear ImGui); running the headless frame loop"
exec build/tools/brickmor-headless --frames 10 "$@"
