#!/usr/bin/env python3
"""The plain rendering of the expected screens, run inside a terminal that cannot report
its screen, so that its window can be grabbed showing exactly the expected cells: one
cursor position per row, an SGR per cell, each glyph written out in UTF-8 (no REP, no
erase), on the alternate screen with the cursor hidden. The colours go in the form the
program picks from the same environment: 24-bit with COLORTERM=truecolor (or 24bit),
else the nearest entries of the 256-colour palette.

    paint.py SCREENS COMMANDS ANSWERS PROGRAM

SCREENS is matrix_screens' output; COMMANDS a FIFO of lines, each answered on the FIFO
ANSWERS once its bytes are with the terminal:
    calibrate 0|1   every cell black; 1: the first and the last cell white
    paint N SHOWN   checkpoint N, its blinking cells shown (1) or hidden (0)
    run             the alternate screen left, then PROGRAM in this process's place
"""

import os
import sys
import termios

# The modules beside this one, without leaving compiled copies in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import screens as expected  # noqa: E402

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


class Painter:
    def __init__(self, screens):
        self.screens = screens
        self.rgb = os.environ.get("COLORTERM") in ("truecolor", "24bit")

    def colour(self, rgb, background):
        if self.rgb:
            return "%d8;2;%d;%d;%d" % ((4 if background else 3,) + rgb)
        return "%d8;5;%d" % (4 if background else 3, expected.nearest_256(rgb))

    def screen(self, cells):
        """cells: rows of (character, foreground RGB, background RGB)."""
        out = ["\x1b[0m\x1b[2J"]
        for r, row in enumerate(cells):
            out.append("\x1b[%d;1H" % (r + 1))
            for ch, fg, bg in row:
                out.append("\x1b[0;%s;%sm%s" % (self.colour(fg, False), self.colour(bg, True), ch))
        out.append("\x1b[0m")
        return "".join(out)

    def calibration(self, marked):
        cells = [[(" ", WHITE, BLACK) for _ in range(expected.COLUMNS)]
                 for _ in range(expected.ROWS)]
        if marked:
            cells[0][0] = (" ", BLACK, WHITE)
            cells[-1][-1] = (" ", BLACK, WHITE)
        return self.screen(cells)

    def checkpoint(self, index, shown):
        palette = self.screens.palette
        looks = self.screens.checkpoints[index].looks(shown)
        return self.screen([[(ch, palette[attr & 0x0F], palette[(attr >> 4) & 0x07])
                             for ch, attr, _ in row] for row in looks])


def write(text):
    data = text.encode("utf-8")
    while data:
        data = data[os.write(1, data):]
    termios.tcdrain(1)


def main():
    screens_path, commands, answers, program = sys.argv[1:5]
    with open(screens_path) as f:
        painter = Painter(expected.Screens(f.read()))
    write("\x1b[?1049h\x1b[?7l\x1b[?25l")
    answer = open(answers, "w")
    with open(commands) as requests:
        for line in requests:
            words = line.split()
            if words[0] == "calibrate":
                write(painter.calibration(words[1] == "1"))
            elif words[0] == "paint":
                write(painter.checkpoint(int(words[1]), words[2] == "1"))
            elif words[0] == "run":
                write("\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l")
                answer.write("running\n")
                answer.close()
                os.execv(program, [program])
            answer.write("done %s\n" % line.strip())
            answer.flush()


if __name__ == "__main__":
    main()
