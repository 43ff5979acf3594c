"""The pseudo-terminal driver of the tests and the benchmarks: runs a program in a
pseudo-terminal whose other end is a terminal model (vtmodel.Screen), answers what the
program asks the terminal as the model has it, types keys at it and watches what it
writes and how it ends.

End of frame: after a key the driver reads until the program has been quiet for the
settle time (50 ms unless told); the frame that answers the key ends with the last byte
before that silence, and its latency runs from the write of the key to that byte.
Processor time comes from the kernel's per-thread run time (/proc/PID/task/*/schedstat,
nanoseconds) with the tick counts of /proc/PID/stat beside it, wake-ups from its
voluntary context switches; peak resident memory from VmHWM and the proportional set
size from /proc/PID/smaps_rollup while it runs. Start-up is timed with the parsing of the
frame left until the program is quiet.
"""

import fcntl
import os
import pty
import re
import select
import signal
import struct
import termios
import time

from vtmodel import Screen, changed_cells, least_update_bytes, strict_update_bytes


def fresh_pty_settings():
    """The settings of a new pseudo-terminal, which the program starts in."""
    master, slave = os.openpty()
    try:
        return termios.tcgetattr(slave)
    finally:
        os.close(master)
        os.close(slave)


TERM = "xterm-256color"
COLUMNS = 80
ROWS = 25
SETTLE_S = 0.050

# What xterm sends for each key; arrows and Home/End depend on the cursor-key mode.
KEYS = {
    "Enter": b"\r",
    "Esc": b"\x1b",
    "Tab": b"\t",
    "BackSpace": b"\x7f",
    "F1": b"\x1bOP",
    "F10": b"\x1b[21~",
    "PgUp": b"\x1b[5~",
    "PgDn": b"\x1b[6~",
    "Del": b"\x1b[3~",
    "Space": b" ",
}
CURSOR_KEYS = {"Up": "A", "Down": "B", "Right": "C", "Left": "D", "Home": "H", "End": "F"}

# What a program asks the terminal at start-up: device attributes, a status or cursor
# report, the keyboard protocol's flags, a mode.
QUERY = re.compile(rb"\x1b\[(?:[?>]?[0-9;]*[cnu]|\?[0-9]+\$p)")


def now():
    return time.monotonic()


def xterm_environment(columns=COLUMNS, rows=ROWS):
    """The environment of a program started in an xterm of the size given."""
    return {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": os.environ.get("HOME", "/root"),
        "TERM": TERM,
        "LANG": "C.UTF-8",
        "COLUMNS": str(columns),
        "LINES": str(rows),
    }


class Burst:
    """What the program wrote in answer to one key (or at start)."""

    def __init__(self, sent_at):
        self.sent_at = sent_at
        self.nbytes = 0
        self.first_at = None
        self.last_at = None

    def add(self, n, at):
        if self.first_at is None:
            self.first_at = at
        self.last_at = at
        self.nbytes += n

    @property
    def latency(self):
        return None if self.last_at is None else self.last_at - self.sent_at


def process_cpu(pid):
    """Processor time of a process so far: (nanoseconds of run time, clock ticks, context
    switches) summed over its threads."""
    run_ns = 0
    switches = 0
    task_dir = "/proc/%d/task" % pid
    for tid in os.listdir(task_dir):
        try:
            with open("%s/%s/schedstat" % (task_dir, tid)) as f:
                run_ns += int(f.read().split()[0])
            with open("%s/%s/status" % (task_dir, tid)) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt")):
                        switches += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime
    return run_ns, ticks, switches


