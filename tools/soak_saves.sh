#!/usr/bin/env bash
# Kill soak: a headless vantorel saves two different movies over and over into the three slots
# and ends with an export, while a `vantorel render` in pieces runs beside it; both are killed
# (SIGKILL) at one random moment, a bit of the store's log (-wal) is flipped, and the app is
# started again. Then:
#   - every slot holds the movie of the last save the app reported done ("Saved to dataN"), or
#     of the save after it, whose rows may have landed before the kill; never a mix of two;
#   - the working copy (slot 0, written after every edit) is how one movie of the script begins
#     (its speech line perhaps not confirmed yet), and the start opened exactly it;
#   - the children of the killed programs have ended, and after the start no export or render
#     work folder and no unfinished movie (.part) is left anywhere.
#
#   tools/soak_saves.sh [RUNS] [BIN]     (defaults: 200 runs, build/app/vantorel)
set -euo pipefail

RUNS=${1:-200}
BIN=${2:-build/app/vantorel}
CHECK="$(cd "$(dirname "$0")" && pwd)/soak/check_kill.py"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-soak.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
# The programs' temporary folder is the soak's own: what they leave there is seen, and no other
# program's folders are swept into the count.
mkdir -p "$WORK/tmp"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TMPDIR="$WORK/tmp"

# Movie A: long, music track 3 (BGMBt2). Movie B: short, music track 7 (BGMBt6). The editor
# picks some distance changes at random, so every built movie is written down and compared.
pick_music() {  # through the music window, as a person does
  echo "click BgmBt"; echo "click BGMWin/Panel/BGMBt$1"; echo "click BGMWin/Panel/CloseBt"
}
movie_a() {
  echo "click DeleteButton"; echo "click DeleteWin/YesBt1"
  for i in $(seq 1 14); do echo "add 409 L"; echo "type line $i"; echo "key Return"; echo "add 74 R"; echo "add 6 L"; done
  pick_music 2
}
movie_b() {
  echo "click DeleteButton"; echo "click DeleteWin/YesBt1"
  echo "add 1 R"; echo "add 6 L"; echo "add 74 R"
  pick_music 6
}
save_to() {  # one gated save: watch a (zero-second) rewarded ad, then press the slot again
  echo "click SaveButton"; echo "click S1Bt$1"
  # From the second round on the slot holds a movie: the save asks first.
  if (( $2 > 1 )); then echo "click OverwriteWin/OverwriteYes"; fi
  echo "click RewardWin/YesBt1"; echo "frames 3"; echo "click RewardWin/NoBt1"
  echo "click S1Bt$1"
  # What the notice says now: whether the app reported this save done before the kill.
  echo "dump $WORK/dumps/saved_$2_$1.json"
  echo "wait 0.6"; echo "click SaveWin/NoBt1"
}

{ echo "wait 1"; echo "click StartBut"; echo "frames 3"
  for round in $(seq 1 6); do
    for slot in 1 2 3; do
      if (( (round + slot) % 2 )); then movie_a; else movie_b; fi
      # Each movie is written down before it is saved, so whatever a slot holds was written down.
      echo "dump $WORK/dumps/movie_${round}_${slot}.json"
      save_to "$slot" "$round"
    done
  done
  # The script ends with an export of a short movie, which it waits for (a window that the
  # export brings back when it ends would cover the buttons of anything after it).
  movie_b
  echo "wait 1.2"; echo "click ExportButton"; echo "click ExportWin/ExportRes3"; echo "click ExportWin/ExportBt"
} > "$WORK/soak.txt"

# Every process of a run, children included, carries VANTOREL_SOAK_RUN: the soak waits for all
# of them to end.
start_app() {  # data folder, gallery
  VANTOREL_SOAK_RUN="$WORK" exec "$BIN" --headless --lang en --ad-seconds 0 --data-dir "$1" --gallery "$2" --script "$WORK/soak.txt"
}
start_render() {  # data folder, output folder
  VANTOREL_SOAK_RUN="$WORK" exec "$BIN" render --demo --frames 40 --resolution 640x360 --jobs 3 --data-dir "$1" --out "$2/movie.mp4"
}
# The processes of this soak still alive (the killed programs' children among them).
alive() {
  { grep -lzxF "VANTOREL_SOAK_RUN=$WORK" /proc/[0-9]*/environ 2> /dev/null || true; } | wc -l
}

# The run is deterministic for its seed: one run to the end gives every movie the script builds,
# the one a kill interrupts included.
mkdir -p "$WORK/data" "$WORK/gallery" "$WORK/dumps" "$WORK/rdata" "$WORK/rout"
ref_start=$(date +%s%N)
( start_app "$WORK/data" "$WORK/gallery" ) > "$WORK/ref.log" 2>&1 ||
  { echo "soak: the script does not run to its end:"; tail -3 "$WORK/ref.log"; exit 1; }
