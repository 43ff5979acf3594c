#!/usr/bin/env python3
"""The terminal matrix: one session of keys played in real terminals, every screen compared
cell by cell with what the headless host shows for the same keys (matrix_screens prints
those). Each terminal is one test:

    matrix_test.py --screens PATH --daltrove PATH [--keep DIR] [unittest arguments]

- tmux, with TERM inside tmux-256color (characters, colours exact as 24-bit), screen-256color
  and xterm-256color (characters): read with capture-pane -e;
- GNU screen with `term xterm-256color`: hardcopy, characters only (it keeps the low byte
  of a code point beyond Latin-1);
- xterm on Xvfb: its print-immediate action bound to a key, the screen with its colours
  (256-colour form);
- kitty on Xvfb: `kitty @ get-text --ansi --add-cursor` (characters, 24-bit colours,
  cursor);
- rxvt-unicode, st, mlterm, lxterminal (VTE), alacritty on Xvfb, which cannot report
  their screen: the window grabbed while the program shows a screen, and grabbed while a
  plain rendering of the expected cells shows in the same terminal, must be equal pixel
  for pixel outside the cursor's cell.

A terminal that is not installed, or that cannot start here, is skipped with its reason.
"""

import argparse
import os
import select
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

# The modules beside this one, without leaving compiled copies in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import screens as expected  # noqa: E402
import xdisplay  # noqa: E402

DALTROVE = None
SCREENS = None
KEEP = None
HERE = os.path.dirname(os.path.abspath(__file__))

KEY_GAP_S = 0.08      # between two keys, as a person types
MATCH_TIMEOUT_S = 6   # a screen that does not show by then is reported as it stands
POLL_S = 0.1


def base_environment(home):
    return {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": home,
        "LC_ALL": "C.UTF-8",
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_RUNTIME_DIR": home,
    }


def run(argv, env, timeout=20, check=True):
    result = subprocess.run(argv, env=env, capture_output=True, timeout=timeout)
    if check and result.returncode != 0:
        raise RuntimeError("%s: %s" % (" ".join(argv), result.stderr.decode(errors="replace")))
    return result.stdout


def which(program):
    return shutil.which(program) is not None


def tmux_session(socket, env, term, command):
    """A tmux server of its own with one 80 x 25 pane running command, TERM inside term;
    the pane stays when the command ends, so that what it left can be read."""
    run(["tmux", "-L", socket, "-f", "/dev/null", "start-server", ";",
         "set-option", "-g", "default-terminal", term, ";",
         "set-option", "-g", "status", "off", ";",
         "set-option", "-g", "remain-on-exit", "on", ";",
         "new-session", "-d", "-s", "m", "-x", "80", "-y", "25", command], env)


def wait_for_file(path, rows, what):
    """The text of a file another process writes, once it has all its rows."""
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        if os.path.exists(path):
            with open(path, "rb") as f:
                data = f.read()
            if data.count(b"\n") >= rows:
                return data
        time.sleep(0.02)
    raise AssertionError("no " + what)


# ---------------------------------------------------------------------------------------
# Terminals that report their screen as text

