"""The benchmark run: the same scripted sessions for Daltrove and for Debian's dialog in one
pseudo-terminal of 80x25, in three colour forms, beside the floors of the same run (a key
echo and a static program that opens the terminal); the counts of system calls and
instructions per key; the idle waits; the toolkit micro-benchmarks; and tables of figures
side by side. Every figure is read as a ratio within the run.

    python3 bench/bench.py --ours build-bench/daltrove --micro build-bench/bench/toolkit_bench \
        --floors build-bench/bench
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
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))

import ptydriver  # noqa: E402
import window_idle  # noqa: E402
import window_keys  # noqa: E402
from programfacts import PAST_TITLE_GUARD_S  # noqa: E402
from ptydriver import Pty  # noqa: E402
from vtmodel import Screen, strict_update_bytes  # noqa: E402

IDLE_S = 10.0
MOVES = 20
LATENCY_KEYS = 500  # samples per kind of key
LATENCY_SETTLE_S = 0.015  # every answer here is one write: a shorter quiet ends it
STARTS = 15
EXTRA_KEYS = 20  # the keys by which two counted sessions differ

# The colour forms compared: the terminal each program is told it is in.
FORMS = [
    ("16", {"TERM": "xterm-16color"}),
    ("256", {"TERM": "xterm-256color"}),
    ("rgb", {"TERM": "xterm-256color", "COLORTERM": "truecolor"}),
]
MAIN_FORM = "256"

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


def dialog_input_argv():
    return ["dialog", "--inputbox", "Enter the value to convert.", "8", "40"]


def title_shown(screen):
    return "Daltrove" in screen.line(10)


def dialog_shown(screen):
    return screen.contains(DIALOG_ITEMS[-1]) and screen.contains("Cancel")


def input_shown(screen):
    return screen.contains("Enter the value") and screen.contains("Cancel")


def moves(n):
    """n highlight moves for dialog's menu: down ten, up ten, and so on."""
    return [("Down" if (i // 10) % 2 == 0 else "Up") for i in range(n)]


class SessionError(Exception):
    pass


def expect(p, text, where):
    """Stops the run unless the screen shows text: a figure of the wrong screen is worse
    than none."""
    if not p.screen.contains(text):
        rows = p.screen.text()
        p.kill()
        raise SessionError("%s: %r is not on the screen:\n%s" % (where, text, rows))


def start(argv, predicate, settle, env=None, timeout=10.0):
    """Starts a program and waits for its first frame; gives the Pty and that frame's
    bytes and strict limit."""
    p = Pty(argv, settle=settle, env=env)
    blank = Screen(p.screen.columns, p.screen.rows).snapshot()
    burst = p.wait_frame(predicate, timeout=timeout)
    if burst is None:
        p.kill()
        rows = p.screen.text()
        raise SessionError("%s drew no first frame; the screen:\n%s" % (argv[0], rows))
    strict = strict_update_bytes(blank, p.screen.snapshot(), p.screen.repeats)
    first = {"key": "start", "group": "full repaint", "bytes": p.total_bytes,
             "strict_bytes": strict, "latency_s": None}
    return p, first


def sleep_until(p, at):
    if now() < at:
        p.drain(at - now())


def now():
    return time.monotonic()


def into_field(p):
    """From the bar: the Length pull-down, its first pair, Imperial to Metric."""
    for key in ["Enter", "Enter", "Enter"]:
        p.press(key)
    expect(p, "Enter the value to convert.", "the field")


# ---- Sessions: bytes per key --------------------------------------------------------


def our_session(ours, settle, env, steps=False):
    """Start, skip the title, open a pull-down, move the highlight 20 times, open a
    dialog, convert 5 values, help and back, Esc; the keys' records and the figures."""
    p, first = start([ours], title_shown, settle, env)
    sleep_until(p, p.started_at + PAST_TITLE_GUARD_S)
    keys = [first]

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
    help_steps = help_wakeups = None
    if steps:
        woken = p.wakeups()[0]
        help_steps = p.press_steps("F1")
        help_wakeups = p.wakeups()[0] - woken
    else:
        press("F1", "help")
    expect(p, "Navigate the menus", "help")
    press("Esc", "help back")
    press("Esc", "close dialog")
    press("Esc", "close pull-down")
    hwm, pss = p.vm_hwm_kb(), p.pss_kb()
    press("Esc", "end")
    status = p.finish()
    return {"keys": keys, "vm_hwm_kb": hwm, "pss_kb": pss, "status": status,
            "help_steps": help_steps, "help_wakeups": help_wakeups,
            "colour_forms": sorted(p.screen.colour_forms),
            "unknown": p.screen.unknown}


def dialog_session(settle, env):
    """The menu: its first frame, 20 moves, Esc; then the input box: its first frame and
    ten typed characters."""
    p, first = start(dialog_argv(), dialog_shown, settle, env)
    keys = [first]
    for name in moves(MOVES):
        record = p.press(name)
        record["group"] = "move"
        keys.append(record)
    hwm, pss = p.vm_hwm_kb(), p.pss_kb()
    record = p.press("Esc", first_timeout=3.0)  # ncurses waits ESCDELAY for more bytes
    record["group"] = "end"
    keys.append(record)
    status = p.finish()
    forms = set(p.screen.colour_forms)
    unknown = dict(p.screen.unknown)
    p, _ = start(dialog_input_argv(), input_shown, settle, env)
    for ch in "1234567890":
        record = p.press(ch)
        record["group"] = "type"
        keys.append(record)
    p.press("Esc", first_timeout=3.0)
    p.finish()
    forms |= p.screen.colour_forms
    return {"keys": keys, "vm_hwm_kb": hwm, "pss_kb": pss, "status": status,
            "colour_forms": sorted(forms), "unknown": unknown}


# ---- Latency above the floor, taken in turns ------------------------------------------


def typing(n):
    """n characters typed, each ten followed by ten BackSpaces: the field never fills."""
    keys = []
    while sum(1 for k in keys if k != "BackSpace") < n:
        keys += list("1234567890") + ["BackSpace"] * 10
    return keys


def in_turns(players, keys):
    """Types keys[name][i] at players[name] for each i, all the players' i-th keys in one
    round, the order of the players turning round from one round to the next so that none
    always goes first; each key is answered before the next is typed. Gives each player's
    latencies, None where no answer came."""
    names = list(players)
    out = {name: [] for name in names}
    for i in range(len(keys[names[0]])):
        for k in range(len(names)):
            name = names[(i + k) % len(names)]
            record = players[name].press(keys[name][i], model=False)
            out[name].append(record["latency_s"])
    return out


def latency(ours, echo):
    """Our program in its pull-down and then its entry field, dialog in its menu and then
    its input box and the key echo, taking turns key by key: LATENCY_KEYS highlight moves
    each, then LATENCY_KEYS typed characters each (with the BackSpaces that keep the fields
    from filling, typed in turns too and not counted)."""
    settle = LATENCY_SETTLE_S
    floor, _ = start([echo], lambda s: s.contains("ready"), settle)
    mine, _ = start([ours], title_shown, settle)
    peer, _ = start(dialog_argv(), dialog_shown, settle)
    sleep_until(mine, mine.started_at + PAST_TITLE_GUARD_S)
    mine.press("Space")
    expect(mine, "Fuel use", "after the title")
    mine.press("Enter")
    expect(mine, "Inch", "the pull-down")
    players = {"echo": floor, "ours": mine, "dialog": peer}
    move = in_turns(players, {"echo": ["Down"] * LATENCY_KEYS, "ours": ["Down"] * LATENCY_KEYS,
                              "dialog": moves(LATENCY_KEYS)})
    peer.press("Esc", first_timeout=3.0)
    peer.finish()
    peer, _ = start(dialog_input_argv(), input_shown, settle)
    mine.press("Enter")
    mine.press("Enter")
    expect(mine, "Enter the value to convert.", "the field")
    players["dialog"] = peer
    names = typing(LATENCY_KEYS)
    typed = in_turns(players, {name: names for name in players})
    peer.press("Esc", first_timeout=3.0)
    peer.finish()
    for _ in range(4):
        mine.press("Esc")
    mine.finish()
    floor.send(b"q")
    floor.finish()
    out = {}
    for name in players:
        out[name] = {"move": [t for t in move[name] if t is not None],
                     "type": [t for k, t in zip(names, typed[name])
                              if k != "BackSpace" and t is not None]}
    return out


# ---- System calls and instructions per key --------------------------------------------


def strace_calls(path):
    """The calls counted by strace -c, all system calls together."""
    total = 0
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 5 and parts[-1] != "total" and parts[3].isdigit():
                total += int(parts[3])
    return total


TOOLS = {
    # A counting run: its command and the reading of its result file.
    "syscalls": (lambda out: ["strace", "-f", "-c", "-o", out], strace_calls, 0.1),
    "instructions": (lambda out: ["valgrind", "--tool=callgrind", "-q",
                                  "--callgrind-out-file=" + out], window_keys.callgrind_total,
                     0.3),
}


def counted(tool, argv, predicate, script):
    """Runs argv under the tool, waits for its first frame, plays script(p) and gives the
    count."""
    wrap, read, settle = TOOLS[tool]
    out = os.path.join(tempfile.mkdtemp(), "count")
    try:
        p = Pty(wrap(out) + argv, settle=settle)
        if p.wait_frame(predicate, timeout=60.0) is None:
            p.kill()
            raise SessionError("%s under %s drew no first frame" % (argv[0], tool))
        script(p)
        p.finish(timeout=30.0)
        return read(out)
    finally:
        shutil.rmtree(os.path.dirname(out), ignore_errors=True)


def our_counts(ours, tool):
    """Per key, from sessions that differ only in EXTRA_KEYS moves or typed characters."""
    def script(n_moves, n_typed):
        def play(p):
            sleep_until(p, p.started_at + PAST_TITLE_GUARD_S + 1.0)
            for key in ["Space", "Enter"] + ["Down"] * n_moves + ["Enter", "Enter"]:
                p.press(key, first_timeout=5.0, model=False)
            for key in "1234567890"[:n_typed % 10] + "1" * (n_typed - n_typed % 10):
                p.press(key, first_timeout=5.0, model=False)
            for _ in range(4):
                p.press("Esc", first_timeout=5.0, model=False)
        return play
    base = counted(tool, [ours], title_shown, script(10, 1))
    more_moves = counted(tool, [ours], title_shown, script(10 + EXTRA_KEYS, 1))
    typed = max(1, min(EXTRA_KEYS, 11))  # the field takes twelve characters
    more_typed = counted(tool, [ours], title_shown, script(10, 1 + typed))
    return {"move": (more_moves - base) / EXTRA_KEYS, "type": (more_typed - base) / typed}


def dialog_counts(tool):
    def menu(n):
        def play(p):
            for key in moves(n):
                p.press(key, first_timeout=5.0, model=False)
            p.press("Esc", first_timeout=5.0, model=False)
        return play

    def inputbox(n):
        def play(p):
            for key in ("1234567890" * 4)[:n]:
                p.press(key, first_timeout=5.0, model=False)
            p.press("Esc", first_timeout=5.0, model=False)
        return play
    m0 = counted(tool, dialog_argv(), dialog_shown, menu(10))
    m1 = counted(tool, dialog_argv(), dialog_shown, menu(10 + EXTRA_KEYS))
    t0 = counted(tool, dialog_input_argv(), input_shown, inputbox(1))
    t1 = counted(tool, dialog_input_argv(), input_shown, inputbox(1 + EXTRA_KEYS))
    return {"move": (m1 - m0) / EXTRA_KEYS, "type": (t1 - t0) / EXTRA_KEYS}


# ---- Idle ---------------------------------------------------------------------------


def our_idle(ours, settle):
    """Processor time and wake-ups over IDLE_S of waiting on every screen that waits."""
    p, _ = start([ours], title_shown, settle)
    out = {"title box": p.idle(IDLE_S)}
    sleep_until(p, p.started_at + PAST_TITLE_GUARD_S)
    p.press("Space")
    expect(p, "Fuel use", "the bar")
    out["bar"] = p.idle(IDLE_S)
    p.press("Enter")
    expect(p, "Inch", "the pull-down")
    out["pull-down"] = p.idle(IDLE_S)
    p.press("Esc")
    p.press("F1")
    expect(p, "Navigate the menus", "help")
    out["help"] = p.idle(IDLE_S)
    p.press("F1")
    expect(p, "Daltrove v1.12c", "About")
    out["About"] = p.idle(IDLE_S)
    p.press("Esc")
    into_field(p)
    out["field"] = p.idle(IDLE_S)
    for ch in "999999999999":
        p.press(ch)
    p.press("Enter")
    p.press("F10")
    # It blinks: the text shows in one phase of two.
    p.wait_frame(lambda screen: screen.contains("Warning, last result too long"), timeout=1.0)
    expect(p, "Warning, last result too long", "the F10 warning")
    out["F10 warning (blinks)"] = p.idle(IDLE_S)
    for _ in range(5):
        p.press("Esc")
    p.finish()
    return out


def dialog_idle(settle):
    p, _ = start(dialog_argv(), dialog_shown, settle)
    out = {"menu": p.idle(IDLE_S)}
    p.press("Esc", first_timeout=3.0)
    p.finish()
    return out


# ---- Start-up -----------------------------------------------------------------------


def startup_once(argv, predicate, settle):
    """One start, to its first complete frame: a list of its seconds, empty when no such
    frame came."""
    seconds, p = ptydriver.startup(argv, predicate, settle=settle)
    p.close()
    return [] if seconds is None else [seconds]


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


# ---- The tables --------------------------------------------------------------------


def mean(xs):
    return statistics.fmean(xs) if xs else None


def median(xs):
    return statistics.median(xs) if xs else None


def p90(xs):
    if not xs:
        return None
    if len(xs) == 1:
        return xs[0]
    return statistics.quantiles(xs, n=10, method="inclusive")[8]


def above(fn, xs, floor):
    """fn of xs less fn of the floor's samples."""
    a, b = fn(xs), fn(floor)
    return a - b if a is not None and b is not None else None


def halves(xs):
    return xs[:len(xs) // 2], xs[len(xs) // 2:]


def fmt(value, unit):
    if value is None:
        return "—"
    if unit == "ms":
        return "%.3f ms" % (value * 1e3) if abs(value) < 0.01 else "%.1f ms" % (value * 1e3)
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
    if unit == "n1":
        return "%.1f" % value
    return str(value)


def ratio(ours, peer):
    if ours is None or peer is None:
        return "—"
    if peer == 0:
        return "both 0" if ours == 0 else "peer 0"
    return "%.2f" % (ours / peer)


def group_bytes(sessions, group):
    keys = [k for s in sessions for k in s["keys"] if k["group"] == group]
    written = sum(k["bytes"] for k in keys)
    strict = sum(k["strict_bytes"] for k in keys)
    return {"n": len(keys), "bytes": mean([k["bytes"] for k in keys]),
            "strict": mean([k["strict_bytes"] for k in keys]),
            "over": written / strict if strict else None}


def bytes_rows(res):
    rows = []
    for form, _ in FORMS:
        ours_s = res["bytes"][form]["ours"]
        peer_s = res["bytes"][form]["dialog"]
        for group, label in [("move", "highlight move"), ("type", "typed character"),
                             ("full repaint", "full repaint: first frame"),
                             ("skip title", "the bar after the title (ours only)")]:
            o = group_bytes(ours_s, group)
            d = group_bytes(peer_s, group) if group != "skip title" else {}
            rows.append(("%s: %s" % (form, label), fmt(o["bytes"], "B"), fmt(o["strict"], "B"),
                         fmt(o["over"], "x"), fmt(d.get("bytes"), "B"),
                         fmt(d.get("strict"), "B"), fmt(d.get("over"), "x"),
                         ratio(o["bytes"], d.get("bytes"))))
    return rows


BYTES_HEADER = ("bytes per key", "ours", "strict", "ours ÷ strict", "dialog", "strict",
                "dialog ÷ strict", "ours ÷ dialog")


def help_rows(steps):
    rows = []
    for n, step in enumerate(steps or [], 1):
        rows.append(("step %d" % n, fmt(step["at_s"], "ms"), fmt(step["bytes"], "B"),
                     fmt(step["strict_bytes"], "B"),
                     ratio(step["bytes"], step["strict_bytes"])))
    if steps:
        written = sum(s["bytes"] for s in steps)
        strict = sum(s["strict_bytes"] for s in steps)
        rows.append(("all %d steps" % len(steps), fmt(steps[-1]["at_s"], "ms"),
                     fmt(written, "B"), fmt(strict, "B"), ratio(written, strict)))
    return rows


HELP_HEADER = ("help screen (F1)", "after the key", "written", "strict", "written ÷ strict")


def build_rows(res):
    rows = []

    def row(name, ours, peer, unit, peer_label=None):
        rows.append((name, fmt(ours, unit), peer_label or fmt(peer, unit), ratio(ours, peer)))

    lat = res.get("latency") or {}
    floor = lat.get("echo", {})
    for kind, label in [("move", "highlight move"), ("type", "typed character")]:
        f = floor.get(kind, [])
        o = lat.get("ours", {}).get(kind, [])
        d = lat.get("dialog", {}).get(kind, [])
        for stat, fn in [("median", median), ("p90", p90)]:
            row("latency %s above the floor, %s (%d, %d, %d keys in turns)"
                % (stat, label, len(o), len(d), len(f)), above(fn, o, f), above(fn, d, f), "ms")
            # The noise: the same figure from each half of the run, the floor's own half.
            (o1, o2), (d1, d2), (f1, f2) = halves(o), halves(d), halves(f)
            rows.append(("  first half / second half",
                         "%s / %s" % (fmt(above(fn, o1, f1), "ms"), fmt(above(fn, o2, f2), "ms")),
                         "%s / %s" % (fmt(above(fn, d1, f1), "ms"), fmt(above(fn, d2, f2), "ms")),
                         "%s / %s" % (ratio(above(fn, o1, f1), above(fn, d1, f1)),
                                      ratio(above(fn, o2, f2), above(fn, d2, f2)))))
        row("  the floor itself, %s (key echo): median, p90" % label, median(f), p90(f),
            "ms", peer_label="p90 " + fmt(p90(f), "ms"))
    main = res["bytes"][MAIN_FORM]
    helps = [s["help_steps"] for s in main["ours"] if s.get("help_steps")]
    row("intended: the help box grows in %s steps 30 ms apart (to its last byte)"
        % "/".join(sorted({str(len(h)) for h in helps})), median([h[-1]["at_s"] for h in helps]),
        None, "ms", peer_label="—")
    row("wake-ups while the help box grows (F1), median",
        median([s["help_wakeups"] for s in main["ours"] if s.get("help_wakeups") is not None]),
        None, "n", peer_label="—")
    esc_o = [k["latency_s"] for s in main["ours"] for k in s["keys"]
             if k["key"] == "Esc" and k["group"] != "end" and k["latency_s"] is not None]
    esc_p = [k["latency_s"] for s in main["dialog"] for k in s["keys"]
             if k["key"] == "Esc" and k["latency_s"] is not None]
    row("intended: a lone Esc waits for a sequence (25 ms; ncurses' ESCDELAY)", median(esc_o),
        median(esc_p), "ms")
    counts = res.get("counts") or {}
    for tool, unit in [("syscalls", "n1"), ("instructions", "n")]:
        for kind, label in [("move", "highlight move"), ("type", "typed character")]:
            o = counts.get("ours", {}).get(tool, {}).get(kind)
            d = counts.get("dialog", {}).get(tool, {}).get(kind)
            row("%s per key, %s" % ("system calls" if tool == "syscalls" else "instructions",
                                    label), o, d, unit)
    idle_o = res.get("ours_idle") or {}
    idle_p = (res.get("dialog_idle") or {}).get("menu") or {}
    for place, o in idle_o.items():
        row("idle CPU over %.0f s, %s (dialog: menu)" % (IDLE_S, place), o["cpu_ms"],
            idle_p.get("cpu_ms"), "cpu")
    for place, o in idle_o.items():
        row("idle wake-ups over %.0f s, %s (dialog: menu)" % (IDLE_S, place), o["voluntary"],
            idle_p.get("voluntary"), "n")
    st = res.get("startup") or {}
    fo, fd, ff = median(st.get("ours")), median(st.get("dialog")), median(st.get("floor"))
    row("start-up to first complete frame, median of %d" % len(st.get("ours") or []), fo, fd,
        "ms")
    row("  the floor: a static program that opens /dev/tty", ff, ff, "ms")
    row("start-up above the floor", fo - ff if fo and ff else None,
        fd - ff if fd and ff else None, "ms")
    row("peak resident memory (VmHWM)",
        max((s["vm_hwm_kb"] or 0) for s in main["ours"]),
        max((s["vm_hwm_kb"] or 0) for s in main["dialog"]), "KiB")
    row("proportional set size (Pss)",
        max((s["pss_kb"] or 0) for s in main["ours"]),
        max((s["pss_kb"] or 0) for s in main["dialog"]), "KiB")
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
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]

    def line(r):
        return "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"

    print(line(header), file=out)
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|", file=out)
    for r in rows:
        print(line(r), file=out)


HEADER = ("figure", "ours", "peer (dialog)", "ratio")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--ours", required=True, help="the daltrove executable")
    ap.add_argument("--floors", required=True,
                    help="the directory of key_echo and tty_floor (build-bench/bench)")
    ap.add_argument("--micro", help="the toolkit_bench executable")
    ap.add_argument("--repeat", type=int, default=3, help="key sessions per program, main form")
    ap.add_argument("--settle-ms", type=float, default=50.0, help="quiet time ending a frame")
    ap.add_argument("--micro-min-time", type=float, default=0.2)
    ap.add_argument("--no-idle", action="store_true", help="skip the idle measurements")
    ap.add_argument("--no-counts", action="store_true", help="skip strace and callgrind")
    ap.add_argument("--window", help="the daltrove-window executable: its idle rows on Xvfb")
    ap.add_argument("--json", help="write every measurement here")
    args = ap.parse_args()
    settle = args.settle_ms / 1000.0
    for tool in ["dialog", "strace", "valgrind"]:
        if shutil.which(tool) is None:
            sys.exit("bench: %s is not installed (make bench installs it)" % tool)
    ours = args.ours
    echo = os.path.join(args.floors, "key_echo")
    floor = os.path.join(args.floors, "tty_floor")
    res = {"size": "%dx%d" % (ptydriver.COLUMNS, ptydriver.ROWS), "settle_ms": args.settle_ms,
           "machine": platform.machine(), "cpus": os.cpu_count(), "notes": [], "bytes": {}}
    res["load_before"] = os.getloadavg()

    # The byte sessions take turns, so that whatever else the machine does falls on both.
    for form, env in FORMS:
        runs = args.repeat if form == MAIN_FORM else 1
        res["bytes"][form] = {"ours": [], "dialog": [], "env": env}
        for _ in range(runs):
            res["bytes"][form]["dialog"].append(dialog_session(settle, env))
            res["bytes"][form]["ours"].append(
                our_session(ours, settle, env, steps=form == MAIN_FORM))
    res["latency"] = latency(ours, echo)
    # STARTS turns, each one start of every program.
    res["startup"] = {"floor": [], "ours": [], "dialog": []}
    for _ in range(STARTS):
        res["startup"]["floor"] += startup_once([floor], lambda s: s.contains("ready"), settle)
        res["startup"]["ours"] += startup_once([ours], title_shown, settle)
        res["startup"]["dialog"] += startup_once(dialog_argv(), dialog_shown, settle)
    if not args.no_counts:
        res["counts"] = {"ours": {}, "dialog": {}}
        for tool in TOOLS:
            res["counts"]["ours"][tool] = our_counts(ours, tool)
            res["counts"]["dialog"][tool] = dialog_counts(tool)
    if not args.no_idle:
        res["dialog_idle"] = dialog_idle(settle)
        res["ours_idle"] = our_idle(ours, settle)
    res["dialog_size"] = stripped_size(shutil.which("dialog"))
    res["ours_size"] = stripped_size(ours)
    if args.micro:
        res["micro"] = micro(args.micro, args.micro_min_time)
    if args.window and not args.no_idle:
        res["window_idle"], why = window_idle.measure(os.path.abspath(args.window))
        if why:
            res["notes"].append("the window host was not measured: " + why)
    if args.window:
        res["window_keys"] = {}
        for scale in sorted(window_keys.SCREENS):
            res["window_keys"][scale], why = window_keys.measure(
                os.path.abspath(args.window), os.path.abspath(args.floors), scale,
                not args.no_counts)
            if why:
                res["notes"].append("the window host's keys were not measured: " + why)
                break

    for form, _ in FORMS:
        for who in ["ours", "dialog"]:
            for s in res["bytes"][form][who]:
                if s["unknown"]:
                    res["notes"].append("%s, %s: sequences the emulator did not know: %s"
                                        % (who, form, s["unknown"]))
    res["load_after"] = os.getloadavg()
    forms = []
    for form, env in FORMS:
        written = {who: "/".join(sorted({f for s in res["bytes"][form][who]
                                         for f in s["colour_forms"]})) or "—"
                   for who in ["ours", "dialog"]}
        forms.append("%s (%s): ours %s, dialog %s" % (
            form, " ".join("%s=%s" % kv for kv in env.items()), written["ours"],
            written["dialog"]))
    print()
    print("Terminal %s, LANG=C.UTF-8; end of frame = %.0f ms of quiet (%.0f ms in the latency "
          "runs); %d CPUs, load %.1f before, %.1f after"
          % (res["size"], args.settle_ms, LATENCY_SETTLE_S * 1e3, res["cpus"],
             res["load_before"][0], res["load_after"][0]))
    print("Colour forms written: " + "; ".join(forms))
    print("REP: the emulated terminal repeats ASCII glyphs only, as tmux 3.3 and many that "
          "take xterm's name do; the strict limit repeats the same")
    print()
    print_table(bytes_rows(res), sys.stdout, BYTES_HEADER)
    print()
    steps = next((s["help_steps"] for s in res["bytes"][MAIN_FORM]["ours"]
                  if s.get("help_steps")), None)
    if steps:
        print_table(help_rows(steps), sys.stdout, HELP_HEADER)
        print()
    print("ratio = ours / peer; lower is better in every row. Latency: %d keys of each kind "
          "for each program, ours, dialog's and the key echo's taken in turns key by key, less "
          "the key echo's figure; the halves of the run show its noise. Counts per key: the "
          "difference of two sessions %d keys apart. Micro-benchmarks: median of 3, peer = a "
          "plain copy of one 4000-byte screen in the same run." % (LATENCY_KEYS, EXTRA_KEYS))
    print()
    print_table(build_rows(res), sys.stdout)
    if res.get("window_idle"):
        print()
        print("The window host on Xvfb 1600x1200 (window 1440x800), beside xterm in the same X "
              "server; ratio = window host / xterm.")
        print()
        print_table(window_idle.rows(res["window_idle"]), sys.stdout,
                    ("figure", "window host", "peer (xterm)", "ratio"))
    for scale, keys in (res.get("window_keys") or {}).items():
        if not keys:
            continue
        print()
        print("The window host's keys at scale %d on Xvfb %s (the window %dx%d), beside the "
              "window's floor (bench/sdl_floor.c, at the same scale) in the same X server; "
              "ratio = window host / floor. Processor time and pixels per move: %d batches of "
              "%d moves, both windows open, taken in turns; per typed character: %d x 10 digits "
              "(less what the same time costs in the field with no key: its cursor blinks); "
              "instructions: sessions %d moves or %d digits apart under callgrind; start-up: to "
              "the first present."
              % (scale, window_keys.SCREENS[scale].rsplit("x", 1)[0], 720 * scale, 400 * scale,
                 window_keys.TURNS, window_keys.TURN_MOVES, window_keys.TYPED_BATCHES,
                 window_keys.EXTRA_KEYS, window_keys.FIELD_TAKES - 1))
        print()
        print_table(window_keys.rows(keys), sys.stdout,
                    ("figure", "window host", "floor", "ratio"))
    for note in res["notes"]:
        print("note:", note)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(res, f, indent=1, default=str)


if __name__ == "__main__":
    main()
