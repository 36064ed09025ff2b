#!/usr/bin/env bash
# Builds and runs the whole test suite: gcc with warnings as errors, then clang with
# AddressSanitizer and UndefinedBehaviorSanitizer over the same tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc -DQV_WERROR=ON
cmake --build "$root/build-test" -j "$jobs"
ctest --test-dir "$root/build-test" --output-on-failure -j "$jobs" --timeout 600

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 -DQV_WERROR=ON -DQV_SANITIZE=ON \
  -DQV_BUILD_BENCH=OFF -DQV_BUILD_FUZZ=ON
cmake --build "$root/build-asan" -j "$jobs"
# intercept_tls_get_addr=0: clang-14's leak checker misreads the dynamic TLS of the GL driver
# (loaded with dlopen) under this glibc and crashes in its tracer after a passing test.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp
# The sixty level runs are long under the sanitizers and exercise no code the unit tests miss.
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" --timeout 900 -L unit -LE levels

# A short run of every fuzz target from its seed corpus (new inputs go to a scratch folder).
for fuzzer in "$root"/build-asan/fuzz/fuzz_*; do
  name=$(basename "$fuzzer")
  corpus="$root/fuzz/corpus/${name#fuzz_}"
  scratch=$(mktemp -d)
  echo "fuzzing $name for 10 s"
  # Scene files run to tens of kilobytes: let inputs grow past libFuzzer's 4 KB default.
  "$fuzzer" -max_total_time=10 -max_len=65536 -print_final_stats=0 "$scratch" "$corpus" 2>&1 | tail -n 2
  rm -rf "$scratch"
done

# The web build in a real browser (headless Chromium as a phone): QV_WEB_TESTS=0 leaves it out.
if [ "${QV_WEB_TESTS:-1}" != 0 ]; then
  QV_WEB_JOBS=$jobs "$root/scripts/web-test.sh"
fi

# Style over every C++ file, clang-tidy over the sources the last commit changed.
"$root/scripts/lint.sh" "$root/build-asan"
