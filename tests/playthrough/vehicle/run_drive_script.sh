#!/usr/bin/env bash
# Plays one input script on the DriveTest road with a fresh data folder.
#   run_drive_script.sh QUORVALE SCRIPT
set -u
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$1" --headless --data-dir "$data" --scene DriveTest --script "$2"
