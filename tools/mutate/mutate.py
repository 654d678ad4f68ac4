#!/usr/bin/env python3
"""A mutation run of our own: deliberate faults (tools/mutate/faults.py), each applied alone to a
clean copy of the committed tree, built, and run against the tests that should catch it.

usage: tools/mutate/mutate.py [--work DIR] [--jobs N] [--only NAME[,NAME...]] [--list]

Prints `caught NAME by TEST` or `MISSED NAME` for each fault and a last line `N faults, M missed`;
exits 1 when a fault is missed, 2 when the run itself cannot go on (a find text that is no longer
in its file, a fault that does not build, tests that fail before any fault is applied).

The copy is `git archive HEAD` written into WORK/tree (default build-mutate/ in the repository);
only files whose bytes changed are rewritten, so WORK/build rebuilds incrementally from one run
to the next. Each fault is applied, its targets built, its tests run, and the file put back.
"""
import argparse
import io
import os
import re
import subprocess
import sys
import tarfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from faults import FAULTS  # noqa: E402

ROOT = subprocess.run(["git", "rev-parse", "--show-toplevel"], cwd=os.path.dirname(os.path.abspath(__file__)),
                      capture_output=True, text=True, check=True).stdout.strip()


class Stop(Exception):
    pass


def say(msg):
    print(msg, flush=True)


def note(msg):
    print("mutate: " + msg, file=sys.stderr, flush=True)


def sync_tree(tree):
    """Writes the committed tree into `tree`, touching only files whose bytes differ."""
    data = subprocess.run(["git", "archive", "--format=tar", "HEAD"], cwd=ROOT, capture_output=True, check=True).stdout
    wanted = set()
    changed = 0
    with tarfile.open(fileobj=io.BytesIO(data)) as tar:
        for m in tar.getmembers():
            path = os.path.join(tree, m.name)
            if m.isdir():
                os.makedirs(path, exist_ok=True)
                continue
            wanted.add(os.path.normpath(path))
            if m.issym():
                if not (os.path.islink(path) and os.readlink(path) == m.linkname):
                    if os.path.lexists(path):
                        os.remove(path)
                    os.symlink(m.linkname, path)
                    changed += 1
                continue
            body = tar.extractfile(m).read()
            try:
                with open(path, "rb") as f:
                    same = f.read() == body
            except OSError:
                same = False
            if not same:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(body)
                changed += 1
            mode = m.mode & 0o777
            if os.stat(path).st_mode & 0o777 != mode:
                os.chmod(path, mode)
    for dirpath, _, files in os.walk(tree):
        for name in files:
            p = os.path.normpath(os.path.join(dirpath, name))
            if p not in wanted:
                os.remove(p)
                changed += 1
    return changed


def run(cmd, cwd, log, env=None, timeout=None):
    with open(log, "w") as out:
        return subprocess.run(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, env=env, timeout=timeout).returncode


def tail(path, lines=30):
    with open(path, errors="replace") as f:
        return "".join(f.readlines()[-lines:])


def build(build_dir, targets, jobs, log):
    cmd = ["cmake", "--build", build_dir, "-j%d" % jobs]
    for t in targets:
        cmd += ["--target", t]
    return run(cmd, ROOT, log) == 0


FAILED_LINE = re.compile(r"^\s*\d+\s*-\s*(\S+)\s+\((.*)\)\s*$")


