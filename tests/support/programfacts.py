"""What the Python tests and benchmarks must know of the program, read from its own source
so that they follow it: the title box's guarded first part, in which typed keys are thrown
away (TitleGuardMs in app/StartUp.h).
"""

import os
import re

START_UP_H = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app",
                          "StartUp.h")


def read_constant(path, name):
    """The value of `constexpr uint16_t NAME = N;` on a line of its own in the header;
    fails loudly when there is no such line."""
    with open(path) as f:
        found = re.search(r"^constexpr uint16_t %s = (\d+);" % re.escape(name), f.read(), re.M)
    if not found:
        raise RuntimeError("%s: no line 'constexpr uint16_t %s = N;'" % (path, name))
    return int(found.group(1))


TITLE_GUARD_S = read_constant(START_UP_H, "TitleGuardMs") / 1000.0
# A key typed this long after the start, or after the title box shows, comes after the
# guard, with half a second to spare for the start-up (as PastTitleGuardMs in C++).
PAST_TITLE_GUARD_S = TITLE_GUARD_S + 0.5
