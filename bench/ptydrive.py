"""The pseudo-terminal driver: runs a program in an 80x25 pseudo-terminal as xterm does,
types keys at it and watches what it writes.

End of frame: after a key the driver reads until the program has been quiet for the
settle time (50 ms unless told); the frame that answers the key ends with the last byte
before that silence, and its latency runs from the write of the key to that byte.
Processor time comes from the kernel's per-thread run time (/proc/PID/task/*/schedstat,
nanoseconds) with the tick counts of /proc/PID/stat beside it; peak resident memory from
the child's resource usage when it has ended (VmHWM while it runs).
"""

import fcntl
import os
import pty
import select
import signal
import struct
import termios
import time

from vtscreen import Screen, changed_cells, least_update_bytes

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


def now():
    return time.monotonic()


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
    """One program running in a pseudo-terminal of its own."""

    def __init__(self, argv, env=None, columns=COLUMNS, rows=ROWS, settle=SETTLE_S, log=None):
        self.settle = settle
        self.log = log  # a bytearray that keeps every byte written, when given
        self.screen = Screen(columns, rows)
        self.total_bytes = 0
        self.rusage = None
        self.status = None
        full_env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.environ.get("HOME", "/root"),
            "TERM": TERM,
            "LANG": "C.UTF-8",
            "COLUMNS": str(columns),
            "LINES": str(rows),
        }
        full_env.update(env or {})
        winsize = struct.pack("HHHH", rows, columns, 0, 0)
        self.started_at = now()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, winsize)
                os.execvpe(argv[0], argv, full_env)
            finally:
                os._exit(127)
        self.pid = pid
        self.fd = fd
        fcntl.ioctl(fd, termios.TIOCSWINSZ, winsize)

    # --- Output ----------------------------------------------------------------------

    def _read(self, timeout, burst):
        """Reads what is there within timeout; gives False once the program has gone."""
        try:
            ready, _, _ = select.select([self.fd], [], [], max(0.0, timeout))
        except InterruptedError:
            return True
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        at = now()
        if not data:
            return False
        self.total_bytes += len(data)
        if self.log is not None:
            self.log += data
        if burst is not None:
            burst.add(len(data), at)
        self.screen.feed(data)
        if self.screen.replies:
            os.write(self.fd, bytes(self.screen.replies))
            self.screen.replies.clear()
        return True

    def quiet(self, burst, first_timeout=2.0, limit=15.0):
        """Reads into burst until the program has been quiet for the settle time after
        its last byte, or first_timeout passed without a byte. Gives False when the
        program has gone."""
        start = now()
        while True:
            t = now()
            if burst.last_at is None:
                wait = start + first_timeout - t
                if wait <= 0:
                    return True
            else:
                wait = burst.last_at + self.settle - t
                if wait <= 0:
                    return True
            if t - start > limit:
                return True
            if not self._read(wait, burst):
                return False

    def drain(self, seconds):
        """Keeps reading for the given time (while the program idles); gives the bytes."""
        burst = Burst(now())
        end = now() + seconds
        while now() < end:
            if not self._read(end - now(), burst):
                break
        return burst.nbytes

    def wait_for(self, predicate, timeout=10.0):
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

    # --- Input -----------------------------------------------------------------------

    def key_bytes(self, name):
        if name in CURSOR_KEYS:
            lead = b"\x1bO" if self.screen.app_cursor_keys else b"\x1b["
            return lead + CURSOR_KEYS[name].encode()
        if name in KEYS:
            return KEYS[name]
        return name.encode()  # a typed character

    def press(self, name, first_timeout=2.0):
        """Types one key and waits for its frame; gives a record of it."""
        before = self.screen.snapshot()
        data = self.key_bytes(name)
        faults = self.page_faults()
        burst = Burst(now())
        os.write(self.fd, data)
        self.quiet(burst, first_timeout=first_timeout)
        after = self.screen.snapshot()
        faults_after = self.page_faults()
        return {
            "key": name,
            "bytes": burst.nbytes,
            "latency_s": burst.latency,
            "changed_cells": changed_cells(before, after),
            "least_bytes": least_update_bytes(before, after),
            "page_faults": None if faults is None or faults_after is None
            else faults_after - faults,
        }

    # --- The process -----------------------------------------------------------------

    def cpu(self):
        """Processor time so far: (nanoseconds of run time, clock ticks, context switches)
        summed over the program's threads."""
        return process_cpu(self.pid)

    def idle(self, seconds):
        """Lets the program wait for the given time; gives its processor time over it."""
        ns0, ticks0, sw0 = self.cpu()
        t0 = now()
        written = self.drain(seconds)
        ns1, ticks1, sw1 = self.cpu()
        elapsed = now() - t0
        hz = os.sysconf("SC_CLK_TCK")
        return {
            "seconds": elapsed,
            "cpu_ms": (ns1 - ns0) / 1e6,
            "cpu_ms_ticks": (ticks1 - ticks0) * 1000.0 / hz,
            "wakeups": sw1 - sw0,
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

    def vm_hwm_kb(self):
        try:
            with open("/proc/%d/status" % self.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1])
        except FileNotFoundError:
            pass
        return None

    def finish(self, timeout=5.0):
        """Waits for the program to end (killing it after timeout); gives its exit status
        and leaves its resource usage in rusage."""
        end = now() + timeout
        while now() < end:
            pid, status, rusage = os.wait4(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status, self.rusage = status, rusage
                break
            self._read(0.02, None)
        else:
            self.kill()
        try:
            os.close(self.fd)
        except OSError:
            pass
        return self.status

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        _, self.status, self.rusage = os.wait4(self.pid, 0)

    @property
    def peak_rss_kb(self):
        return None if self.rusage is None else self.rusage.ru_maxrss
