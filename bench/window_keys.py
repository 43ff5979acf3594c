"""The window host's keys beside the window's floor (bench/sdl_floor.c: the same SDL, hints
and window-surface present path, a window of the picture's size that answers each key by
presenting one cell), both on one Xvfb: at scale 1 of 1024x768, so that the window host
opens at 720x400, the picture's own size; at scale 2 of 1600x1200, where it opens at
1440x800 and the floor is told to draw at 2. Processor time, instructions and pixels
presented per highlight move and per typed character, the pixels of the window that a move
changes (a session of its own, the surface compared at each present), start-up to the
first frame, VmHWM and Pss. The moves are taken in turns, both windows open, batch by
batch. Keys are typed with xdotool; what each program presents is
counted by bench/present_count.so, put before SDL with LD_PRELOAD, in a file both read.
The window is measured as it is.

    python3 bench/window_keys.py --window build-bench/daltrove-window --floors build-bench/bench \
        [--scale 2]
"""

import argparse
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from programfacts import PAST_TITLE_GUARD_S  # noqa: E402
from ptydriver import process_cpu  # noqa: E402
from window_idle import Xvfb  # noqa: E402

# The X screen for each scale: the largest whole multiple of 720x400 that fits is the scale.
SCREENS = {1: "1024x768x24", 2: "1600x1200x24"}
MOVES = 40  # in the session that counts the pixels a move changes
# Batches of moves, ours and the floor's taken in turns: with 8 the ratio of one run moved
# between 0.94 and 1.75 over nine runs of the same window; with 24, 1.14 to 1.25 over three.
TURNS = 24
TURN_MOVES = 10
TYPED_BATCHES = 3  # of ten digits each, each followed by ten BackSpaces
TYPED_DELAY_MS = 100
STARTS = 5
EXTRA_KEYS = 20  # the keys by which two counted sessions differ
FIELD_TAKES = 12  # characters the entry field holds
COUNTED_DELAY_MS = 400  # between keys under valgrind


class Counters:
    """The file the present counter writes: presents, pixels, the first and the last."""

    def __init__(self):
        self.folder = tempfile.mkdtemp()
        self.path = os.path.join(self.folder, "presents")
        with open(self.path, "wb") as f:
            f.write(bytes(40))

    def read(self):
        with open(self.path, "rb") as f:
            presents, pixels, first_ns, last_ns, changed = struct.unpack("<5Q", f.read(40))
        return {"presents": presents, "pixels": pixels, "first_ns": first_ns,
                "last_ns": last_ns, "changed": changed}

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


