#!/usr/bin/env bash
# Sets everything up and starts the game: packages, configure, build, run. Arguments go to the
# game (scripts/play.sh --size 1920x1080). QV_BUILD_DIR picks another build folder; one that is
# already configured is built as it is configured.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QV_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF \
    -DQV_BUILD_BENCH=OFF
fi
# The game and everything it loads at run time: the build synthesizes the sound clips and
# writes the mission scenes beside it.
cmake --build "$build" --target quorvale
exec "$build/quorvale" "$@"
