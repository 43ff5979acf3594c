#!/usr/bin/env python3
"""A scripted pseudo-terminal peer that speaks the kitty keyboard protocol: it answers the
start-up query, checks that the program pushes its keyboard flags, sends every key as a
kitty event and presses Shift alone, which must end the help screen's wait as on the PC.

    kitty_peer_test.py --daltrove PATH --probe PATH

With the probe it checks the BIOS flag bytes a Shift and a Ctrl press and release leave;
with the whole program: title, bar, F1 (help), Shift alone (help goes), Esc (the end). Had
Shift not ended the wait, that Esc would only close the help screen and the program would
not end.

The same peer, following the main and alternate screens and the modes, checks what a run
leaves on the terminal: after every signal that ends a process, after a stop while output
is blocked, at start-up with too little memory and in a terminal that cannot place the
cursor; and, as a terminal that shows bytes as Latin-1, the 7-bit form of the glyphs.
"""

import argparse
import codecs
import fcntl
import os
import pty
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

DALTROVE = None
PROBE = None

QUERY = b"\x1b[?u"
DEVICE_ATTRIBUTES = b"\x1b[c"
PUSH = b"\x1b[>31u"
POP = b"\x1b[<u"
TITLE_GUARD_S = 3.5

SHIFT_DOWN = b"\x1b[57441u"
SHIFT_UP = b"\x1b[57441;2:3u"
CTRL_DOWN = b"\x1b[57442u"
CTRL_UP = b"\x1b[57442;5:3u"


def press(code, mods=b"1", final=b"u"):
    """A kitty key press and its release."""
    return b"\x1b[%s;%s%s\x1b[%s;%s:3%s" % (code, mods, final, code, mods, final)


class Screen:
    """Just enough of a terminal to follow what the program draws and the state it leaves:
    cursor moves (to a place, along the row, to a row below), clears, erased and repeated
    characters and text on the main and the alternate screen, the DEC special graphics
    set, the modes it sets (autowrap, cursor, focus reports), the kitty flags stack, and
    the answer to a request for the cursor position. Every other sequence is
    passed over. Text is UTF-8, or, for a terminal that does not decode it, one Latin-1
    character a byte, where 80h-9Fh are C1 controls (counted, never drawn)."""

    def __init__(self, columns=80, rows=25, encoding="utf-8"):
        self.columns, self.rows = columns, rows
        self.main = self.blank()
        self.cells = self.main
        self.row = self.column = 0
        self.saved = (0, 0)
        self.modes = {7: True, 25: True, 1004: False, 1049: False}
        self.kitty_depth = 0  # flags pushed and not popped
        self.graphics = False  # G0 is the DEC special graphics set
        self.last = " "  # the last character drawn, for REP
        self.main_glyphs = 0  # characters written on the main screen
        self.c1_controls = 0  # bytes 80h-9Fh met where bytes are characters
        self.replies = b""  # answers to requests, for the peer to send
        self.decoder = codecs.getincrementaldecoder(encoding)("replace")
        self.pending = ""

    def blank(self):
        return [[" "] * self.columns for _ in range(self.rows)]

    def state(self):
        """The modes and the kitty flags stack, as the program leaves them."""
        return {"autowrap": self.modes[7], "cursor": self.modes[25], "focus": self.modes[1004],
                "alternate": self.modes[1049], "kitty": self.kitty_depth,
                "graphics": self.graphics}

    def feed(self, data):
        text = self.pending + self.decoder.decode(data)
        self.pending = ""
        i = 0
        while i < len(text):
            ch = text[i]
            if ch == "\x1b":
                match = SEQUENCE.match(text, i)
                if not match:
                    self.pending = text[i:]
                    return
                self.control(match.group(0))
                i = match.end()
                continue
            if ch == "\r":
                self.column = 0
            elif ch == "\n":
                self.row = min(self.row + 1, self.rows - 1)
            elif "\x80" <= ch <= "\x9f":
                self.c1_controls += 1
            elif ch >= " " and self.column < self.columns:
                if self.graphics:
                    ch = DEC_GRAPHICS.get(ch, ch)
                self.put(ch)
            i += 1

    def put(self, ch):
        self.cells[self.row][self.column] = ch
        self.last = ch
        self.column += 1
        if self.cells is self.main:
            self.main_glyphs += 1

    def control(self, sequence):
        if sequence in ("\x1b(0", "\x1b(B"):
            self.graphics = sequence == "\x1b(0"
        if not sequence.startswith("\x1b["):
            return
        final, params = sequence[-1], sequence[2:-1]
        if final == "H" and not params.startswith(("?", ">", "<", "=")):
            parts = (params.split(";") + ["", ""])[:2]
            self.row = min(self.rows, max(1, int(parts[0] or 1))) - 1
            self.column = min(self.columns, max(1, int(parts[1] or 1))) - 1
        elif final == "J" and params == "2":
            self.cells[:] = self.blank()
        elif final in "CDE" and (params.isdigit() or params == ""):
            n = int(params or 1)
            if final == "C":
                self.column = min(self.columns - 1, self.column + n)
            elif final == "D":
                self.column = max(0, self.column - n)
            else:
                self.row, self.column = min(self.rows - 1, self.row + n), 0
        elif final == "X" and (params.isdigit() or params == ""):
            row = self.cells[self.row]
            for x in range(self.column, min(self.columns, self.column + int(params or 1))):
                row[x] = " "
        elif final == "b" and (params.isdigit() or params == ""):
            for _ in range(int(params or 1)):
                if self.column < self.columns:
                    self.put(self.last)
        elif final == "n" and params == "6":
            self.replies += b"\x1b[%d;%dR" % (self.row + 1, self.column + 1)
        elif final in "hl" and params.startswith("?"):
            for mode in params[1:].split(";"):
                self.set_mode(int(mode or 0), final == "h")
        elif final == "u" and params.startswith(">"):
            self.kitty_depth += 1
        elif final == "u" and params.startswith("<"):
            self.kitty_depth = max(0, self.kitty_depth - int(params[1:] or 1))

    def set_mode(self, mode, on):
        if mode == 1049 and on != self.modes[1049]:
            if on:
                self.saved = (self.row, self.column)
                self.cells = self.blank()
            else:
                self.cells = self.main
                self.row, self.column = self.saved
        if mode in self.modes:
            self.modes[mode] = on

    def text(self, cells=None):
        return "\n".join("".join(row).rstrip() for row in cells or self.cells)


