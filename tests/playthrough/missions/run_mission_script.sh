#!/usr/bin/env bash
# Plays one input script in a mission scene, headless, on a fresh data folder.
#   run_mission_script.sh QUORVALE SCENE SCRIPT
set -u
game="$1"
scene="$2"
script="$3"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$game" --headless --data-dir "$data" --scene "$scene" --level 1 --vehicle 0 --script "$script"
