#!/usr/bin/env bash
# Peak resident memory and start-to-first-frame of windowed runs, one line a screen or level:
#   bench/app/memory_peaks.sh GAME [GAME...]
# GAME is a build folder (its quorvale) or a game binary. Each run is a fresh process under
# Xvfb (Mesa llvmpipe), pinned to two cores with two rasterizer threads, as a phone-class
# budget is measured. With several games each row runs them back to back, so a before/after
# pair shares the machine's load. `MB` is /usr/bin/time's maximum resident set (the median of
# REPEAT runs, with the lowest and highest); `first ms` is the game's own --frame-stats figure.
#   LEVELS="1:1 1:10 ..."  (mission:level) the levels measured
#   FRAMES=90  REPEAT=1  CORES=2,3  DISPLAY_NUMBER=99 (the Xvfb server's number)
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: memory_peaks.sh GAME [GAME...]" >&2; exit 2; }
games=()
for g in "$@"; do
  [[ -d "$g" ]] && g="$g/quorvale"
  [[ -x "$g" ]] || { echo "no game at $g" >&2; exit 2; }
  games+=("$g")
done
levels=${LEVELS:-"1:1 1:10 1:20 2:1 2:10 2:20 3:1 3:10 3:20"}
frames=${FRAMES:-90}
repeat=${REPEAT:-1}
cores=${CORES:-2,3}
display=${DISPLAY_NUMBER:-99}
work=$(mktemp -d)

Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

peak_of() {  # game, then its arguments; prints the peak in kB (0 when the run failed)
  local game=$1
  shift
  rm -rf "$work/data"
  if taskset -c "$cores" env -u SDL_VIDEODRIVER DISPLAY=":$display" LP_NUM_THREADS=2 \
    SDL_AUDIODRIVER=dummy /usr/bin/time -v -o "$work/time" "$game" --data-dir "$work/data" \
    --ads off --frame-stats "$work/stats" --frames "$frames" "$@" >/dev/null 2>"$work/err"; then
    awk -F': ' '/Maximum resident/ {print $2}' "$work/time"
  else
    echo "$game $* failed:" >&2
    tail -5 "$work/err" >&2
    echo 0
  fi
}

first_of() {
  awk '/first frame/ {for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9.]+$/) {print $i; exit}}' \
    "$work/stats" 2>/dev/null || true
}

row() {  # name, then the game's arguments
  local name=$1
  shift
  local line
  line=$(printf '%-16s' "$name")
  for game in "${games[@]}"; do
    local peaks=() first=""
    for ((i = 0; i < repeat; ++i)); do
      peaks+=("$(peak_of "$game" "$@")")
      first=$(first_of)
    done
    local sorted
    sorted=$(printf '%s\n' "${peaks[@]}" | sort -n)
    local median low high
    median=$(echo "$sorted" | sed -n "$(((repeat + 1) / 2))p")
    low=$(echo "$sorted" | head -1)
    high=$(echo "$sorted" | tail -1)
    line+=$(printf ' %6.1f MB (%5.1f-%5.1f) first %5s ms |' "$(echo "$median / 1024" | bc -l)" \
      "$(echo "$low / 1024" | bc -l)" "$(echo "$high / 1024" | bc -l)" "${first:-?}")
  done
  echo "$line"
}

echo "# ${games[*]}"
row splash --scene Splash
row menu --scene Main_MenuS
for pair in $levels; do
  row "mission${pair%%:*}-level${pair##*:}" --scene "Mission${pair%%:*}" --level "${pair##*:}"
done
