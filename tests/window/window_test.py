#!/usr/bin/env python3
"""The real window end to end: a person's pointer, keys and typing as X events from xdotool, on
a virtual X server of the test's own, with the window's state dump (--dump-on-signal) to aim and
wait on, and screenshots of the X screen to check what a person sees.

usage: window_test.py --bin build/app/vantorel --case movie|ime|export|music [--out DIR]

Exit status: 0 passed, 1 failed, 77 skipped: Xvfb or xdotool (or, for the input-method case,
ibus with Anthy) is not installed; the message says what to install. With
VANTOREL_WINDOW_TESTS=required a missing tool fails instead. Screenshots, the last dump and the
app's output go to --out (default: a temporary folder, removed after a pass).
"""
import argparse
import contextlib
import ctypes
import json
import os
import re
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import zlib

SKIP = 77
CANVAS_W, CANVAS_H = 1280, 720


class Failure(Exception):
    pass


def log(msg):
    print(msg, flush=True)


# --- the X server and what it shows -------------------------------------------------------------

class XScreen:
    """Reads the X screen and sends what a window manager would (libX11 through ctypes)."""

    class _XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                    ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                    ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                    ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]

    class _XClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    def __init__(self, display):
        self.x = x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(self._XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(self._XImage)]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
        x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
        x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
        x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                             ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise Failure("cannot open the X display " + display)
        self.root = x.XDefaultRootWindow(self.dpy)

    def close(self):
        self.x.XCloseDisplay(self.dpy)

    def grab(self, w, h):
        x = self.x
        x.XSync(self.dpy, 0)
        img = x.XGetImage(self.dpy, self.root, 0, 0, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not img:
            raise Failure("XGetImage failed")
        i = img.contents
        if i.bits_per_pixel != 32 or i.red_mask != 0xFF0000 or i.blue_mask != 0xFF:
            x.XDestroyImage(img)
            raise Failure("unexpected X pixel format (%d bits)" % i.bits_per_pixel)
        data = ctypes.string_at(i.data, i.bytes_per_line * i.height)
        shot = Shot(i.width, i.height, i.bytes_per_line, data)
        x.XDestroyImage(img)
        return shot

    def bind_keys(self, text):
        """Gives every character of `text` a key of its own, as a keyboard layout with those
        characters has. Without this xdotool rebinds one spare key per character while typing,
        and a character is lost when the window reads its key after the next rebinding."""
        x = self.x
        lo, hi = ctypes.c_int(), ctypes.c_int()
        x.XDisplayKeycodes(self.dpy, ctypes.byref(lo), ctypes.byref(hi))
        count = hi.value - lo.value + 1
        per = ctypes.c_int()
        table = x.XGetKeyboardMapping(self.dpy, lo.value, count, ctypes.byref(per))
        syms = [table[i] for i in range(count * per.value)]
        x.XFree(table)
        have = set(syms)
        free = [lo.value + k for k in range(count) if not any(syms[k * per.value:(k + 1) * per.value])]
        for ch in sorted(set(text)):
            sym = ord(ch) if ord(ch) < 0x100 else 0x01000000 + ord(ch)
            if sym in have:
                continue
            if not free:
                raise Failure("no spare key for %r" % ch)
            pair = (ctypes.c_ulong * 2)(sym, sym)
            x.XChangeKeyboardMapping(self.dpy, free.pop(0), 2, pair, 1)
            have.add(sym)
        x.XSync(self.dpy, 0)

    def close_window(self, wid):
        """What a window manager sends when a person presses the window's close button."""
        x = self.x
        msg = self._XClientMessage()
        msg.type = 33  # ClientMessage
        msg.window = wid
        msg.message_type = x.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        msg.format = 32
        msg.data[0] = x.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        msg.data[1] = 0  # CurrentTime
        buf = (ctypes.c_long * 24)()
        ctypes.memmove(buf, ctypes.byref(msg), ctypes.sizeof(msg))
        x.XSendEvent(self.dpy, wid, 0, 0, buf)
        x.XFlush(self.dpy)


    def drop_file(self, target, sx, sy, path, timeout=10):
        """Drops `path` on window `target` at screen point sx, sy as a file manager does: the
        XDND protocol from a source window of ours, which hands the file over as text/uri-list
        when the target asks for it."""
        x = self.x
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + \
            [ctypes.c_ulong] * 2
        x.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                      ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        atom = lambda name: x.XInternAtom(self.dpy, name, 0)
        src = x.XCreateSimpleWindow(self.dpy, self.root, 0, 0, 1, 1, 0, 0, 0)
        selection, uri_list = atom(b"XdndSelection"), atom(b"text/uri-list")
        x.XSetSelectionOwner(self.dpy, selection, src, 0)

        def send(kind, d):
            msg = self._XClientMessage()
            msg.type, msg.window, msg.message_type, msg.format = 33, target, atom(kind), 32
            for i, v in enumerate(d):
                msg.data[i] = v
            buf = (ctypes.c_long * 24)()
            ctypes.memmove(buf, ctypes.byref(msg), ctypes.sizeof(msg))
            x.XSendEvent(self.dpy, target, 0, 0, buf)
            x.XFlush(self.dpy)

        def wait(what, want):
            """Handles events until want(type, longs) is true; answers the request for the data."""
            deadline = time.monotonic() + timeout
            ev = (ctypes.c_long * 24)()
            while time.monotonic() < deadline:
                if not x.XPending(self.dpy):
                    time.sleep(0.01)
                    continue
                x.XNextEvent(self.dpy, ev)
                kind = ctypes.c_int.from_buffer(ev).value
                if kind == 30:  # SelectionRequest: owner, requestor, selection, target, property, time
                    requestor, target_atom, prop, when = ev[5], ev[7], ev[8], ev[9]
                    data = ("file://" + urllib.parse.quote(path) + "\r\n").encode()
                    x.XChangeProperty(self.dpy, requestor, prop, target_atom, 8, 0, data, len(data))
                    note = (ctypes.c_long * 24)()
                    ctypes.c_int.from_buffer(note).value = 31  # SelectionNotify
                    note[4], note[5], note[6], note[7], note[8] = requestor, selection, target_atom, prop, when
                    x.XSendEvent(self.dpy, requestor, 0, 0, note)
                    x.XFlush(self.dpy)
                if want(kind, ev):
                    return
            raise Failure("the window did not take the dropped file (waiting for %s)" % what)

        client = lambda name: lambda kind, ev: kind == 33 and ev[5] == atom(name)
        send(b"XdndEnter", [src, 5 << 24, uri_list, 0, 0])
        send(b"XdndPosition", [src, 0, (sx << 16) | sy, 0, atom(b"XdndActionCopy")])
        wait("XdndStatus", client(b"XdndStatus"))
        send(b"XdndDrop", [src, 0, 0, 0, 0])
        wait("XdndFinished", client(b"XdndFinished"))
        x.XDestroyWindow(self.dpy, src)
        x.XFlush(self.dpy)


class Shot:
    """One screenshot of the X screen (BGRX rows), in screen pixels."""

    def __init__(self, w, h, stride, data):
        self.w, self.h, self.stride, self.data = w, h, stride, data

    def rgb(self, x, y):
        o = y * self.stride + x * 4
        return self.data[o + 2], self.data[o + 1], self.data[o]

    def count(self, rect, pred):
        x0, y0, w, h = rect
        n = 0
        for y in range(max(0, y0), min(self.h, y0 + h)):
            for x in range(max(0, x0), min(self.w, x0 + w)):
                if pred(self.rgb(x, y)):
                    n += 1
        return n

    def save_png(self, path):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            row = self.data[y * self.stride:y * self.stride + self.w * 4]
            px = bytearray(self.w * 3)
            px[0::3], px[1::3], px[2::3] = row[2::4], row[1::4], row[0::4]
            rows += px

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


def dark(rgb):
    return max(rgb) < 100


# --- the app's state dump ----------------------------------------------------------------------

class Dump:
    """The window's state dump, with each object's parent and whether a person can see it."""

    def __init__(self, data):
        self.data = data
        self.objects = data["objects"]
        stack = []  # (path, index)
        for i, o in enumerate(self.objects):
            while stack and not o["path"].startswith(stack[-1][0] + "/"):
                stack.pop()
            parent = stack[-1][1] if stack else None
            o["_parent"] = parent
            o["_index"] = i
            up = self.objects[parent]["_live"] if parent is not None else True
            o["_live"] = up and o["active"]
            stack.append((o["path"], i))

    @property
    def scene(self):
        return self.data.get("scene")

    def __getitem__(self, key):
        return self.data[key]

    @staticmethod
    def shown(o):
        x, y, w, h = o["screen_rect"]
        return o["_live"] and w > 0 and h > 0 and x < CANVAS_W and y < CANVAS_H and x + w > 0 and y + h > 0

    def all(self, path=None, text=None, shown=True):
        out = []
        for o in self.objects:
            if path is not None and o["path"] != path and not o["path"].endswith("/" + path):
                continue
            if text is not None and o.get("text") != text:
                continue
            if shown and not self.shown(o):
                continue
            out.append(o)
        return out

    def one(self, path=None, text=None, shown=True):
        found = self.all(path, text, shown)
        return found[0] if len(found) == 1 else None

    def parent(self, o):
        return self.objects[o["_parent"]] if o["_parent"] is not None else None

    def child(self, o, name):
        for c in self.objects[o["_index"] + 1:]:
            if c["_parent"] == o["_index"] and c["name"] == name:
                return c
        return None

    def inside(self, o, outer):
        """Whether o's centre lies in outer's rectangle (a row inside its scroll view's view)."""
        cx, cy = centre(o["screen_rect"])
        x, y, w, h = outer["screen_rect"]
        return x <= cx < x + w and y <= cy < y + h

    def palette_button(self, label, side):
        """The L or R add button of the palette row that shows `label`, when a person can press it."""
        if label is None:
            return None
        for t in self.all(text=label):
            if t["name"] != "ActBtText":
                continue
            row = self.parent(t)
            view = self.one("ActBts1_A")
            b = self.child(row, side)
            if b and self.shown(b) and view and self.inside(b, view):
                return b
        return None


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


# --- processes of a test -----------------------------------------------------------------------

def run(cmd, env, timeout=10, check=True):
    try:
        r = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure("%s did not finish within %d s" % (" ".join(cmd), timeout))
    if check and r.returncode != 0:
        raise Failure("%s failed: %s" % (" ".join(cmd), r.stderr.strip()))
    return r


def descendants(pid):
    """The processes started by pid, and theirs, from /proc."""
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        # The name in brackets may hold spaces; the parent comes second after it.
        parents.setdefault(int(stat[stat.rindex(")") + 2:].split()[1]), []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in parents.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def signal_all(pids, sig):
    for p in pids:
        try:
            os.kill(p, sig)
        except ProcessLookupError:
            pass


def end_process(proc, timeout=5):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Xvfb:
    """A virtual X server of this test's own; Xvfb picks a free display number itself, so tests
    that run at the same time never share one."""

    def __init__(self, stack):
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % (CANVAS_W, CANVAS_H),
                                      "-nolisten", "tcp"], pass_fds=(w,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        stack.callback(end_process, self.proc)
        os.close(w)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            c = os.read(r, 1)
            if not c:
                break
            number += c
        os.close(r)
        if not number.strip().isdigit():
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode().strip()


class InputMethod:
    """ibus with the Anthy engine on the test's X server, in a D-Bus session of its own."""

    def __init__(self, display, stack):
        # The Anthy engine is a Python program that needs the system's python3 (with gi).
        self.env = dict(os.environ, DISPLAY=display, PATH="/usr/bin:/bin:" + os.environ.get("PATH", ""))
        for line in run(["dbus-launch", "--sh-syntax"], self.env).stdout.splitlines():
            if "=" in line and line.split("=", 1)[0] in ("DBUS_SESSION_BUS_ADDRESS", "DBUS_SESSION_BUS_PID"):
                key, value = line.rstrip(";").split("=", 1)
                self.env[key] = value.strip("'")
        bus_pid = int(self.env["DBUS_SESSION_BUS_PID"])
        stack.callback(os.kill, bus_pid, signal.SIGTERM)
        run(["ibus-daemon", "--xim", "--daemonize", "--replace", "--panel=disable", "--cache=refresh"], self.env)
        stack.callback(run, ["ibus", "exit"], self.env, 10, False)
        # `ibus engine NAME` exits 1 even when it works: ask which engine is on.
        deadline = time.monotonic() + 20
        while True:
            run(["ibus", "engine", "anthy"], self.env, check=False)
            if run(["ibus", "engine"], self.env, check=False).stdout.strip() == "anthy":
                break
            if time.monotonic() > deadline:
                raise Failure("ibus did not switch to the Anthy engine")
            time.sleep(0.2)

    def app_env(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.env["DBUS_SESSION_BUS_ADDRESS"], "PATH": self.env["PATH"],
                "SDL_IM_MODULE": "ibus", "XMODIFIERS": "@im=ibus"}


# --- the app in its window ---------------------------------------------------------------------

class Window:
    current = None  # for the evidence of a failure

    def __init__(self, args, out, display, stack, extra=(), env=None, data_dir=None):
        self.out = out
        # A fresh data folder (store, settings) for every run unless a second start is to find
        # the first one's; the evidence stays in `out`.
        self.tmp = tempfile.mkdtemp(prefix="vantorel-window-")
        stack.callback(shutil.rmtree, self.tmp, True)
        self.dump_path = os.path.join(self.tmp, "state.json")
        self.data_dir = data_dir or os.path.join(self.tmp, "data")
        os.makedirs(self.data_dir, exist_ok=True)
        self.env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.update(env or {})
        self.x = XScreen(display)
        stack.callback(self.x.close)
        self.shots = 0
        self.last = None
        app_log = open(os.path.join(out, "app.log"), "w")
        stack.callback(app_log.close)
        cmd = [args.bin, "--data-dir", self.data_dir, "--lang", "en", "--gallery", os.path.join(self.tmp, "gallery"),
               "--dump-on-signal", self.dump_path] + list(extra)
        log("$ " + " ".join(cmd))
        self.proc = subprocess.Popen(cmd, env=self.env, stdout=app_log, stderr=subprocess.STDOUT)
        stack.callback(self._kill)
        Window.current = self
        wid = self.xdotool("search", "--sync", "--onlyvisible", "--pid", str(self.proc.pid), timeout=60)
        self.wid = int(wid.split()[0])
        geo = dict(line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", str(self.wid)).split())
        wx, wy, ww, wh = (int(geo[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        # The canvas is letterboxed into the window.
        self.scale = min(ww / CANVAS_W, wh / CANVAS_H)
        self.ox = wx + (ww - CANVAS_W * self.scale) / 2
        self.oy = wy + (wh - CANVAS_H * self.scale) / 2
        self.screen_w, self.screen_h = wx + ww, wy + wh
        log("window %d at %d,%d %dx%d" % (self.wid, wx, wy, ww, wh))
        # The first dump comes once the window shows its first frame.
        self.last = self._read_dump_file(deadline=time.monotonic() + 60)
        self.xdotool("windowfocus", "--sync", str(self.wid))

    def _kill(self):
        Window.current = None
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    # X input, as a person's
    def xdotool(self, *cmd, timeout=10):
        return run(["xdotool"] + list(cmd), self.env, timeout).stdout

    def to_screen(self, cx, cy):
        return int(self.ox + cx * self.scale), int(self.oy + cy * self.scale)

    def click(self, o, what=None):
        cx, cy = centre(o["screen_rect"])
        sx, sy = self.to_screen(cx, cy)
        log("  click %s at %d,%d" % (what or o["path"], sx, sy))
        # Press and release a moment apart, as a hand does.
        self.xdotool("mousemove", "--sync", str(sx), str(sy), "mousedown", "1", "sleep", "0.05", "mouseup", "1")

    def key(self, name, repeat=1):
        log("  key %s%s" % (name, " x%d" % repeat if repeat > 1 else ""))
        self.xdotool("key", "--clearmodifiers", "--repeat", str(repeat), "--delay", "30", name)

    def type(self, text, bind=True):
        log("  type " + text)
        if bind:
            self.x.bind_keys(text)
        self.xdotool("type", "--delay", "40", text)

    # the state dump
    def _read_dump_file(self, deadline):
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise Failure("the app ended (status %s) while a dump was awaited" % self.proc.returncode)
            try:
                with open(self.dump_path) as f:
                    return Dump(json.load(f))
            except FileNotFoundError:
                time.sleep(0.02)
            except ValueError as e:
                raise Failure("the state dump is not JSON: %s" % e)
        raise Failure("no state dump from the window in time")

    def dump(self):
        try:
            os.remove(self.dump_path)
        except FileNotFoundError:
            pass
        self.proc.send_signal(signal.SIGUSR1)
        self.last = self._read_dump_file(deadline=time.monotonic() + 20)
        return self.last

    def wait_for(self, what, cond, timeout=20):
        """Dumps until cond(dump) gives something true; returns that."""
        deadline = time.monotonic() + timeout
        while True:
            got = cond(self.dump())
            if got:
                return got
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for " + what)
            time.sleep(0.05)

    def wait_steady(self, what, find, timeout=20):
        """Waits until find(dump) gives an object at the same place in two dumps in a row (a
        window that slides in has arrived), and returns it."""
        prev = [None]

        def cond(d):
            o = find(d)
            rect = o["screen_rect"] if o else None
            steady = rect is not None and rect == prev[0]
            prev[0] = rect
            return o if steady else None

        return self.wait_for(what, cond, timeout)

    def press(self, path, text=None, timeout=20):
        o = self.wait_steady(path + " on screen", lambda d: d.one(path, text), timeout)
        self.click(o, path)

    # what the X screen shows
    def screenshot(self, name):
        self.shots += 1
        shot = self.x.grab(self.screen_w, self.screen_h)
        path = os.path.join(self.out, "%02d-%s.png" % (self.shots, name))
        shot.save_png(path)
        log("  screenshot " + path)
        return shot

    def canvas_rect(self, rect):
        x, y, w, h = rect
        sx, sy = self.to_screen(x, y)
        return sx, sy, max(1, int(w * self.scale)), max(1, int(h * self.scale))

    def keep_evidence(self):
        """The last dump and the screen, for the person who reads the failure."""
        if self.last:
            with open(os.path.join(self.out, "last-dump.json"), "w") as f:
                json.dump(self.last.data, f, indent=1, ensure_ascii=False)
        try:
            self.screenshot("failure")
        except Failure:
            pass

    # the end
    def close(self, timeout=30):
        """Closes the window as a window manager's close button does; returns the exit status."""
        log("  close the window")
        self.x.close_window(self.wid)
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the app did not end within %d s of closing its window" % timeout)


# --- the cases ---------------------------------------------------------------------------------

class Skip(Exception):
    pass


def need(what, packages):
    """Skips when tools are missing, unless the run asks for the window tests to run
    (VANTOREL_WINDOW_TESTS=required, as `make test-window` does after installing them)."""
    msg = "this window test needs %s (apt-get install %s; `make test-window` installs them)" % (what, packages)
    if os.environ.get("VANTOREL_WINDOW_TESTS") == "required":
        raise Failure(msg)
    raise Skip(msg)


def expect(cond, msg):
    if not cond:
        raise Failure(msg)


def frames(d):
    return list(zip(d["SelectBt"]["Num_Arr"], d["SelectBt"]["Input_Text_arr"]))


SPEECH_ROW = 409  # "Input Text": a speech line the person types
AXE1 = 137
LINES = ["Take this!", "いくぞ、覚悟しろ"]


def start_editor(win):
    expect(win.last.scene == "Title", "the app starts on %s, not the title" % win.last.scene)
    win.screenshot("title")
    log("START")
    win.press("StartBut")
    win.wait_for("the editor", lambda d: d.scene == "SelectMovie")


def open_speech_window(win):
    """Presses the speech row's add button; the window opens with its field ready for typing."""
    b = win.wait_steady("the speech row's add button", lambda d: d.palette_button("Input Text", "L-Act"))
    win.click(b, "text tab / Input Text / L")
    field = win.wait_steady("the speech window", lambda d: d.one("InputFWin/InputField"))
    if field["text"]:
        # The window keeps the last line: a person clears it first.
        win.key("BackSpace", repeat=len(field["text"]))
        win.wait_for("the field cleared", lambda d: d.one("InputFWin/InputField", text="") is not None)


def save_speech(win, line, by_key=False):
    """Saves the typed line with the save button, or with Return as a person at a keyboard does."""
    count = len(win.last["SelectBt"]["Num_Arr"])
    if by_key:
        win.key("Return")
    else:
        win.press("InputFWin/YesBt1")
    d = win.wait_for("the speech window to close with the line saved",
                     lambda d: d if d.one("InputFWin/InputField") is None and
                     len(d["SelectBt"]["Num_Arr"]) >= count else None)
    expect(frames(d)[-1] == (SPEECH_ROW, line), "the newest frame is %r, not the typed line %r" % (frames(d)[-1], line))


def speech_ink(win, shot, label, rect):
    """Dark pixels of the words in the middle of the line's rectangle: the speech clips keep the
    figures out of the middle, and a blank line (the old fault) has none."""
    x, y, w, h = win.canvas_rect(rect)
    band = (x + w // 2 - int(300 * win.scale), y, int(600 * win.scale), h)
    n = shot.count(band, dark)
    log("  %s: %d dark pixels in %s" % (label, n, band))
    return n


def case_movie(args, out, stack):
    """A movie with typed speech in English and Japanese, made, saved, loaded and played with
    the pointer and the keys."""
    xs = Xvfb(stack)
    win = Window(args, out, xs.display, stack, ["--ad-seconds", "2"])
    start_editor(win)

    log("the text tab: two speech lines, English and Japanese, typed (first, so that the movie opens with them)")
    win.press("TextBt")
    for i, line in enumerate(LINES):
        open_speech_window(win)
        win.type(line)
        win.wait_for("the typed line in the field", lambda d: d.one("InputFWin/InputField", text=line) is not None)
        win.screenshot("typed")
        save_speech(win, line, by_key=i == 1)

    log("actions on the near and far tabs")
    win.press("NearBt")
    b = win.wait_steady("Axe1's L button", lambda d: d.palette_button("Axe1", "L-Act"))
    win.click(b, "near tab / Axe1 / L")
    win.wait_for("Axe1's frame in the strip", lambda d: AXE1 in d["SelectBt"]["Num_Arr"])
    win.press("FarBt")
    b = win.wait_steady("the far tab's first R button",
                        lambda d: d.palette_button(far_first(d), "R-Act"))
    win.click(b, "far tab / %s / R" % far_first(win.last))
    d = win.wait_for("the right figure's frame", lambda d: d if -1 in d["SelectBt"]["LR_arr"] else None)
    log("  timeline: %s" % frames(d))
    texts = [t for n, t in frames(d) if n == SPEECH_ROW]
    expect(texts == LINES, "the speech frames hold %r, not %r" % (texts, LINES))
    win.screenshot("editor")

    log("the effects switch beside the music button: off, kept in settings.json, and on again")
    for state, on in (("OFF", False), ("ON", True)):
        if on:
            # xdotool's synced move waits for a move: the pointer leaves the button first.
            win.press("FarBt")
        win.press("EffectsBt")
        win.wait_for("the effects switch showing %s" % state, lambda d: d.one("EffectsBt/State", text=state) is not None)
        with open(os.path.join(win.data_dir, "settings.json")) as f:
            expect(json.load(f).get("effects") is on, "settings.json does not keep \"effects\": %s" % on)
        win.screenshot("effects-%s" % state.lower())

    log("each speech frame in the frame preview")
    for i, (num, text) in enumerate(frames(d)):
        if num != SPEECH_ROW:
            continue
        win.press("B_View_Text/movs%d" % i)
        label = win.wait_steady("the preview of frame %d" % i, lambda d: d.one("Preview/InputText", text=text))
        shot = win.screenshot("preview-%d" % i)
        expect(speech_ink(win, shot, "preview of %r" % text, label["screen_rect"]) > 150,
               "the frame preview shows no words for %r" % text)
        win.press("Canvas/Preview")
        win.wait_for("the preview to close", lambda d: d.one("Preview/InputText") is None)

    log("save through the house ad")
    saved = frames(d)
    win.press("SaveButton")
    win.press("SaveWin/S1Bt1")
    win.press("RewardWin/YesBt1")
    count = win.wait_for("the ad's countdown", lambda d: d.one("AdOverlay") and d.one("AdCountdown"))
    win.screenshot("ad")
    expect(count["text"] in ("Watch to the end to earn a save: %d s" % n for n in (1, 2)),
           "the ad counts %r" % count["text"])
    win.wait_for("the ad to end with a reward",
                 lambda d: d.one("AdOverlay", shown=False) is None and d["AdBroker"]["Reward_point"] == 1)
    win.press("RewardWin/NoBt1")
    win.press("SaveWin/S1Bt1")
    win.wait_for("the reward spent on the save", lambda d: d["AdBroker"]["Reward_point"] == 0)
    win.screenshot("saved")
    with sqlite3.connect(os.path.join(win.data_dir, "preferences.sqlite")) as db:
        stored = [r[0] for r in db.execute("SELECT text_value FROM prefs WHERE text_value IS NOT NULL")]
    for line in LINES:
        expect(any(line in s for s in stored), "the store holds no %r" % line)
    win.press("SaveWin/NoBt1")

    log("delete all, then load the slot")
    win.press("DeleteButton")
    win.press("DeleteWin/YesBt1")
    win.wait_for("an empty timeline", lambda d: not d["SelectBt"]["Num_Arr"])
    win.press("LoadButton")
    win.press("LoadWin/YesBt1")
    win.wait_for("the timeline loaded as it was saved", lambda d: frames(d) == saved)
    win.press("LoadWin/NoBt1")

    log("play: both lines in the movie, then Escape")
    seen = set()
    for play in range(3):
        # A dump can take longer than a line stays on screen on a busy machine: then the person
        # plays the movie again.
        if play:
            log("  the movie ended before showing %r: play it again" % sorted(set(LINES) - seen))
        win.press("PlayButton")
        win.wait_for("the player", lambda d: d.scene == "PlayMovie")
        if watch_movie(win, seen):
            break
    else:
        raise Failure("three plays of the movie did not show %r" % sorted(set(LINES) - seen))
    win.key("Escape")
    win.wait_for("the editor after Escape", lambda d: d.scene == "SelectMovie")
    # An interstitial ad may come on the way back; it ends by itself.
    win.wait_for("the editor with the movie's frames, free of ads",
                 lambda d: d.one("AdOverlay", shown=False) is None and frames(d) == saved)
    win.screenshot("back")

    status = win.close()
    expect(status == 0, "the app ended with status %s after its window was closed" % status)


def watch_movie(win, seen):
    """Checks the words of each speech line the movie shows until all were seen (true, with the
    movie still playing) or the movie ends (false)."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        d = win.dump()
        if d.scene != "PlayMovie":
            return False
        if len(seen) == len(LINES):
            return True
        label = next((o for o in d.all("Mask/InputText") if o.get("text") in set(LINES) - seen), None)
        if not label:
            time.sleep(0.05)
            continue
        shot = win.screenshot("movie")
        after = win.dump().one("Mask/InputText", text=label["text"])
        if not after or after["screen_rect"] != label["screen_rect"]:
            continue  # the frame changed while the picture was taken
        expect(speech_ink(win, shot, "movie line %r" % label["text"], label["screen_rect"]) > 150,
               "the movie shows no words for %r" % label["text"])
        seen.add(label["text"])
    raise Failure("the movie neither ended nor showed %r within a minute" % sorted(set(LINES) - seen))


def far_first(d):
    """The name on the far tab's first row."""
    for o in d.all(path="ActBts1Cont2/ActBt1/ActBtText"):
        return o["text"]
    return None


def case_ime(args, out, stack):
    """Japanese through a real input method: ibus with Anthy composes にほんご, converts it to
    日本語 and commits it into the speech field."""
    missing = [t for t in ("ibus-daemon", "ibus", "dbus-launch") if not shutil.which(t)]
    if missing or not os.path.exists("/usr/share/ibus/component/anthy.xml"):
        need("ibus, ibus-anthy and dbus-x11", "ibus ibus-anthy dbus-x11")
    xs = Xvfb(stack)
    ime = InputMethod(xs.display, stack)
    win = Window(args, out, xs.display, stack, env=ime.app_env())
    start_editor(win)
    win.press("TextBt")
    open_speech_window(win)
    win.key("ctrl+j")  # Anthy: hiragana
    win.type("nihongo", bind=False)
    win.wait_for("the composition in the field", lambda d: composing(d) == "にほんご")
    win.screenshot("composing")
    win.key("space")  # convert
    win.wait_for("the conversion", lambda d: composing(d) == "日本語")
    win.key("Return")  # commit
    win.wait_for("the committed text", lambda d: d.one("InputFWin/InputField", text="日本語") is not None)
    win.screenshot("committed")
    save_speech(win, "日本語")
    status = win.close()
    expect(status == 0, "the app ended with status %s after its window was closed" % status)


def composing(d):
    """What the field shows while the input method composes (the field's own text stays as it
    was until the composition is committed)."""
    label = d.one("InputFWin/InputField/Text")
    field = d.one("InputFWin/InputField")
    return label["text"] if label and field and field["text"] == "" else None


def title_of(win):
    return win.xdotool("getwindowname", str(win.wid)).strip()


def case_undo(args, out, stack):
    """Undo and redo with the keys and the top bar's buttons, the title that says whether the
    movie is saved, the slot buttons that say what each slot holds, an empty slot that leaves the
    timeline, and the next start that opens the movie again."""
    xs = Xvfb(stack)
    keep = tempfile.mkdtemp(prefix="vantorel-window-data-")
    stack.callback(shutil.rmtree, keep, True)
    win = Window(args, out, xs.display, stack, ["--ad-seconds", "1"], data_dir=keep)
    start_editor(win)
    d = win.wait_for("the undo and redo buttons",
                     lambda d: d if d.one("UndoButton/Text", text="undo") and d.one("RedoButton/Text", text="redo") else None)
    win.press("NearBt")
    b = win.wait_steady("Axe1's L button", lambda d: d.palette_button("Axe1", "L-Act"))
    win.click(b, "near tab / Axe1 / L")
    one = win.wait_for("Axe1's frames", lambda d: frames(d) if AXE1 in d["SelectBt"]["Num_Arr"] else None)
    b = win.wait_steady("Axe1's R button", lambda d: d.palette_button("Axe1", "R-Act"))
    win.click(b, "near tab / Axe1 / R")
    two = win.wait_for("the second press's frames", lambda d: frames(d) if len(frames(d)) > len(one) else None)
    log("  after one press: %s; after two: %s" % (one, two))
    expect(title_of(win) == "Vantorel — %d frames, not saved" % len(two), "the title is %r" % title_of(win))

    log("Ctrl+Z takes back the whole second press; Ctrl+Shift+Z and Ctrl+Y bring it back")
    win.key("ctrl+z")
    win.wait_for("the undo by key", lambda d: frames(d) == one)
    win.screenshot("undone")
    win.key("ctrl+shift+z")
    win.wait_for("the redo by Ctrl+Shift+Z", lambda d: frames(d) == two)
    win.key("ctrl+z")
    win.wait_for("the undo by key again", lambda d: frames(d) == one)
    win.key("ctrl+y")
    win.wait_for("the redo by Ctrl+Y", lambda d: frames(d) == two)
    log("the same with the buttons")
    win.press("UndoButton")
    win.wait_for("the undo by button", lambda d: frames(d) == one)
    win.press("RedoButton")
    win.wait_for("the redo by button", lambda d: frames(d) == two)
    win.screenshot("redone")

    log("the slot buttons say what the slots hold; a save into slot 1")
    win.press("SaveButton")
    win.wait_for("three empty slots", lambda d: all(d.one("SaveWin/S1Bt%d/Held" % i, text="empty") for i in (1, 2, 3)))
    win.screenshot("slots-empty")
    win.press("SaveWin/S1Bt1")
    win.press("RewardWin/YesBt1")
    win.wait_for("the ad to end with a reward",
                 lambda d: d.one("AdOverlay", shown=False) is None and d["AdBroker"]["Reward_point"] == 1)
    win.press("RewardWin/NoBt1")
    win.press("SaveWin/S1Bt1")
    held = win.wait_for("slot 1's label after the save",
                        lambda d: next((o for o in [d.one("SaveWin/S1Bt1/Held")] if o and o["text"] != "empty"), None))
    expect(re.fullmatch(r"%d frames · \d{1,2} [A-Z][a-z]{2} \d\d:\d\d" % len(two), held["text"]),
           "slot 1 says %r" % held["text"])
    win.screenshot("slot-saved")
    expect(title_of(win) == "Vantorel — %d frames, saved in data1" % len(two), "the title is %r" % title_of(win))
    win.press("SaveWin/NoBt1")

    log("an empty slot leaves the timeline and says so")
    win.press("LoadButton")
    win.press("LoadWin/YesBt2")
    d = win.wait_for("the empty-slot notice", lambda d: d if d.one("NowLoadLog/NowLoadTxt", text="This slot is empty") else None)
    win.screenshot("empty-slot")
    expect(frames(d) == two, "loading an empty slot changed the timeline to %s" % frames(d))
    win.press("LoadWin/NoBt1")

    log("one more press, then the window is closed: the next start opens the movie")
    win.click(win.wait_steady("Axe1's L button", lambda d: d.palette_button("Axe1", "L-Act")), "near tab / Axe1 / L")
    three = win.wait_for("the third press's frames", lambda d: frames(d) if len(frames(d)) > len(two) else None)
    status = win.close()
    expect(status == 0, "the app ended with status %s after its window was closed" % status)
    shots = win.shots
    win = Window(args, out, xs.display, stack, ["--ad-seconds", "1"], data_dir=keep)
    win.shots = shots  # the screenshots of both starts in one row
    start_editor(win)
    win.wait_for("the movie of the last run", lambda d: frames(d) == three)
    win.screenshot("reopened")
    expect(title_of(win) == "Vantorel — %d frames, not saved" % len(three), "the title is %r" % title_of(win))
    status = win.close()
    expect(status == 0, "the app ended with status %s after its window was closed" % status)


def write_tone_wav(path, seconds=2):
    """A 440 Hz tone as a 16-bit stereo WAV file at 48 kHz."""
    import math
    n = 48000 * seconds
    frames = b"".join(struct.pack("<hh", v, v) for v in (int(8000 * math.sin(2 * math.pi * 440 * i / 48000)) for i in range(n)))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVEfmt " +
                struct.pack("<IHHIIHH", 16, 1, 2, 48000, 48000 * 4, 4, 16) + b"data" + struct.pack("<I", len(frames)) + frames)


def case_music(args, out, stack):
    """Own music: an audio file dropped on the window from outside (XDND, as from a file manager)
    becomes the music, shown in the music window; a file that is no sound is refused; the
    built-in tracks come back with one press."""
    xs = Xvfb(stack)
    win = Window(args, out, xs.display, stack)
    start_editor(win)
    tone = os.path.join(win.tmp, "my tone.wav")
    broken = os.path.join(win.tmp, "broken.mp3")
    write_tone_wav(tone)
    with open(broken, "w") as f:
        f.write("no sound in here")

    log("drop an audio file on the window")
    sx, sy = win.to_screen(CANVAS_W // 2, CANVAS_H // 2)
    win.x.drop_file(win.wid, sx, sy, tone)
    d = win.wait_for("the dropped file as the music", lambda d: d if d["SelectBt"]["BgmFile"] == tone else None)
    line = win.wait_steady("the music window with the file's name",
                           lambda d: d.one("BGMWin/Panel/BGMFile/Text", text="Your music: my tone.wav"))
    expect(line is not None, "the music window does not show the file")
    win.screenshot("music-file")

    log("drop a file that is no sound: refused, the music stays")
    win.x.drop_file(win.wid, sx, sy, broken)
    time.sleep(0.5)
    d = win.dump()
    expect(d["SelectBt"]["BgmFile"] == tone, "the music became %r" % d["SelectBt"]["BgmFile"])
    win.screenshot("refused")

    log("back to the built-in tracks")
    win.press("BGMWin/Panel/BGMFileOff")
    win.wait_for("no own music", lambda d: d["SelectBt"]["BgmFile"] is None)
    win.wait_for("the no-file line", lambda d: d.one("BGMWin/Panel/BGMFile/Text",
                                                    text="Own music: drop an audio file on the window"))
    win.screenshot("built-in")
    status = win.close()
    expect(status == 0, "the app ended with status %s after its window was closed" % status)


def case_export(args, out, stack):
    """Export as a person does it: Ctrl+E opens the export window, Export starts it, the progress
    bar moves while the editor stays usable, the file lands in the gallery; closing the window
    during a second export asks first, and stopping leaves no half-written file."""
    xs = Xvfb(stack)
    win = Window(args, out, xs.display, stack)
    start_editor(win)
    win.press("NearBt")
    # Twelve frames: long enough that the second export is still running when the app is closed,
    # also when the render is drawn in pieces side by side.
    for n, side in enumerate(("L-Act", "R-Act") * 6):
        b = win.wait_steady("Axe1's %s button" % side, lambda d: d.palette_button("Axe1", side))
        win.click(b, "near tab / Axe1 / " + side)
        win.wait_for("%d frames" % (n + 1), lambda d: len(d["SelectBt"]["Num_Arr"]) >= n + 1)

    log("Ctrl+E, then Export")
    win.key("ctrl+e")
    win.wait_steady("the export window", lambda d: d.one("ExportWin/ExportBt"))
    win.screenshot("export-window")
    win.press("ExportWin/ExportBt")
    win.wait_for("the progress bar to move",
                 lambda d: (d.one("ExportWin/ExportBar/Fill") or {}).get("screen_rect", [0, 0, 0, 0])[2] > 0 or
                 (d.one("ExportWin/ExportStatus") or {}).get("text", "").startswith("Saved:"), timeout=60)
    win.screenshot("export-progress")
    done = win.wait_for("the notice naming the file",
                        lambda d: d.one("ExportWin/ExportStatus", text=None) if
                        (d.one("ExportWin/ExportStatus") or {}).get("text", "").startswith("Saved:") else None, timeout=120)
    win.screenshot("export-done")
    gallery = os.path.join(win.tmp, "gallery")
    files = sorted(os.listdir(gallery))
    expect(len(files) == 1 and files[0].startswith("Vantorel_") and files[0].endswith(".mp4"),
           "the gallery holds %r, not one Vantorel_....mp4" % files)
    expect(files[0] in done["text"], "the notice %r does not name %s" % (done["text"], files[0]))
    expect(os.path.getsize(os.path.join(gallery, files[0])) > 10000, "the exported file is nearly empty")
    win.wait_steady("the open-folder button", lambda d: d.one("ExportWin/OpenFolderBt"))

    log("a second export, and the window closed while it runs")
    win.press("ExportWin/ExportRes3")
    win.press("ExportWin/ExportBt")
    # The render is held from its start while the question is asked and answered, so that a fast
    # machine cannot finish it before Yes is pressed; it goes on just before that press, with
    # all of its work still to do.
    deadline = time.monotonic() + 30
    held = descendants(win.proc.pid)
    while not held and time.monotonic() < deadline:
        time.sleep(0.005)
        held = descendants(win.proc.pid)
    expect(held, "no render process runs beside the app during the export")
    signal_all(held, signal.SIGSTOP)
    stack.callback(signal_all, held, signal.SIGCONT)
    win.wait_for("the second export to run",
                 lambda d: (d.one("ExportWin/ExportStatus") or {}).get("text", "").startswith(("Exporting", "Getting")))
    win.x.close_window(win.wid)
    win.wait_steady("the question whether to stop it", lambda d: d.one("ExportQuitWin/YesBt1"))
    win.screenshot("export-quit-question")
    win.press("ExportQuitWin/NoBt1")
    win.wait_for("the question gone, the export going on",
                 lambda d: d.one("ExportQuitWin/YesBt1") is None and
                 (d.one("ExportWin/ExportStatus") or {}).get("text", "").startswith(("Exporting", "Getting")))
    win.x.close_window(win.wid)
    win.wait_steady("the question asked again", lambda d: d.one("ExportQuitWin/YesBt1"))
    signal_all(held + descendants(win.proc.pid), signal.SIGCONT)
    win.press("ExportQuitWin/YesBt1")
    try:
        status = win.proc.wait(30)
    except subprocess.TimeoutExpired:
        raise Failure("the app did not end after stopping the export")
    expect(status == 0, "the app ended with status %s" % status)
    left = sorted(os.listdir(gallery))
    expect(left == files, "after stopping, the gallery holds %r, not only %r" % (left, files))
    expect(not [f for f in os.listdir(win.data_dir) if f.startswith("export-")], "a temporary export folder was left")


def window_size(win):
    info = win.xdotool("getwindowgeometry", "--shell", str(win.wid))
    geo = dict(line.split("=", 1) for line in info.split())
    return int(geo["WIDTH"]), int(geo["HEIGHT"])


def case_window(args, out, stack):
    """The window as another program or a hand treats it: Return starts from the title; in a
    frame's full-size view the arrow keys step and Delete removes the frame shown; a size below
    the minimum or past the screen is put right; the window destroyed under the app (not asked
    to close) ends it cleanly, with its size and the movie kept for the next start."""
    xs = Xvfb(stack)
    keep = tempfile.mkdtemp(prefix="vantorel-window-data-")
    stack.callback(shutil.rmtree, keep, True)
    win = Window(args, out, xs.display, stack, data_dir=keep)
    expect(win.last.scene == "Title", "the app starts on %s, not the title" % win.last.scene)
    log("Return on the title presses START")
    win.key("Return")
    win.wait_for("the editor", lambda d: d.scene == "SelectMovie")
    win.press("NearBt")
    for side in ("L-Act", "R-Act", "L-Act"):
        b = win.wait_steady("Axe1's %s button" % side, lambda d: d.palette_button("Axe1", side))
        count = len(frames(win.last))
        win.click(b, "near tab / Axe1 / " + side)
        win.wait_for("the press's frames", lambda d: len(frames(d)) > count)
    start = frames(win.last)
    expect(len(start) >= 3, "three presses gave %s" % start)

    log("the full-size view: Right steps on, Delete removes the frame shown, Escape keeps the one shown")
    win.press("B_View_Text/movs0")
    win.wait_steady("the preview", lambda d: d.one("Canvas/Preview"))
    win.key("Right")
    win.key("Delete")
    d = win.wait_for("the frame shown gone", lambda d: d if len(frames(d)) == len(start) - 1 else None)
    expect(frames(d) == start[:1] + start[2:], "Delete in the view left %s of %s" % (frames(d), start))
    expect(d.one("Canvas/Preview") is not None, "the view stays open on the frame in its place")
    win.screenshot("preview-after-delete")
    win.key("Escape")
    d = win.wait_for("the view closed", lambda d: d if d.one("Canvas/Preview") is None else None)
    expect(d["SelectBt"]["Video_Cut_Num_Now"] == 1, "the current frame is %s, not the one shown" % d["SelectBt"]["Video_Cut_Num_Now"])
    kept = frames(d)

    log("sizes another program sets are put right")
    for asked, limit in (((160, 90), None), ((3840, 2160), (CANVAS_W, CANVAS_H))):
        win.xdotool("windowsize", str(win.wid), str(asked[0]), str(asked[1]))
        deadline = time.monotonic() + 10
        while True:
            w, h = window_size(win)
            ok = (w >= 640 and h >= 360) if limit is None else (w <= limit[0] and h <= limit[1])
            if ok:
                break
            if time.monotonic() > deadline:
                raise Failure("asked for %dx%d, the window stays %dx%d" % (asked + (w, h)))
            time.sleep(0.1)
        log("  asked for %dx%d: %dx%d" % (asked + (w, h)))
    win.xdotool("windowsize", str(win.wid), "800", "450")
    time.sleep(0.5)
    win.screenshot("resized")

    log("the window destroyed under the app")
    win.xdotool("windowclose", str(win.wid))
    try:
        status = win.proc.wait(30)
    except subprocess.TimeoutExpired:
        raise Failure("the app did not end within 30 s of losing its window")
    with open(os.path.join(out, "app.log"), errors="replace") as f:
        said = f.read()
    expect(status == 0, "the app ended with status %s when its window was destroyed" % status)
    expect("X Error" not in said, "the app died of an X error:\n" + said[-600:])
    with open(os.path.join(keep, "settings.json")) as f:
        settings = json.load(f)
    expect(settings.get("window", {}).get("width") == 800, "the window size kept is %s" % settings.get("window"))
    shots = win.shots
    win = Window(args, out, xs.display, stack, data_dir=keep)
    win.shots = shots
    start_editor(win)
    win.wait_for("the movie of the last run", lambda d: frames(d) == kept)
    status = win.close()
    expect(status == 0, "the app ended with status %s after its window was closed" % status)


def region(shot, rect):
    """The pixels of a screen rectangle, for comparing what two screenshots show there."""
    x0, y0, w, h = rect
    return b"".join(shot.data[y * shot.stride + x0 * 4:y * shot.stride + (x0 + w) * 4] for y in range(y0, y0 + h))


def watch_screen(win, what, cond, timeout=10):
    """Screenshots (which send the app nothing) until cond(shot) holds: what the window shows
    must come without any further event to wake it."""
    deadline = time.monotonic() + timeout
    while True:
        shot = win.x.grab(win.screen_w, win.screen_h)
        if cond(shot):
            return shot
        if time.monotonic() > deadline:
            win.screenshot("not-" + what.replace(" ", "-"))
            raise Failure("the window did not show %s within %d s, with nothing else sent to it" % (what, timeout))
        time.sleep(0.02)


def case_rest(args, out, stack):
    """A resting window still answers and still keeps its time: a click after a rest shows its
    effect with no further event, and a focused field's caret blinks with no event at all."""
    xs = Xvfb(stack)
    win = Window(args, out, xs.display, stack)
    expect(win.last.scene == "Title", "the app starts on %s, not the title" % win.last.scene)
    start = win.wait_steady("the start button", lambda d: d.one("StartBut"))
    # Nothing moves on the title: the window rests now.
    time.sleep(1.5)
    title = win.screenshot("title-after-rest")
    whole = (0, 0, win.screen_w, win.screen_h)
    win.click(start, "StartBut")
    watch_screen(win, "the editor after the click", lambda shot: region(shot, whole) != region(title, whole))
    win.wait_for("the editor", lambda d: d.scene == "SelectMovie")
    win.press("TextBt")
    open_speech_window(win)
    win.type("ab")
    field = win.wait_for("the typed text", lambda d: d.one("InputFWin/InputField", text="ab"))
    rect = win.canvas_rect(field["screen_rect"])
    time.sleep(1.5)
    # The caret turns twice a second: both of its looks come while nothing is sent.
    first = region(win.screenshot("caret"), rect)
    watch_screen(win, "the caret blink", lambda shot: region(shot, rect) != first, timeout=5)
    watch_screen(win, "the caret blink back", lambda shot: region(shot, rect) == first, timeout=5)
    status = win.close()
    expect(status == 0, "the app ended with status %s after its window was closed" % status)


CASES = {"movie": case_movie, "rest": case_rest, "ime": case_ime, "export": case_export, "music": case_music, "undo": case_undo,
         "window": case_window}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--case", required=True, choices=sorted(CASES))
    ap.add_argument("--out")
    args = ap.parse_args()
    missing = sorted(pkg for tool, pkg in {"Xvfb": "xvfb", "xdotool": "xdotool"}.items() if not shutil.which(tool))
    try:
        if missing:
            need(", ".join(missing), " ".join(missing))
    except Skip as e:
        log("SKIP: %s" % e)
        return SKIP
    except Failure as e:
        log("FAILED: %s" % e)
        return 1
    out = args.out or tempfile.mkdtemp(prefix="vantorel-window-out-")
    if args.out:
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
    start = time.monotonic()
    with contextlib.ExitStack() as stack:
        try:
            CASES[args.case](args, out, stack)
        except Skip as e:
            log("SKIP: %s" % e)
            return SKIP
        except Failure as e:
            if Window.current:
                Window.current.keep_evidence()
            log("FAILED: %s (screenshots, the last dump and the app's output in %s)" % (e, out))
            return 1
    log("passed in %.1f s (screenshots in %s)" % (time.monotonic() - start, out))
    if not args.out:
        shutil.rmtree(out, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
