"""A shell in a tmux server of its own, for the end-to-end tests and the benchmarks: keys
typed with send-keys, the screen read with capture-pane (-e for the colours), and a
program started from the shell's command line with the shell's state around it (its
screen, its `stty -g`, tmux's modes), to check what the program gives back.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time

WIDTH = 100
HEIGHT = 30

SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def styled_rows(text):
    """capture-pane -e output as rows of (character, style) cells. tmux writes an SGR only
    where the style changes, so a style goes on from one line to the next."""
    rows = []
    style = {"fg": None, "bg": None, "bold": False, "underline": False, "reverse": False}
    for line in text.split("\n"):
        cells = []
        pos = 0
        for match in SGR.finditer(line):
            for ch in line[pos:match.start()]:
                cells.append((ch, dict(style)))
            pos = match.end()
            params = [int(p) if p else 0 for p in match.group(1).replace(":", ";").split(";")]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    style.update(fg=None, bg=None, bold=False, underline=False, reverse=False)
                elif p == 1:
                    style["bold"] = True
                elif p == 4:
                    style["underline"] = True
                elif p == 7:
                    style["reverse"] = True
                elif p == 22:
                    style["bold"] = False
                elif p == 24:
                    style["underline"] = False
                elif p == 27:
                    style["reverse"] = False
                elif p in (38, 48) and i + 1 < len(params):
                    key = "fg" if p == 38 else "bg"
                    if params[i + 1] == 2 and i + 4 < len(params):
                        style[key] = tuple(params[i + 2:i + 5])
                        i += 4
                    elif params[i + 1] == 5 and i + 2 < len(params):
                        style[key] = ("256", params[i + 2])
                        i += 2
                elif p == 39:
                    style["fg"] = None
                elif p == 49:
                    style["bg"] = None
                elif 30 <= p <= 37 or 90 <= p <= 97:
                    style["fg"] = ("ansi", p)
                elif 40 <= p <= 47 or 100 <= p <= 107:
                    style["bg"] = ("ansi", p)
                i += 1
        for ch in line[pos:]:
            cells.append((ch, dict(style)))
        rows.append(cells)
    return rows


class Pane:
    """A shell in its own tmux server, WIDTH x HEIGHT, no status line."""

    counter = 0

    def __init__(self, env=None, shell="sh"):
        Pane.counter += 1
        self.socket = "daltrove-test-%d-%d" % (os.getpid(), Pane.counter)
        self.dir = tempfile.mkdtemp(prefix="daltrove-tmux-")
        base = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.dir,
            "LC_ALL": "C.UTF-8",
            "TERM": "xterm-256color",
        }
        self.env = base
        extra = []
        for key, value in {"ENV": "", **(env or {})}.items():
            extra += ["-e", "%s=%s" % (key, value)]
        self.tmux("-f", "/dev/null", "start-server", ";",
                  "set-option", "-g", "default-terminal", "tmux-256color", ";",
                  "set-option", "-g", "status", "off", ";",
                  "new-session", "-d", "-s", "t", "-x", str(WIDTH), "-y", str(HEIGHT), *extra, shell)
        self.wait_for(lambda s: s.strip()[-1:] in ("$", "#"), what="the shell prompt")

    def tmux(self, *args):
        result = subprocess.run(["tmux", "-L", self.socket, *args], env=self.env,
                                capture_output=True, text=True, timeout=20)
        if result.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (" ".join(args), result.stderr))
        return result.stdout

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "t", *keys)

    def type(self, text):
        self.tmux("send-keys", "-t", "t", "-l", text)

    def screen(self, escapes=False):
        args = ["capture-pane", "-p", "-t", "t"] + (["-e"] if escapes else [])
        return self.tmux(*args)

    def styled(self):
        return styled_rows(self.screen(escapes=True))

    def modes(self):
        """The pane's cursor visibility, autowrap and alternate screen, as tmux has them."""
        return self.tmux("display-message", "-p", "-t", "t",
                         "cursor #{cursor_flag} wrap #{wrap_flag} alternate #{alternate_on}").strip()

    def resize(self, width, height):
        self.tmux("resize-window", "-t", "t", "-x", str(width), "-y", str(height))

    def wait_for(self, check, timeout=10.0, what=None):
        """Polls the screen until check (a text or a predicate) holds; the screen."""
        predicate = check if callable(check) else (lambda s: check in s)
        deadline = time.monotonic() + timeout
        while True:
            screen = self.screen()
            if predicate(screen):
                return screen
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; the screen:\n%s"
                                     % (what or repr(check), screen))
            time.sleep(0.05)

    def close(self):
        try:
            self.tmux("kill-server")
        except (RuntimeError, subprocess.TimeoutExpired):
            pass
        shutil.rmtree(self.dir, ignore_errors=True)


class Run:
    """The program started from the pane's shell, with the shell's state around it."""

    def __init__(self, pane, program, args=(), env=None):
        self.pane = pane
        d = pane.dir
        prefix = " ".join("%s=%s" % item for item in (env or {}).items())
        pane.type("clear; echo shell line one; echo shell line two")
        pane.keys("Enter")
        pane.wait_for(lambda s: re.search(r"^shell line two\n[$#]", s, re.M), what="the shell")
        # A script, not an interactive command list: the interactive shell would abandon
        # the list after a program killed by SIGINT.
        with open(os.path.join(d, "run.sh"), "w") as script:
            script.write("ulimit -c 0\n"
                         "stty -g > %s/before\n"
                         "%s sh -c 'echo $$ > %s/pid; exec \"$@\"' sh %s %s\n"
                         "echo STATUS=$?\n"
                         "stty -g > %s/after\n" % (d, prefix, d, program, " ".join(args), d))
        pane.type("sh %s/run.sh" % d)
        self.shell_before = pane.wait_for("run.sh", what="the command line")
        self.modes_before = pane.modes()
        pane.keys("Enter")

    def pid(self):
        path = os.path.join(self.pane.dir, "pid")
        deadline = time.monotonic() + 5
        while not os.path.exists(path) or not read(path).strip():
            if time.monotonic() > deadline:
                raise AssertionError("the program did not start")
            time.sleep(0.02)
        return int(read(path))

    def finish(self, test, status):
        """Waits for the end; checks the status, the shell's screen and its settings."""
        screen = self.pane.wait_for(lambda s: re.search(r"^STATUS=\d+", s, re.M), what="the end")
        self.pane.wait_for(lambda s: os.path.exists(os.path.join(self.pane.dir, "after"))
                           and os.path.getsize(os.path.join(self.pane.dir, "after")) > 0,
                           what="stty -g after the run")
        screen = self.pane.screen()
        found = int(re.search(r"^STATUS=(\d+)", screen, re.M).group(1))
        test.assertEqual(found, status, screen)
        before = read(os.path.join(self.pane.dir, "before"))
        after = read(os.path.join(self.pane.dir, "after"))
        test.assertEqual(before, after, "stty -g differs after the run")
        test.assertEqual(self.pane.modes(), self.modes_before)
        shell = self.shell_before.rstrip("\n").split("\n")
        while shell and not shell[-1].strip():
            shell.pop()
        lines = screen.split("\n")
        test.assertEqual(lines[:len(shell)], shell, "the shell's screen was not given back:\n" + screen)
        return lines[len(shell):]


def read(path):
    with open(path) as f:
        return f.read()