class Terminal:
    """A terminal running the program. Subclasses start it, type keys and read it."""

    name = "terminal"
    form = None      # the colour form compared, or None for characters only
    started = False  # start() was called: there is something to end

    def __init__(self, screens):
        self.screens = screens
        self.dir = tempfile.mkdtemp(prefix="daltrove-matrix-")
        os.makedirs(os.path.join(self.dir, ".config"), exist_ok=True)
        self.env = base_environment(self.dir)
        self.colours = expected.ColourForm(screens.palette, self.form) if self.form else None

    def unavailable(self):
        """Why the terminal cannot run here, or None."""
        return None

    def start(self):
        raise NotImplementedError

    def send(self, keys):
        raise NotImplementedError

    def read(self):
        raise NotImplementedError

    def char_of(self, ch):
        return ch

    def compare(self, checkpoint):
        """The differences of the screen now from the checkpoint in its nearest blink
        phase (none: it shows), and what was seen."""
        seen = self.read()
        best = None
        for shown in checkpoint.phases():
            found = expected.differences(checkpoint, seen, self.colours, shown,
                                         char_of=self.char_of)
            if best is None or len(found) < len(best):
                best = found
        return best, seen

    def report(self, checkpoint, found, seen):
        return expected.report(checkpoint, found, seen, char_of=self.char_of)

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class Tmux(Terminal):
    """tmux, the program in its pane with TERM set inside; read with capture-pane -e."""

    # tmux's names for the session's keys.
    KEYS = {"Space": "Space", "Enter": "Enter", "F1": "F1", "F10": "F10"}

    def __init__(self, screens, term, form):
        self.form = form
        super().__init__(screens)
        self.term = term
        self.name = "tmux with TERM=" + term
        self.socket = "daltrove-matrix-%d-%s" % (os.getpid(), term)

    def unavailable(self):
        return None if which("tmux") else "tmux is not installed"

    def tmux(self, *args):
        return run(["tmux", "-L", self.socket, *args], self.env).decode("utf-8", "replace")

    def start(self):
        colour = "COLORTERM=truecolor" if self.form == "rgb" else "COLORTERM="
        self.started = True
        tmux_session(self.socket, self.env, self.term,
                     "env %s %s" % (colour, shlex.quote(DALTROVE)))

    def send(self, keys):
        for key in keys:
            if key in self.KEYS:
                self.tmux("send-keys", "-t", "m", self.KEYS[key])
            else:
                self.tmux("send-keys", "-t", "m", "-l", key)
            time.sleep(KEY_GAP_S)

    def read(self):
        text = self.tmux("capture-pane", "-p", "-e", "-N", "-t", "m")
        rows, _ = expected.styled_rows(text)
        flags = self.tmux("display-message", "-p", "-t", "m",
                          "#{cursor_flag} #{cursor_x} #{cursor_y}").split()
        cursor = expected.Cursor(flags[0] == "1", int(flags[1]), int(flags[2]), None)
        return expected.seen_from_styled(rows, self.form is not None, cursor,
                                         fill=(" ", None, None))

    def close(self):
        if self.started:
            run(["tmux", "-L", self.socket, "kill-server"], self.env, check=False)
        super().close()


class Screen(Terminal):
    """GNU screen with `term xterm-256color`, attached in an 80 x 25 tmux pane (a detached
    screen has no size of its own); read with hardcopy, which writes each cell's low byte."""

    name = "screen"

    def __init__(self, screens):
        super().__init__(screens)
        self.socket = "daltrove-matrix-%d-screen" % os.getpid()
        self.session = "daltrove-matrix-%d" % os.getpid()
        self.env["SCREENDIR"] = os.path.join(self.dir, "sockets")
        os.makedirs(self.env["SCREENDIR"], mode=0o700)
        self.rc = os.path.join(self.dir, "screenrc")
        with open(self.rc, "w") as rc:
            rc.write("term xterm-256color\nstartup_message off\nvbell off\n")
        self.copy = os.path.join(self.dir, "hardcopy")

    def unavailable(self):
        for needed, name in (("screen", "GNU screen"), ("tmux", "tmux")):
            if not which(needed):
                return name + " is not installed"
        return None

    def start(self):
        self.started = True
        tmux_session(self.socket, self.env, "tmux-256color",
                     "screen -c %s -S %s env COLORTERM= %s"
                     % (shlex.quote(self.rc), self.session, shlex.quote(DALTROVE)))
        deadline = time.monotonic() + 10
        while b"(80,25)" not in self.screen_command("-Q", "info", check=False):
            if time.monotonic() > deadline:
                raise AssertionError("screen did not start at 80 x 25")
            time.sleep(0.05)

    def screen_command(self, *args, check=True):
        return run(["screen", "-S", self.session, *args], self.env, check=check)

    # The bytes xterm sends for the session's keys, which screen passes on as they come.
    KEYS = {"Space": " ", "Enter": "\r", "F1": "\x1bOP", "F10": "\x1b[21~"}

    def send(self, keys):
        for key in keys:
            self.screen_command("-X", "stuff", self.KEYS.get(key, key))
            time.sleep(KEY_GAP_S)

    def char_of(self, ch):
        return chr(ord(ch) & 0xFF)

    def read(self):
        if os.path.exists(self.copy):
            os.unlink(self.copy)
        self.screen_command("-X", "hardcopy", self.copy)
        lines = wait_for_file(self.copy, expected.ROWS, "hardcopy from screen")
        lines = lines.decode("latin-1").split("\n")
        rows = [[(ch, {"fg": None, "bg": None}) for ch in line] for line in lines]
        return expected.seen_from_styled(rows, False, fill=(" ", None, None))

    def close(self):
        if self.started:
            self.screen_command("-X", "quit", check=False)
            run(["tmux", "-L", self.socket, "kill-server"], self.env, check=False)
        super().close()


