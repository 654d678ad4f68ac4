#!/usr/bin/env python3
"""Runs the benchmarks and prints one table of figures, each beside the reference it is
measured against in the same run. Results also go to BUILD_DIR/bench-results.json
(generated, not tracked).

usage: bench/run.py BUILD_DIR
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build-release"
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
out_dir = tempfile.mkdtemp(prefix="vantorel-bench-")


def micro():
    path = os.path.join(out_dir, "micro.json")
    subprocess.run([os.path.join(build, "bench", "vantorel_bench"), "--benchmark_out=" + path,
                    "--benchmark_out_format=json"], check=True, env=env, cwd=root)
    with open(path) as f:
        data = json.load(f)
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    return {b["name"]: b["real_time"] * scale[b["time_unit"]] for b in data["benchmarks"]
            if b.get("run_type", "iteration") == "iteration"}


def whole_program(args):
    """Wall seconds and peak resident memory (MB) of one vantorel run."""
    err_path = os.path.join(out_dir, "stderr.txt")
    t0 = time.monotonic()
    with open(err_path, "w") as err:
        p = subprocess.Popen([os.path.join(build, "app", "vantorel")] + args, env=env, cwd=root,
                             stdout=subprocess.DEVNULL, stderr=err)
        # This child's own peak, not the largest of all children so far.
        _, status, usage = os.wait4(p.pid, 0)
    wall = time.monotonic() - t0
    with open(err_path) as f:
        log = f.read()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("vantorel " + " ".join(args) + " failed:\n" + log)
    return wall, usage.ru_maxrss / 1024.0, log


def render(res):
    wall, peak, log = whole_program(["render", "--demo", "--frames", "88", "--resolution", res,
                                     "--data-dir", os.path.join(out_dir, "data"),
                                     "--out", os.path.join(out_dir, "render-%s.mp4" % res)])
    m = re.search(r"\((\d+) pictures, ([\d.]+) s\)", log)
    pictures, seconds = int(m.group(1)), float(m.group(2))
    return wall, peak, pictures, seconds


rows = []


def row(what, value, unit, reference, ref_unit, ratio, note=""):
    rows.append({"measurement": what, "value": round(value, 3), "unit": unit,
                 "reference": round(reference, 3), "reference_unit": ref_unit,
                 "ratio": round(ratio, 3), "note": note})


m = micro()
budget = 1000.0 / 60

def get(name):
    for k, v in m.items():
        if k == name or k.startswith(name + "/"):
            if k == name:
                return v
    return m.get(name)

for name, what in [("BM_BuildPalette", "palette build (first editor frame)"),
                   ("BM_AddPress", "one add press with its preview"),
                   ("BM_DeleteFrame", "deleting a frame")]:
    if name in m:
        row(what, m[name], "ms", budget, "ms (60 Hz frame)", m[name] / budget)

aims = {320: 0.5, 640: 0.5, 1280: 1.5}
for w in (320, 640, 1280):
    s = m.get("BM_SynthFrame/%d" % w)
    if s is not None:
        row("clip synthesis per frame %dw" % w, s, "ms", aims[w], "ms (aim)", s / aims[w])
for w, h in ((320, 180), (640, 360), (1280, 720)):
    d = m.get("BM_FileClipReadFrame/%d/%d/real_time" % (w, h)) or m.get("BM_FileClipReadFrame/%d/%d" % (w, h))
    s = m.get("BM_SynthFrame/%d" % w)
    if d is not None and s is not None:
        row("file decoding per frame %dx%d" % (w, h), d, "ms", s, "ms (synthesis)", d / s)
for w in (320, 640, 1280):
    p = m.get("BM_PlayerFrame/%d" % w)
    if p is not None:
        row("player main thread per displayed frame %dw" % w, p, "ms", budget, "ms (60 Hz frame)", p / budget)

save = next((v for k, v in m.items() if k.startswith("BM_Save88") and "OneKey" not in k), None)
per_key = next((v for k, v in m.items() if "OneKeyPerTransaction" in k), None)
load = next((v for k, v in m.items() if k.startswith("BM_Load88")), None)
if save is not None and per_key is not None:
    row("save of an 88-frame movie", save, "ms", per_key, "ms (one key per transaction)", save / per_key)
if load is not None and per_key is not None:
    row("load of an 88-frame movie", load, "ms", per_key, "ms (one key per transaction save)", load / per_key)

limits = {}
for k, v in m.items():
    g = re.match(r"BM_EncodeLimit/(\d+)/(\d+)/(\d+)", k)
    if g:
        limits[int(g.group(1))] = v / int(g.group(3))  # ms per picture
peak320 = None
for res, w in (("320x180", 320), ("640x360", 640), ("1280x720", 1280)):
    wall, peak, pictures, seconds = render(res)
    if w == 320:
        peak320 = peak
        continue
    speed = seconds / wall
    if w in limits:
        limit_wall = limits[w] * pictures / 1000.0
        row("render 88 frames %s, x real time" % res, speed, "x", seconds / limit_wall, "x (encoding alone)",
            wall / limit_wall, "%d pictures, %.1f s of movie in %.1f s" % (pictures, seconds, wall))
    if w == 1280:
        row("peak memory, 88-frame movie at 1280x720", peak, "MB", peak320, "MB (same at 320x180)", peak / peak320)

idle = next((v for k, v in m.items() if k.startswith("BM_EditorFrame/0")), None)
busy = next((v for k, v in m.items() if k.startswith("BM_EditorFrame/1")), None)
if idle is not None and busy is not None:
    row("editor frames a second while exporting 1280x720", 1000.0 / busy, "fps", 50.0, "fps (the least allowed)",
        (1000.0 / busy) / 50.0, "%.0f fps with no export" % (1000.0 / idle))

st = next((v for k, v in m.items() if k.startswith("BM_StartupToEditor")), None)
if st is not None:
    row("start-up to the first editor frame", st, "ms", 1000.0, "ms (one second)", st / 1000.0)
scan = m.get("BM_ClipFolderScan/661")
if scan is not None and st is not None:
    row("--clips folder scan, 661 files", scan, "ms", st, "ms (start-up to the editor)", scan / st)

wav = m.get("BM_DecodeOwnMusic3Min/0")
for index, fmt in ((1, "FLAC"), (2, "M4A"), (3, "OGG"), (4, "MP3")):
    d = m.get("BM_DecodeOwnMusic3Min/%d" % index)
    if d is not None and wav is not None:
        row("decoding 3 min of own music, %s" % fmt, d, "ms", wav, "ms (the same as WAV)", d / wav)

width = max(len(r["measurement"]) for r in rows)
print()
print("%-*s %12s   %-36s %8s" % (width, "measurement", "value", "reference", "ratio"))
for r in rows:
    print("%-*s %9.3f %-2s   %9.3f %-26s %8.3f  %s" % (width, r["measurement"], r["value"], r["unit"], r["reference"],
                                                     r["reference_unit"], r["ratio"], r["note"]))
results_path = os.path.join(build, "bench-results.json")
with open(results_path, "w") as f:
    json.dump({"date": time.strftime("%Y-%m-%d %H:%M:%S"), "cores": os.cpu_count(), "rows": rows}, f, indent=1)
print("\nwritten to " + results_path)
