#!/usr/bin/env python3
"""A scripted pseudo-terminal peer that speaks the kitty keyboard protocol: it answers the
start-up query, checks that the program pushes its keyboard flags, sends every key as a
kitty event and presses Shift alone, which must end the help screen's wait as on the PC.

    kitty_peer_test.py --daltrove PATH --probe PATH

With the probe it checks the BIOS flag bytes a Shift and a Ctrl press and release leave;
with the whole program: title, bar, F1 (help), Shift alone (help goes), Esc (the end). Had
Shift not ended the wait, that Esc would only close the help screen and the program would
not end.

The same peer, following the main and alternate screens and the modes (the terminal model
is tests/support/vtmodel.py, the driver tests/support/ptydriver.py), checks what a run
leaves on the terminal: after every signal that ends a process, after a stop while output
is blocked, at start-up with too little memory and in a terminal that cannot place the
cursor; and, as a terminal that shows bytes as Latin-1, the 7-bit form of the glyphs.
"""

import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from programfacts import PAST_TITLE_GUARD_S  # noqa: E402
from ptydriver import Pty, fresh_pty_settings  # noqa: E402
from vtmodel import Screen  # noqa: E402

DALTROVE = None
PROBE = None

DEVICE_ATTRIBUTES = b"\x1b[c"
PUSH = b"\x1b[>31u"
POP = b"\x1b[<u"

SHIFT_DOWN = b"\x1b[57441u"
SHIFT_UP = b"\x1b[57441;2:3u"
CTRL_DOWN = b"\x1b[57442u"
CTRL_UP = b"\x1b[57442;5:3u"


def press(code, mods=b"1", final=b"u"):
    """A kitty key press and its release."""
    return b"\x1b[%s;%s%s\x1b[%s;%s:3%s" % (code, mods, final, code, mods, final)


# What a run leaves: the terminal's modes as they were before it.
GIVEN_BACK = {"autowrap": True, "cursor": True, "focus": False, "alternate": False, "kitty": 0,
              "graphics": False}


