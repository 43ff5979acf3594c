"""The command line of a test of the whole program in a pseudo-terminal: --daltrove PATH,
the rest for unittest. The test's module is given the program's absolute path before its
tests run; a test that cannot run here says why and exits with 77 (skipped)."""

import argparse
import os
import sys
import unittest

SKIPPED = 77


def run(take_program, skip_reason=None):
    """Parses the command line, hands the program's path to take_program, and runs the
    calling module's tests, unless skip_reason() gives a reason not to; the exit status."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--daltrove", required=True)
    args, rest = parser.parse_known_args()
    take_program(os.path.abspath(args.daltrove))
    reason = skip_reason() if skip_reason else None
    if reason:
        print(reason)
        return SKIPPED
    result = unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2,
                           exit=False).result
    return 0 if result.wasSuccessful() else 1
