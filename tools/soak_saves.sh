#!/usr/bin/env bash
# Kill soak for the save slots: runs a headless vantorel that saves two different movies over and
# over into the three slots, kills it (SIGKILL) at a random moment, and checks that every slot
# still holds one whole movie (all its keys from the same save, music included).
#
#   tools/soak_saves.sh [RUNS] [BIN]     (defaults: 200 runs, build/app/vantorel)
set -euo pipefail

RUNS=${1:-200}
BIN=${2:-build/app/vantorel}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-soak.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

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
  echo "click RewardWin/YesBt1"; echo "frames 3"; echo "click RewardWin/NoBt1"
  echo "click S1Bt$1"; echo "wait 0.6"; echo "click SaveWin/NoBt1"
}

{ echo "wait 1"; echo "click StartBut"; echo "frames 3"
  for round in $(seq 1 40); do
    for slot in 1 2 3; do
      if (( (round + slot) % 2 )); then movie_a; else movie_b; fi
      # Each movie is written down before it is saved, so whatever a slot holds was written down.
      echo "dump $WORK/data/movie_${round}_${slot}.json"
      save_to "$slot"
    done
  done; } > "$WORK/soak.txt"

killed=0 finished=0 slots_checked=0
for run in $(seq 1 "$RUNS"); do
  data="$WORK/data"
  rm -rf "$data"
  mkdir -p "$data"
  "$BIN" --headless --lang en --ad-seconds 0 --data-dir "$data" --script "$WORK/soak.txt" > /dev/null 2>&1 &
  pid=$!
  # A random moment within the run (120 saves take about 6.5 s on a fast machine).
  sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.3 + (r % 6000) / 1000.0 }')"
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
  n=$(python3 - "$data" <<'PY'
import glob, json, sqlite3, sys
data = sys.argv[1]
db = data + "/preferences.sqlite"
dumps = []
for f in glob.glob(data + "/movie_*.json"):
    try:
        dumps.append(json.load(open(f)))
    except ValueError:
        pass  # cut short by the kill; its movie was not saved yet
def movie(d):
    s, c = d["SelectBt"], d["CharPos"]
    frames = [[s["Num_Arr"][i], s["LR_arr"][i], s["Cname_arr"][i] or "", s["Input_Text_arr"][i] or "",
               s["Chara_Pos_arr"][i] or "", s["Sc_X_arr"][i], c["Lc_X_arr"][i], c["Lc_Y_arr"][i],
               c["Rc_X_arr"][i], c["Rc_Y_arr"][i]] for i in range(len(s["Num_Arr"]))]
    return s["BgmNum"], frames
movies = [movie(d) for d in dumps]
try:
    con = sqlite3.connect("file:%s?mode=ro" % db, uri=True)
    rows = {k: (iv if kind == 0 else tv) for k, kind, iv, tv in con.execute("SELECT key, kind, int_value, text_value FROM prefs")}
except sqlite3.Error:
    rows = {}
checked = 0
for slot in (1, 2, 3):
    n = rows.get("clips_%d_length" % slot)
    if n is None:
        if any(k.startswith("clips_%d_" % slot) or k == "bgm_%d_num_0" % slot for k in rows):
            sys.exit("slot %d has keys but no frame count" % slot)
        continue
    fields = ["num", "lr", "name", "text", "cpos", "scx", "lcx", "lcy", "rcx", "rcy"]
    got = [[rows.get("clips_%d_%s_%d" % (slot, f, k)) for f in fields] for k in range(1, n + 1)]
    bgm = rows.get("bgm_%d_num_0" % slot)
    if not any(n == len(fr) and got == fr and bgm == m for m, fr in movies):
        sys.exit("slot %d holds no whole movie: %d frames, music %s" % (slot, n, bgm))
    checked += 1
print(checked)
PY
) || { echo "run $run: FAILED: $n"; exit 1; }
  slots_checked=$((slots_checked + n))
done
echo "soak: $RUNS runs, $killed killed mid-run, $finished ended before the kill; $slots_checked slots checked, all whole"
