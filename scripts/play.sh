#!/usr/bin/env bash
# Sets everything up and starts the game: packages, configure, build, run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
cmake --build "$root/build" --target quorvale
exec "$root/build/quorvale" "$@"
