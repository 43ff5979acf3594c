#!/usr/bin/env python3
"""The terminal program under `ulimit -v`, on a pseudo-terminal of its own, one run per
64 KiB from 1 MiB up to the first limit at which it runs, and with /S (SDL's audio and its
thread, through SDL's dummy driver) every 512 KiB up to 48 MiB. Below the limit at which
its code first runs, the loader refuses it (status 127 with the loader's message, or
SIGSEGV with nothing written, as glibc's loader ends when it cannot set up the first
thread); from that limit on, every run either runs or ends with status 1 and the one line
"daltrove: not enough memory", alone after the terminal is given back, its settings as
they were. The C++ run time's own abort ("terminate called ...", SIGABRT) is never seen.

Measured on Debian 12 (x86-64), in steps of 8 KiB: the loader refuses the Debug build up to
2,984 KiB (the Release build up to 2,928 KiB), the program's code runs and gives its line
from the next step, and it runs from about 4,100 KiB; with /S it fails again, with its
line, where SDL's audio cannot start its thread (from about 21.5 and 29.7 MiB, for some
600 KiB each). The test prints what it measured.

    memory_limit_test.py --daltrove PATH [--sanitized]
"""

import argparse
import os
import pty
import select
import signal
import struct
import sys
import termios
import time
import fcntl

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from ptydriver import fresh_pty_settings  # noqa: E402

LINE = b"daltrove: not enough memory\r\n"
LEAVE_ALTERNATE_SCREEN = b"\x1b[?1049l"
SKIPPED = 77



def run(program, args, kilobytes):
    """Runs the program under the limit on a pseudo-terminal of 80x25 that answers the
    device attributes query; kills it once it shows its title. Gives (running, status,
    output, settings after the run); status as os.waitstatus_to_exitcode gives it."""
    pid, fd = pty.fork()
    if pid == 0:
        env = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "LC_ALL": "C.UTF-8",
               "SDL_AUDIODRIVER": "dummy"}
        os.execve("/bin/sh", ["sh", "-c", 'ulimit -v %d; exec "$0" "$@"' % kilobytes, program]
                  + args, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    output = b""
    running = False
    deadline = time.monotonic() + 10
    status = None
    while status is None:
        ready, _, _ = select.select([fd], [], [], 0.02)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                chunk = b""
            output += chunk
            if b"\x1b[c" in chunk:
                os.write(fd, b"\x1b[?62;22c")
        if b"Daltrove" in output or time.monotonic() > deadline:
            running = b"Daltrove" in output
            os.kill(pid, signal.SIGKILL)
        done, raw = os.waitpid(pid, os.WNOHANG)
        if done:
            status = os.waitstatus_to_exitcode(raw)
    # What the program wrote last, after its end.
    while select.select([fd], [], [], 0.05)[0]:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        output += chunk
    settings = termios.tcgetattr(fd)
    os.close(fd)
    return running, status, output, settings


def loader_refusal(status, output):
    """What the loader does when it cannot map the program or set up its first thread."""
    if status == -signal.SIGSEGV:
        return output == b""
    lines = [line for line in output.split(b"\r\n") if line]
    return status == 127 and len(lines) == 1 and not lines[0].startswith(b"daltrove: ")


def own_line(status, output, settings, fresh):
    """Status 1 and the one line, alone after the terminal is given back (when it was
    touched at all), the settings as they were."""
    if status != 1 or settings != fresh:
        return False
    if b"\x1b" not in output:
        return output == LINE
    return output.endswith(LEAVE_ALTERNATE_SCREEN + LINE)


def sweep(program, args, limits, stop_at_first_run):
    """Runs at each limit; gives the failures seen as text, the limit of the last loader
    refusal, of the first line and of the first run, and the outcomes limit by limit as
    ranges ("runs 4160-4608", say)."""
    fresh = fresh_pty_settings()
    failures = []
    refused = own = runs = None
    outcomes = []
    for kilobytes in limits:
        running, status, output, settings = run(program, args, kilobytes)
        shown = "%s at %d KiB: status %s, %r" % (" ".join(args) or "no switch", kilobytes,
                                                 status, output[-160:])
        if b"Sanitizer" in output:
            return ["a sanitized build ran: %s" % shown], None, []
        if b"terminate called" in output or status == -signal.SIGABRT:
            outcome = "the run time's abort"
            failures.append("the C++ run time's abort " + shown)
        elif running:
            outcome = "runs"
            runs = runs or kilobytes
        elif own is None and loader_refusal(status, output):
            outcome = "the loader refuses"
            refused = kilobytes
        elif own_line(status, output, settings, fresh):
            outcome = "its line"
            own = own or kilobytes
        else:
            outcome = "something else"
            failures.append("not the loader's refusal nor the one line: " + shown)
        if outcomes and outcomes[-1][0] == outcome:
            outcomes[-1][2] = kilobytes
        else:
            outcomes.append([outcome, kilobytes, kilobytes])
        if running and stop_at_first_run:
            break
    if runs is None:
        failures.append("%s: it did not run even with %d KiB" % (args, limits[-1]))
    return failures, (refused, own, runs), outcomes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--daltrove", required=True)
    parser.add_argument("--sanitized", action="store_true")
    options = parser.parse_args()
    if options.sanitized:
        print("skipped: a sanitized build cannot run under ulimit -v (its shadow memory "
              "alone is larger than any limit it could start under)")
        return SKIPPED
    program = os.path.abspath(options.daltrove)
    failures = []
    for args, limits, stop in (([], range(1024, 64 * 1024, 64), True),
                               (["/S"], range(1024, 48 * 1024, 512), False)):
        found, measured, outcomes = sweep(program, args, limits, stop)
        failures += found
        if not measured:
            continue
        refused, own, runs = measured
        print("%s: the loader refuses up to %s KiB, the program's line from %s KiB, it first "
              "runs at %s KiB" % (" ".join(args) or "no switch", refused, own, runs))
        print("    " + ", ".join("%s %d-%d" % tuple(o) for o in outcomes))
        if refused is None or own is None:
            failures.append("no limit let the loader refuse it and then the program fail")
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
