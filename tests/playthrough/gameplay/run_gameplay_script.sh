#!/usr/bin/env bash
# Plays one input script against the GameplayTest lot, headless, on a fresh data folder.
#   run_gameplay_script.sh QUORVALE ASSET_DIR SCRIPT [more quorvale options, e.g. --size 320x180]
set -u
game="$1"
assets=$(cd "$2" && pwd)
script="$3"
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$game" --headless --data-dir "$work/data" --assets "$assets" --scene GameplayTest --level 1 \
  --vehicle 0 "$@" --script "$script"
