"""What the Python tests and benchmarks must know of the program, read from its own source
so that they follow it: the title box's guarded first part, in which typed keys are thrown
away (TitleGuardMs in app/StartUp.h), and how often the pixel hosts' cursor changes phase
(the VGA text mode's frame and the cursor's frames, in platform/Display.h).
"""

import os
import re

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
START_UP_H = os.path.join(SOURCE, "app", "StartUp.h")
DISPLAY_H = os.path.join(SOURCE, "platform", "Display.h")


def read_constant(path, name, form=r"constexpr uint16_t {name} = (\d+);"):
    """The number of a line of its own in the header, `constexpr uint16_t NAME = N;` unless
    another form is given ({name} for the name, one group for the digits, ' between digits
    dropped); fails loudly when there is no such line."""
    pattern = "^" + form.replace("{name}", re.escape(name))
    with open(path) as f:
        found = re.search(pattern, f.read(), re.M)
    if not found:
        raise RuntimeError("%s: no line like %r for %s" % (path, form, name))
    return int(found.group(1).replace("'", ""))


TITLE_GUARD_S = read_constant(START_UP_H, "TitleGuardMs") / 1000.0
# A key typed this long after the start, or after the title box shows, comes after the
# guard, with half a second to spare for the start-up (as PastTitleGuardMs in C++).
PAST_TITLE_GUARD_S = TITLE_GUARD_S + 0.5

# The window's and the page's cursor changes phase every CursorBlinkFrames frames of the
# VGA's text mode (VgaTextFrames, a frame's nanoseconds).
CURSOR_PHASE_S = (read_constant(DISPLAY_H, "CursorBlinkFrames", r"constexpr uint64_t {name} = (\d+);")
                  * read_constant(DISPLAY_H, "VgaTextFrames",
                                  r"constexpr FrameClock {name}\{([\d']+)\};") / 1e9)
