"""The benchmark run: the same scripted sessions for Daltrove and for Debian's dialog in one
pseudo-terminal of 80x25 (TERM=xterm-256color), the toolkit micro-benchmarks, and one
table of figures side by side. Every figure is read as a ratio within the run.

    python3 bench/bench.py --ours build-bench/daltrove --micro build-bench/bench/toolkit_bench
"""

import argparse
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import ptydrive  # noqa: E402
import window_idle  # noqa: E402
from ptydrive import Pty  # noqa: E402

IDLE_S = 10.0
TITLE_GUARD_S = 3.5  # keys in the title box's first 3 s are thrown away
MOVES = 20

# The values typed into the conversion dialog, each followed by Enter.
VALUES = ["12", "3.5", "100", "0.25", "7"]

# dialog's menu: eleven items, so that ten steps down and ten up move the highlight 20
# times without scrolling, like the twenty steps round our ten-item pull-down.
DIALOG_ITEMS = [
    "Mil <-> micron", "Inch <-> mm", "Inch <-> cm", "Foot <-> metre", "Yard <-> metre",
    "Chain <-> metre", "Furlong <-> km", "Mile <-> km", "Nautical mile <-> km",
    "League <-> km", "Fathom <-> metre",
]


def dialog_argv():
    argv = ["dialog", "--menu", "Choose a unit pair", "20", "60", str(len(DIALOG_ITEMS))]
    for n, label in enumerate(DIALOG_ITEMS, 1):
        argv += [str(n), label]
    return argv


def title_shown(screen):
    return "Daltrove" in screen.text(10)


def dialog_shown(screen):
    return screen.contains(DIALOG_ITEMS[-1]) and screen.contains("Cancel")


class SessionError(Exception):
    pass


def expect(p, text, where):
    """Stops the run unless the screen shows text: a figure of the wrong screen is worse
    than none."""
    if not p.screen.contains(text):
        rows = "\n".join(p.screen.text(r) for r in range(p.screen.rows))
        p.kill()
        raise SessionError("%s: %r is not on the screen:\n%s" % (where, text, rows))


def start(argv, predicate, settle):
    p = Pty(argv, settle=settle)
    burst = p.wait_for(predicate, timeout=10.0)
    if burst is None:
        p.kill()
        rows = "\n".join(p.screen.text(r) for r in range(p.screen.rows))
        raise SessionError("%s drew no first frame; the screen:\n%s" % (argv[0], rows))
    return p, burst.last_at - p.started_at


def sleep_until(p, at):
    if now() < at:
        p.drain(at - now())


def now():
    return time.monotonic()


# ---- Sessions ----------------------------------------------------------------------


def our_session(ours, settle):
    """Start, skip the title, open a pull-down, move the highlight 20 times, open a
    dialog, convert 5 values, help and back, Esc; the keys' records and the figures."""
    p, startup = start([ours], title_shown, settle)
    sleep_until(p, p.started_at + TITLE_GUARD_S)
    keys = []

    def press(name, group):
        record = p.press(name)
        record["group"] = group
        keys.append(record)

    press("Space", "skip title")
    expect(p, "Fuel use", "after the title")
    press("Enter", "open pull-down")
    for _ in range(MOVES):
        press("Down", "move")
    press("Enter", "open dialog")
    press("Enter", "direction")
    expect(p, "Enter the value to convert.", "the dialog")
    for value in VALUES:
        for ch in value:
            press(ch, "type")
        press("Enter", "convert")
        expect(p, value.lstrip("0") + " ", "a conversion")
    press("F1", "help")
    expect(p, "Navigate the menus", "help")
    press("Esc", "help back")
    press("Esc", "close dialog")
    press("Esc", "close pull-down")
    hwm = p.vm_hwm_kb()
    press("Esc", "end")
    status = p.finish()
    return {"keys": keys, "startup_s": startup, "vm_hwm_kb": hwm, "status": status,
            "colour_forms": sorted(p.screen.colour_forms), "unknown": p.screen.unknown}