# An escape sequence: CSI, OSC, a character-set designation, or ESC and one character.
SEQUENCE = re.compile(r"\x1b(\[[0-?]*[ -/]*[@-~]|\][^\x07\x1b]*(\x07|\x1b\\)|[()*+].|[^\[\]()*+])")

# What a run leaves: the terminal's modes as they were before it.
GIVEN_BACK = {"autowrap": True, "cursor": True, "focus": False, "alternate": False, "kitty": 0,
              "graphics": False}

# The DEC special graphics set: what its 5Fh-7Eh show.
DEC_GRAPHICS = dict(zip("_`abcdefghijklmnopqrstuvwxyz{|}~",
                        " \u25c6\u2592\u2409\u240c\u240d\u240a\u00b0\u00b1\u2424\u240b"
                        "\u2518\u2510\u250c\u2514\u253c\u23ba\u23bb\u2500\u23bc\u23bd"
                        "\u251c\u2524\u2534\u252c\u2502\u2264\u2265\u03c0\u2260\u00a3\u00b7"))


class Peer:
    """The program on a pseudo-terminal of 80 x 25 whose other end is this script."""

    def __init__(self, program, answer_kitty=True, ignore_hangup=False, encoding="utf-8",
                 locale="C.UTF-8"):
        self.output = b""
        self.screen = Screen(encoding=encoding)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            # Python ignores SIGPIPE and SIGXFSZ; the program gets them as a shell gives them.
            for sig in (signal.SIGPIPE, signal.SIGXFSZ):
                signal.signal(sig, signal.SIG_DFL)
            if ignore_hangup:
                signal.signal(signal.SIGHUP, signal.SIG_IGN)
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-kitty",
                   "COLORTERM": "truecolor"}
            if locale:
                env["LC_ALL"] = locale
            os.execve(program, [program], env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.started = time.monotonic()
        self.wait_for(DEVICE_ATTRIBUTES, what="the start-up query")
        answer = (b"\x1b[?0u" if answer_kitty else b"") + self.screen.replies + b"\x1b[?62;22c"
        self.screen.replies = b""
        os.write(self.fd, answer)

    def read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:
            chunk = b""
        if not chunk:
            raise EOFError
        self.output += chunk
        self.screen.feed(chunk)
        return True

    def wait_for(self, needle, since=0, timeout=10.0, what=None):
        """Reads until needle (bytes or a pattern) is in the output after offset since."""
        deadline = time.monotonic() + timeout
        while True:
            found = (re.search(needle, self.output[since:]) if isinstance(needle, re.Pattern)
                     else needle in self.output[since:])
            if found:
                return
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; last output: %r"
                                     % (what or needle, self.output[-400:]))
            try:
                self.read(0.05)
            except EOFError:
                raise AssertionError("the program ended waiting for %s" % (what or needle))

    def wait_screen(self, text, timeout=10.0):
        """Reads until the screen shows text."""
        deadline = time.monotonic() + timeout
        while text not in self.screen.text():
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %r on the screen:\n%s"
                                     % (text, self.screen.text()))
            try:
                self.read(0.05)
            except EOFError:
                raise AssertionError("the program ended waiting for %r" % text)

    def settle(self, quiet=0.3):
        """Reads until the program has been quiet for a while."""
        while True:
            try:
                if not self.read(quiet):
                    return
            except EOFError:
                return

    def send(self, data):
        os.write(self.fd, data)

    def exit_status(self, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                if self.fd >= 0:
                    self.read(0.05)
                else:
                    time.sleep(0.05)
            except EOFError:
                pass
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.pid = 0
                return os.waitstatus_to_exitcode(status)
        return None

    def open_terminal(self):
        """The program's side of the pseudo-terminal, opened once more."""
        # Linux's TIOCGPTN, _IOR('T', 0x30, unsigned int): the pty's number.
        tiocgptn = getattr(termios, "TIOCGPTN", 0x80045430)
        number = struct.unpack("I", fcntl.ioctl(self.fd, tiocgptn, b"\0" * 4))[0]
        return os.open("/dev/pts/%d" % number, os.O_RDWR | os.O_NOCTTY)

    def wait_stopped(self, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WUNTRACED | os.WNOHANG)
            if pid == self.pid and os.WIFSTOPPED(status):
                return True
            time.sleep(0.02)
        return False

    def hang_up(self):
        """Closes the terminal's other end, as a closed terminal window does."""
        os.close(self.fd)
        self.fd = -1

    def close(self):
        if self.fd >= 0:
            os.close(self.fd)
        if self.pid:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)


