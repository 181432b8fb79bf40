#!/usr/bin/env bash
# Regression mode: configures and builds the fuzz targets with clang in BUILD_DIR (default
# build/fuzz), then runs every target once over its seed corpus and over the inputs that once
# crashed it (tests/fixtures/fuzz/<target>). No new fuzzing; exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/fuzz}
jobs=${JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DDATOLINO_FUZZ=ON -DDATOLINO_GUI=OFF \
  -DDATOLINO_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzzers -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  inputs=("$corpus")
  [ -d "tests/fixtures/fuzz/$name" ] && inputs+=("tests/fixtures/fuzz/$name")
  log="$build/fuzz-$name.log"
  if "$build/fuzz/fuzz_$name" -runs=0 -timeout=30 -rss_limit_mb=4096 "${inputs[@]}" >"$log" 2>&1; then
    echo "fuzz_$name: $(grep -c . <(find "${inputs[@]}" -type f)) Eingaben ohne Befund"
  else
    echo "fuzz_$name: BEFUND, siehe $log" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
done
exit $status