# ---------------------------------------------------------------------------------------
# Terminals on an X server of their own

# Fontconfig's settings with glyphs drawn without antialiasing: an antialiased glyph that
# reaches into the next cell (DejaVu's full block does) leaves pixels there that depend on
# which cell the terminal drew last, and mlterm blends a glyph drawn again over itself;
# neither says anything about what the program sent.
FONTS_CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
  </match>
</fontconfig>
"""


class XTerminal(Terminal):
    """A terminal on Xvfb, one per test, in DejaVu Sans Mono; keys by xdotool into its
    focused window."""

    program = None
    # xdotool's names for the session's keys.
    KEYS = {"Space": "space", "Enter": "Return", "F1": "F1", "F10": "F10"}
    font = "DejaVu Sans Mono"

    def __init__(self, screens):
        super().__init__(screens)
        self.env["FONTCONFIG_FILE"] = os.path.join(self.dir, "fonts.conf")
        with open(self.env["FONTCONFIG_FILE"], "w") as f:
            f.write(FONTS_CONF)

    def unavailable(self):
        for needed in (self.program, "Xvfb", "xdotool"):
            if not which(needed):
                return "%s is not installed" % needed
        return None

    def argv(self, command):
        """The terminal's command line, running command (a list) in it."""
        raise NotImplementedError

    def command(self):
        return [DALTROVE]

    def start(self):
        self.x = xdisplay.XServer()
        self.log = open(os.path.join(self.dir, "terminal.log"), "w+")
        env = self.x.environment(self.env)
        try:
            self.process = subprocess.Popen(self.argv(self.command()), env=env, cwd=self.dir,
                                            stdin=subprocess.DEVNULL, stdout=self.log,
                                            stderr=subprocess.STDOUT)
        except OSError as error:
            raise xdisplay.Unavailable(str(error))
        try:
            self.window = self.x.wait_for_window(self.process)
        except xdisplay.Unavailable as error:
            raise xdisplay.Unavailable("%s did not start under Xvfb: %s%s"
                                       % (self.program, error, self.log_tail()))

    def log_tail(self):
        self.log.flush()
        self.log.seek(0)
        text = self.log.read().strip()
        return ("; it said: " + text[-400:]) if text else ""

    def send(self, keys):
        self.x.keys(self.env, self.window, [self.KEYS.get(k, k) for k in keys],
                    int(KEY_GAP_S * 1000))

    def close(self):
        process = getattr(self, "process", None)
        if process is not None and process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if getattr(self, "x", None) is not None:
            self.x.close()
        if getattr(self, "log", None) is not None:
            self.log.close()
        super().close()


class XTerm(XTerminal):
    """xterm, TERM xterm-256color (256-colour form), read through its print-immediate
    action, bound to F12 (which the session does not use): a file of the screen with an
    SGR before each cell. xterm leaves out the cells at the end of a row that were erased
    rather than written: they must be blanks, their colour untold."""

    name = "xterm"
    program = "xterm"
    form = "256"

    def argv(self, command):
        self.prefix = os.path.join(self.dir, "print")
        return ["xterm", "-geometry", "80x25", "-tn", "xterm-256color", "-fa", self.font,
                "-fs", "11",
                "-xrm", "XTerm*printFileImmediate: " + self.prefix,
                "-xrm", "XTerm*printModeImmediate: 2",
                "-xrm", "XTerm*VT100.translations: #override <Key>F12: print-immediate()",
                "-e", *command]

    def prints(self):
        return [os.path.join(self.dir, name) for name in os.listdir(self.dir)
                if name.startswith("print")]

    def read(self):
        for old in self.prints():
            os.unlink(old)
        self.x.keys(self.env, self.window, ["F12"], 0)
        # The file's name ends in the time xterm wrote it.
        deadline = time.monotonic() + 5
        while not self.prints():
            if time.monotonic() > deadline:
                raise AssertionError("xterm printed no screen" + self.log_tail())
            time.sleep(0.02)
        text = wait_for_file(self.prints()[0], expected.ROWS, "whole screen from xterm")
        rows, _ = expected.styled_rows(text.decode("utf-8", "replace"))
        return expected.seen_from_styled(rows, True, fill=(" ", expected.UNTOLD, expected.UNTOLD))


