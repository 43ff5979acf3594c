#!/usr/bin/env python3
"""Idle processor time of the terminal host, measured in tmux: the program waits in the
title box, on the category bar, on the help screen, on the About screen and in the entry
field, and the probe waits with a blinking word on its screen. For each, the kernel's run
time of the process's threads over the window (/proc/PID/task/*/schedstat, nanoseconds;
utime + stime of /proc/PID/stat in clock ticks beside it) and its context switches.

    bench/idle_cpu.py --daltrove build/daltrove --probe build-test/tests/terminal/terminal_probe

(`make build` makes build/daltrove; the probe is a program of the tests, which the test
build, `make test-build`, makes.)
"""

import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))

from ptydriver import process_cpu  # noqa: E402
from tmuxpane import Pane, Run  # noqa: E402

WINDOW_S = 10.0


def measure(pid, seconds=WINDOW_S):
    start = time.monotonic()
    before = process_cpu(pid)
    time.sleep(seconds)
    after = process_cpu(pid)
    elapsed = time.monotonic() - start
    run_ms = (after[0] - before[0]) / 1e6
    return {"seconds": elapsed, "cpu_ms": run_ms, "percent": 100.0 * run_ms / (elapsed * 1000),
            "ticks": after[1] - before[1], "wakeups": after[2] - before[2]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--daltrove", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--colorterm", default="truecolor")
    args = parser.parse_args()
    results = []
    pane = Pane({"COLORTERM": args.colorterm})
    try:
        run = Run(pane, os.path.abspath(args.daltrove))
        pane.wait_for("Daltrove", what="the title box")
        pid = run.pid()
        results.append(("title box (12000 steps of 1 ms), 8 s", measure(pid, 8.0)))
        pane.wait_for(lambda s: "Daltrove" not in s and "Length" in s, timeout=10, what="the bar")
        results.append(("category bar", measure(pid)))
        pane.keys("F1")
        pane.wait_for("Navigate the menus.", what="help")
        time.sleep(0.5)
        results.append(("help screen", measure(pid)))
        pane.keys("F1")
        pane.wait_for("Daltrove v1.12c", what="About")
        time.sleep(0.5)
        results.append(("About screen", measure(pid)))
        pane.keys("Escape")
        pane.wait_for(lambda s: "Daltrove v1.12c" not in s, what="About closed")
        time.sleep(0.5)
        pane.keys("Enter")
        pane.wait_for("Inch", what="the pull-down")
        pane.keys("Enter")
        pane.wait_for("Imperial to Metric", what="the direction menu")
        pane.keys("Enter")
        pane.wait_for("Enter the value to convert.", what="the field")
        time.sleep(0.5)
        results.append(("entry field", measure(pid)))
        pane.keys("Escape", "Escape", "Escape", "Escape")
        pane.wait_for(lambda s: "STATUS=" in s, what="the end")
    finally:
        pane.close()
    pane = Pane({"COLORTERM": args.colorterm})
    try:
        run = Run(pane, os.path.abspath(args.probe))
        pane.wait_for("PROBE READY")
        results.append(("probe with a blinking word", measure(run.pid())))
        pane.keys("Escape")
    finally:
        pane.close()

    print("| where it waits | window | CPU time | of one core | clock ticks | wake-ups |")
    print("|---|---|---|---|---|---|")
    for name, r in results:
        print("| %s | %.1f s | %.2f ms | %.3f %% | %d | %d |"
              % (name, r["seconds"], r["cpu_ms"], r["percent"], r["ticks"], r["wakeups"]))


if __name__ == "__main__":
    main()
