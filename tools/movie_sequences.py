#!/usr/bin/env python3
"""Writes a seeded automation script of random presses a person could make in the editor: adds
from every tab, frame presses, "Delete one", delete all, undo and redo by key, saves and loads
through the real windows, with a state dump every few steps. Two builds fed the same script and
seed must write the same dumps.

Usage: tools/movie_sequences.py CATALOGUE.json SEED STEPS OUT_PREFIX > script.txt
  CATALOGUE.json  what `vantorel --dump-catalogue` prints
  OUT_PREFIX      dumps go to OUT_PREFIX-NNN.json

The script never presses what might be covered or missing: it keeps, for the frame count, the
bounds it can be sure of (a press adds one to six frames) and the undo history of those bounds.
"""
import json
import random
import sys

MAX_FRAMES = 88
PER_PRESS = 6  # the most frames one press adds


def palette_rows(catalogue):
    """(row, sides) for every row the palette lists; the speech row is left out of random picks."""
    rows = []
    for r in catalogue:
        rng = r.get("video_range_arr")
        if rng not in ("Short", "Long", "Other", "Text") or r.get("video_onoff_arr") == "Off":
            continue
        kind = r.get("video_acttype_arr")
        if kind == "Input_Text":
            continue
        left_only = rng == "Text" or (rng == "Other" and kind not in ("Face", "Lines"))
        rows.append((r["row"], "L" if left_only else "LR"))
    return rows


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    catalogue = json.load(open(sys.argv[1]))
    seed, steps, prefix = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    rnd = random.Random(seed)
    rows = palette_rows(catalogue)
    speech_row = next((r["row"] for r in catalogue if r.get("video_acttype_arr") == "Input_Text"), None)

    out = []
    emit = out.append
    dumps = 0

    def dump():
        nonlocal dumps
        emit("dump %s-%03d.json" % (prefix, dumps))
        dumps += 1

    emit("frames 2")
    emit("click StartBut")
    emit("frames 4")
    emit("wait 3")  # the rewarded ad has loaded
    lo, hi = 0, 0  # the frame count lies in [lo, hi]
    undo, redo = [], []  # the bounds before each undoable step, and after each undone one
    slots = {1: None, 2: None, 3: None}  # the bounds of the movie each slot holds

    def step_done(new_lo, new_hi):
        nonlocal lo, hi
        undo.append((lo, hi))
        del undo[:-100]
        redo.clear()
        lo, hi = new_lo, new_hi

    for i in range(steps):
        pick = rnd.random()
        if pick < 0.40 and hi + PER_PRESS <= MAX_FRAMES:
            if speech_row is not None and rnd.random() < 0.05:
                emit("add %d L" % speech_row)
                emit("frames 2")
                emit("type line %d" % i)
                emit("key Return")
                # The press and the confirmed text are two steps; undo treats them as the
                # same bounds.
                step_done(lo + 1, hi + PER_PRESS)
                undo.append((lo, hi))
            else:
                row, sides = rnd.choice(rows)
                emit("add %d %s" % (row, rnd.choice(sides)))
                step_done(lo + 1, hi + PER_PRESS)
            emit("frames %d" % rnd.randint(1, 3))
        elif pick < 0.60 and lo >= 1:
            if rnd.random() < 0.7:
                emit("frame %d" % rnd.randrange(lo))
                emit("frames 2")
                emit("click Canvas/Preview")
                emit("frames 1")
            emit("click DeleteOneButton")
            emit("frames 1")
            step_done(lo - 1, hi - 1)
        elif pick < 0.63 and hi >= 1:
            emit("click DeleteButton")
            emit("click DeleteWin/YesBt1")
            emit("frames 1")
            if lo >= 1:
                step_done(0, 0)
            else:
                # It may change nothing: no step is sure to be recorded, so the history is no
                # longer known; stop undoing into it.
                undo.clear()
                redo.clear()
                lo, hi = 0, 0
        elif pick < 0.75 and undo:
            emit("key ctrl+z")
            emit("frames 1")
            redo.append((lo, hi))
            lo, hi = undo.pop()
        elif pick < 0.82 and redo:
            emit("key ctrl+y" if rnd.random() < 0.5 else "key ctrl+shift+z")
            emit("frames 1")
            undo.append((lo, hi))
            lo, hi = redo.pop()
        elif pick < 0.88 and lo >= 1:
            slot = rnd.randint(1, 3)
            emit("click SaveButton")
            emit("click SaveWin/S1Bt%d" % slot)
            emit("frames 1")
            if slots[slot] is not None:
                emit("click OverwriteWin/OverwriteYes")
                emit("frames 1")
            emit("click RewardWin/YesBt1")
            emit("wait 6")
            emit("click RewardWin/NoBt1")
            emit("click SaveWin/S1Bt%d" % slot)
            emit("wait 1.5")
            emit("click SaveWin/NoBt1")
            emit("frames 1")
            slots[slot] = (lo, hi)
        elif pick < 0.94:
            slot = rnd.randint(1, 3)
            emit("click LoadButton")
            emit("click LoadWin/YesBt%d" % slot)
            emit("wait 2.1")
            emit("click LoadWin/NoBt1")
            emit("frames 1")
            if slots[slot] is not None:
                # The loaded movie may equal the one shown (then it is no step); the history is
                # no longer known for sure.
                undo.clear()
                redo.clear()
                lo, hi = slots[slot]
        else:
            emit("frames %d" % rnd.randint(1, 5))
        if i % 10 == 9:
            dump()
    dump()
    print("# generated: seed %d, %d steps" % (seed, steps))
    print("\n".join(out))


if __name__ == "__main__":
    main()
