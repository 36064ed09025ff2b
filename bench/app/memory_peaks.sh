#!/usr/bin/env bash
# Peak resident memory and start-to-first-frame of windowed runs, one line a screen or level:
#   bench/app/memory_peaks.sh BUILD_DIR [FRAMES]
# Each run is a fresh process under Xvfb (Mesa llvmpipe), pinned to two cores with two
# rasterizer threads, as a phone-class budget is measured. `peak_kb` is /usr/bin/time's
# maximum resident set; `first_frame_ms` is the game's own figure from --frame-stats.
# LEVELS="1:1 1:10 ..." (mission:level) overrides the levels measured.
set -euo pipefail
build=${1:?usage: memory_peaks.sh BUILD_DIR [FRAMES]}
frames=${2:-90}
game="$build/quorvale"
[[ -x "$game" ]] || { echo "no game at $game" >&2; exit 2; }
levels=${LEVELS:-"1:1 1:10 1:20 2:1 2:10 2:20 3:1 3:10 3:20"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {  # name, then the game's arguments
  local name=$1
  shift
  rm -rf "$work/data"
  taskset -c 2,3 env -u SDL_VIDEODRIVER LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy \
    /usr/bin/time -v -o "$work/time" "$game" --data-dir "$work/data" --ads off \
    --frame-stats "$work/stats" --frames "$frames" "$@" >/dev/null 2>"$work/err" ||
    { echo "$name failed:" >&2; tail -5 "$work/err" >&2; return 0; }
  local peak first
  peak=$(awk -F': ' '/Maximum resident/ {print $2}' "$work/time")
  first=$(awk '/first frame/ {for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9.]+$/) {print $i; exit}}' \
    "$work/stats")
  printf '%-14s %8d kB %8.1f MB   first frame %s ms\n' "$name" "$peak" \
    "$(echo "$peak / 1024" | bc -l)" "${first:-?}"
}

export -f measure
xvfb-run -a -s "-screen 0 1280x720x24" bash -c "$(declare -f measure); \
  work='$work' game='$game' frames='$frames'; \
  measure splash --scene Splash; \
  measure menu --scene Main_MenuS; \
  for pair in $levels; do \
    measure \"mission\${pair%%:*}-level\${pair##*:}\" --scene \"Mission\${pair%%:*}\" \
      --level \"\${pair##*:}\"; \
  done"
