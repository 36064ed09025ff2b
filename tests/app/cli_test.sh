#!/usr/bin/env bash
# The executable as a user meets it: the preference tool, broken scenes, failing scripts.
set -u
game="$1"
data="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check NAME EXPECTED_CODE ACTUAL_CODE [OUTPUT PATTERN]
  local name="$1" want="$2" got="$3" out="${4-}" pattern="${5-}"
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: exit code $got, expected $want"; echo "$out"; failures=$((failures + 1)); return
  fi
  if [ -n "$pattern" ] && ! grep -qF -- "$pattern" <<<"$out"; then
    echo "FAIL $name: output lacks '$pattern':"; echo "$out"; failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}

out=$("$game" prefs set MyGold int 700 --data-dir "$work/d" 2>&1); check "prefs set" 0 $? "$out"
out=$("$game" prefs get MyGold --data-dir "$work/d" 2>&1); check "prefs get" 0 $? "$out" "700"
[ "$out" = "700" ] || { echo "FAIL prefs get prints the bare value, got '$out'"; failures=$((failures + 1)); }
out=$("$game" prefs get Absent --data-dir "$work/d" 2>&1); check "prefs get absent" 1 $? "$out"
[ -z "$out" ] || { echo "FAIL prefs get absent prints nothing, got '$out'"; failures=$((failures + 1)); }
out=$("$game" prefs set MyGold int lots --data-dir "$work/d" 2>&1); check "prefs set bad int" 2 $? "$out"
out=$("$game" --frobnicate 2>&1); check "unknown option" 2 $? "$out" "unknown option --frobnicate"

out=$("$game" --headless --data-dir "$work/d" --assets "$data/broken" 2>&1)
check "broken start scene" 2 $? "$out" "scenes/Broken.json: /nodes/0/children/0/shown: expected a bool"

cat > "$work/pass.txt" <<'SCRIPT'
expect scene Lot
expect near /Car 1 0 2 0.01
expect hidden /Hidden
expect pref MyGold int 700
wait 0.5s
load Other
expect scene Other
SCRIPT
out=$("$game" --headless --data-dir "$work/d" --assets "$data/ok" --script "$work/pass.txt" 2>&1)
check "script passes" 0 $? "$out"

printf 'expect scene Lot\nwait 3f\nexpect shown /Hidden\n' > "$work/fail.txt"
out=$("$game" --headless --data-dir "$work/d" --assets "$data/ok" --script "$work/fail.txt" 2>&1)
check "script expectation fails" 1 $? "$out" "fail.txt:3: expected /Hidden shown, saw hidden"

printf 'wiggle /Car\n' > "$work/bad.txt"
out=$("$game" --headless --data-dir "$work/d" --assets "$data/ok" --script "$work/bad.txt" 2>&1)
check "broken script" 2 $? "$out" "bad.txt:1: unknown command wiggle"

# Values outside their range are refused before anything starts, naming the value and the range.
for args in "--level 0" "--level 21" "--level 2147483647" "--vehicle 99" "--vehicle -1" "--dt 1e-300"; do
  # shellcheck disable=SC2086
  out=$("$game" --headless --data-dir "$work/d" --scene Mission1 $args 2>&1)
  check "out of range: $args" 2 $? "$out" "${args#* }"
done
out=$("$game" --headless --data-dir "$work/d" --scene "" 2>&1)
check "empty scene name" 2 $? "$out" "--scene needs a value"
out=$("$game" --headless --data-dir "$work/d" --assets "$data/ok" --script "$work" 2>&1)
check "script is a folder" 2 $? "$out" "is a folder, not a script"
for wait in "wait 1e300s" "wait 1e300f" "wait 1e19s" "wait 1e9s" "hold /Car 1e300s"; do
  printf '%s\n' "$wait" > "$work/long.txt"
  out=$("$game" --headless --data-dir "$work/d" --assets "$data/ok" --script "$work/long.txt" 2>&1)
  check "wait out of range: $wait" 2 $? "$out" "long.txt:1: expected a duration"
done

# A store that cannot be written: the game starts with a notice on screen and one log line.
printf 'x' > "$work/not-a-folder"
printf 'wait 0.2s\nexpect shown /SaveNotice/Line\n' > "$work/notice.txt"
out=$("$game" --headless --data-dir "$work/not-a-folder" --assets "$data/ok" --script "$work/notice.txt" 2>&1)
check "unwritable store starts" 0 $? "$out" "progress cannot be saved"
[ "$(grep -c "progress cannot be saved" <<<"$out")" = 1 ] ||
  { echo "FAIL unwritable store is reported once:"; echo "$out"; failures=$((failures + 1)); }
printf 'wait 0.2s\nexpect hidden /SaveNotice/Line\n' > "$work/no-notice.txt"
out=$("$game" --headless --data-dir "$work/d" --assets "$data/ok" --script "$work/no-notice.txt" 2>&1)
check "writable store shows no notice" 0 $? "$out"

out=$("$game" --headless --data-dir "$work/d" --assets "$data/ok" --frames 7 --frame-stats "$work/stats.txt" 2>&1)
check "frame stats" 0 $? "$out"
frames=$(grep -c '^[0-9]' "$work/stats.txt" 2>/dev/null)
[ "$frames" = "7" ] || { echo "FAIL frame stats: $frames frame lines, expected 7"; failures=$((failures + 1)); }
grep -qE '^# [0-9]+ [0-9.]+ (ui|update|physics|draw|end)$' "$work/stats.txt" ||
  { echo "FAIL frame stats: no worst frame with its phase"; cat "$work/stats.txt"; failures=$((failures + 1)); }
printf 'wait 2f\nload Other\nwait 2f\n' > "$work/swap.txt"
out=$("$game" --headless --data-dir "$work/d" --assets "$data/ok" --script "$work/swap.txt" --frame-stats "$work/swap-stats.txt" 2>&1)
check "frame stats over a scene load" 0 $? "$out"
grep -qx '# scene Other swapped in at the end of frame 2' "$work/swap-stats.txt" ||
  { echo "FAIL frame stats: the swap frame is not named"; cat "$work/swap-stats.txt"; failures=$((failures + 1)); }
out=$("$game" --headless --data-dir "$work/d" --assets "$data/ok" --frames 1 --frame-stats "$work/no/such/dir/s.txt" 2>&1)
check "frame stats unwritable" 1 $? "$out" "cannot write the frame stats"

echo "$failures failed"
[ "$failures" -eq 0 ]