def start_peer(program, answer_kitty=True, ignore_hangup=False, encoding="utf-8",
               locale="C.UTF-8"):
    """The program on a pseudo-terminal of 80 x 25 whose other end is this script: a
    terminal that repeats any glyph, shows bytes as the encoding given and, when
    answer_kitty, answers the kitty keyboard protocol's query. Returns once the program
    has asked its start-up questions (the answers go as they are asked)."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-kitty",
           "COLORTERM": "truecolor"}
    if locale:
        env["LC_ALL"] = locale
    screen = Screen(repeats="any", encoding=encoding, kitty=answer_kitty)
    peer = Pty([program], environment=env, screen=screen, ignore_hangup=ignore_hangup)
    peer.wait_output(DEVICE_ATTRIBUTES, what="the start-up query")
    return peer


def run_once(program, shows, env=None, kilobytes=None):
    """Runs the program on a pseudo-terminal, under ulimit -v when kilobytes are given,
    answering its start-up query; kills it once the screen shows the text given. Gives
    (status, output, screen, settings after the run); the status is None when it ran."""
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
                   "LC_ALL": "C.UTF-8", **(env or {})}
    limit = "ulimit -v %d; " % kilobytes if kilobytes else ""
    run = Pty(["/bin/sh", "-c", limit + 'exec "$0"', program], environment=environment,
              screen=Screen(repeats="any"))
    try:
        ran = False
        deadline = time.monotonic() + 10
        while run.exit_status(timeout=0) is None:
            if shows in run.screen.text():
                ran = True
                run.kill()
            elif time.monotonic() > deadline:
                run.kill()
            else:
                try:
                    run.read(0.05)
                except EOFError:
                    time.sleep(0.02)
        settings = termios.tcgetattr(run.fd)
    finally:
        run.close()
    return None if ran else run.status, bytes(run.output), run.screen, settings



def ending_signals():
    """The signals whose default action ends a process, as this system has them: each is
    sent to a child that keeps the default actions. SIGKILL cannot be caught."""
    found = []
    for sig in sorted(signal.valid_signals()):
        if sig in (signal.SIGKILL, signal.SIGSTOP):
            continue
        pid = os.fork()
        if pid == 0:
            try:
                signal.signal(sig, signal.SIG_DFL)
                signal.pthread_sigmask(signal.SIG_SETMASK, [])
                os.kill(os.getpid(), sig)
            finally:
                os._exit(0)
        _, status = os.waitpid(pid, os.WUNTRACED)
        if os.WIFSTOPPED(status):
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
        elif os.WIFSIGNALED(status) and os.WTERMSIG(status) == sig:
            found.append(sig)
    return found


def signal_name(sig):
    if signal.SIGRTMIN <= sig <= signal.SIGRTMAX:
        return "SIGRTMIN+%d" % (sig - signal.SIGRTMIN)
    return signal.Signals(sig).name


class KittyPeerTests(unittest.TestCase):

    def test_probe_sees_modifier_presses_and_releases_as_flag_bytes(self):
        peer = start_peer(PROBE)
        try:
            peer.wait_output(PUSH, what="the keyboard flags pushed")
            peer.wait_screen("FLAGS 0000")
            for keys, flags in ((SHIFT_DOWN, "FLAGS 0002"), (CTRL_DOWN, "FLAGS 0106"),
                                (SHIFT_UP, "FLAGS 0104"), (CTRL_UP, "FLAGS 0000")):
                peer.send(keys)
                peer.wait_screen(flags)
            peer.send(press(b"97", b"5"))  # Ctrl+A
            peer.wait_screen("KEY 1 01 1E")
            # A lost release: the next key without the modifier lets go of it.
            peer.send(SHIFT_DOWN)
            peer.wait_screen("FLAGS 0002")
            peer.send(press(b"98"))
            peer.wait_screen("KEY 2 62 30")
            self.assertIn("FLAGS 0000", peer.screen.text())
            mark = len(peer.output)
            peer.send(press(b"27"))
            self.assertEqual(peer.exit_status(), 0)
            self.assertIn(POP, peer.output[mark:])
        finally:
            peer.close()

    def test_without_kitty_nothing_is_pushed(self):
        peer = start_peer(PROBE, answer_kitty=False)
        try:
            peer.wait_screen("PROBE READY")
            peer.send(b"\x1b")
            self.assertEqual(peer.exit_status(), 0)
            self.assertNotIn(PUSH, peer.output)
            self.assertNotIn(POP, peer.output)
        finally:
            peer.close()

    def test_a_closed_terminal_ends_the_program(self):
        for ignore_hangup, status in ((False, -signal.SIGHUP), (True, 1)):
            with self.subTest(ignore_hangup=ignore_hangup):
                peer = start_peer(PROBE, ignore_hangup=ignore_hangup)
                try:
                    peer.wait_screen("PROBE READY")
                    peer.hang_up()
                    self.assertEqual(peer.exit_status(), status)
                finally:
                    peer.close()

    def test_every_ending_signal_gives_the_terminal_back(self):
        # Each signal whose default action ends a process, caught or not, ends the program
        # with that signal (a shell's status 128 + n), after the modes and the settings
        # are given back.
        fresh = fresh_pty_settings()
        for sig in ending_signals():
            with self.subTest(signal_name(sig)):
                peer = start_peer(PROBE)
                try:
                    peer.wait_screen("PROBE READY")
                    os.kill(peer.pid, sig)
                    self.assertEqual(peer.exit_status(), -sig)
                    self.assertEqual(peer.screen.state(), GIVEN_BACK)
                    self.assertEqual(termios.tcgetattr(peer.fd), fresh)
                finally:
                    peer.close()

    def test_sigterm_ends_the_program_while_the_terminal_takes_no_output(self):
        # The terminal's output is stopped (Scroll Lock on a console, a peer that froze):
        # frames and the restore sequence cannot be written, yet the signal must still end
        # the run. Keys the probe shows (frames it cannot write), and "f", a fault whose
        # end must write the error box and the restore sequence.
        for keys in (b"abcdeghi", b"f"):
            with self.subTest(keys=keys):
                peer = start_peer(PROBE, answer_kitty=False)
                slave = -1
                try:
                    peer.wait_screen("PROBE READY")
                    slave = peer.open_terminal()
                    termios.tcflow(slave, termios.TCOOFF)
                    peer.send(keys)
                    time.sleep(0.3)
                    os.kill(peer.pid, signal.SIGTERM)
                    self.assertEqual(peer.exit_status(timeout=3.0), -signal.SIGTERM)
                finally:
                    if slave >= 0:
                        termios.tcflow(slave, termios.TCOON)
                        os.close(slave)
                    peer.close()

    def test_a_stop_while_output_is_blocked_leaves_the_main_screen_alone(self):
        # A frame is blocked in write() when the stop comes; the stop gives the terminal
        # back and output resumes. The rest of that frame must not follow on the main
        # screen once the program goes on: the resume redraws on the alternate one.
        peer = start_peer(PROBE, answer_kitty=False)
        slave = -1
        try:
            peer.wait_screen("PROBE READY")
            slave = peer.open_terminal()
            termios.tcflow(slave, termios.TCOOFF)
            peer.send(b"a")
            time.sleep(0.3)
            os.kill(peer.pid, signal.SIGTSTP)
            time.sleep(0.1)
            termios.tcflow(slave, termios.TCOON)  # while the stop still writes its restore
            self.assertTrue(peer.wait_stopped())
            peer.until_quiet()
            self.assertFalse(peer.screen.state()["alternate"], "the stop gave the screen back")
            os.kill(peer.pid, signal.SIGCONT)
            peer.wait_screen("KEY 1 61 1E")
            self.assertEqual(peer.screen.main_glyphs, 0, peer.screen.text(peer.screen.main))
            peer.send(b"\x1b")
            self.assertEqual(peer.exit_status(), 0)
            self.assertEqual(peer.screen.main_glyphs, 0, peer.screen.text(peer.screen.main))
        finally:
            if slave >= 0:
                termios.tcflow(slave, termios.TCOON)
                os.close(slave)
            peer.close()

    def test_too_little_memory_is_one_line_once_the_terminal_is_given_back(self):
        # From a limit too low to load the program up to one where it runs, every limit
        # either keeps it from starting (the loader or the C++ run time fails before the
        # terminal is touched) or ends it with status 1 and one line on the main screen,
        # the terminal given back.
        if not DALTROVE:
            self.skipTest("no --daltrove given")
        fresh = fresh_pty_settings()
        failures = 0
        for kilobytes in range(1024, 65536, 64):
            status, output, screen, settings = run_once(DALTROVE, "Daltrove",
                                                        kilobytes=kilobytes)
            if b"Sanitizer" in output:
                self.skipTest("a sanitized build cannot run under ulimit -v")
            if status is None:
                break
            if b"\x1b" not in output:
                self.assertNotEqual(status, 0, output)
                self.assertEqual(settings, fresh)
                continue
            with self.subTest(kilobytes=kilobytes):
                self.assertEqual(status, 1, output[-300:])
                self.assertEqual(screen.state(), GIVEN_BACK, output[-300:])
                self.assertEqual(settings, fresh)
                lines = [line for line in screen.text(screen.main).split("\n") if line]
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith("daltrove: "), lines)
                self.assertEqual(screen.main_glyphs, len(lines[0]))
                failures += 1
        else:
            self.fail("the program did not run even with 64 MB")
        self.assertGreater(failures, 0, "no limit let the program start and then fail")

    def test_a_terminal_that_cannot_place_the_cursor_is_left_alone(self):
        # TERM=dumb, or an entry without cursor addressing: one line, status 1, and not a
        # byte more to the terminal, whose settings stay as they were.
        if not DALTROVE:
            self.skipTest("no --daltrove given")
        fresh = fresh_pty_settings()
        with tempfile.TemporaryDirectory() as terminfo:
            source = os.path.join(terminfo, "nocup.src")
            with open(source, "w") as f:
                f.write("daltrove-nocup|a terminal that cannot place the cursor,\n"
                        "\tam, cols#80, lines#24, bel=^G, cr=\\r, cud1=\\n, ind=\\n,\n")
            subprocess.run(["tic", "-o", terminfo, source], check=True, capture_output=True)
            for env in ({"TERM": "dumb"}, {"TERM": "daltrove-nocup", "TERMINFO": terminfo}):
                with self.subTest(env["TERM"]):
                    status, output, _, settings = run_once(DALTROVE, "Daltrove", env)
                    self.assertEqual(status, 1, output[-300:])
                    self.assertRegex(output, rb"^daltrove: [ -~]*TERM=%s[ -~]*\r\n$"
                                     % env["TERM"].encode())
                    self.assertEqual(settings, fresh)

    def test_the_terminal_itself_says_whether_it_decodes_utf8(self):
        # The Latin-1 peer shows each byte as a character, as xterm does under LANG=C, and
        # reports the cursor after the start-up probe where such a terminal has it: lines
        # and shades then come from the DEC set and the rest as ASCII, so that after the
        # probe not a byte is above 7Eh (no C1 control), whatever the locale says. A UTF-8
        # terminal gets UTF-8 even with no locale set at all.
        cases = [("latin-1", "C.UTF-8", PROBE, "PROBE READY", 3, "-<\u2592o^"),
                 ("utf-8", None, PROBE, "PROBE READY", 3, "\u2194\u25c4\u2591\u263a\u2302")]
        if DALTROVE:
            # The title box's top, full blocks and upper halves, on the shaded backdrop.
            cases.append(("latin-1", "C.UTF-8", DALTROVE, "Daltrove", 9,
                          "\u2592\u2592\u2592#" + "\u23ba" * 72 + "#"))
        for encoding, locale, program, ready, row, text in cases:
            with self.subTest(encoding=encoding, program=os.path.basename(program)):
                peer = start_peer(program, answer_kitty=False, encoding=encoding, locale=locale)
                try:
                    peer.wait_screen(ready)
                    peer.wait_screen(text)
                    self.assertIn(text, peer.screen.text().split("\n")[row - 1])
                    os.kill(peer.pid, signal.SIGTERM)
                    self.assertEqual(peer.exit_status(), -signal.SIGTERM)
                    self.assertEqual(peer.screen.c1_controls, 0)
                    self.assertEqual(peer.screen.state(), GIVEN_BACK)
                    self.assertGreater(peer.output.find(b"\x1b[6n"), 0,
                                       "no cursor position asked for")
                    # The device attributes are asked for after the probe.
                    probe = peer.output.find(DEVICE_ATTRIBUTES)
                    self.assertGreater(probe, 0, "no device attributes asked for")
                    if encoding != "utf-8":
                        self.assertEqual(re.findall(rb"[\x80-\xff]", peer.output[probe:]), [])
                finally:
                    peer.close()

    def test_shift_alone_ends_the_help_screens_wait(self):
        if not DALTROVE:
            self.skipTest("no --daltrove given")
        peer = start_peer(DALTROVE)
        try:
            peer.wait_output(PUSH, what="the keyboard flags pushed")
            peer.wait_screen("Daltrove")
            time.sleep(max(0.0, PAST_TITLE_GUARD_S - (time.monotonic() - peer.started_at)))
            peer.send(press(b"32"))
            peer.wait_screen("Length")
            peer.until_quiet()
            peer.send(press(b"1", final=b"P"))  # F1
            peer.wait_screen("Navigate the menus.")
            peer.until_quiet()
            peer.send(SHIFT_DOWN + SHIFT_UP)
            peer.until_quiet()
            self.assertNotIn("Navigate the menus.", peer.screen.text())
            mark = len(peer.output)
            peer.send(press(b"27"))  # Esc: on the bar it ends the program
            self.assertEqual(peer.exit_status(), 0, "Shift did not end the help screen")
            self.assertIn(POP, peer.output[mark:])
        finally:
            peer.close()


def main():
    global DALTROVE, PROBE
    parser = argparse.ArgumentParser()
    parser.add_argument("--daltrove")
    parser.add_argument("--probe", required=True)
    args, rest = parser.parse_known_args()
    DALTROVE = os.path.abspath(args.daltrove) if args.daltrove else None
    PROBE = os.path.abspath(args.probe)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    sys.exit(main())
