#!/usr/bin/env bash
# The web build: installs what it needs, builds the libraries once (cached in build-web/deps),
# builds the game to build-web/ and serves it on 127.0.0.1.
#   scripts/web.sh            build and serve on port 8080
#   scripts/web.sh --build    build only
#   scripts/web.sh --serve    serve what is built
#   PORT=9000 scripts/web.sh  another port
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${QV_WEB_OUT:-$root/build-web}
jobs=${QV_WEB_JOBS:-8}
mode=all
case "${1:-}" in
  --build) mode=build ;;
  --serve) mode=serve ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--build|--serve]" >&2; exit 2 ;;
esac

if [ "$mode" != serve ]; then
  bash "$root/scripts/web/install.sh"
  bash "$root/scripts/web/deps.sh" "$out/deps" "$jobs"
  bash "$root/scripts/web/game.sh" "$out" "$jobs"
fi
if [ "$mode" != build ]; then
  exec python3 "$root/scripts/web/serve.py" "$out/site" "${PORT:-8080}"
fi
