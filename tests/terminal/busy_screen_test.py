#!/usr/bin/env python3
"""The screen while the program is busy: under /S the title box opens with a sweep of the
speaker from 500 to 5000 Hz, a quarter of a second of tone changes whose emulated costs
are slept off. The backdrop drawn before the sweep is on the terminal while it sounds, and
the title box comes after it, as a PC's screen shows them; it does not wait for the sweep
to end. The pseudo-terminal's driver is tests/support/ptydriver.py.

    busy_screen_test.py --daltrove PATH
"""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import programtest  # noqa: E402
from ptydriver import Pty  # noqa: E402

DALTROVE = None
SHADE = "\u2591"  # the backdrop's light shade (code page 437's B0h)


class BusyScreen(unittest.TestCase):
    def test_the_backdrop_shows_while_the_title_box_sweeps(self):
        p = Pty([DALTROVE, "/S"])
        try:
            backdrop = p.wait_frame(lambda s: s.line(2).count(SHADE) == 80, timeout=10.0)
            self.assertIsNotNone(backdrop, "no backdrop:\n" + p.screen.text())
            # The first quiet moment after the backdrop came: the sweep still sounds.
            self.assertNotIn("Daltrove", p.screen.line(10), p.screen.text())
            title = p.wait_frame(lambda s: "Daltrove" in s.line(10), timeout=10.0)
            self.assertIsNotNone(title, "no title box after the sweep:\n" + p.screen.text())
        finally:
            p.close()


def set_program(path):
    global DALTROVE
    DALTROVE = path


if __name__ == "__main__":
    sys.exit(programtest.run(set_program))
