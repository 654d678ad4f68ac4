#!/usr/bin/env bash
# Runs every fuzz target for a few seconds on its seed corpus (the fuzz smoke of `make
# fuzz-smoke` and CI). New inputs go to a scratch folder, never into the checked-in corpus.
# Exits non-zero when any target finds a crash, a leak, a hang or a failed check.
#
#   tests/fuzz/run_smoke.sh [BUILD_DIR] [SECONDS] [AT_ONCE]     (defaults: build-fuzz, 10, 2)
#
# AT_ONCE targets run side by side (each is one process on one core).
set -uo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build-fuzz}
SECONDS_EACH=${2:-10}
AT_ONCE=${3:-2}
CORPUS=tests/fuzz/corpus
OUT="$BUILD/fuzz-smoke"
TARGETS=(fuzz_document fuzz_script fuzz_speech fuzz_slots fuzz_settings fuzz_music fuzz_clip_file fuzz_clip_folder)
rm -rf "$OUT"
mkdir -p "$OUT"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

for target in "${TARGETS[@]}"; do
  if [ ! -x "$BUILD/tests/fuzz/$target" ]; then
    echo "fuzz-smoke: $BUILD/tests/fuzz/$target is missing (build the fuzz_targets target first)"
    exit 1
  fi
done

# One target: its verdict goes to $OUT/<target>/verdict, its first line "ok" or "FAILED".
run_target() {
  local target=$1 dir="$OUT/$1"
  mkdir -p "$dir/new" "$dir/artifacts"
  local t0 rc runs found
  t0=$(date +%s)
  "$BUILD/tests/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=60 -rss_limit_mb=3072 -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/" "$dir/new" "$CORPUS/$target" > "$dir/log.txt" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log.txt" | grep -o '[0-9]*$' || echo "?")
  # A slow unit is written down but is not a failure; a hang (-timeout, 60 s: the first
  # unit also pays for fonts, the catalogue and the palette) is.
  found=$(find "$dir/artifacts" -type f ! -name 'slow-unit-*' | head -n 1)
  if [ "$rc" != 0 ] || [ -n "$found" ]; then
    { echo "FAILED"
      echo "fuzz-smoke: $target FAILED (exit $rc); log and inputs in $dir:"
      grep -E "ERROR|FUZZ CHECK|SUMMARY|runtime error" "$dir/log.txt" | head -10; } > "$dir/verdict"
  else
    { echo "ok"; echo "fuzz-smoke: $target ok: $runs inputs in $(( $(date +%s) - t0 )) s"; } > "$dir/verdict"
  fi
}

running=0
for target in "${TARGETS[@]}"; do
  if [ "$running" -ge "$AT_ONCE" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait

failed=()
for target in "${TARGETS[@]}"; do
  tail -n +2 "$OUT/$target/verdict"
  [ "$(head -n 1 "$OUT/$target/verdict")" = ok ] || failed+=("$target")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz-smoke: FAILED: ${failed[*]}"
  exit 1
fi
echo "fuzz-smoke: all targets ran clean"