class Kitty(XTerminal):
    """kitty with Mesa's software OpenGL, remote control on a socket of its own; read with
    `kitty @ get-text --ansi --add-cursor`. kitty sets COLORTERM=truecolor: 24-bit colours."""

    name = "kitty"
    program = "kitty"
    form = "rgb"
    SHAPES = {"1": "block", "2": "block", "3": "underline", "4": "underline"}

    def argv(self, command):
        self.socket = "unix:" + os.path.join(self.dir, "kitty.socket")
        return ["kitty", "--config", "NONE", "-o", "allow_remote_control=yes",
                "--listen-on", self.socket, "-o", "initial_window_width=80c",
                "-o", "initial_window_height=25c", "-o", "remember_window_size=no",
                "-o", "font_family=" + self.font, "-o", "font_size=11",
                "-o", "linux_display_server=x11", "-o", "update_check_interval=0", *command]

    def start(self):
        super().start()
        deadline = time.monotonic() + 15
        while True:
            result = subprocess.run(["kitty", "@", "--to", self.socket, "ls"], env=self.env,
                                    capture_output=True, timeout=20)
            if result.returncode == 0:
                return
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise xdisplay.Unavailable("kitty's remote control did not answer: %s%s" % (
                    result.stderr.decode(errors="replace")[-300:], self.log_tail()))
            time.sleep(0.1)

    def read(self):
        text = run(["kitty", "@", "--to", self.socket, "get-text", "--ansi", "--add-cursor"],
                   self.env).decode("utf-8", "replace")
        rows, trailer = expected.styled_rows(text)
        visible, column, row, shape = True, None, None, None
        for sequence in trailer:
            if sequence in ("\x1b[?25l", "\x1b[?25h"):
                visible = sequence.endswith("h")
            elif sequence.endswith("H"):
                row, column = (int(v) - 1 for v in sequence[2:-1].split(";"))
            elif sequence.endswith(" q"):
                shape = self.SHAPES.get(sequence[2:-2] or "1")
        cursor = expected.Cursor(visible, column, row, shape)
        if len(rows) > expected.ROWS and not any(cell[0].strip() for cell in rows[expected.ROWS]):
            rows = rows[:expected.ROWS]
        if len(rows) != expected.ROWS or any(len(r) > expected.COLUMNS for r in rows):
            raise AssertionError("kitty is not 80 x 25: %d rows, %d columns"
                                 % (len(rows), max(len(r) for r in rows)))
        return expected.seen_from_styled(rows, True, cursor, fill=None)


# ---------------------------------------------------------------------------------------
# Terminals compared by their pixels

