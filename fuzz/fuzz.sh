#!/usr/bin/env bash
# Fuzzes one target: fuzz/fuzz.sh TARGET [SECONDS] [BUILD_DIR]. New inputs go to a work corpus
# outside git (BUILD_DIR/../fuzz-work/TARGET), findings to BUILD_DIR/../fuzz-work/TARGET-artifacts.
# The build must exist (fuzz/run-corpora.sh makes it). Extra libFuzzer flags via FUZZ_FLAGS.
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
seconds=${2:-600}
build=${3:-build/fuzz}
work="$(dirname "$build")/fuzz-work"
case $target in
  load|yearlist|views) max_len=131072 ;;
  password) max_len=4096 ;;
  *) max_len=65536 ;;
esac
mkdir -p "$work/$target" "$work/$target-artifacts"
exec "$build/fuzz/fuzz_$target" -dict=fuzz/datolino.dict -max_total_time="$seconds" -max_len="$max_len" \
  -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$work/$target-artifacts/" \
  ${FUZZ_FLAGS:-} "$work/$target" "fuzz/corpus/$target"
