#!/usr/bin/env bash
# Style and static checks. Every C++ file of the repository against .clang-format, then
# clang-tidy (.clang-tidy) over the C++ sources changed since QV_LINT_BASE (default: the
# previous commit), with the compile commands of the clang build given as the first argument
# (the benchmarks are not part of that build, so they are not tidied).
#   scripts/lint.sh [BUILD_DIR]        (default: build-asan, the sanitizer build of test.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-asan}
base=${QV_LINT_BASE:-HEAD~1}
cd "$root"

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
echo "clang-format: ${#sources[@]} files"
clang-format-14 --dry-run -Werror "${sources[@]}"

if ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
  echo "clang-tidy: no commit $base to compare with; skipped"
  exit 0
fi
mapfile -t changed < <(git diff --name-only --diff-filter=AM "$base" HEAD -- \
  'src/*.cpp' 'tools/*.cpp' 'tests/*.cpp' 'fuzz/*.cpp')
# Only sources the clang build compiles (the web backends are not part of it).
mapfile -t changed < <(for f in "${changed[@]}"; do
  grep -qF "\"file\": \"$root/$f\"" "$build/compile_commands.json" && echo "$f"
done)
if [ ${#changed[@]} -eq 0 ]; then
  echo "clang-tidy: no C++ source changed since $base"
  exit 0
fi
echo "clang-tidy: ${#changed[@]} files changed since $base"
log=$(mktemp)
status=0
printf '%s\n' "${changed[@]}" |
  xargs -P "$(nproc)" -n 1 clang-tidy-14 -p "$build" --quiet --warnings-as-errors='*' \
    >"$log" 2>&1 || status=$?
grep -v -e '^[0-9]* warnings* generated' -e '^Suppressed' -e '^Use -header-filter' "$log" || true
rm -f "$log"
exit "$status"