def dialog_session(settle):
    p, startup = start(dialog_argv(), dialog_shown, settle)
    keys = []
    for name in ["Down"] * (MOVES // 2) + ["Up"] * (MOVES // 2):
        record = p.press(name)
        record["group"] = "move"
        keys.append(record)
    hwm = p.vm_hwm_kb()
    record = p.press("Esc", first_timeout=3.0)  # ncurses waits ESCDELAY for more bytes
    record["group"] = "end"
    keys.append(record)
    status = p.finish()
    return {"keys": keys, "startup_s": startup, "vm_hwm_kb": hwm, "status": status,
            "colour_forms": sorted(p.screen.colour_forms), "unknown": p.screen.unknown}


def our_idle(ours, settle):
    """Processor time over IDLE_S of waiting in the title box, the bar, the help screen,
    the About screen and the entry field."""
    p, _ = start([ours], title_shown, settle)
    out = {"title box": p.idle(IDLE_S)}
    p.press("Space")
    expect(p, "Fuel use", "the bar")
    out["bar"] = p.idle(IDLE_S)
    p.press("F1")
    expect(p, "Navigate the menus", "help")
    out["help"] = p.idle(IDLE_S)
    p.press("F1")
    expect(p, "Daltrove v1.12c", "About")
    out["About"] = p.idle(IDLE_S)
    p.press("Esc")
    p.press("Enter")
    p.press("Enter")
    p.press("Enter")
    expect(p, "Enter the value to convert.", "the field")
    out["field"] = p.idle(IDLE_S)
    for _ in range(3):
        p.press("Esc")
    p.finish()
    return out


def dialog_idle(settle):
    p, _ = start(dialog_argv(), dialog_shown, settle)
    out = {"menu": p.idle(IDLE_S)}
    p.press("Esc")
    p.finish()
    return out


def stripped_size(path):
    """The bytes of the executable without its symbols (Debian ships dialog stripped)."""
    out = os.path.join(tempfile.mkdtemp(), "stripped")
    try:
        subprocess.run(["strip", "-o", out, path], check=True, capture_output=True)
        return os.path.getsize(out)
    except (OSError, subprocess.CalledProcessError):
        return os.path.getsize(path)
    finally:
        shutil.rmtree(os.path.dirname(out), ignore_errors=True)


# ---- Micro-benchmarks --------------------------------------------------------------


def micro(binary, min_time):
    out_file = os.path.join(os.path.dirname(os.path.abspath(binary)), "toolkit_bench.json")
    run = subprocess.run([binary, "--benchmark_out=" + out_file, "--benchmark_out_format=json",
                          "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                          "--benchmark_min_time=%g" % min_time], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("bench: %s failed:\n%s%s" % (binary, run.stdout, run.stderr))
    with open(out_file) as f:
        data = json.load(f)
    medians = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
            medians[b["run_name"]] = b["real_time"] * scale
    return medians


# ---- The table ---------------------------------------------------------------------


def mean(xs):
    return statistics.fmean(xs) if xs else None


def median(xs):
    return statistics.median(xs) if xs else None


def p99(xs):
    if not xs:
        return None
    if len(xs) == 1:
        return xs[0]
    return statistics.quantiles(xs, n=100, method="inclusive")[98]


def fmt(value, unit):
    if value is None:
        return "—"
    if unit == "ms":
        return "%.2f ms" % (value * 1e3) if value < 0.1 else "%.0f ms" % (value * 1e3)
    if unit == "cpu":
        return "%.1f ms" % value
    if unit == "B":
        return "%.0f B" % value
    if unit == "x":
        return "%.2f" % value
    if unit == "KiB":
        return "%.0f KiB" % value
    if unit == "ns":
        return "%.0f ns" % value if value >= 100 else "%.1f ns" % value
    if unit == "n":
        return "%.0f" % value
    return str(value)


def ratio(ours, peer):
    if ours is None or peer is None:
        return "—"
    if peer == 0:
        return "both 0" if ours == 0 else "peer 0"
    return "%.2f" % (ours / peer)


def key_figures(sessions, group=None):
    """The figures of one group of keys, or of every key but the one that ends the program
    (it leaves the alternate screen, so its cells say nothing of the renderer, and for
    dialog it waits out ncurses' Esc delay)."""
    keys = [k for s in sessions for k in s["keys"]
            if k["group"] == group or (group is None and k["group"] != "end")]
    lat = [k["latency_s"] for k in keys if k["latency_s"] is not None]
    written = sum(k["bytes"] for k in keys)
    least = sum(k["least_bytes"] for k in keys)
    return {
        "n": len(keys),
        "bytes": mean([k["bytes"] for k in keys]),
        "least": mean([k["least_bytes"] for k in keys]),
        "cells": mean([k["changed_cells"] for k in keys]),
        "over_least": written / least if least else None,
        "lat_median": median(lat),
        "lat_p99": p99(lat),
    }


def build_rows(res):
    rows = []

    def row(name, ours, peer, unit, peer_label=None):
        rows.append((name, fmt(ours, unit), peer_label or fmt(peer, unit), ratio(ours, peer)))

    ours_s = res.get("ours_sessions") or []
    peer_s = res["dialog_sessions"]
    om = key_figures(ours_s, "move") if ours_s else {}
    pm = key_figures(peer_s, "move")
    oa = key_figures(ours_s) if ours_s else {}
    row("bytes per key, highlight move (%d moves)" % MOVES, om.get("bytes"), pm["bytes"], "B")
    row("least bytes per key, highlight move (model)", om.get("least"), pm["least"], "B")
    row("written / least, highlight move", om.get("over_least"), pm["over_least"], "x")
    row("cells changed per key, highlight move", om.get("cells"), pm["cells"], "n")
    row("bytes per key, whole session (%d keys)" % (oa.get("n", 0) // max(1, len(ours_s))),
        oa.get("bytes"), None, "B")
    row("written / least, whole session", oa.get("over_least"), None, "x")
    row("latency median, highlight move", om.get("lat_median"), pm["lat_median"], "ms")
    row("latency p99, highlight move", om.get("lat_p99"), pm["lat_p99"], "ms")
    row("latency median, whole session (dialog: its moves)", oa.get("lat_median"),
        pm["lat_median"], "ms")
    row("latency p99, whole session (dialog: its moves)", oa.get("lat_p99"), pm["lat_p99"], "ms")
    plain = [k["latency_s"] for s in ours_s for k in s["keys"]
             if k["key"] not in ("Esc", "F1") and k["latency_s"] is not None]
    row("latency p99, session keys but F1 and Esc (dialog: its moves)", p99(plain),
        pm["lat_p99"], "ms")
    esc_o = [k["latency_s"] for s in ours_s for k in s["keys"]
             if k["key"] == "Esc" and k["latency_s"] is not None]
    esc_p = [k["latency_s"] for s in peer_s for k in s["keys"]
             if k["key"] == "Esc" and k["latency_s"] is not None]
    row("latency median, a lone Esc", median(esc_o), median(esc_p), "ms")
    idle_o = res.get("ours_idle") or {}
    idle_p = res["dialog_idle"]["menu"]
    for place in ["bar", "title box", "help", "About", "field"]:
        o = idle_o.get(place)
        row("idle CPU over %.0f s, %s (dialog: menu)" % (IDLE_S, place),
            o and o["cpu_ms"], idle_p["cpu_ms"], "cpu")
    for place in ["bar", "title box", "field"]:
        o = idle_o.get(place)
        row("idle wake-ups over %.0f s, %s (dialog: menu)" % (IDLE_S, place),
            o and o["wakeups"], idle_p["wakeups"], "n")
    row("start-up to first complete frame (median)",
        median([s["startup_s"] for s in ours_s]),
        median([s["startup_s"] for s in peer_s]), "ms")
    row("peak resident memory (VmHWM)",
        max((s["vm_hwm_kb"] or 0) for s in ours_s) if ours_s else None,
        max((s["vm_hwm_kb"] or 0) for s in peer_s), "KiB")
    row("executable size, stripped (shared libraries not counted)",
        res.get("ours_size") and res["ours_size"] / 1024, res["dialog_size"] / 1024, "KiB")
    micro_res = res.get("micro") or {}
    base = micro_res.get("CopyScreen")
    for name, label in [
        ("WriteAtText/chars:10/snow:0", "WriteAt, 10 cells"),
        ("WriteAtText/chars:80/snow:0", "WriteAt, 80 cells"),
        ("WriteAtText/chars:80/snow:1", "WriteAt, 80 cells, CGA snow wait"),
        ("SaveRestoreScreen", "SaveBlock + RestoreBlock, full screen"),
        ("OpenCloseWindow", "OpenWindow + CloseWindow, dialog box"),
        ("MenuCycle", "menu cycle: build, show, Down, Enter, end"),
        ("FormatNumber", "FormatNumber"),
        ("ParseNumber", "ParseNumber"),
        ("RenderFullFrame", "renderer diff, full frame"),
        ("RenderOneCell", "renderer diff, one changed cell"),
    ]:
        if name in micro_res:
            row(label, micro_res[name], base, "ns", peer_label="copy 4000 B: " + fmt(base, "ns"))
    return rows


def print_table(rows, out, header=None):
    header = header or HEADER
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(4)]

    def line(r):
        return "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"

    print(line(header), file=out)
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|", file=out)
    for r in rows:
        print(line(r), file=out)


HEADER = ("figure", "ours", "peer (dialog)", "ratio")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--ours", help="the daltrove executable")
    ap.add_argument("--micro", help="the toolkit_bench executable")
    ap.add_argument("--repeat", type=int, default=3, help="key sessions per program")
    ap.add_argument("--settle-ms", type=float, default=50.0, help="quiet time ending a frame")
    ap.add_argument("--micro-min-time", type=float, default=0.2)
    ap.add_argument("--no-idle", action="store_true", help="skip the idle measurements")
    ap.add_argument("--window", help="the daltrove-window executable: its idle rows on Xvfb")
    ap.add_argument("--json", help="write every measurement here")
    args = ap.parse_args()
    settle = args.settle_ms / 1000.0
    if shutil.which("dialog") is None:
        sys.exit("bench: dialog is not installed (make bench installs it)")
    ours = args.ours if args.ours and os.access(args.ours, os.X_OK) else None
    res = {"term": ptydrive.TERM, "size": "%dx%d" % (ptydrive.COLUMNS, ptydrive.ROWS),
           "settle_ms": args.settle_ms, "machine": platform.machine(),
           "cpus": os.cpu_count(), "notes": []}
    if ours is None:
        res["notes"].append("our program was not found (%s): its column is empty" % args.ours)

    # The sessions take turns, so that whatever else the machine does falls on both.
    res["load_before"] = os.getloadavg()
    res["dialog_sessions"] = []
    res["ours_sessions"] = []
    for _ in range(args.repeat):
        res["dialog_sessions"].append(dialog_session(settle))
        if ours and "ours_failed" not in res:
            try:
                res["ours_sessions"].append(our_session(ours, settle))
            except SessionError as e:
                res["ours_failed"] = True
                res["notes"].append("our session failed: %s" % e)
    if not args.no_idle:
        res["dialog_idle"] = dialog_idle(settle)
        if ours:
            try:
                res["ours_idle"] = our_idle(ours, settle)
            except SessionError as e:
                res["notes"].append("our idle run failed: %s" % e)
    else:
        zero = {"cpu_ms": None, "wakeups": None}
        res["dialog_idle"] = {"menu": zero}
    res["dialog_size"] = stripped_size(shutil.which("dialog"))
    if ours:
        res["ours_size"] = stripped_size(ours)
    if args.micro:
        res["micro"] = micro(args.micro, args.micro_min_time)
    if args.window and not args.no_idle:
        res["window_idle"], why = window_idle.measure(os.path.abspath(args.window))
        if why:
            res["notes"].append("the window host was not measured: " + why)

    for name in ["ours_sessions", "dialog_sessions"]:
        for s in res.get(name) or []:
            if s["unknown"]:
                res["notes"].append("%s: sequences the emulator did not know: %s"
                                    % (name.split("_")[0], s["unknown"]))
    res["load_after"] = os.getloadavg()
    forms = {name: sorted({f for s in res.get(name + "_sessions") or [] for f in s["colour_forms"]})
             for name in ["ours", "dialog"]}
    print()
    print("Terminal %s, %s, TERM=%s, COLORTERM unset; colours written: ours %s, dialog %s; "
          "end of frame = %.0f ms of quiet; %d key sessions each, taking turns; %d CPUs, "
          "load %.1f before, %.1f after"
          % (res["size"], "LANG=C.UTF-8", res["term"], "/".join(forms["ours"]) or "—",
             "/".join(forms["dialog"]) or "—", args.settle_ms, args.repeat, res["cpus"],
             res["load_before"][0], res["load_after"][0]))
    print("ratio = ours / peer; lower is better in every row. Micro-benchmarks: median of 3,"
          " peer = a plain copy of one 4000-byte screen in the same run.")
    print()
    print_table(build_rows(res), sys.stdout)
    if res.get("window_idle"):
        print()
        print("The window host on Xvfb 1600x1200 (window 1440x800), beside xterm in the same X "
              "server; ratio = window host / xterm.")
        print()
        print_table(window_idle.rows(res["window_idle"]), sys.stdout,
                    ("figure", "window host", "peer (xterm)", "ratio"))
    for note in res["notes"]:
        print("note:", note)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(res, f, indent=1, default=str)


if __name__ == "__main__":
    main()