# Kills fall anywhere in a whole run's time (every third one in the export).
run_ms=$(( ($(date +%s%N) - ref_start) / 1000000 ))
echo "soak: a whole run takes $run_ms ms, its last save done after $(( $(date -r "$WORK/dumps/saved_6_3.json" +%s%3N) - ref_start / 1000000 )) ms"
ls "$WORK"/gallery/Vantorel_*.mp4 > /dev/null 2>&1 || { echo "soak: the reference run exported nothing"; exit 1; }
mkdir -p "$WORK/ref"
mv "$WORK"/dumps/movie_*.json "$WORK/ref/"
printf 'wait 1\nclick StartBut\nframes 3\nexpect-scene SelectMovie\ndump %s\n' "$WORK/reopened.json" > "$WORK/reopen.txt"

killed=0 finished=0 slots_checked=0 reported=0 copies=0 damaged=0 exporting=0 rendering=0
for run in $(seq 1 "$RUNS"); do
  data="$WORK/data" gallery="$WORK/gallery"
  rm -rf "$data" "$gallery" "$WORK/dumps" "$WORK/rdata" "$WORK/rout"
  mkdir -p "$data" "$gallery" "$WORK/dumps" "$WORK/rdata" "$WORK/rout"
  start_app "$data" "$gallery" > /dev/null 2>&1 &
  pid=$!
  start_render "$WORK/rdata" "$WORK/rout" > /dev/null 2>&1 &
  rpid=$!
  if (( run % 3 )); then
    sleep "$(awk -v r="$RANDOM" -v ms="$run_ms" 'BEGIN { printf "%.3f", 0.3 + (r % ms) / 1000.0 }')"
  else
    # Every third kill falls while the export runs: its work folder is there, then a moment more.
    for _ in $(seq 1 600); do ls -d "$data"/export-* > /dev/null 2>&1 && break; sleep 0.05; done
    sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", (r % 1500) / 1000.0 }')"
  fi
  if ls -d "$data"/export-* > /dev/null 2>&1; then exporting=$((exporting + 1)); fi
  kill -KILL "$rpid" 2> /dev/null && rendering=$((rendering + 1))
  wait "$rpid" 2> /dev/null || true
  if kill -KILL "$pid" 2> /dev/null; then
    killed=$((killed + 1))
    wait "$pid" 2> /dev/null || true
  else
    # Ended before the kill: it must have run the whole script, or nothing here was tested.
    rc=0
    wait "$pid" 2> /dev/null || rc=$?
    if [ "$rc" != 0 ]; then echo "run $run: FAILED: the app ended with status $rc before the kill"; exit 1; fi
    finished=$((finished + 1))
  fi
  # Their children go with them.
  for _ in $(seq 1 300); do [ "$(alive)" = 0 ] && break; sleep 0.1; done
  if [ "$(alive)" != 0 ]; then echo "run $run: FAILED: $(alive) processes outlived the killed programs"; exit 1; fi
  # One bit of the log flipped, anywhere in it.
  wal="$data/preferences.sqlite-wal"
  if [ -s "$wal" ]; then
    python3 - "$wal" "$RANDOM$run" <<'PY'
import random, sys
path, seed = sys.argv[1], int(sys.argv[2])
data = bytearray(open(path, "rb").read())
rnd = random.Random(seed)
data[rnd.randrange(len(data))] ^= 1 << rnd.randrange(8)
open(path, "wb").write(bytes(data))
PY
    damaged=$((damaged + 1))
  fi

  # The next start: the working copy opens, and what the killed programs left goes.
  rm -f "$WORK/reopened.json"
  "$BIN" --headless --lang en --ad-seconds 0 --data-dir "$data" --gallery "$gallery" --script "$WORK/reopen.txt" \
    > "$WORK/reopen.log" 2>&1 || { echo "run $run: FAILED: the app did not start again after the kill"; cat "$WORK/reopen.log"; exit 1; }
  n=$(python3 "$CHECK" slots "$data" "$WORK/ref" "$WORK/dumps") || { echo "run $run: FAILED: $n"; exit 1; }
  slots_checked=$((slots_checked + ${n% *}))
  reported=$((reported + ${n#* }))
  c=$(python3 "$CHECK" copy "$data" "$WORK/ref" "$WORK/reopened.json") || { echo "run $run: FAILED: $c"; exit 1; }
  copies=$((copies + c))
  l=$(python3 "$CHECK" leftovers "$data" "$gallery" "$WORK/tmp" "$WORK/rout") || { echo "run $run: FAILED: $l"; exit 1; }
done
echo "soak: $RUNS runs, $killed killed mid-run ($exporting during an export, $rendering with a render of its own" \
  "killed too), $finished ended before the kill; $damaged logs damaged; $slots_checked slots checked ($reported after" \
  "a save reported done), each the movie of its last reported save or the next; $copies working copies with frames," \
  "each the start of one movie and opened again; nothing left behind"
