#!/usr/bin/env bash
# Plays one input script against the GameplayTest lot, headless, on a fresh data folder.
#   run_gameplay_script.sh QUORVALE ASSET_DIR SCRIPT [more quorvale options, e.g. --size 320x180]
# The game loads only scenes of its scene list; when the list does not name the test lot, the
# script runs on a copy of the asset folder (links to the real files) whose list does.
set -u
game="$1"
assets=$(cd "$2" && pwd)
script="$3"
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$assets"
if ! grep -q '"GameplayTest"' "$assets/scenes/scene_list.json"; then
  root="$work/assets"
  mkdir -p "$root/scenes"
  for entry in "$assets"/*; do
    [ "$(basename "$entry")" = scenes ] || ln -s "$entry" "$root/"
  done
  for scene in "$assets"/scenes/*.json; do
    [ "$(basename "$scene")" = scene_list.json ] || ln -s "$scene" "$root/scenes/"
  done
  sed 's/\]/, "GameplayTest"]/' "$assets/scenes/scene_list.json" > "$root/scenes/scene_list.json"
fi
"$game" --headless --data-dir "$work/data" --assets "$root" --scene GameplayTest --level 1 \
  --vehicle 0 "$@" --script "$script"
