#!/usr/bin/env bash
# Kill soak for the save slots: runs a headless vantorel that saves two different movies over and
# over into the three slots, kills it (SIGKILL) at a random moment, and checks that every slot
# still holds one whole movie (all its keys from the same save, music included). The working copy
# (slot 0, written after every edit) is checked too: after each kill it holds the first frames of
# one movie of the script, never a mix of two, and the app starts again and opens exactly it.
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
  # From the second round on the slot holds a movie: the save asks first.
  if (( $2 > 1 )); then echo "click OverwriteWin/OverwriteYes"; fi
  echo "click RewardWin/YesBt1"; echo "frames 3"; echo "click RewardWin/NoBt1"
  echo "click S1Bt$1"; echo "wait 0.6"; echo "click SaveWin/NoBt1"
}

{ echo "wait 1"; echo "click StartBut"; echo "frames 3"
  for round in $(seq 1 6); do
    for slot in 1 2 3; do
      if (( (round + slot) % 2 )); then movie_a; else movie_b; fi
      # Each movie is written down before it is saved, so whatever a slot holds was written down.
      echo "dump $WORK/data/movie_${round}_${slot}.json"
      save_to "$slot" "$round"
    done
  done; } > "$WORK/soak.txt"

# The run is deterministic for its seed: one run to the end gives every movie the script builds,
# the one a kill interrupts included.
mkdir -p "$WORK/data"
ref_start=$(date +%s%N)
"$BIN" --headless --lang en --ad-seconds 0 --data-dir "$WORK/data" --script "$WORK/soak.txt" > "$WORK/ref.log" 2>&1 ||
  { echo "soak: the script does not run to its end:"; tail -3 "$WORK/ref.log"; exit 1; }
# Kills fall anywhere in a whole run's time.
run_ms=$(( ($(date +%s%N) - ref_start) / 1000000 ))
mkdir -p "$WORK/ref"
mv "$WORK"/data/movie_*.json "$WORK/ref/"
printf 'wait 1\nclick StartBut\nframes 3\nexpect-scene SelectMovie\ndump %s\n' "$WORK/reopened.json" > "$WORK/reopen.txt"

killed=0 finished=0 slots_checked=0 copies=0
for run in $(seq 1 "$RUNS"); do
  data="$WORK/data"
  rm -rf "$data"
  mkdir -p "$data"
  "$BIN" --headless --lang en --ad-seconds 0 --data-dir "$data" --script "$WORK/soak.txt" > /dev/null 2>&1 &
  pid=$!
  # A random moment within the run (its 18 saves and some 200 edits take about 8 s here).
  sleep "$(awk -v r="$RANDOM" -v ms="$run_ms" 'BEGIN { printf "%.3f", 0.3 + (r % ms) / 1000.0 }')"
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

  # The working copy: the first frames of one movie of the script, every key there; then a start
  # on the same store opens exactly that movie.
  rm -f "$WORK/reopened.json"
  "$BIN" --headless --lang en --ad-seconds 0 --data-dir "$data" --script "$WORK/reopen.txt" > "$WORK/reopen.log" 2>&1 ||
    { echo "run $run: FAILED: the app did not start again after the kill"; cat "$WORK/reopen.log"; exit 1; }
  c=$(python3 - "$data" "$WORK/ref" "$WORK/reopened.json" <<'PY'
import glob, json, sqlite3, sys
data, ref, reopened = sys.argv[1:4]
def movie(d):
    s, c = d["SelectBt"], d["CharPos"]
    return [[s["Num_Arr"][i], s["LR_arr"][i], s["Cname_arr"][i] or "", s["Input_Text_arr"][i] or "",
             s["Chara_Pos_arr"][i] or "", s["Sc_X_arr"][i], c["Lc_X_arr"][i], c["Lc_Y_arr"][i],
             c["Rc_X_arr"][i], c["Rc_Y_arr"][i]] for i in range(len(s["Num_Arr"]))]
movies = [movie(json.load(open(f))) for f in glob.glob(ref + "/movie_*.json")]
musics = {json.load(open(f))["SelectBt"]["BgmNum"] for f in glob.glob(ref + "/movie_*.json")} | {-1}
try:
    con = sqlite3.connect("file:%s?mode=ro" % (data + "/preferences.sqlite"), uri=True)
    rows = {k: (iv if kind == 0 else tv) for k, kind, iv, tv in con.execute("SELECT key, kind, int_value, text_value FROM prefs")}
except sqlite3.Error:
    rows = {}
n = rows.get("clips_0_length") or 0
fields = ["num", "lr", "name", "text", "cpos", "scx", "lcx", "lcy", "rcx", "rcy"]
got = [[rows.get("clips_0_%s_%d" % (f, k)) for f in fields] for k in range(1, n + 1)]
if any(v is None for fr in got for v in fr):
    sys.exit("the working copy counts %d frames but lacks keys of them" % n)
if n and not any(m[:n] == got for m in movies):
    sys.exit("the working copy's %d frames are the first frames of no movie of the script" % n)
bgm = rows.get("bgm_0_num_0", -1)
if n and bgm not in musics:
    sys.exit("the working copy has the music %s, which no movie of the script has" % bgm)
if n and rows.get("bg_0_color") is None:
    sys.exit("the working copy has no background colour")
opened = json.load(open(reopened))
if movie(opened) != got:
    sys.exit("the next start opened %d frames, not the working copy's %d" % (len(movie(opened)), n))
if n and opened["SelectBt"]["BgmNum"] != bgm:
    sys.exit("the next start opened the music %s, not the working copy's %s" % (opened["SelectBt"]["BgmNum"], bgm))
print(1 if n else 0)
PY
) || { echo "run $run: FAILED: $c"; exit 1; }
  copies=$((copies + c))
done
echo "soak: $RUNS runs, $killed killed mid-run, $finished ended before the kill; $slots_checked slots checked, all whole;" \
  "$copies working copies with frames, each the start of one movie and opened again"
