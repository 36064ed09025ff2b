#!/usr/bin/env bash
# The game for the browser: the host-built sound generator makes the sounds, the assets, fonts
# and scripts are laid out as the page's file system, Emscripten compiles and packs the game,
# and OUT/site gets everything the web server hands out.
#   game.sh OUT JOBS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$1
jobs=${2:-8}
mkdir -p "$out"
out=$(cd "$out" && pwd)
source "$here/emenv.sh" "$out/deps"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# The sounds and the mission scenes are generated on this machine, as in the desktop build, by
# a host build of the generators.
host=$out/host
cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF \
  -DQV_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc "${launcher[@]}" >"$out/host-configure.log"
cmake --build "$host" -j"$jobs" --target qv_sounds qv_mission_scenes >"$out/host-build.log"

# The page's file system: /assets as beside the desktop executable, /fonts, /scripts.
stage=$out/stage
rm -rf "$stage/assets" "$stage/scripts"
mkdir -p "$stage/assets" "$stage/fonts" "$stage/scripts"
for part in scenes prefabs sprites; do cp -r "$root/assets/$part" "$stage/assets/"; done
cp -r "$host/assets/sounds" "$stage/assets/"
cp "$host"/assets/scenes/*.json "$stage/assets/scenes/"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$stage/fonts/"
cp "$here"/scripts/*.txt "$stage/scripts/"

emcmake cmake -S "$root" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF -DQV_WERROR=ON "${launcher[@]}" \
  -DQV_WEB_PREFIX="$out/deps/prefix" -DQV_WEB_STAGE="$stage" >"$out/game-configure.log"
# The packed files are not a dependency CMake knows of: link again each time.
rm -f "$out/game/quorvale.js"
cmake --build "$out/game" -j"$jobs" --target quorvale

# What the server hands out.
site=$out/site
mkdir -p "$site/lib"
cp "$out/game/quorvale.js" "$out/game/quorvale.wasm" "$out/game/quorvale.data" "$site/"
cp "$here"/site/* "$site/"
# The navigation library, its packages naming one another by relative paths: the page and its
# navigation worker load them alike (a worker sees no import map).
recast=$here/node_modules/@recast-navigation
cp "$recast/wasm/dist/recast-navigation.wasm-compat.js" "$site/lib/"
sed "s#'@recast-navigation/wasm'#'./recast-navigation.wasm-compat.js'#" \
  "$recast/core/dist/index.mjs" >"$site/lib/recast-core.mjs"
sed "s#'@recast-navigation/core'#'./recast-core.mjs'#" \
  "$recast/generators/dist/index.mjs" >"$site/lib/recast-generators.mjs"
if grep -q "@recast-navigation/" "$site/lib/recast-core.mjs" "$site/lib/recast-generators.mjs"; then
  echo "web: the navigation library names a package the build does not lay out" >&2
  exit 1
fi
python3 "$here/make_icons.py" "$site"
python3 "$here/stamp_cache.py" "$site"
echo "web: built $site"