class Pty:
    """One program running in a pseudo-terminal of its own, started as a shell starts it
    (SIGPIPE and SIGXFSZ at their default actions, which Python ignores).

    environment is the program's whole environment (xterm_environment() unless given),
    env what is added to it; screen is the terminal model (an xterm of the size given
    unless given). Every byte the program writes is kept in output."""

    def __init__(self, argv, env=None, columns=COLUMNS, rows=ROWS, settle=SETTLE_S,
                 environment=None, screen=None, ignore_hangup=False):
        self.settle_s = settle
        self.screen = Screen(columns, rows) if screen is None else screen
        self.output = bytearray()
        self.total_bytes = 0
        self.rusage = None
        self.status = None  # the exit code once the program has ended (-n: signal n)
        self.ended_output = False  # the program's side of the terminal is closed
        full_env = dict(xterm_environment(columns, rows) if environment is None else environment)
        full_env.update(env or {})
        winsize = struct.pack("HHHH", rows, columns, 0, 0)
        self.started_at = now()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                for sig in (signal.SIGPIPE, signal.SIGXFSZ):
                    signal.signal(sig, signal.SIG_DFL)
                if ignore_hangup:
                    signal.signal(signal.SIGHUP, signal.SIG_IGN)
                fcntl.ioctl(0, termios.TIOCSWINSZ, winsize)
                os.execvpe(argv[0], argv, full_env)
            finally:
                os._exit(127)
        self.pid = pid
        self.fd = fd
        fcntl.ioctl(fd, termios.TIOCSWINSZ, winsize)

    # --- Output ----------------------------------------------------------------------

    def take(self, timeout):
        """The bytes that come within timeout, kept in output but not yet shown to the
        model, with the time they came: (time, bytes), or None when none came. Raises
        EOFError once the program's side of the terminal is closed."""
        if self.ended_output or self.fd < 0:
            raise EOFError
        ready, _, _ = select.select([self.fd], [], [], max(0.0, timeout))
        if not ready:
            return None
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        at = now()
        if not data:
            self.ended_output = True
            raise EOFError
        self.total_bytes += len(data)
        self.output += data
        return at, data

    def show(self, data):
        """Feeds bytes to the model and sends the program the answers to what they ask."""
        self.screen.feed(data)
        if self.screen.replies and self.fd >= 0:
            try:
                os.write(self.fd, bytes(self.screen.replies))
            except OSError:
                pass  # the program has gone: there is no one to answer
            self.screen.replies.clear()

    def read(self, timeout, burst=None):
        """Reads what comes within timeout into the model (and burst); gives whether
        anything came. Raises EOFError once the program's side is closed."""
        got = self.take(timeout)
        if got is None:
            return False
        at, data = got
        if burst is not None:
            burst.add(len(data), at)
        self.show(data)
        return True

    def quiet(self, burst, first_timeout=2.0, limit=15.0, settle=None):
        """Reads into burst until the program has been quiet for the settle time after
        its last byte, or first_timeout passed without a byte. Gives False when the
        program has gone."""
        settle = self.settle_s if settle is None else settle
        start = now()
        while True:
            t = now()
            if burst.last_at is None:
                wait = start + first_timeout - t
            else:
                wait = burst.last_at + settle - t
            if wait <= 0 or t - start > limit:
                return True
            try:
                self.read(wait, burst)
            except EOFError:
                return False

    def until_quiet(self, seconds=0.3):
        """Reads until the program has been quiet for the given time; gives the burst."""
        burst = Burst(now())
        self.quiet(burst, first_timeout=seconds, settle=seconds)
        return burst

    def drain(self, seconds):
        """Keeps reading for the given time (while the program idles); gives the bytes."""
        burst = Burst(now())
        end = now() + seconds
        while now() < end:
            try:
                self.read(end - now(), burst)
            except EOFError:
                break
        return burst.nbytes

    def wait_frame(self, predicate, timeout=10.0):
        """Reads until predicate(screen) holds at a quiet moment; gives the burst since the
        call, or None when the time ran out or the program went away."""
        burst = Burst(now())
        end = now() + timeout
        while now() < end:
            part = Burst(now())
            if not self.quiet(part, first_timeout=min(0.5, max(0.0, end - now()))):
                return None
            if part.last_at is None:
                continue
            burst.add(part.nbytes, part.last_at)
            if predicate(self.screen):
                return burst
        return None

    def wait_output(self, needle, since=0, timeout=10.0, what=None):
        """Reads until needle (bytes or a compiled pattern) is in the output after offset
        since; fails the test when it does not come."""
        deadline = now() + timeout
        while True:
            tail = self.output[since:]
            if needle.search(tail) if isinstance(needle, re.Pattern) else needle in tail:
                return
            if now() > deadline:
                raise AssertionError("timed out waiting for %s; last output: %r"
                                     % (what or needle, bytes(self.output[-400:])))
            try:
                self.read(0.05)
            except EOFError:
                raise AssertionError("the program ended waiting for %s" % (what or needle))

    def wait_screen(self, text, timeout=10.0):
        """Reads until the screen shows text; fails the test when it does not."""
        deadline = now() + timeout
        while text not in self.screen.text():
            if now() > deadline:
                raise AssertionError("timed out waiting for %r on the screen:\n%s"
                                     % (text, self.screen.text()))
            try:
                self.read(0.05)
            except EOFError:
                raise AssertionError("the program ended waiting for %r" % text)

    # --- Input -----------------------------------------------------------------------

    def send(self, data):
        os.write(self.fd, data)

    def key_bytes(self, name):
        if name in CURSOR_KEYS:
            lead = b"\x1bO" if self.screen.app_cursor_keys else b"\x1b["
            return lead + CURSOR_KEYS[name].encode()
        if name in KEYS:
            return KEYS[name]
        return name.encode()  # a typed character

    def press(self, name, first_timeout=2.0, model=True):
        """Types one key and waits for its frame; gives a record of it (without the byte
        models when model is False, for the many keys of a latency run)."""
        before = self.screen.snapshot() if model else None
        data = self.key_bytes(name)
        faults = self.page_faults() if model else None
        burst = Burst(now())
        os.write(self.fd, data)
        self.quiet(burst, first_timeout=first_timeout)
        record = {"key": name, "bytes": burst.nbytes, "latency_s": burst.latency}
        if not model:
            return record
        after = self.screen.snapshot()
        faults_after = self.page_faults()
        record.update({
            "changed_cells": changed_cells(before, after),
            "least_bytes": least_update_bytes(before, after),
            "strict_bytes": strict_update_bytes(before, after, self.screen.repeats),
            "page_faults": None if faults is None or faults_after is None
            else faults_after - faults,
        })
        return record

    def press_steps(self, name, gap=0.010, first_timeout=2.0):
        """Types one key whose answer comes in steps (an animation): a step ends with a gap
        of quiet, the last with the settle time's. The bytes are kept with the time they
        came and parsed once the answer is over, so that parsing never makes the driver
        late and two steps run together. Gives each step's bytes, strict limit and time
        since the key."""
        sent = now()
        os.write(self.fd, self.key_bytes(name))
        chunks = []
        end = sent + first_timeout
        while True:
            wait = end - now() if not chunks else chunks[-1][0] + self.settle_s - now()
            if wait <= 0:
                break
            try:
                got = self.take(wait)
            except EOFError:
                break
            if got is not None:
                chunks.append(got)
        steps = []
        before = self.screen.snapshot()
        for n, (at, data) in enumerate(chunks):
            self.show(data)
            if n > 0 and at - chunks[n - 1][0] < gap:
                steps[-1]["bytes"] += len(data)
                steps[-1]["at_s"] = at - sent
            else:
                steps.append({"bytes": len(data), "at_s": at - sent})
            if n + 1 == len(chunks) or chunks[n + 1][0] - at >= gap:
                after = self.screen.snapshot()
                steps[-1]["strict_bytes"] = strict_update_bytes(before, after,
                                                                  self.screen.repeats)
                before = after
        return steps

    # --- The process -----------------------------------------------------------------

    def cpu(self):
        """Processor time so far: (nanoseconds of run time, clock ticks, context switches)
        summed over the program's threads."""
        return process_cpu(self.pid)

    def idle(self, seconds):
        """Lets the program wait for the given time; gives its processor time over it."""
        vol0, invol0 = self.wakeups()
        ns0, ticks0, sw0 = self.cpu()
        t0 = now()
        written = self.drain(seconds)
        ns1, ticks1, sw1 = self.cpu()
        vol1, invol1 = self.wakeups()
        elapsed = now() - t0
        hz = os.sysconf("SC_CLK_TCK")
        return {
            "seconds": elapsed,
            "cpu_ms": (ns1 - ns0) / 1e6,
            "cpu_ms_ticks": (ticks1 - ticks0) * 1000.0 / hz,
            "wakeups": sw1 - sw0,
            "voluntary": vol1 - vol0,
            "involuntary": invol1 - invol0,
            "bytes": written,
        }

    def page_faults(self):
        """Minor and major page faults so far, or None once the program has gone."""
        try:
            with open("/proc/%d/stat" % self.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (FileNotFoundError, ProcessLookupError):
            return None
        return int(fields[7]) + int(fields[9])  # minflt, majflt

    def wakeups(self):
        """The program's voluntary context switches (each a sleep it woke from) and its
        involuntary ones (preemptions), over its threads."""
        voluntary = involuntary = 0
        task_dir = "/proc/%d/task" % self.pid
        for tid in os.listdir(task_dir):
            try:
                with open("%s/%s/status" % (task_dir, tid)) as f:
                    for line in f:
                        if line.startswith("voluntary_ctxt_switches"):
                            voluntary += int(line.split()[1])
                        elif line.startswith("nonvoluntary_ctxt_switches"):
                            involuntary += int(line.split()[1])
            except (FileNotFoundError, ProcessLookupError):
                pass
        return voluntary, involuntary

    def pss_kb(self):
        """The proportional set size: resident pages, each shared one divided among the
        processes that map it."""
        try:
            with open("/proc/%d/smaps_rollup" % self.pid) as f:
                for line in f:
                    if line.startswith("Pss:"):
                        return int(line.split()[1])
        except FileNotFoundError:
            pass
        return None

    def vm_hwm_kb(self):
        try:
            with open("/proc/%d/status" % self.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1])
        except FileNotFoundError:
            pass
        return None

    def _reaped(self, status, rusage):
        self.status = os.waitstatus_to_exitcode(status)
        self.rusage = rusage
        self.pid = 0
        # What it wrote before it ended is still to be read.
        try:
            while self.fd >= 0 and self.read(0):
                pass
        except EOFError:
            pass

    def exit_status(self, timeout=5.0):
        """Reads while waiting for the program to end; gives its exit code (-n: ended by
        signal n), or None when it is still running after timeout."""
        deadline = now() + timeout
        while self.pid:
            pid, status, rusage = os.wait4(self.pid, os.WNOHANG)
            if pid:
                self._reaped(status, rusage)
                break
            if now() >= deadline:
                return None
            try:
                self.read(0.02)
            except EOFError:
                time.sleep(0.02)
        return self.status

    def wait_stopped(self, timeout=5.0):
        """Whether the program stops (a stop signal) within timeout."""
        deadline = now() + timeout
        while self.pid and now() < deadline:
            pid, status = os.waitpid(self.pid, os.WUNTRACED | os.WNOHANG)
            if pid == self.pid and os.WIFSTOPPED(status):
                return True
            time.sleep(0.02)
        return False

    def open_terminal(self):
        """The program's side of the pseudo-terminal, opened once more."""
        # Linux's TIOCGPTN, _IOR('T', 0x30, unsigned int): the pty's number.
        tiocgptn = getattr(termios, "TIOCGPTN", 0x80045430)
        number = struct.unpack("I", fcntl.ioctl(self.fd, tiocgptn, b"\0" * 4))[0]
        return os.open("/dev/pts/%d" % number, os.O_RDWR | os.O_NOCTTY)

    def hang_up(self):
        """Closes the terminal's other end, as a closed terminal window does."""
        os.close(self.fd)
        self.fd = -1

    def kill(self):
        """Ends the program at once (SIGKILL) and collects it."""
        if not self.pid:
            return
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        _, status, rusage = os.wait4(self.pid, 0)
        self._reaped(status, rusage)

    def close(self):
        """Kills the program if it still runs, and closes the terminal."""
        self.kill()
        if self.fd >= 0:
            os.close(self.fd)
            self.fd = -1

    def finish(self, timeout=5.0):
        """Waits for the program to end (killing it after timeout) and closes the terminal;
        gives its exit code and leaves its resource usage in rusage."""
        self.exit_status(timeout)
        self.close()
        return self.status

    @property
    def peak_rss_kb(self):
        return None if self.rusage is None else self.rusage.ru_maxrss


def startup(argv, predicate, env=None, settle=SETTLE_S, timeout=10.0):
    """Starts a program and times it from just before the fork to the byte that completes
    its first frame (predicate holds), with the driver's own reading out of it: what comes
    is kept with the time it came and parsed only once the program is quiet, but for the
    bytes that ask the terminal something, parsed and answered at once. Gives the seconds
    (None when no such frame came) and the running Pty."""
    p = Pty(argv, env=env, settle=settle)
    chunks = []  # (time, bytes), the first `parsed` of them fed to the screen
    parsed = 0
    end = now() + timeout
    last = None
    while now() < end:
        wait = end - now() if last is None else last + settle - now()
        if wait <= 0:
            # Quiet: the chunk after which the frame is complete, if it is.
            for at, data in chunks[parsed:]:
                p.show(data)
                parsed += 1
                if predicate(p.screen):
                    return at - p.started_at, p
            last = None
            continue
        try:
            got = p.take(wait)
        except EOFError:
            break
        if got is None:
            continue
        at, data = got
        last = at
        chunks.append(got)
        if QUERY.search(data):
            for _, pending in chunks[parsed:]:
                p.show(pending)
            parsed = len(chunks)
            if predicate(p.screen):
                return at - p.started_at, p
    return None, p
