#!/usr/bin/env bash
# Runs every fuzz target for a few seconds on its seed corpus (the fuzz smoke of `make
# fuzz-smoke` and CI). New inputs go to a scratch folder, never into the checked-in corpus.
# Exits non-zero when any target finds a crash, a leak, a hang or a failed check.
#
#   tests/fuzz/run_smoke.sh [BUILD_DIR] [SECONDS]     (defaults: build-fuzz, 10)
set -uo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build-fuzz}
SECONDS_EACH=${2:-10}
CORPUS=tests/fuzz/corpus
OUT="$BUILD/fuzz-smoke"
rm -rf "$OUT"
mkdir -p "$OUT"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
for target in fuzz_document fuzz_script fuzz_speech fuzz_slots; do
  bin="$BUILD/tests/fuzz/$target"
  if [ ! -x "$bin" ]; then
    echo "fuzz-smoke: $bin is missing (build the fuzz_targets target first)"
    exit 1
  fi
  mkdir -p "$OUT/$target/new" "$OUT/$target/artifacts"
  t0=$(date +%s)
  "$bin" -max_total_time="$SECONDS_EACH" -timeout=60 -rss_limit_mb=3072 -print_final_stats=1 \
    -artifact_prefix="$OUT/$target/artifacts/" "$OUT/$target/new" "$CORPUS/$target" > "$OUT/$target/log.txt" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$OUT/$target/log.txt" | grep -o '[0-9]*$' || echo "?")
  # A slow unit is written down but is not a failure; a hang (-timeout, 60 s: the first
  # unit also pays for fonts, the catalogue and the palette) is.
  found=$(find "$OUT/$target/artifacts" -type f ! -name 'slow-unit-*' | head -n 1)
  if [ "$rc" != 0 ] || [ -n "$found" ]; then
    echo "fuzz-smoke: $target FAILED (exit $rc); log and inputs in $OUT/$target:"
    grep -E "ERROR|FUZZ CHECK|SUMMARY|runtime error" "$OUT/$target/log.txt" | head -10
    failed+=("$target")
  else
    echo "fuzz-smoke: $target ok: $runs inputs in $(( $(date +%s) - t0 )) s"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz-smoke: FAILED: ${failed[*]}"
  exit 1
fi
echo "fuzz-smoke: all targets ran clean"
