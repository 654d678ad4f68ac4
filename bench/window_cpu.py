#!/usr/bin/env python3
"""Share of one core the app takes in a real window under Xvfb (1280x720), for what a person
leaves on the screen: the title, the empty editor, the editor with a frame's preview looping and
the player. Each beside the same with every frame drawn unpaced (VANTOREL_UNPACED=1, the old
loop's way), in the same run. CPU from /proc/PID/stat fields 14+15, over SECONDS.

usage: bench/window_cpu.py BUILD_DIR [SECONDS]   (prints one JSON object; run.py uses it)
"""
import contextlib
import json
import os
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "window"))
import window_test as wt  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # fields 14 and 15 of the whole line


def add_frames(win, n):
    win.press("NearBt")
    for i in range(n):
        b = win.wait_steady("Axe1's L button", lambda d: d.palette_button("Axe1", "L-Act"))
        # A synced move to where the pointer already is never ends: off the button first.
        win.xdotool("mousemove", "5", "5")
        time.sleep(0.1)
        win.click(b, "near tab / Axe1 / L")
        win.wait_for("frame %d in the strip" % (i + 1), lambda d: len(d["SelectBt"]["Num_Arr"]) >= i + 1)


def title(win):
    pass


def editor(win):
    wt.start_editor(win)


def preview(win):
    wt.start_editor(win)
    add_frames(win, 2)
    win.press("B_View_Text/movs0")
    win.wait_for("the frame preview", lambda d: d.one("Preview") is not None)


def player(win):
    wt.start_editor(win)
    add_frames(win, 12)
    win.press("PlayButton")
    win.wait_for("the player", lambda d: d.scene == "PlayMovie")


SCENES = [("title", title), ("empty editor", editor), ("editor, frame preview looping", preview),
          ("player", player)]


def measure(bin_path, setup, unpaced, seconds):
    class Args:
        bin = bin_path
    out = tempfile.mkdtemp(prefix="vantorel-bench-window-")
    with contextlib.ExitStack() as stack:
        xs = wt.Xvfb(stack)
        env = {"VANTOREL_UNPACED": "1"} if unpaced else {}
        win = wt.Window(Args, out, xs.display, stack, env=env)
        setup(win)
        time.sleep(1.0)  # what the last press set off settles
        t0, c0 = time.monotonic(), cpu_ticks(win.proc.pid)
        time.sleep(seconds)
        t1, c1 = time.monotonic(), cpu_ticks(win.proc.pid)
        scene = win.dump().scene
        win.close()
    return 100.0 * (c1 - c0) / TICK / (t1 - t0), scene


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-release"
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 8.0
    bin_path = os.path.join(build, "app", "vantorel")
    results = {}
    for name, setup in SCENES:
        paced, scene = measure(bin_path, setup, False, seconds)
        unpaced, _ = measure(bin_path, setup, True, seconds)
        results[name] = {"paced": paced, "unpaced": unpaced, "scene_at_end": scene}
    print(json.dumps(results))


if __name__ == "__main__":
    main()
