#!/usr/bin/env python3
"""The checks of the kill soak (tools/soak_saves.sh), on what the next start left.

  check_kill.py slots DATA REF DUMPS   every slot holds the movie of its last save the app
                                       reported done (DUMPS/saved_R_S.json), or of the save after
                                       it; a slot never reported saved holds nothing or its first
  check_kill.py copy DATA REF OPENED   the working copy (slot 0) is how one movie of the script
                                       begins, and the next start opened exactly it (OPENED)
  check_kill.py leftovers DIR...       no export or render work folder and no .part in DIRs

REF holds movie_R_S.json, the movie the script built before its save of round R to slot S.
Each prints what it counted and exits 1 with the reason when a check fails.
"""
import glob
import json
import os
import re
import sqlite3
import sys

FIELDS = ["num", "lr", "name", "text", "cpos", "scx", "lcx", "lcy", "rcx", "rcy"]
TEXT = FIELDS.index("text")


def movie(d):
    s, c = d["SelectBt"], d["CharPos"]
    frames = [[s["Num_Arr"][i], s["LR_arr"][i], s["Cname_arr"][i] or "", s["Input_Text_arr"][i] or "",
               s["Chara_Pos_arr"][i] or "", s["Sc_X_arr"][i], c["Lc_X_arr"][i], c["Lc_Y_arr"][i],
               c["Rc_X_arr"][i], c["Rc_Y_arr"][i]] for i in range(len(s["Num_Arr"]))]
    return s["BgmNum"], frames


def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None  # not written, or cut short by the kill


def rows_of(data):
    try:
        con = sqlite3.connect("file:%s?mode=ro" % os.path.join(data, "preferences.sqlite"), uri=True)
        return {k: (iv if kind == 0 else tv)
                for k, kind, iv, tv in con.execute("SELECT key, kind, int_value, text_value FROM prefs")}
    except sqlite3.Error:
        return {}


def slot_movie(rows, slot):
    n = rows.get("clips_%d_length" % slot)
    if n is None:
        return None
    frames = [[rows.get("clips_%d_%s_%d" % (slot, f, k)) for f in FIELDS] for k in range(1, n + 1)]
    return rows.get("bgm_%d_num_0" % slot), frames


def refs(ref):
    out = {}
    for f in glob.glob(os.path.join(ref, "movie_*_*.json")):
        r, s = map(int, re.match(r"movie_(\d+)_(\d+)\.json", os.path.basename(f)).groups())
        out[(r, s)] = movie(load(f))
    return out


def saved_text(d, slot):
    for o in d.get("objects", []):
        if o.get("path") == "NowSaveLog/NowSaveTxt":
            return o.get("text", "").startswith("Saved to data%d" % slot)
    return False


def check_slots(data, ref, dumps):
    movies, rows = refs(ref), rows_of(data)
    rounds = sorted({r for r, _ in movies})
    checked = reported = 0
    for slot in (1, 2, 3):
        got = slot_movie(rows, slot)
        if got is None and any(k.startswith("clips_%d_" % slot) or k == "bgm_%d_num_0" % slot for k in rows):
            sys.exit("slot %d has keys but no frame count" % slot)
        done = [r for r in rounds if (lambda d: d is not None and saved_text(d, slot))(
            load(os.path.join(dumps, "saved_%d_%d.json" % (r, slot))))]
        last = max(done) if done else 0
        # The save reported last, or the next one, whose rows may have landed before the kill.
        allowed = [movies[(r, slot)] for r in (last, last + 1) if (r, slot) in movies]
        if got is None:
            if last:
                sys.exit("slot %d is empty, but its save of round %d was reported done" % (slot, last))
            continue
        if got not in allowed:
            sys.exit("slot %d holds %d frames, music %s: not the movie of its save reported done last (round %d)%s"
                     % (slot, len(got[1]), got[0], last,
                        "" if any(got == m for m in movies.values()) else ", nor any whole movie"))
        checked += 1
        reported += bool(last)
    print(checked, reported)


def is_beginning(got, frames):
    """Whether `got` is how `frames` begins: its first frames, the last of them perhaps a speech
    frame whose line was not confirmed yet (added, its text still empty)."""
    n = len(got)
    if n == 0:
        return True
    if n > len(frames) or got[:n - 1] != frames[:n - 1]:
        return False
    if got[-1] == frames[n - 1]:
        return True
    last, want = got[-1], frames[n - 1]
    unconfirmed = last[TEXT] == "" and want[TEXT] != ""
    return unconfirmed and last[:TEXT] + last[TEXT + 1:] == want[:TEXT] + want[TEXT + 1:]


def check_copy(data, ref, opened_file):
    script = [m for m in refs(ref).values()]
    musics = {b for b, _ in script} | {-1}
    rows = rows_of(data)
    n = rows.get("clips_0_length") or 0
    got = [[rows.get("clips_0_%s_%d" % (f, k)) for f in FIELDS] for k in range(1, n + 1)]
    if any(v is None for fr in got for v in fr):
        sys.exit("the working copy counts %d frames but lacks keys of them" % n)
    if n and not any(is_beginning(got, frames) for _, frames in script):
        sys.exit("the working copy's %d frames are how no movie of the script begins" % n)
    bgm = rows.get("bgm_0_num_0", -1)
    if n and bgm not in musics:
        sys.exit("the working copy has the music %s, which no movie of the script has" % bgm)
    if n and rows.get("bg_0_color") is None:
        sys.exit("the working copy has no background colour")
    opened = load(opened_file)
    if opened is None:
        sys.exit("the next start wrote no dump")
    music, frames = movie(opened)
    if frames != got:
        sys.exit("the next start opened %d frames, not the working copy's %d" % (len(frames), n))
    if n and music != bgm:
        sys.exit("the next start opened the music %s, not the working copy's %s" % (music, bgm))
    print(1 if n else 0)


def check_leftovers(dirs):
    left = []
    for d in dirs:
        for name in sorted(os.listdir(d)) if os.path.isdir(d) else []:
            if name.endswith(".part") or name.startswith(("export-", "vantorel-render-")):
                left.append(os.path.join(d, name))
    if left:
        sys.exit("left behind after the next start: " + ", ".join(left))
    print(0)


if __name__ == "__main__":
    what, args = sys.argv[1], sys.argv[2:]
    if what == "slots":
        check_slots(*args)
    elif what == "copy":
        check_copy(*args)
    elif what == "leftovers":
        check_leftovers(args)
    else:
        sys.exit(__doc__)
