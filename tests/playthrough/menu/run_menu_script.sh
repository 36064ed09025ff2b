#!/usr/bin/env bash
# Plays one input script against the real menu scene, as a player on a fresh install would meet
# it: a data folder of its own that is thrown away afterwards.
#   run_menu_script.sh QUORVALE SCRIPT
set -u
game="$1"
script="$2"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$game" --headless --data-dir "$data" --scene Main_MenuS --script "$script"
