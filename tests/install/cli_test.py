#!/usr/bin/env python3
"""The executables' own arguments: in a real terminal (tmux), --help, --version and the
one-shot --convert and --list answer on standard output with status 0 and leave the
terminal as it was, settings and screen, with no byte of the full-screen program sent to
it; every other argument starts the program. As plain processes without a terminal: every
answer of the reference table from --convert, a value a line from standard input, the
problems' one line and status 2, the list, write errors on standard output (status 1 and
one line), and wrong options; daltrove-window answers the same without a display.

    cli_test.py --daltrove PATH --window PATH --table conversions.tsv [unittest arguments]
"""

import argparse
import collections
import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from tmuxpane import Pane, Run  # noqa: E402

DALTROVE = None
WINDOW = None
TABLE = None

VERSION_LINES = [
    r"^%s \d+\.\d+\w*$",
    r"^Copyright \(C\) 2026 the Daltrove authors$",
    r"^License MIT: the MIT License <https://opensource.org/license/mit>$",
    r"^This is free software: you are free to change and redistribute it\.$",
    r"^There is NO WARRANTY, to the extent permitted by law\.$",
]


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

    def test_version_prints_the_name_version_copyright_and_licence(self):
        lines = self.answer("--version")
        self.assertEqual(len(lines), len(VERSION_LINES) + 1)  # and the last newline
        for line, pattern in zip(lines, VERSION_LINES):
            self.assertRegex(line, pattern.replace("%s", "daltrove"))

    def test_a_one_shot_conversion_and_the_list_never_touch_the_terminal(self):
        self.assertEqual(self.answer("--convert", "12", "inch", "cm"), ["30.48 Centimetre(s)", ""])
        self.assertEqual(len(self.answer("--list")), 59 + 1)

    def test_other_arguments_start_the_program(self):
        run = Run(self.pane, DALTROVE, ["FOO/C"])
        self.pane.wait_for(lambda s: "Daltrove" in s and "Usage" not in s, what="the title box")
        self.assertIn("alternate 1", self.pane.modes())
        os.kill(run.pid(), 15)
        run.finish(self, 143)


def run(program, *args, stdin=b"", env=None):
    """The program as a process of its own session, so with no terminal to open; its
    status, standard output and standard error."""
    done = subprocess.run([program] + list(args), input=stdin, capture_output=True,
                          timeout=60, start_new_session=True,
                          env=dict(os.environ, **(env or {})))
    return done.returncode, done.stdout.decode(), done.stderr.decode()


class OneShotTests(unittest.TestCase):
    def test_every_reference_answer_from_the_executable(self):
        """A value a line from standard input, for each pair and direction of the table,
        the units by the dialog's names: each line the dialog's result line."""
        groups = collections.OrderedDict()
        with open(TABLE) as f:
            for line in f:
                if not line.strip() or line.startswith("#"):
                    continue
                cells = line.rstrip("\n").split("\t")
                category, row, direction, typed, _, result, value_unit, result_unit = cells
                key = (value_unit, result_unit, category, row, direction)
                groups.setdefault(key, []).append((typed, result))
        self.assertEqual(len(groups), 59 * 2)
        for (value_unit, result_unit, category, row, direction), rows in groups.items():
            with self.subTest(category=category, row=row, direction=direction):
                typed = "".join(t + "\n" for t, _ in rows).encode()
                status, out, err = run(DALTROVE, "--convert", "-", value_unit, result_unit,
                                       stdin=typed)
                self.assertEqual((status, err), (0, ""))
                self.assertEqual(out, "".join("%s %s\n" % (r, result_unit) for _, r in rows))
                status, out, err = run(DALTROVE, "--value-only", "--convert=-", value_unit,
                                       result_unit, stdin=typed)
                self.assertEqual(out, "".join(r + "\n" for _, r in rows))

    def test_twelve_inches_in_centimetres(self):
        for program in (DALTROVE, WINDOW):
            with self.subTest(program=os.path.basename(program)):
                # The window's without a display: it opens none.
                status, out, err = run(program, "--convert", "12", "inch", "cm",
                                       env={"DISPLAY": "", "WAYLAND_DISPLAY": ""})
                self.assertEqual((status, out, err), (0, "30.48 Centimetre(s)\n", ""))

    def test_a_problem_is_one_line_and_status_2(self):
        cases = [
            (["--convert", "1", "celsius", "F"], b"",
             "daltrove: unknown unit 'celsius'; it could mean Celcius\n"),
            (["--convert", "1", "inch", "kg"], b"",
             "daltrove: no pair converts Inch(es) to Kilogram(s); Inch(es) converts to "
             "Millimetre(s), Centimetre(s) or Metre(s)\n"),
            (["--convert", "1e3", "inch", "cm"], b"",
             "daltrove: '1e3' is not a value the dialog takes: at most 12 of the characters "
             "0123456789-. that make a number\n"),
            (["--convert", "-", "inch", "cm"], b"1\n\n",
             "daltrove: line 2: '' is not a value the dialog takes: at most 12 of the "
             "characters 0123456789-. that make a number\n"),
            # What was typed is shown escaped: one line, no command for the terminal.
            (["--convert", "1", "in\nch\x1b[2J", "cm"], b"",
             "daltrove: unknown unit 'in\\nch\\x1B[2J'; --list shows the units\n"),
        ]
        for args, stdin, line in cases:
            with self.subTest(args=args):
                status, out, err = run(DALTROVE, *args, stdin=stdin)
                self.assertEqual(status, 2)
                self.assertEqual(err, line)
                self.assertEqual(out, "2.54 Centimetre(s)\n" if stdin else "")

    def test_the_list_is_four_columns_for_each_pair(self):
        status, out, err = run(DALTROVE, "--list")
        self.assertEqual((status, err), (0, ""))
        lines = out.split("\n")
        self.assertEqual(lines[-1], "")
        self.assertEqual(len(lines[:-1]), 59)
        for line in lines[:-1]:
            self.assertEqual(len(line.split("\t")), 4, line)
        self.assertEqual(lines[3], "Length\tInch(es)\tCentimetre(s)\tmetric = imperial * 2.54")