class PixelTerminal(XTerminal):
    """A terminal that cannot report its screen. It first runs paint.py, which draws a
    calibration screen (the first and last cells marked, which gives the cells' place and
    size) and then each checkpoint's expected cells plainly, in every blink phase, each
    grabbed once it stands still; then paint.py becomes the program, and each screen the
    program shows must be one of those pictures, pixel for pixel outside the cursor's cell
    (the cursor blinks, and the plain rendering hides it). paint.py picks the colour form
    from the environment the terminal gives, as the program does, so the colours count
    too; a cursor the program showed where it should not is seen only in a grab that
    falls in the cursor's shown phase."""

    def command(self):
        return [sys.executable, os.path.join(HERE, "paint.py"), self.screens_file,
                self.commands, self.answers, DALTROVE]

    def start(self):
        self.screens_file = os.path.join(self.dir, "screens.txt")
        with open(self.screens_file, "w") as f:
            f.write(self.screens.text)
        self.commands = os.path.join(self.dir, "commands")
        self.answers = os.path.join(self.dir, "answers")
        os.mkfifo(self.commands)
        os.mkfifo(self.answers)
        self.answer_fd = os.open(self.answers, os.O_RDONLY | os.O_NONBLOCK)
        self.answered = b""
        super().start()
        deadline = time.monotonic() + 15
        while True:
            try:
                self.command_fd = os.open(self.commands, os.O_WRONLY | os.O_NONBLOCK)
                break
            except OSError:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    raise AssertionError("paint.py did not start in %s%s"
                                         % (self.program, self.log_tail()))
                time.sleep(0.05)
        os.set_blocking(self.command_fd, True)
        self.calibrate()
        self.references = {}
        for index, checkpoint in enumerate(self.screens.checkpoints):
            for shown in checkpoint.phases():
                self.request("paint %d %d" % (index, int(shown)))
                self.references[(checkpoint.name, shown)] = self.still_grab()
        self.request("run", answer="running")

    def request(self, line, answer=None):
        os.write(self.command_fd, (line + "\n").encode())
        want = (answer or "done " + line).encode() + b"\n"
        deadline = time.monotonic() + 10
        while want not in self.answered:
            if time.monotonic() > deadline:
                raise AssertionError("paint.py did not answer %r%s" % (line, self.log_tail()))
            ready, _, _ = select.select([self.answer_fd], [], [], 0.1)
            if ready:
                self.answered += os.read(self.answer_fd, 4096)
        self.answered = self.answered.split(want, 1)[1]

    def grab(self):
        deadline = time.monotonic() + 5
        while True:
            picture = self.x.grab(self.window)
            if picture is not None:
                return picture
            if time.monotonic() > deadline:
                raise AssertionError("%s's window could not be grabbed" % self.program)
            time.sleep(0.05)

    def still_grab(self):
        """A grab that the next two, each a moment later, equal: the terminal has drawn
        everything it was sent."""
        last = self.grab()
        same = 0
        deadline = time.monotonic() + 10
        while same < 2:
            time.sleep(0.1)
            picture = self.grab()
            same = same + 1 if picture == last else 0
            if time.monotonic() > deadline:
                raise AssertionError("%s's window did not stand still" % self.program)
            last = picture
        return last

    def calibrate(self):
        self.request("calibrate 0")
        plain = self.still_grab()
        self.request("calibrate 1")
        marked = self.still_grab()
        if (plain.width, plain.height) != (marked.width, marked.height):
            raise AssertionError("%s changed its size while calibrating" % self.program)
        width, height = plain.width, plain.height
        changed = [(x, y) for y in range(height) if plain.row(y) != marked.row(y)
                   for x in range(width) if plain.row(y, x, x + 1) != marked.row(y, x, x + 1)]
        if not changed:
            raise AssertionError("%s showed no marked cell" % self.program)
        # The first cell is the box of changed pixels nearest the top left corner; the
        # last cell starts where the changed pixels nearest the bottom right one start.
        first = [(x, y) for x, y in changed if x < width // 2 and y < height // 2]
        last = [(x, y) for x, y in changed if x >= width // 2 and y >= height // 2]
        if not first or not last:
            raise AssertionError("%s: the marked cells are not in the corners" % self.program)
        x0, y0 = min(x for x, _ in first), min(y for _, y in first)
        cell_width = max(x for x, _ in first) + 1 - x0
        cell_height = max(y for _, y in first) + 1 - y0
        x1, y1 = min(x for x, _ in last), min(y for _, y in last)
        columns, rows = expected.COLUMNS - 1, expected.ROWS - 1
        if (x1 - x0 != columns * cell_width or y1 - y0 != rows * cell_height
                or x0 + expected.COLUMNS * cell_width > width
                or y0 + expected.ROWS * cell_height > height):
            raise AssertionError(
                "%s: the cells are not a grid of 80 x 25: the first at (%d, %d) %d x %d pixels, "
                "the last at (%d, %d), the window %d x %d"
                % (self.program, x0, y0, cell_width, cell_height, x1, y1, width, height))
        self.geometry = (x0, y0, cell_width, cell_height)

    def cells_of(self, picture, skip):
        """The pixels of each cell, row after row, a cell to skip as None; then the pixels
        outside the cells."""
        x0, y0, w, h = self.geometry
        blocks = []
        for r in range(expected.ROWS):
            lines = [picture.row(y0 + r * h + dy) for dy in range(h)]
            for c in range(expected.COLUMNS):
                if (c, r) == skip:
                    blocks.append(None)
                    continue
                start, end = (x0 + c * w) * 3, (x0 + (c + 1) * w) * 3
                blocks.append(b"".join(line[start:end] for line in lines))
        outside = [picture.row(y) for y in range(picture.height)
                   if not y0 <= y < y0 + expected.ROWS * h]
        for y in range(y0, y0 + expected.ROWS * h):
            outside.append(picture.row(y, 0, x0))
            outside.append(picture.row(y, x0 + expected.COLUMNS * w))
        blocks.append(b"".join(outside))
        return blocks

    def compare(self, checkpoint):
        picture = self.grab()
        cursor = checkpoint.cursor
        skip = (cursor.column, cursor.row) if cursor.visible else None
        best = None
        for shown in checkpoint.phases():
            reference = self.references[(checkpoint.name, shown)]
            if (reference.width, reference.height) != (picture.width, picture.height):
                found = [("size", None, "%d x %d" % (reference.width, reference.height),
                          "%d x %d" % (picture.width, picture.height))]
            else:
                want = self.cells_of(reference, skip)
                got = self.cells_of(picture, skip)
                found = [(i % expected.COLUMNS, i // expected.COLUMNS, None, None)
                         for i in range(len(want) - 1) if want[i] != got[i]]
                if want[-1] != got[-1]:
                    found.append(("outside", None, None, None))
            if best is None or len(found) < len(best[0]):
                best = (found, (picture, reference))
        return best

    def report(self, checkpoint, found, seen):
        picture, reference = seen
        cells = [f for f in found if isinstance(f[0], int)]
        lines = ["%s: %d of %d cells differ in pixels from the plain rendering"
                 % (checkpoint.name, len(cells), expected.ROWS * expected.COLUMNS)]
        for f in found:
            if f[0] == "size":
                lines.append("  the window is %s, the plain rendering's %s" % (f[3], f[2]))
            elif f[0] == "outside":
                lines.append("  the window differs outside the cells")
        looks = checkpoint.looks()
        rows = {}
        for c, r, _, _ in cells:
            rows.setdefault(r, []).append(c)
        for r in sorted(rows)[:8]:
            marks = "".join("^" if c in rows[r] else " " for c in range(expected.COLUMNS))
            lines.append("  row %2d |%s|" % (r + 1, "".join(ch for ch, _, _ in looks[r])))
            lines.append("         |%s|" % marks)
        if KEEP:
            os.makedirs(KEEP, exist_ok=True)
            base = os.path.join(KEEP, "%s-%s" % (self.name, checkpoint.name))
            picture.write_png(base + "-seen.png")
            reference.write_png(base + "-expected.png")
            lines.append("  pictures: %s-seen.png, %s-expected.png" % (base, base))
        return "\n".join(lines)

    def close(self):
        for fd in ("command_fd", "answer_fd"):
            if getattr(self, fd, None) is not None:
                os.close(getattr(self, fd))
                setattr(self, fd, None)
        super().close()


class Urxvt(PixelTerminal):
    name = "rxvt-unicode"
    program = "urxvt"

    def argv(self, command):
        return ["urxvt", "-geometry", "80x25", "+sb", "-fn", "xft:%s:pixelsize=15" % self.font,
                "-tn", "rxvt-unicode-256color", "-e", *command]


class St(PixelTerminal):
    name = "st"
    program = "st"

    def argv(self, command):
        return ["st", "-g", "80x25", "-f", "%s:pixelsize=15" % self.font, "-e", *command]


class Mlterm(PixelTerminal):
    name = "mlterm"
    program = "mlterm"

    def argv(self, command):
        return ["mlterm", "-g", "80x25", "--sb=false", "-w", "15", "-y", "xterm-256color",
                "-e", *command]


class Lxterminal(PixelTerminal):
    """lxterminal, a VTE terminal; its menu bar and scroll bar hidden by its settings."""

    name = "lxterminal"
    program = "lxterminal"

    def argv(self, command):
        folder = os.path.join(self.dir, ".config", "lxterminal")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "lxterminal.conf"), "w") as conf:
            conf.write("[general]\nfontname=%s 11\nhidescrollbar=true\nhidemenubar=true\n"
                       "hideclosebutton=true\ndisallowbold=false\ncursorblinks=false\n"
                       % self.font)
        return ["lxterminal", "--no-remote", "--geometry=80x25",
                "--command=" + " ".join(shlex.quote(part) for part in command)]


class Alacritty(PixelTerminal):
    name = "alacritty"
    program = "alacritty"

    def argv(self, command):
        return ["alacritty", "--config-file", "/dev/null",
                "-o", "window.dimensions.columns=80", "-o", "window.dimensions.lines=25",
                "-o", "font.normal.family=" + self.font, "-o", "font.size=11",
                "-e", *command]


# ---------------------------------------------------------------------------------------
# The session

def play(test, terminal, screens):
    """Types the session's keys into the terminal and compares every checkpoint's screen;
    fails with every screen that did not show."""
    failures = []
    terminal.start()
    last = time.monotonic()
    for checkpoint in screens.checkpoints:
        # The title box ignores keys for its first 3 s: its "after" counts from when it
        # showed, which is after the program started.
        delay = last + checkpoint.after_ms / 1000 - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        if checkpoint.keys:
            terminal.send(checkpoint.keys)
        deadline = time.monotonic() + MATCH_TIMEOUT_S
        while True:
            found, seen = terminal.compare(checkpoint)
            if not found or time.monotonic() > deadline:
                break
            time.sleep(POLL_S)
        last = time.monotonic()
        if found:
            failures.append(terminal.report(checkpoint, found, seen))
    if failures:
        test.fail("%s: %d of %d screens differ\n\n%s" % (
            terminal.name, len(failures), len(screens.checkpoints), "\n\n".join(failures)))


class MatrixTests(unittest.TestCase):
    screens = None

    @classmethod
    def setUpClass(cls):
        cls.screens = expected.load(SCREENS)

    def session(self, terminal):
        try:
            reason = terminal.unavailable()
            if reason:
                self.skipTest(reason)
            try:
                play(self, terminal, self.screens)
            except xdisplay.Unavailable as error:
                self.skipTest(str(error))
        finally:
            terminal.close()



# The terminals, one test each: a name for ctest and the terminal it runs.
CASES = {
    "tmux_tmux_256color": lambda screens: Tmux(screens, "tmux-256color", "rgb"),
    "tmux_screen_256color": lambda screens: Tmux(screens, "screen-256color", None),
    "tmux_xterm_256color": lambda screens: Tmux(screens, "xterm-256color", None),
    "screen": Screen,
    "xterm": XTerm,
    "kitty": Kitty,
    "rxvt_unicode": Urxvt,
    "st": St,
    "mlterm": Mlterm,
    "lxterminal": Lxterminal,
    "alacritty": Alacritty,
}

for case, make in CASES.items():
    setattr(MatrixTests, "test_" + case,
            lambda self, make=make: self.session(make(self.screens)))


def main():
    global DALTROVE, SCREENS, KEEP
    parser = argparse.ArgumentParser()
    parser.add_argument("--screens", required=True, help="the matrix_screens tool")
    parser.add_argument("--daltrove", required=True)
    parser.add_argument("--keep", help="a folder for the pictures of a failed grab")
    args, rest = parser.parse_known_args()
    DALTROVE = os.path.abspath(args.daltrove)
    SCREENS = os.path.abspath(args.screens)
    KEEP = args.keep
    program = unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, exit=False)
    result = program.result
    if not result.wasSuccessful():
        return 1
    # Every test skipped: ctest shows it as skipped (SKIP_RETURN_CODE), not as passed.
    if result.testsRun and len(result.skipped) == result.testsRun:
        return 77
    return 0


if __name__ == "__main__":
    sys.exit(main())