def run_tests(build_dir, regex, jobs, log):
    """Runs the tests matching `regex`; returns (how many ran, names that failed)."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", VANTOREL_WINDOW_TESTS="required")
    run(["ctest", "-R", regex, "-j%d" % jobs, "--output-on-failure", "--timeout", "600"], build_dir, log, env=env)
    text = open(log, errors="replace").read()
    m = re.search(r"tests passed, (\d+) tests failed out of (\d+)", text)
    total = int(m.group(2)) if m else 0
    failed = []
    if "The following tests FAILED:" in text:
        for line in text.split("The following tests FAILED:", 1)[1].splitlines():
            f = FAILED_LINE.match(line)
            if f:
                failed.append(f.group(1))
    return total, failed


def apply(tree, fault):
    path = os.path.join(tree, fault["file"])
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        raise Stop("%s: %s: %s" % (fault["name"], fault["file"], e.strerror))
    n = text.count(fault["find"])
    if n != 1:
        raise Stop("%s: text not found in %s%s:\n  %s" % (fault["name"], fault["file"],
                   "" if n == 0 else " exactly once (found %d times)" % n, fault["find"]))
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(fault["find"], fault["put"]))
    return path, text


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--work", default=os.path.join(ROOT, "build-mutate"))
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--only", help="comma-separated fault names")
    ap.add_argument("--list", action="store_true", help="print the table and stop")
    args = ap.parse_args()

    faults = FAULTS
    names = [f["name"] for f in FAULTS]
    if len(set(names)) != len(names):
        raise Stop("two faults share a name")
    if args.only:
        pick = args.only.split(",")
        unknown = [n for n in pick if n not in names]
        if unknown:
            raise Stop("no fault named %s" % ", ".join(unknown))
        faults = [f for f in FAULTS if f["name"] in pick]
    if args.list:
        for f in faults:
            say("%-24s %-40s %s" % (f["name"], f["file"], f["tests"]))
        return 0

    tree = os.path.join(args.work, "tree")
    build_dir = os.path.join(args.work, "build")
    logs = os.path.join(args.work, "logs")
    os.makedirs(tree, exist_ok=True)
    os.makedirs(logs, exist_ok=True)
    started = time.monotonic()
    note("copying the committed tree into %s (%d files changed)" % (tree, sync_tree(tree)))
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        note("configuring %s" % build_dir)
    log = os.path.join(logs, "configure.log")
    if run(["cmake", "-S", tree, "-B", build_dir, "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DVANTOREL_BENCH=OFF"],
           ROOT, log) != 0:
        raise Stop("the clean copy does not configure:\n" + tail(log))

    # Every fault's find text first, so a table that no longer fits stops before the long part.
    for f in faults:
        path, text = apply(tree, f)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)

    note("building the clean copy")
    log = os.path.join(logs, "build-clean.log")
    if not build(build_dir, [], args.jobs, log):
        raise Stop("the clean copy does not build:\n" + tail(log))
    # The whole suite on the clean copy: a fault counts only against tests that passed without it.
    total, failed = run_tests(build_dir, ".", args.jobs, os.path.join(logs, "tests-clean.log"))
    if failed or total == 0:
        raise Stop("the tests fail on the clean copy (%s); see %s" % (", ".join(failed) or "none ran", logs))
    note("the clean copy passes all %d tests (%.0f s so far)" % (total, time.monotonic() - started))

    missed = 0
    for f in faults:
        path, text = apply(tree, f)
        try:
            log = os.path.join(logs, f["name"] + ".build.log")
            if not build(build_dir, f["targets"], args.jobs, log):
                raise Stop("%s does not build:\n%s" % (f["name"], tail(log)))
            total, failed = run_tests(build_dir, f["tests"], args.jobs, os.path.join(logs, f["name"] + ".tests.log"))
            if total == 0:
                raise Stop("%s: no test matches %r" % (f["name"], f["tests"]))
        finally:
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
        if failed:
            say("caught %s by %s" % (f["name"], ", ".join(failed)))
        else:
            say("MISSED %s" % f["name"])
            missed += 1
    # The copy is left clean and built for the next run.
    build(build_dir, [], args.jobs, os.path.join(logs, "build-after.log"))
    note("%.0f s in all" % (time.monotonic() - started))
    say("%d faults, %d missed" % (len(faults), missed))
    return 1 if missed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Stop as e:
        note(str(e))
        sys.exit(2)
