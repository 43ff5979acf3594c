#!/usr/bin/env python3
"""The system calls of a key: the whole program under strace in a pseudo-terminal (the
driver is tests/support/ptydriver.py), each key answered before the next is typed, and
the calls from the read of a key to the poll that waits for the next one taken from the
trace. A key costs that read and one write: the keyboard tests the program makes while
it answers the key come less than a timer tick after the poll that woke it, and answer
from what is known, without a poll of their own; and nothing else (signal dispositions,
the signal mask, clocks) comes on the way.

    syscalls_test.py --daltrove PATH

Exits with 77 (skipped) where strace is not installed or may not trace.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from programfacts import PAST_TITLE_GUARD_S  # noqa: E402
import programtest  # noqa: E402
from ptydriver import Pty  # noqa: E402

DALTROVE = None

# One line of strace -f: the process, the call and its arguments, the result.
CALL = re.compile(r"^(\d+) +([a-z0-9_]+)\((.*)\) += (-?\d+|\?)")
# A poll that may block: no timeout, or one that is not zero.
ZERO_TIMEOUT = "{tv_sec=0, tv_nsec=0}"


def calls(trace):
    """The trace's calls in order: (name, arguments)."""
    out = []
    with open(trace) as f:
        for line in f:
            m = CALL.match(line)
            if m:
                out.append((m.group(2), m.group(3)))
    return out


def waits(name, args):
    return name == "ppoll" and ZERO_TIMEOUT not in args


def answers(trace_calls, key_read):
    """For each read of the key's bytes (key_read, as strace shows them), from whichever
    descriptor the terminal has, the calls from that read to the poll that waits for the
    next key, that poll left out."""
    out = []
    for i, (name, args) in enumerate(trace_calls):
        if name != "read" or args.split(", ", 1)[-1].split(", ")[0] != '"%s"' % key_read:
            continue
        answer = []
        for later in trace_calls[i:]:
            if waits(*later):
                break
            answer.append(later)
        out.append(answer)
    return out


class KeyCalls(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        folder = tempfile.mkdtemp()
        trace = os.path.join(folder, "trace")
        try:
            p = Pty(["strace", "-f", "-o", trace, DALTROVE], settle=0.05)
            try:
                if p.wait_frame(lambda s: "Daltrove" in s.line(10), timeout=30.0) is None:
                    raise AssertionError("no title box under strace:\n" + p.screen.text())
                time.sleep(max(0.0, p.started_at + PAST_TITLE_GUARD_S + 0.5 - time.monotonic()))
                for key in ["Space", "Enter"] + ["Down"] * 12 + ["Enter", "Enter"] + list("123456789"):
                    p.press(key, first_timeout=5.0, model=False)
                for _ in range(4):
                    p.press("Esc", first_timeout=5.0, model=False)
            finally:
                p.finish(timeout=10.0)
            cls.calls = calls(trace)
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def check(self, key_reads, count):
        found = [a for key_read in key_reads for a in answers(self.calls, key_read)]
        self.assertEqual(len(found), count, "reads of %s in the trace" % key_reads)
        polls = 0
        for n, answer in enumerate(found):
            names = [name for name, _ in answer]
            others = [name for name in names if name not in ("read", "write", "ppoll")]
            self.assertEqual(others, [], "key %d: %s" % (n, names))
            self.assertEqual(names.count("read"), 1, "key %d: %s" % (n, names))
            self.assertEqual(names.count("write"), 1, "key %d: %s" % (n, names))
            polls += names.count("ppoll")
        # A key test polls again only a tick after the last look; a machine that stalls
        # the program that long between the wake and a test may cost a poll now and then,
        # where a poll for every test would be several a key.
        self.assertLessEqual(polls, count // 4,
                             "zero-timeout polls while answering %d keys: %d" % (count, polls))

    def test_a_highlight_move_is_a_read_and_a_write(self):
        self.check([r"\33[B"], 12)

    def test_a_typed_character_is_a_read_and_a_write(self):
        self.check(list("123456789"), 9)


def set_program(path):
    global DALTROVE
    DALTROVE = path


def why_not_here():
    """Why strace cannot trace here, or None."""
    if shutil.which("strace") is None:
        return "strace is not installed"
    probe = subprocess.run(["strace", "-o", os.devnull, "true"], capture_output=True)
    if probe.returncode != 0:
        return "strace may not trace here: " + probe.stderr.decode(errors="replace").strip()
    return None


if __name__ == "__main__":
    sys.exit(programtest.run(set_program, why_not_here))