class WriteErrorTests(unittest.TestCase):
    def test_an_answer_that_cannot_be_written_is_status_1_and_one_line(self):
        for program in (DALTROVE, WINDOW):
            name = os.path.basename(program)
            for args in (["--version"], ["--help"], ["--list"], ["--convert", "1", "inch", "cm"]):
                with self.subTest(program=name, args=args):
                    with open("/dev/full", "w") as full:
                        done = subprocess.run([program] + args, stdout=full,
                                              stderr=subprocess.PIPE, timeout=60,
                                              start_new_session=True)
                    self.assertEqual(done.returncode, 1)
                    self.assertEqual(done.stderr.decode(),
                                     "%s: write error: No space left on device\n" % name)


class OptionTests(unittest.TestCase):
    def test_wrong_options_are_one_line_and_status_2(self):
        cases = [
            (DALTROVE, ["--no-such"], "daltrove: unrecognized option '--no-such'; "
                                      "try 'daltrove --help'\n"),
            (DALTROVE, ["--font=b/s.psf"], "daltrove: unrecognized option '--font=b/s.psf'; "
                                           "try 'daltrove --help'\n"),
            (DALTROVE, ["--no\nsuch\x1b]0;x\x07"], "daltrove: unrecognized option "
                                                 "'--no\\nsuch\\x1B]0;x\\x07'; "
                                                 "try 'daltrove --help'\n"),
            (WINDOW, ["--scale", "huge"], "daltrove-window: invalid argument 'huge' for "
                                          "'--scale'; valid arguments are 'whole' and 'fill'; "
                                          "try 'daltrove-window --help'\n"),
        ]
        for program, args, line in cases:
            with self.subTest(args=args):
                status, out, err = run(program, *args)
                self.assertEqual((status, out, err), (2, "", line))

    def test_the_window_version_and_usage(self):
        status, out, err = run(WINDOW, "--vers")
        self.assertEqual((status, err), (0, ""))
        for line, pattern in zip(out.split("\n"), VERSION_LINES):
            self.assertRegex(line, pattern.replace("%s", "daltrove-window"))
        status, out, err = run(WINDOW, "--help")
        self.assertEqual(out.split("\n")[0],
                         "Usage: daltrove-window [--font FILE] [--scale MODE] [--aspect SHAPE]")
        for word in ("--scale MODE", "--aspect SHAPE", "F11", "Alt+Enter"):
            self.assertIn(word, out)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--daltrove", required=True)
    parser.add_argument("--window", required=True)
    parser.add_argument("--table", required=True)
    options, rest = parser.parse_known_args()
    DALTROVE = os.path.abspath(options.daltrove)
    WINDOW = os.path.abspath(options.window)
    TABLE = os.path.abspath(options.table)
    unittest.main(argv=[sys.argv[0]] + rest)
