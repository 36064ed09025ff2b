# Sourced by the web scripts: serve_site SITE PORT serves the built site on loopback until the
# calling script exits, and returns once the server answers.
serve_site() {
  python3 "$root/scripts/web/serve.py" "$1" "$2" -q &
  server=$!
  trap 'kill $server 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    curl -fs "http://127.0.0.1:$2/" >/dev/null 2>&1 && break
    sleep 0.2
  done
}
