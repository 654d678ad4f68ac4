#!/usr/bin/env bash
# Damaged-store soak: damages a real preferences store in random places before start-up, many
# times, and checks that the app starts every time (a short headless script runs and exits 0).
# When the damage is one SQLite can see (checked here on its own, with Python's sqlite3), the
# damaged file must be set aside unchanged (preferences.sqlite.damaged-*) and the log must say so.
#
#   tools/soak/damaged_store.sh [RUNS] [BIN]     (defaults: 200 runs, build/app/vantorel)
set -euo pipefail

RUNS=${1:-200}
BIN=${2:-build/app/vantorel}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-damage.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VANTOREL_LOG=1
start=$(date +%s)

# A real store: three saved movies (each save watches a zero-second rewarded ad first; the save
# window is closed after each save, as it would cover the delete button).
{ echo "wait 1"; echo "click StartBut"; echo "frames 3"
  for slot in 1 2 3; do
    echo "click DeleteButton"; echo "click DeleteWin/YesBt1"
    for i in $(seq 1 $((slot * 3))); do echo "add 5 L"; echo "add 74 R"; echo "add 6 L"; done
    echo "click SaveButton"; echo "click S1Bt$slot"; echo "click RewardWin/YesBt1"; echo "frames 3"
    echo "click RewardWin/NoBt1"; echo "click S1Bt$slot"; echo "wait 0.6"; echo "click SaveWin/NoBt1"
  done; } > "$WORK/make_store.txt"
mkdir -p "$WORK/base"
"$BIN" --headless --lang en --ad-seconds 0 --data-dir "$WORK/base" --script "$WORK/make_store.txt" > "$WORK/base.log" 2>&1 \
  || { echo "damaged-store soak: cannot make the base store:"; cat "$WORK/base.log"; exit 1; }
rm -f "$WORK/base/preferences.sqlite-wal" "$WORK/base/preferences.sqlite-shm"
python3 - "$WORK/base/preferences.sqlite" <<'PY'
import sqlite3, sys
con = sqlite3.connect(sys.argv[1])
n = con.execute("SELECT count(*) FROM prefs").fetchone()[0]
assert n > 100, "the base store holds only %d keys" % n
PY

printf 'frames 2\nclick StartBut\nframes 3\nexpect-scene SelectMovie\nclick LoadButton\nclick LoadWin/YesBt1\nframes 2\n' > "$WORK/short.txt"

seen=0 unseen=0
for run in $(seq 1 "$RUNS"); do
  data="$WORK/run"
  rm -rf "$data"
  mkdir -p "$data"
  cp "$WORK/base/preferences.sqlite" "$data/preferences.sqlite"
  # Damage: byte runs overwritten in random places, a page zeroed, the file cut short, or the
  # header hit; then tell whether SQLite itself can see the damage.
  kind=$(python3 - "$data/preferences.sqlite" "$RANDOM$run" <<'PY'
import os, random, sqlite3, sys
path, seed = sys.argv[1], int(sys.argv[2])
rnd = random.Random(seed)
data = bytearray(open(path, "rb").read())
mode = rnd.choice(["bytes", "bytes", "page", "cut", "header"])
if mode == "bytes":
    for _ in range(rnd.randint(1, 8)):
        at = rnd.randrange(len(data))
        for i in range(at, min(len(data), at + rnd.randint(1, 64))):
            data[i] = rnd.randrange(256)
elif mode == "page":
    page = 4096
    at = rnd.randrange(max(1, len(data) // page)) * page
    data[at:at + page] = bytes(min(page, len(data) - at))
elif mode == "cut":
    data = data[:rnd.randrange(1, len(data))]
else:
    for _ in range(rnd.randint(1, 4)):
        data[rnd.randrange(100)] = rnd.randrange(256)
open(path, "wb").write(bytes(data))
try:
    con = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    ok = con.execute("PRAGMA quick_check").fetchone()[0] == "ok"
    con.close()
except sqlite3.Error:
    ok = False
print(mode + (" unseen" if ok else " seen"))
PY
)
  cp "$data/preferences.sqlite" "$WORK/damaged-copy"
  set +e
  # A start that runs on (a scan going round a broken file) fails the soak instead of stalling it.
  timeout -s KILL 120 "$BIN" --headless --lang en --ad-seconds 0 --data-dir "$data" --script "$WORK/short.txt" > "$WORK/out.log" 2>&1
  rc=$?
  set -e
  if [ "$rc" = 137 ]; then
    echo "damaged-store soak: run $run ($kind): the app did not end within 120 s"; KEEP=1; exit 1
  fi
  if [ "$rc" != 0 ]; then
    echo "damaged-store soak: run $run ($kind): the app exited with $rc:"; tail -20 "$WORK/out.log"; KEEP=1; exit 1
  fi
  if [[ "$kind" == *" seen" ]]; then
    aside=$(ls "$data"/preferences.sqlite.damaged-* 2> /dev/null | grep -v -- '-wal$\|-shm$' | head -1 || true)
    if [ -z "$aside" ]; then
      echo "damaged-store soak: run $run ($kind): the damaged file was not set aside"; KEEP=1; exit 1
    fi
    if ! cmp -s "$aside" "$WORK/damaged-copy"; then
      echo "damaged-store soak: run $run ($kind): the set-aside file is not the damaged file as it was"; KEEP=1; exit 1
    fi
    if ! tr "\n" " " < "$WORK/out.log" | grep -q "is damaged.*moved it to .*damaged-"; then
      echo "damaged-store soak: run $run ($kind): the log does not say the file was set aside:"; tail -5 "$WORK/out.log"; KEEP=1; exit 1
    fi
    seen=$((seen + 1))
  else
    unseen=$((unseen + 1))
  fi
done
echo "damaged-store soak: SUMMARY: $RUNS runs in $(( $(date +%s) - start )) s; the app started every time;" \
  "$seen damaged stores set aside unchanged and logged; $unseen damages SQLite cannot see (app started on them as is)"
