#!/usr/bin/env bash
# Resident memory over many menu <-> mission cycles, to see whether it creeps:
#   bench/app/soak_cycles.sh BUILD_DIR [CYCLES] [FRAMES_PER_SCENE]
# A headless run with the renderer (the script ends with a screenshot, so the game draws every
# frame) plays CYCLES rounds of "load Main_MenuS, wait, load Mission1, wait". It prints the
# resident size every ten cycles and the growth per cycle from the first tenth on (the first
# cycles fill caches and pools, so they are left out).
set -euo pipefail
build=${1:?usage: soak_cycles.sh BUILD_DIR [CYCLES] [FRAMES_PER_SCENE]}
cycles=${2:-200}
frames=${3:-10}
game="$build/quorvale"
[[ -x "$game" ]] || { echo "no game at $game" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for ((i = 0; i < cycles; ++i)); do
  printf 'load Main_MenuS\nwait %sf\nload Mission1\nwait %sf\n' "$frames" "$frames"
done >"$work/script"
printf 'screenshot %s/last.png\n' "$work" >>"$work/script"

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --headless --ads off \
  --data-dir "$work/data" --log-file "$work/log" --script "$work/script" >/dev/null 2>&1 &
pid=$!
samples="$work/samples"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  done_cycles=$(grep -c "scene Mission1 loaded" "$work/log" 2>/dev/null || true)
  [[ -n "$rss" ]] && echo "${done_cycles:-0} $rss" >>"$samples"
  sleep 0.2
done
wait "$pid" || echo "the run failed (exit $?)" >&2
# The resident size swings by the scene loaded, so each cycle is represented by its smallest
# sample; the rate is the least-squares slope of those from the first tenth on.
awk -v total="$cycles" '
  $1 > 0 { if (!($1 in low) || $2 < low[$1]) low[$1] = $2 }
  END {
    for (c = 1; c <= total; ++c) {
      if (!(c in low)) continue
      if (c % 10 == 0) printf "cycle %5d  smallest rss %8d kB\n", c, low[c]
      if (c < total / 10) continue
      n++; sx += c; sy += low[c]; sxx += c * c; sxy += c * low[c]
    }
    if (n < 3) { print "too few cycles for a rate"; exit }
    printf "growth from cycle %d on: %+.2f kB a cycle\n", total / 10,
      (n * sxy - sx * sy) / (n * sxx - sx * sx)
  }' "$samples"