class Window:
    """One program in a window of the X server, its presents counted."""

    def __init__(self, x, argv, name, shim, wrap=(), changed=False):
        self.x = x
        self.counters = Counters()
        env = dict(x.env, LD_PRELOAD=shim, DALTROVE_PRESENTS=self.counters.path)
        if changed:
            env["DALTROVE_PRESENTS_CHANGED"] = "1"
        self.started_ns = time.monotonic_ns()
        self.proc = subprocess.Popen(list(wrap) + argv, env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.pid = self.proc.pid
        self.window = x.xdotool("search", "--sync", "--limit", "1", "--name", name)
        self.focus()

    def focus(self):
        self.x.xdotool("windowfocus", "--sync", self.window)

    def presents(self):
        return self.counters.read()["presents"]

    def wait_presents(self, count, timeout):
        end = time.monotonic() + timeout
        while self.presents() < count:
            if time.monotonic() > end:
                raise RuntimeError("no present %d within %.0f s" % (count, timeout))
            time.sleep(0.002)

    def quiet(self, seconds, timeout=30.0):
        """Waits until nothing was presented for the given time."""
        end = time.monotonic() + timeout
        last = self.presents()
        since = time.monotonic()
        while time.monotonic() < end:
            time.sleep(0.01)
            now = self.presents()
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= seconds:
                return

    def key(self, *names, delay_ms=None):
        args = ["key"] + (["--delay", str(delay_ms)] if delay_ms else []) + list(names)
        self.x.xdotool(*args)

    def press_answered(self, name, timeout=5.0):
        """Types one key that is answered by one present, and waits for it."""
        before = self.presents()
        self.key(name)
        self.wait_presents(before + 1, timeout)

    def snapshot(self):
        ns, _, _ = process_cpu(self.pid)
        c = self.counters.read()
        return {"cpu_ns": ns, "pixels": c["pixels"], "presents": c["presents"],
                "changed": c["changed"], "at": time.monotonic()}

    def memory(self):
        out = {}
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    out["vm_hwm_kb"] = int(line.split()[1])
        with open("/proc/%d/smaps_rollup" % self.pid) as f:
            for line in f:
                if line.startswith("Pss:"):
                    out["pss_kb"] = int(line.split()[1])
        return out

    def end(self, timeout=30.0):
        try:
            self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.counters.close()

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        self.end()


def per_key(before, after, n, idle=None):
    """Processor time (ms) and pixels per key between two snapshots; less, where given, what
    the same time costs with no key (an idle rate: per second)."""
    seconds = after["at"] - before["at"]
    cpu_ms = (after["cpu_ns"] - before["cpu_ns"]) / 1e6
    pixels = after["pixels"] - before["pixels"]
    if idle:
        cpu_ms -= idle["cpu_ms_per_s"] * seconds
        pixels -= idle["pixels_per_s"] * seconds
    return {"cpu_ms": cpu_ms / n, "pixels": pixels / n}


def idle_rate(w, seconds):
    a = w.snapshot()
    time.sleep(seconds)
    b = w.snapshot()
    dt = b["at"] - a["at"]
    return {"cpu_ms_per_s": (b["cpu_ns"] - a["cpu_ns"]) / 1e6 / dt,
            "pixels_per_s": (b["pixels"] - a["pixels"]) / dt}


def typed(w, idle):
    """TYPED_BATCHES batches of ten digits TYPED_DELAY_MS apart, each read as its time less
    the idle cost of that time; ten BackSpaces after each."""
    figures = []
    for _ in range(TYPED_BATCHES):
        a = w.snapshot()
        w.key(*"1234567890", delay_ms=TYPED_DELAY_MS)
        time.sleep(0.3)
        b = w.snapshot()
        figures.append(per_key(a, b, 10, idle))
        w.key(*["BackSpace"] * 10, delay_ms=50)
        time.sleep(0.5)
    return {k: statistics.fmean(f[k] for f in figures) for k in figures[0]}


def past_title(w):
    """Past the title box and into the Length pull-down, where Down moves the highlight."""
    w.wait_presents(1, 30)
    first = w.counters.read()["first_ns"] / 1e9
    time.sleep(max(0.0, first + PAST_TITLE_GUARD_S - time.monotonic()))
    w.press_answered("space")
    w.quiet(0.3)
    w.key("Return")
    w.quiet(0.3)


def ours(x, binary, shim, changed=False):
    """Digits in the entry field, and the memory; with changed, moves in the pull-down only,
    for the pixels they change."""
    w = Window(x, [binary], "^Daltrove$", shim, changed=changed)
    try:
        past_title(w)
        if changed:
            a = w.snapshot()
            for _ in range(MOVES):
                w.press_answered("Down")
            w.quiet(0.2)
            b = w.snapshot()
            w.stop()
            return {"sent": (b["pixels"] - a["pixels"]) / MOVES,
                    "changed": (b["changed"] - a["changed"]) / MOVES}
        out = w.memory()
        w.key("Return", "Return", delay_ms=200)
        time.sleep(0.5)
        field_idle = idle_rate(w, 2.0)
        out["type"] = typed(w, field_idle)
        out["field_idle"] = field_idle
        w.key("Escape", "Escape", "Escape", "Escape", delay_ms=200)
        w.end()
    except BaseException:
        w.stop()
        raise
    return out


def moves_in_turns(x, binary, floor_argv, shim):
    """Highlight moves in our pull-down and the floor's, both windows open, TURNS batches of
    TURN_MOVES keys taken in turns, the order reversed every other batch: the machine's
    moods fall on both alike. Each figure is the median of its batches' means per move, with
    the lowest and highest batch."""
    o = Window(x, [binary], "^Daltrove$", shim)
    f = None
    try:
        past_title(o)
        f = Window(x, floor_argv, "^floor$", shim)
        f.wait_presents(1, 30)
        batches = {"ours": [], "floor": []}
        for turn in range(TURNS):
            order = [("ours", o), ("floor", f)]
            for name, w in order if turn % 2 == 0 else order[::-1]:
                w.focus()
                w.quiet(0.2)
                a = w.snapshot()
                for _ in range(TURN_MOVES):
                    w.press_answered("Down")
                w.quiet(0.2)
                batches[name].append(per_key(a, w.snapshot(), TURN_MOVES))
        f.focus()
        f.key("Escape")
        f.end()
        o.focus()
        o.key("Escape", "Escape", "Escape", delay_ms=200)
        o.end()
    except BaseException:
        o.stop()
        if f is not None:
            f.stop()
        raise

    def summary(figures):
        out = {k: statistics.median(b[k] for b in figures) for k in figures[0]}
        out["cpu_ms_low"] = min(b["cpu_ms"] for b in figures)
        out["cpu_ms_high"] = max(b["cpu_ms"] for b in figures)
        return out
    return {name: summary(figures) for name, figures in batches.items()}


def floor(x, argv, shim):
    """Keys typed into the floor as into our field, and its memory."""
    w = Window(x, argv, "^floor$", shim)
    try:
        w.wait_presents(1, 30)
        w.quiet(0.3)
        out = w.memory()
        idle = idle_rate(w, 2.0)
        out["type"] = typed(w, idle)
        w.key("Escape")
        w.end()
    except BaseException:
        w.stop()
        raise
    return out


def startup(x, argv, name, shim):
    """From just before the start to the first present, in seconds."""
    w = Window(x, argv, name, shim)
    try:
        w.wait_presents(1, 30)
        return (w.counters.read()["first_ns"] - w.started_ns) / 1e9
    finally:
        w.stop()


# ---- Instructions per key: two sessions under callgrind that differ by the keys ----------


def callgrind_total(path):
    with open(path) as f:
        for line in f:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    return None


def counted(x, argv, name, shim, script):
    folder = tempfile.mkdtemp()
    out = os.path.join(folder, "callgrind")
    wrap = ["valgrind", "--tool=callgrind", "-q", "--callgrind-out-file=" + out]
    w = Window(x, argv, name, shim, wrap)
    try:
        w.wait_presents(1, 180)
        script(w)
        w.end(timeout=180)
        return callgrind_total(out)
    except BaseException:
        w.stop()
        raise
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def our_script(moves, digits):
    """Past the title, the pull-down and moves in it, the field and digits typed
    COUNTED_DELAY_MS apart (the time of the digits not typed waited all the same, so that
    the field's blinking cursor costs both sessions alike), then the end."""
    def play(w):
        first = w.counters.read()["first_ns"] / 1e9
        time.sleep(max(0.0, first + PAST_TITLE_GUARD_S + 1.0 - time.monotonic()))
        w.press_answered("space", 60)
        w.quiet(1.0)
        w.key("Return")
        w.quiet(1.0)
        for _ in range(moves):
            w.press_answered("Down", 60)
        w.key("Return")
        w.quiet(1.0)
        w.key("Return")
        time.sleep(2.0)
        for ch in "123456789012"[:digits]:
            w.key(ch)
            time.sleep(COUNTED_DELAY_MS / 1000)
        time.sleep((FIELD_TAKES - digits) * COUNTED_DELAY_MS / 1000 + 2.0)
        w.key("Escape", "Escape", "Escape", "Escape", delay_ms=1000)
    return play


def floor_script(moves, digits):
    def play(w):
        w.quiet(1.0)
        for _ in range(moves + digits):
            w.press_answered("Down", 60)
        w.key("Escape")
    return play


def instructions(x, window, floor_argv, shim):
    typed_more = FIELD_TAKES - 1
    base = counted(x, [window], "^Daltrove$", shim, our_script(10, 1))
    moves = counted(x, [window], "^Daltrove$", shim, our_script(10 + EXTRA_KEYS, 1))
    digits = counted(x, [window], "^Daltrove$", shim, our_script(10, FIELD_TAKES))
    f0 = counted(x, floor_argv, "^floor$", shim, floor_script(10, 0))
    f1 = counted(x, floor_argv, "^floor$", shim, floor_script(10 + EXTRA_KEYS, 0))
    return {"ours": {"move": (moves - base) / EXTRA_KEYS, "type": (digits - base) / typed_more},
            "floor": {"move": (f1 - f0) / EXTRA_KEYS, "type": (f1 - f0) / EXTRA_KEYS}}


def measure(window, floors, scale, counts=True):
    """The window host's and the floor's figures, or None with a reason."""
    for tool in ["Xvfb", "xdotool"] + (["valgrind"] if counts else []):
        if shutil.which(tool) is None:
            return None, "%s is not installed" % tool
    shim = os.path.join(floors, "present_count.so")
    floor_binary = os.path.join(floors, "sdl_floor")
    for path in [shim, floor_binary]:
        if not os.path.exists(path):
            return None, "%s is not built" % path
    floor_argv = [floor_binary, str(scale)]
    x = Xvfb(SCREENS[scale])
    try:
        res = {"ours": ours(x, window, shim), "floor": floor(x, floor_argv, shim),
               "moves": moves_in_turns(x, window, floor_argv, shim),
               "changed": ours(x, window, shim, changed=True),
               "startup": {"ours": [], "floor": []}, "scale": scale}
        for _ in range(STARTS):
            res["startup"]["ours"].append(startup(x, [window], "^Daltrove$", shim))
            res["startup"]["floor"].append(startup(x, floor_argv, "^floor$", shim))
        if counts:
            res["instructions"] = instructions(x, window, floor_argv, shim)
    finally:
        x.close()
    return res, None


def rows(res):
    """(figure, window host, floor, ratio) rows for the table."""
    def ratio(o, p):
        if o is None or p is None:
            return "—"
        if p == 0:
            return "both 0" if o == 0 else "floor 0"
        return "%.2f" % (o / p)

    def row(name, o, p, form):
        out.append((name, form(o) if o is not None else "—", form(p) if p is not None else "—",
                    ratio(o, p)))

    out = []
    o = dict(res["ours"], move=res["moves"]["ours"])
    f = dict(res["floor"], move=res["moves"]["floor"])
    counts = res.get("instructions") or {}
    for kind, label in [("move", "highlight move"), ("type", "typed character")]:
        less = " (less the blink's own)" if kind == "type" else ""
        turns = ""
        if kind == "move":
            turns = " (%d batches of %d in turns, median)" % (TURNS, TURN_MOVES)
        row("processor time per %s%s%s" % (label, less, turns), o[kind]["cpu_ms"],
            f[kind]["cpu_ms"], lambda v: "%.3f ms" % v)
        if kind == "move":
            out.append(("  lowest and highest batch",
                        "%.3f–%.3f ms" % (o["move"]["cpu_ms_low"], o["move"]["cpu_ms_high"]),
                        "%.3f–%.3f ms" % (f["move"]["cpu_ms_low"], f["move"]["cpu_ms_high"]),
                        ""))
        row("instructions per %s" % label, counts.get("ours", {}).get(kind),
            counts.get("floor", {}).get(kind), lambda v: "%.0f" % v)
        row("pixels presented per %s%s" % (label, less), o[kind]["pixels"], f[kind]["pixels"],
            lambda v: "%.0f" % v)
        if kind == "move":
            c = res["changed"]
            out.append(("  pixels presented per move beside the pixels it changed",
                         "%.0f" % c["sent"], "changed: %.0f" % c["changed"],
                         ratio(c["sent"], c["changed"])))
    so, sf = res["startup"]["ours"], res["startup"]["floor"]
    row("start-up to the first frame, median of %d" % len(so), statistics.median(so),
        statistics.median(sf), lambda v: "%.1f ms" % (v * 1e3))
    row("peak resident memory (VmHWM)", o.get("vm_hwm_kb"), f.get("vm_hwm_kb"),
        lambda v: "%d KiB" % v)
    row("proportional set size (Pss)", o.get("pss_kb"), f.get("pss_kb"), lambda v: "%d KiB" % v)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--window", required=True, help="the daltrove-window executable")
    ap.add_argument("--floors", required=True, help="where sdl_floor and present_count.so are")
    ap.add_argument("--no-counts", action="store_true", help="skip callgrind")
    ap.add_argument("--scale", type=int, choices=sorted(SCREENS), default=1,
                    help="the window's whole multiple of the picture")
    args = ap.parse_args()
    res, why = measure(os.path.abspath(args.window), os.path.abspath(args.floors), args.scale,
                       not args.no_counts)
    if res is None:
        sys.exit("window_keys: " + why)
    for r in rows(res):
        print("| " + " | ".join(r) + " |")


if __name__ == "__main__":
    main()
