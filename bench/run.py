#!/usr/bin/env python3
"""Runs the benchmarks and prints one table of figures, each beside the reference it is
measured against in the same run. Results also go to BUILD_DIR/bench-results.json
(generated, not tracked).

usage: bench/run.py BUILD_DIR
"""
import json
import os
import re
import shutil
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
    # A benchmark that stopped with an error has no figure (rather than a time of zero).
    return {b["name"]: b["real_time"] * scale[b["time_unit"]] for b in data["benchmarks"]
            if b.get("run_type", "iteration") == "iteration" and not b.get("error_occurred")}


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

for name, what in [("BM_AddPress", "one add press with its preview"),
                   ("BM_DeleteFrame", "deleting a frame")]:
    if name in m:
        row(what, m[name], "ms", budget, "ms (60 Hz frame)", m[name] / budget)
built, kept = m.get("BM_EnterEditor/palette_built:1"), m.get("BM_EnterEditor/palette_built:0")
if built is not None and kept is not None:
    row("entering the editor, building the palette", built, "ms", kept, "ms (same, palette kept)", built / kept)

aims = {320: 0.5, 640: 0.5, 1280: 1.5}
for w in (320, 640, 1280):
    s = m.get("BM_SynthFrame/%d" % w)
    if s is not None:
        row("clip synthesis per frame %dw" % w, s, "ms", aims[w], "ms (aim)", s / aims[w])
for w, h in ((320, 180), (640, 360), (1280, 720)):
    d = m.get("BM_FileClipReadFrame/%d/%d/real_time" % (w, h)) or m.get("BM_FileClipReadFrame/%d/%d" % (w, h))
    s = m.get("BM_SynthFrame/%d" % w)
    if d is not None and s is not None:
        row("decoding the busy clip's MP4 per frame %dx%d" % (w, h), d, "ms", s, "ms (drawing the same clip)", d / s)
for w in (320, 640, 1280):
    for headless, how in ((1, "headless, clips prepared in the step"), (0, "window, clips prepared on threads")):
        p = m.get("BM_PlayerFrame/width:%d/headless:%d" % (w, headless))
        if p is not None:
            row("player per displayed frame %dw (%s)" % (w, how), p, "ms", budget, "ms (60 Hz frame)", p / budget)

save = next((v for k, v in m.items() if k.startswith("BM_Save88") and "OneKey" not in k), None)
per_key = next((v for k, v in m.items() if "OneKeyPerTransaction" in k), None)
load = m.get("BM_Load88Frames")
raw_load = m.get("BM_Load88FramesKeyByKey")
if save is not None and per_key is not None:
    row("save of an 88-frame movie", save, "ms", per_key, "ms (one key per transaction)", save / per_key)
if load is not None and raw_load is not None:
    row("load of an 88-frame movie", load, "ms", raw_load, "ms (its keys read one by one)", load / raw_load)
wc, wc_main = m.get("BM_WorkingCopyAfterAnEdit88Frames"), m.get("BM_WorkingCopyAfterAnEdit88FramesIntoTheMainFile")
if wc is not None and wc_main is not None:
    row("working copy of an 88-frame movie after an edit, copied into the main file", wc_main, "ms", wc,
        "ms (left in the store's log)", wc_main / wc)

PAGE = os.sysconf("SC_PAGE_SIZE")