def run_once(program, shows, env=None, kilobytes=None):
    """Runs the program on a pseudo-terminal, under ulimit -v when kilobytes are given,
    answering its start-up query; kills it once the screen shows the text given. Gives
    (status, output, screen, settings after the run); the status is None when it ran."""
    screen = Screen()
    pid, fd = pty.fork()
    if pid == 0:
        base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
                "LC_ALL": "C.UTF-8"}
        limit = "ulimit -v %d; " % kilobytes if kilobytes else ""
        os.execve("/bin/sh", ["sh", "-c", limit + 'exec "$0"', program], {**base, **(env or {})})
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    output = b""
    ran = False
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.05)
        chunk = b""
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                pass
            output += chunk
            screen.feed(chunk)
            if DEVICE_ATTRIBUTES in chunk:
                os.write(fd, screen.replies + b"\x1b[?62;22c")
                screen.replies = b""
            if shows in screen.text():
                ran = True
                os.kill(pid, signal.SIGKILL)
        if ran or not chunk:
            done, status = os.waitpid(pid, 0 if ran else os.WNOHANG)
            if done:
                break
    else:
        os.kill(pid, signal.SIGKILL)
        _, status = os.waitpid(pid, 0)
    settings = termios.tcgetattr(fd)
    os.close(fd)
    return None if ran else os.waitstatus_to_exitcode(status), output, screen, settings


def fresh_pty_settings():
    """The settings of a new pseudo-terminal, which the program starts in."""
    master, slave = os.openpty()
    try:
        return termios.tcgetattr(slave)
    finally:
        os.close(master)
        os.close(slave)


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
        peer = Peer(PROBE)
        try:
            peer.wait_for(PUSH, what="the keyboard flags pushed")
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
        peer = Peer(PROBE, answer_kitty=False)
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
                peer = Peer(PROBE, ignore_hangup=ignore_hangup)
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
                peer = Peer(PROBE)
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
                peer = Peer(PROBE, answer_kitty=False)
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
        peer = Peer(PROBE, answer_kitty=False)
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
            peer.settle()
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
                peer = Peer(program, answer_kitty=False, encoding=encoding, locale=locale)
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
        peer = Peer(DALTROVE)
        try:
            peer.wait_for(PUSH, what="the keyboard flags pushed")
            peer.wait_screen("Daltrove")
            time.sleep(max(0.0, TITLE_GUARD_S - (time.monotonic() - peer.started)))
            peer.send(press(b"32"))
            peer.wait_screen("Length")
            peer.settle()
            peer.send(press(b"1", final=b"P"))  # F1
            peer.wait_screen("Navigate the menus.")
            peer.settle()
            peer.send(SHIFT_DOWN + SHIFT_UP)
            peer.settle()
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
