#!/usr/bin/env bash
# Cold start to the first frame, and the worst frame after it up to a drawn main menu, of
# windowed runs: bench/app/first_frame.sh GAME [GAME...]
# With several games the runs are paired: round after round, each game once in the given
# order, so load on the machine falls on all of them alike.
#   first_ms  from just before the game is started (its libraries loaded, its static objects
#             made) to the end of its first frame's buffer swap, by the game's own wall clock
#   worst_ms  the longest frame after the first (the splash, its hand-over to the menu and the
#             menu's first frames), with its frame number and heaviest phase
# RUNS (default 7), FRAMES (default 260: the splash's 168 frames and the menu's first ones),
# CORES (default 2,3) and DISPLAY (default: a private Xvfb) can be set from the environment.
# The medians and the spread close the output.
set -euo pipefail
(($# > 0)) || { echo "usage: first_frame.sh GAME [GAME...]" >&2; exit 2; }
for game in "$@"; do [[ -x "$game" ]] || { echo "no game at $game" >&2; exit 2; }; done
runs=${RUNS:-7}
frames=${FRAMES:-260}
cores=${CORES:-2,3}
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if [[ -z "${DISPLAY:-}" ]]; then
  for n in $(seq 90 120); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    sleep 1
    break
  done
fi

one_run() {  # index of the game, the game
  local data="$work/data$1" stats="$work/stats$1" t0
  t0=$EPOCHREALTIME
  taskset -c "$cores" env -u SDL_VIDEODRIVER LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy "$2" \
    --data-dir "$data" --ads off --frame-stats "$stats" --frames "$frames" \
    >/dev/null 2>"$work/err" || { echo "$2 failed:" >&2; tail -5 "$work/err" >&2; return 1; }
  awk -v t0="$t0" '
    /first frame over at/ { for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9.]+$/) first = $i - t0 * 1000 }
    /^[0-9]+ / && $1 > 0 && $2 > worst { worst = $2; at = $1
      split("ui update physics draw end", name, " "); top = 3
      for (i = 4; i <= 7; ++i) if ($i > $top) top = i
      phase = name[top - 2] }
    END { printf "%.1f %.1f %d %s\n", first, worst, at, phase }' "$stats"
}

for ((g = 1; g <= $#; ++g)); do  # a first run makes each game's saved data, as a player's has
  one_run "$g" "${!g}" >/dev/null
done
printf '%-4s %-40s %9s %9s %6s %s\n' run game first_ms worst_ms frame phase
for ((r = 1; r <= runs; ++r)); do
  for ((g = 1; g <= $#; ++g)); do
    read -r first worst at phase < <(one_run "$g" "${!g}")
    printf '%-4s %-40s %9s %9s %6s %s\n' "$r" "${!g}" "$first" "$worst" "$at" "$phase"
    echo "$g $first $worst" >>"$work/all"
  done
done
echo "# game: first_ms median (min-max), worst_ms median (min-max), over $runs runs"
for ((g = 1; g <= $#; ++g)); do
  for column in 2 3; do
    awk -v g="$g" -v c="$column" '$1 == g { print $c }' "$work/all" | sort -n >"$work/col$column"
  done
  summary() { awk '{ v[NR] = $1 } END { printf "%.1f (%.1f-%.1f)", (NR % 2) ? v[(NR + 1) / 2] \
    : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[1], v[NR] }' "$1"; }
  echo "# ${!g}: $(summary "$work/col2"), $(summary "$work/col3")"
done