def tree_pss(root):
    """Proportional memory (MB) of `root` and all its descendants: shared pages counted once."""
    parents = {}
    for d in os.listdir("/proc"):
        if d.isdigit():
            try:
                with open("/proc/%s/stat" % d) as f:
                    parents[int(d)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                pass
    tree, grew = {root}, True
    while grew:
        more = {p for p, pp in parents.items() if pp in tree} - tree
        grew = bool(more)
        tree |= more
    total = 0
    for pid in tree:
        try:
            with open("/proc/%d/smaps_rollup" % pid) as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024.0


def timed(cmd):
    """Wall seconds, the largest memory of the whole process tree at once (MB) and stderr."""
    err_path = os.path.join(out_dir, "stderr.txt")
    peak = 0.0
    t0 = time.monotonic()
    with open(err_path, "w") as err:
        p = subprocess.Popen(cmd, env=env, cwd=root, stdout=subprocess.DEVNULL, stderr=err)
        while p.poll() is None:
            peak = max(peak, tree_pss(p.pid))
            time.sleep(0.05)
    wall = time.monotonic() - t0
    with open(err_path) as f:
        log = f.read()
    if p.returncode != 0:
        sys.exit(" ".join(cmd) + " failed:\n" + log)
    return wall, peak, log


def plan(cores, jobs=None):
    """The pieces and encoder threads the render picks on `cores` cores (or with --jobs)."""
    if jobs is None:
        jobs = min(max(cores // 3, 1), 8)
    return jobs, (min(cores, 4) if jobs == 1 else max(1, cores // jobs))


def export(res, jobs, threads, cpus=None):
    out = os.path.join(out_dir, "export-%s-%d.mp4" % (res, jobs))
    cmd = [os.path.join(build, "app", "vantorel"), "render", "--demo", "--frames", "88", "--resolution", res,
           "--jobs", str(jobs), "--threads", str(threads), "--data-dir", os.path.join(out_dir, "data"), "--out", out]
    if cpus:
        cmd = ["taskset", "-c", cpus] + cmd
    wall, peak, log = timed(cmd)
    m = re.search(r"\((\d+) pictures, ([\d.]+) s[;)]", log)
    return wall, peak, int(m.group(1)), float(m.group(2)), out


def reference(src, jobs, threads, cpus=None, decode_only=False):
    """Encoding the export's own pictures and sound again, decoded from its file."""
    cmd = [os.path.join(build, "bench", "vantorel_encode_reference"), src, os.path.join(out_dir, "reference.mp4"),
           "--pieces", str(jobs), "--threads", str(threads)] + (["--decode-only"] if decode_only else [])
    if cpus:
        cmd = ["taskset", "-c", cpus] + cmd
    wall, peak, _ = timed(cmd)
    return wall, peak


def median(xs):
    xs = sorted(xs)
    n = len(xs)
    return xs[n // 2] if n % 2 else (xs[n // 2 - 1] + xs[n // 2]) / 2


def compare(res, jobs, threads, rounds, cpus=None):
    """Export and reference alternating (each round swaps which goes first); the median ratio."""
    ratios, walls, refs, peaks, ref_peaks = [], [], [], [], []
    src = None
    for r in range(rounds):
        if r % 2 == 1 and src:
            ref, ref_peak = reference(src, jobs, threads, cpus)
            wall, peak, pictures, seconds, src = export(res, jobs, threads, cpus)
        else:
            wall, peak, pictures, seconds, src = export(res, jobs, threads, cpus)
            ref, ref_peak = reference(src, jobs, threads, cpus)
        ratios.append(wall / ref)
        walls.append(wall)
        refs.append(ref)
        peaks.append(peak)
        ref_peaks.append(ref_peak)
    decode = reference(src, jobs, threads, cpus, decode_only=True)[0]
    return median(ratios), median(walls), median(refs), max(peaks), max(ref_peaks), pictures, seconds, decode


rounds = int(os.environ.get("VANTOREL_BENCH_ROUNDS", "3"))
cores = os.cpu_count()
for res in ("640x360", "1280x720", "1920x1080"):
    jobs, threads = plan(cores, 1)
    ratio, wall, ref, peak, ref_peak, pictures, seconds, decode = compare(res, jobs, threads, rounds)
    row("export %s, one encoder (%d threads)" % (res, threads), wall, "s", ref,
        "s (its pictures+sound encoded again)", ratio,
        "median of %d alternating rounds; %.1f s of movie, %.1fx real time; reference decoding %.1f s"
        % (rounds, seconds, seconds / wall, decode))
    row("peak memory, export %s, one encoder" % res, peak, "MB", 200.0, "MB (aim)", peak / 200.0,
        "whole process (PSS); encoding its pictures again alone peaks at %.0f MB" % ref_peak)
jobs, threads = plan(cores)
ratio, wall, ref, peak, ref_peak, pictures, seconds, decode = compare("1280x720", jobs, threads, rounds)
row("export 1280x720, %d pieces x %d threads" % (jobs, threads), wall, "s", ref,
    "s (its pictures+sound, same pieces)", ratio,
    "median of %d alternating rounds; %.1fx real time; reference decoding %.1f s" % (rounds, seconds / wall, decode))
row("peak memory, export 1280x720, %d pieces" % jobs, peak, "MB", 600.0, "MB (aim)", peak / 600.0,
    "all processes at once (PSS); encoding its pictures again in the same pieces peaks at %.0f MB" % ref_peak)
for n in (1, 2, 4, 8):
    if n > cores:
        continue
    cpus = "0-%d" % (n - 1)
    jobs, threads = plan(n)
    wall, peak, pictures, seconds, src = export("1280x720", jobs, threads, cpus)
    ref = reference(src, jobs, threads, cpus)[0]
    row("export 1280x720 on %d core(s) (taskset), %d piece(s)" % (n, jobs), wall, "s", ref,
        "s (its pictures+sound, same cores)", wall / ref, "%.1fx real time; one round" % (seconds / wall))


def startup(window, rounds=5):
    """Exec to the first editor frame on screen, as a whole process: the first dump is written
    right after the first frame is drawn."""
    times = []
    for r in range(rounds):
        dump = os.path.join(out_dir, "first-frame-%s-%d.txt" % ("window" if window else "headless", r))
        if os.path.exists(dump):
            os.remove(dump)
        data = os.path.join(out_dir, "startup-data")
        cmd = [os.path.join(build, "app", "vantorel"), "--scene", "SelectMovie", "--data-dir", data]
        e = dict(env)
        if window:
            e.pop("SDL_VIDEODRIVER")
            cmd += ["--dump-on-signal", dump]
        else:
            script = os.path.join(out_dir, "first-frame.txt")
            with open(script, "w") as f:
                f.write("frames 1\ndump %s\n" % dump)
            cmd += ["--headless", "--script", script]
        t0 = time.monotonic()
        p = subprocess.Popen(cmd, env=e, cwd=root, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        while not os.path.exists(dump) and p.poll() is None:
            time.sleep(0.001)
        times.append(time.monotonic() - t0)
        if p.poll() is None:
            p.terminate()
        p.wait()
    return median(times) * 1000.0


head = startup(False)
row("start-up, exec to first editor frame, headless", head, "ms", 1000.0, "ms (one second)", head / 1000.0,
    "whole process, median of 5")
def own_x_server():
    """An Xvfb of the bench's own when there is no display, so the window start-up is measured too."""
    if env.get("DISPLAY") or not shutil.which("Xvfb"):
        return None, env.get("DISPLAY")
    r, w = os.pipe()
    x = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                         pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    with os.fdopen(r) as f:
        number = f.readline().strip()
    if not number:
        x.wait()
        return None, None
    return x, ":" + number


xvfb, display = own_x_server()
if display:
    env["DISPLAY"] = display
    try:
        win = startup(True)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
            env.pop("DISPLAY")
    row("start-up, exec to first editor frame, window", win, "ms", 1000.0, "ms (one second)", win / 1000.0,
        "whole process on %s, median of 5" % ("its own Xvfb" if xvfb else "$DISPLAY"))

def window_cpu():
    """Share of a core in a window under Xvfb, paced beside unpaced (bench/window_cpu.py)."""
    if not (shutil.which("Xvfb") and shutil.which("xdotool")):
        return
    p = subprocess.run([sys.executable, os.path.join(root, "bench", "window_cpu.py"), build, "8"], cwd=root,
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if p.returncode != 0:
        print("window CPU benchmark failed:\n" + p.stdout[-2000:])
        return
    for name, r in json.loads(p.stdout.strip().splitlines()[-1]).items():
        row("share of a core in a window, %s" % name, r["paced"], "%", r["unpaced"], "% (same, frames unpaced)",
            r["paced"] / r["unpaced"] if r["unpaced"] > 0 else 0.0, "8 s under Xvfb 1280x720; /proc stat user+system")


window_cpu()

idle = next((v for k, v in m.items() if k.startswith("BM_EditorFrame/0")), None)
busy = next((v for k, v in m.items() if k.startswith("BM_EditorFrame/1")), None)
if idle is not None and busy is not None:
    row("editor frames a second while exporting 1280x720", 1000.0 / busy, "fps", 50.0, "fps (the least allowed)",
        (1000.0 / busy) / 50.0, "%.0f fps with no export" % (1000.0 / idle))

st = next((v for k, v in m.items() if k.startswith("BM_StartupToEditor")), None)
if st is not None:
    row("in-process app set-up to the first editor frame", st, "ms", 1000.0, "ms (one second)", st / 1000.0)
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
