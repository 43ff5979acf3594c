#!/usr/bin/env python3
"""The executables' own arguments in a real terminal (tmux): --help and --version answer on
standard output with status 0 and leave the terminal as it was, settings and screen, with
no byte of the full-screen program sent to it; every other argument starts the program.

    cli_test.py --daltrove PATH [unittest arguments]
"""

import argparse
import os
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from tmuxpane import Pane, Run  # noqa: E402

DALTROVE = None


class HelpAndVersionTests(unittest.TestCase):
    def setUp(self):
        self.pane = Pane()
        self.log = os.path.join(self.pane.dir, "pane-output")
        # Everything the pane's programs write to the terminal, as bytes.
        self.pane.tmux("pipe-pane", "-t", "t", "cat > %s" % self.log)

    def tearDown(self):
        self.pane.close()

    def answer(self, *args):
        """Runs the program with args from the shell, its standard output to a file; the
        lines it printed there."""
        out = os.path.join(self.pane.dir, "stdout")
        run = Run(self.pane, DALTROVE, list(args) + [">", out])
        run.finish(self, 0)
        with open(self.log, "rb") as f:
            sent = f.read()
        for sequence in (b"\x1b[?1049h", b"\x1b[?25l", b"\x1b[?7l", b"\x1b[c", b"\x1b[2J"):
            self.assertNotIn(sequence, sent, "the full-screen program talked to the terminal")
        with open(out) as f:
            return f.read().split("\n")

    def test_help_prints_the_usage(self):
        for args in (["--help"], ["-h"], ["/S", "--help"]):
            with self.subTest(args=args):
                lines = self.answer(*args)
                self.assertEqual(lines[0].rstrip(), "Usage: %s [/S] [/B] [/C]"
                                 % os.path.basename(DALTROVE))
                text = "\n".join(lines)
                for word in ("/S", "/B", "/C", "F1", "F10", "Esc", "TERM", "COLORTERM",
                             "NO_COLOR", "Exit status"):
                    self.assertIn(word, text)

    def test_version_prints_the_name_and_version(self):
        lines = self.answer("--version")
        self.assertRegex(lines[0].strip(), r"^daltrove \d+\.\d+\w*$")

    def test_other_arguments_start_the_program(self):
        run = Run(self.pane, DALTROVE, ["FOO/C"])
        self.pane.wait_for(lambda s: "Daltrove" in s and "Usage" not in s, what="the title box")
        self.assertIn("alternate 1", self.pane.modes())
        os.kill(run.pid(), 15)
        run.finish(self, 143)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--daltrove", required=True)
    options, rest = parser.parse_known_args()
    DALTROVE = os.path.abspath(options.daltrove)
    unittest.main(argv=[sys.argv[0]] + rest)
