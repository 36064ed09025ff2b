#!/usr/bin/env bash
# The web stage: builds the web build (libraries cached in build-web/deps), serves it on
# 127.0.0.1 and runs the browser tests against it as a phone. Screenshots and figures go to
# build-web/test-output.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${QV_WEB_OUT:-$root/build-web}
port=${PORT:-8097}
bash "$root/scripts/web.sh" --build
. "$root/scripts/web/serve_site.sh"
serve_site "$out/site" "$port"
cd "$root/scripts/web"
node test/browser_test.mjs "http://127.0.0.1:$port/" "$out/test-output"
