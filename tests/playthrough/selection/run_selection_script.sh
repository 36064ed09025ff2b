#!/usr/bin/env bash
# Plays one input script against the real game from a fresh install: a data folder of its own
# that is thrown away afterwards, and no --scene unless the script asks, so the splash comes first.
#   run_selection_script.sh QUORVALE SCRIPT
# Directives among the script's comments:
#   #! scene NAME            start in NAME instead of the game's first scene
#   #! level N               with the level selection's choice N (a mission scene started directly)
#   #! ads house             with the game's own ads (headless runs have none otherwise)
#   #! pref KEY TYPE VALUE   stored with `quorvale prefs set` before the run
#   #! due-in-hours N        afterwards "FutureDate" must name the moment N hours after the run
set -u
game="$1"
script="$2"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The daily reward writes its due time in the culture's format; en-US keeps `date` able to read it.
export LC_ALL=C

scene_args=()
due_hours=""
while read -r bang verb rest; do
  [ "$bang" = "#!" ] || continue
  case "$verb" in
    scene) scene_args+=(--scene "$rest") ;;
    level) scene_args+=(--level "$rest") ;;
    ads) scene_args+=(--ads "$rest") ;;
    pref)
      # shellcheck disable=SC2086
      "$game" prefs set $rest --data-dir "$data" >/dev/null || { echo "cannot store $rest"; exit 2; }
      ;;
    due-in-hours) due_hours="$rest" ;;
    *) echo "$script: unknown directive $verb"; exit 2 ;;
  esac
done < "$script"

started=$(date +%s)
"$game" --headless --data-dir "$data" "${scene_args[@]}" --script "$script" || exit $?

if [ -n "$due_hours" ]; then
  stored=$("$game" prefs get FutureDate --data-dir "$data") || { echo "no FutureDate stored"; exit 1; }
  due=$(date -d "$stored" +%s) || { echo "FutureDate \"$stored\" does not read as a date"; exit 1; }
  finished=$(date +%s)
  earliest=$((started + due_hours * 3600))
  latest=$((finished + due_hours * 3600))
  if [ "$due" -lt "$earliest" ] || [ "$due" -gt "$latest" ]; then
    echo "FutureDate \"$stored\" is not $due_hours hours after the run ($earliest..$latest, got $due)"
    exit 1
  fi
fi
