"""Idle processor time of the window host, measured on Xvfb beside xterm in the same run:
the window waits on the category bar (nothing blinks) and in the entry field (the
cursor blinks, 8 frames on and 8 off), xterm waits with a steady and with a blinking
cursor. Keys are typed with xdotool; the figures are the kernel's run time and context
switches of all the program's threads over the window (ptydriver.process_cpu).

    python3 bench/window_idle.py --window build-bench/daltrove-window
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))

from programfacts import CURSOR_PHASE_S, PAST_TITLE_GUARD_S  # noqa: E402
from ptydriver import process_cpu  # noqa: E402

IDLE_S = 10.0
SETTLE_S = 0.5


class Xvfb:
    def __init__(self, screen="1600x1200x24"):
        read, write = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                      screen, "-nolisten", "tcp"],
                                     pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("SDL_VIDEODRIVER", None)

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True,
                              text=True, timeout=20).stdout.strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def idle(pid, seconds=IDLE_S):
    ns0, _, sw0 = process_cpu(pid)
    t0 = time.monotonic()
    time.sleep(seconds)
    ns1, _, sw1 = process_cpu(pid)
    elapsed = time.monotonic() - t0
    cpu_ms = (ns1 - ns0) / 1e6
    return {"seconds": elapsed, "cpu_ms": cpu_ms, "percent": 100.0 * cpu_ms / (elapsed * 1000),
            "wakeups": sw1 - sw0}


def start(x, argv, name):
    proc = subprocess.Popen(argv, env=x.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    window = x.xdotool("search", "--sync", "--limit", "1", "--name", name)
    x.xdotool("windowfocus", "--sync", window)
    return proc, window


def ours(x, binary):
    proc, _ = start(x, [binary], "^Daltrove$")
    started = time.monotonic()
    time.sleep(max(0.0, started + PAST_TITLE_GUARD_S - time.monotonic()))
    x.xdotool("key", "space")
    time.sleep(SETTLE_S)
    out = {"bar": idle(proc.pid)}
    x.xdotool("key", "--delay", "200", "Return", "Return", "Return")
    time.sleep(SETTLE_S)
    out["field"] = idle(proc.pid)
    x.xdotool("key", "--delay", "200", "Escape", "Escape", "Escape")
    proc.wait(timeout=10)
    return out


def xterm(x, blink):
    argv = ["xterm", "-title", "idle-xterm", "-xrm", "XTerm*cursorBlink: %s" % blink, "-e",
            "sleep", "60"]
    proc, _ = start(x, argv, "^idle-xterm$")
    time.sleep(SETTLE_S)
    result = idle(proc.pid)
    proc.terminate()
    proc.wait()
    return result


def measure(binary):
    """The window host's and xterm's idle figures, or None with a reason."""
    for tool in ["Xvfb", "xdotool", "xterm"]:
        if shutil.which(tool) is None:
            return None, "%s is not installed" % tool
    x = Xvfb()
    try:
        res = {"ours": ours(x, binary), "xterm steady": xterm(x, "false"),
               "xterm blinking": xterm(x, "true")}
    finally:
        x.close()
    return res, None


def rows(res):
    """(figure, ours, peer, ratio) rows for the table."""
    def ratio(o, p):
        if p == 0:
            return "both 0" if o == 0 else "peer 0"
        return "%.2f" % (o / p)

    out = []
    for place, peer, label in [("bar", "xterm steady", "steady cursor"),
                               ("field", "xterm blinking", "blinking cursor")]:
        o = res["ours"][place]
        p = res[peer]
        out.append(("idle CPU over %.0f s, %s (xterm: %s)" % (IDLE_S, place, label),
                    "%.1f ms" % o["cpu_ms"], "%.1f ms" % p["cpu_ms"], ratio(o["cpu_ms"], p["cpu_ms"])))
        out.append(("  of one core", "%.3f %%" % o["percent"], "%.3f %%" % p["percent"],
                    ratio(o["percent"], p["percent"])))
        out.append(("idle wake-ups over %.0f s, %s (xterm: %s)" % (IDLE_S, place, label),
                    "%d" % o["wakeups"], "%d" % p["wakeups"], ratio(o["wakeups"], p["wakeups"])))
    changes = res["ours"]["field"]["seconds"] / CURSOR_PHASE_S
    o = res["ours"]["field"]["wakeups"]
    out.append(("  field: wake-ups per cursor phase change (%.0f changes)" % changes,
                "%.2f" % (o / changes), "—", "—"))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--window", required=True, help="the daltrove-window executable")
    args = ap.parse_args()
    res, why = measure(os.path.abspath(args.window))
    if res is None:
        sys.exit("window_idle: " + why)
    for r in rows(res):
        print("| " + " | ".join(r) + " |")


if __name__ == "__main__":
    main()
