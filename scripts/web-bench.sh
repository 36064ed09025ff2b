#!/usr/bin/env bash
# Figures of the web build (a benchmark, not a test): the compressed transfer size of
# build-web/site, navigation to the first frame and to the main menu in the emulated phone, and
# frames per second in level 1 in headless Chromium beside the native build at the same size,
# both pinned to the same cores. Builds nothing: run scripts/web.sh --build and the desktop
# build (build-test/quorvale, or QV_NATIVE=path) first.
#   QV_BENCH_CORES=2,3 scripts/web-bench.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=${QV_WEB_OUT:-$root/build-web}/site
native=${QV_NATIVE:-$root/build-test/quorvale}
cores=${QV_BENCH_CORES:-2,3}
ncores=$(($(tr -cd , <<<"$cores" | wc -c) + 1))
port=${PORT:-8096}
frames=${QV_BENCH_FRAMES:-600}

# What a host that compresses (gzip -9) sends on a first visit, and the files as they are.
raw=0 packed=0
while IFS= read -r -d '' f; do
  raw=$((raw + $(stat -c %s "$f")))
  packed=$((packed + $(gzip -9 -c "$f" | wc -c)))
done < <(find "$site" -type f -print0)
echo "transfer: $((packed / 1024)) KiB gzip -9 ($((raw / 1024)) KiB as built)"

. "$root/scripts/web/serve_site.sh"
serve_site "$site" "$port"
echo "browser (cores $cores): $(cd "$root/scripts/web" && LP_NUM_THREADS=$ncores \
  taskset -c "$cores" node bench/figures.mjs "http://127.0.0.1:$port/")"

# The native build in a window of the same size, drawn by Mesa's software GL on the same cores.
data=$(mktemp -d)
stats=$data/frames.txt
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy LP_NUM_THREADS=$ncores \
  taskset -c "$cores" "$native" --data-dir "$data" --scene Mission1 --level 1 --size 844x390 \
  --frames "$frames" --frame-stats "$stats" >/dev/null 2>&1
# Frames after the first five seconds of wall time, as in the browser's figure.
awk -v frames="$frames" '/^[0-9]/ { t += $2; if (t > 5000) { n++; s += $2 } }
  END { if (n) printf "native: level 1 %.1f fps at 844x390 over %d frames\n", n * 1000 / s, n }' "$stats"
rm -rf "$data"
