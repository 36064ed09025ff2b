#!/usr/bin/env bash
# The first run as a new player meets it: the README's play command builds what the game needs
# (the game and its synthesized sounds), passes its arguments on and reaches the menu; and a
# windowed start on a machine without a sound device says nothing alarming.
#   first_run_test.sh SOURCE_DIR BUILD_DIR
set -u
root="$1"
build="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

cat > "$work/to_menu.txt" <<'SCRIPT'
wait 4s
expect scene Main_MenuS
SCRIPT
out=$(QV_BUILD_DIR="$build" "$root/scripts/play.sh" --headless --script "$work/to_menu.txt" \
  --data-dir "$work/data" 2>&1)
code=$?
if [ "$code" != 0 ]; then fail "play.sh to the menu: exit code $code"; echo "$out"; else echo "ok   play.sh to the menu"; fi
[ -f "$build/assets/sounds/splash.wav" ] || fail "play.sh built no sound clips"

# No sound device here (or a real one elsewhere): either way no ALSA chatter and no warnings
# about audio. The video stays offscreen so no display is needed.
out=$(env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen "$build/quorvale" --data-dir "$work/data" \
  --frames 20 --size 320x180 2>&1)
code=$?
[ "$code" = 0 ] || { fail "windowed start: exit code $code"; echo "$out"; }
if grep -E "ALSA lib|\[(warning|error)\] audio" <<<"$out"; then
  fail "windowed start prints alarming audio lines"
else
  echo "ok   windowed start is quiet about audio"
fi
exit $((failures > 0))
