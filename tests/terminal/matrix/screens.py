"""The screens the terminal matrix expects, as matrix_screens prints them from a headless
run, and the comparison of a terminal's screen with them.

A terminal's screen comes as rows of cells (character, foreground, background), where a
colour is what the terminal reports: ("rgb", r, g, b), ("256", n), ("ansi", n), or None
for its default or for a terminal that reports no colours at all.
"""

import re
import subprocess

COLUMNS = 80
ROWS = 25
BLINK = 0x80


class Cursor:
    def __init__(self, visible, column, row, shape):
        self.visible = visible  # shown on the screen
        self.column = column    # 0-based
        self.row = row
        self.shape = shape      # "block" or "underline"; None where the terminal tells none


class Checkpoint:
    """One screen of the session: the keys that lead to it from the one before, and its
    cells as (CP437 code, attribute, code point drawn)."""

    def __init__(self, name):
        self.name = name
        self.after_ms = 0
        self.keys = []
        self.cursor = None
        self.cells = []

    def blinks(self):
        return any(attr & BLINK for row in self.cells for _, attr, _ in row)

    def phases(self):
        """The blink phases a terminal may show: shown, and where cells blink also hidden."""
        return (True, False) if self.blinks() else (True,)

    def looks(self, shown=True):
        """Each cell as it is to look in a blink phase: (character, attribute without the
        blink bit, blank). A hidden blinking cell is a blank in its background."""
        rows = []
        for row in self.cells:
            cells = []
            for _, attr, point in row:
                if attr & BLINK and not shown:
                    point = 0x20
                cells.append((chr(point), attr & 0x7F, point == 0x20))
            rows.append(cells)
        return rows


class Screens:
    def __init__(self, text):
        self.text = text
        self.palette = []
        self.checkpoints = []
        current = None
        for line in text.splitlines():
            words = line.split()
            if not words:
                continue
            what = words[0]
            if what == "palette":
                self.palette = [tuple(int(w[i:i + 2], 16) for i in (0, 2, 4)) for w in words[1:]]
            elif what == "checkpoint":
                current = Checkpoint(words[1])
            elif what == "after":
                current.after_ms = int(words[1])
            elif what == "keys":
                current.keys = words[1:]
            elif what == "cursor":
                visible, column, row = (int(w) for w in words[1:4])
                current.cursor = Cursor(visible == 1, column, row, words[6])
            elif what == "row":
                current.cells.append([(int(w[0:2], 16), int(w[2:4], 16), int(w[4:], 16))
                                      for w in words[1:]])
            elif what == "end":
                if len(current.cells) != ROWS or any(len(r) != COLUMNS for r in current.cells):
                    raise ValueError("checkpoint %s: not %d x %d cells"
                                     % (current.name, COLUMNS, ROWS))
                self.checkpoints.append(current)
                current = None
        if len(self.palette) != 16 or not self.checkpoints:
            raise ValueError("matrix_screens printed no palette or no checkpoint")


def load(tool):
    """Runs matrix_screens and reads what it printed."""
    result = subprocess.run([tool], capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise RuntimeError("%s failed: %s" % (tool, result.stderr))
    return Screens(result.stdout)


# The 256-colour palette's fixed part, entries 16 to 255: the 6x6x6 colour cube and the
# grey ramp. The first sixteen are left to the user's theme, so no program can count on them.
CUBE_LEVELS = (0, 95, 135, 175, 215, 255)


def palette_256():
    entries = {}
    for r in range(6):
        for g in range(6):
            for b in range(6):
                entries[16 + 36 * r + 6 * g + b] = (CUBE_LEVELS[r], CUBE_LEVELS[g], CUBE_LEVELS[b])
    for i in range(24):
        entries[232 + i] = (8 + 10 * i,) * 3
    return entries


def nearest_256(rgb):
    """The entry of the fixed palette nearest to a colour; an error where two are as near,
    since then either would do and a test of one would prove nothing."""
    distances = sorted((sum((a - b) ** 2 for a, b in zip(rgb, entry)), index)
                       for index, entry in palette_256().items())
    if distances[0][0] == distances[1][0]:
        raise ValueError("two 256-colour entries are as near to %r" % (rgb,))
    return distances[0][1]


class ColourForm:
    """How a terminal reports the colours the program sent: exactly (24-bit), or as the
    nearest entries of the 256-colour palette."""

    def __init__(self, palette, form):
        self.form = form
        if form == "rgb":
            self.colours = [("rgb",) + c for c in palette]
        elif form == "256":
            self.colours = [("256", nearest_256(c)) for c in palette]
        else:
            raise ValueError(form)

    def of(self, cga):
        return self.colours[cga]


SGR_OR_OTHER = re.compile(r"\x1b\[([0-9;:?<=>]*)([ -/]*)([@-~])|\x1b[#()][0-9A-Za-z]|\x1b.|[\r]")


def parse_colour(params, i):
    """The colour of an extended colour parameter (38 or 48) at params[i], in either form
    (semicolons, or colon sub-parameters with or without the colour space's empty field);
    gives it and the index after it."""
    head = params[i]
    if len(head) > 1:  # sub-parameters: 38:5:n, 38:2:r:g:b or 38:2::r:g:b
        sub = head[1:]
        if sub[0] == "5" and len(sub) >= 2:
            return ("256", int(sub[1])), i + 1
        if sub[0] == "2":
            values = [int(v) for v in sub[1:] if v != ""][-3:]
            return ("rgb",) + tuple(values), i + 1
        return None, i + 1
    kind = params[i + 1][0] if i + 1 < len(params) else ""
    if kind == "5" and i + 2 < len(params):
        return ("256", int(params[i + 2][0])), i + 3
    if kind == "2" and i + 4 < len(params):
        return ("rgb",) + tuple(int(params[i + k][0]) for k in (2, 3, 4)), i + 5
    return None, i + 1


def styled_rows(text):
    """A terminal's text with SGR sequences as rows of cells (character, style), and the
    other sequences found after the last character (a cursor report, say), in order."""
    rows = []
    trailer = []
    style = {"fg": None, "bg": None, "reverse": False}
    for line in text.split("\n"):
        cells = []
        pos = 0
        for match in SGR_OR_OTHER.finditer(line):
            for ch in line[pos:match.start()]:
                cells.append((ch, dict(style)))
                trailer = []
            pos = match.end()
            if match.group(3) != "m" or match.group(2):
                if match.group(0) not in ("\r",) and not match.group(0).startswith("\x1b#"):
                    trailer.append(match.group(0))
                continue
            params = [p.split(":") for p in match.group(1).split(";")]
            i = 0
            while i < len(params):
                p = int(params[i][0] or 0)
                if p == 0:
                    style = {"fg": None, "bg": None, "reverse": False}
                elif p == 7:
                    style["reverse"] = True
                elif p == 27:
                    style["reverse"] = False
                elif p in (38, 48):
                    colour, i = parse_colour(params, i)
                    style["fg" if p == 38 else "bg"] = colour
                    continue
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
            trailer = []
        rows.append(cells)
    return rows, trailer


# A colour the terminal does not tell: that of a blank it leaves out of its report.
UNTOLD = ("untold",)


class Seen:
    """A terminal's screen as read: ROWS rows of COLUMNS cells (character, fg, bg), None
    for a cell missing altogether; and its cursor, where the terminal reports one."""

    def __init__(self, cells, cursor=None, colours=False):
        self.cells = cells
        self.cursor = cursor
        self.colours = colours


def seen_from_styled(rows, colours, cursor=None, fill=None):
    """Seen from styled rows, each cut or filled out to COLUMNS cells; cells a line leaves
    out are fill (what the terminal shows there, where it is known)."""
    cells = []
    for r in range(ROWS):
        line = rows[r] if r < len(rows) else []
        row = []
        for c in range(COLUMNS):
            if c < len(line):
                ch, style = line[c]
                if style.get("reverse"):
                    row.append((ch, ("reverse", style["fg"]), ("reverse", style["bg"])))
                else:
                    row.append((ch, style["fg"], style["bg"]))
            else:
                row.append(fill)
        cells.append(row)
    return Seen(cells, cursor, colours)


def describe(cell):
    if cell is None:
        return "nothing"
    ch, fg, bg = cell
    return "%r fg %s bg %s" % (printable(ch), fg, bg)


def differences(checkpoint, seen, form=None, shown=True, char_of=None):
    """The cells where seen differs from the checkpoint in one blink phase, as
    (column, row, expected, seen) with 0-based places. Characters always; with a colour
    form also colours: a blank by its background only, except under the visible cursor,
    where its foreground shows as the cursor's colour. char_of maps the expected code point
    to what the terminal reports (for one that keeps fewer bits of it)."""
    looks = checkpoint.looks(shown)
    cursor = checkpoint.cursor
    found = []
    for r in range(ROWS):
        for c in range(COLUMNS):
            ch, attr, blank = looks[r][c]
            want = char_of(ch) if char_of else ch
            got = seen.cells[r][c]
            fg = bg = None
            if form is not None:
                fg = form.of(attr & 0x0F)
                bg = form.of((attr >> 4) & 0x07)
                under_cursor = cursor.visible and (cursor.column, cursor.row) == (c, r)
                if blank and not under_cursor:
                    fg = None
            expected = (want, fg, bg)
            if got is None:
                found.append((c, r, expected, got))
                continue
            same = got[0] == want
            if form is not None and seen.colours and got[2] is not UNTOLD:
                same = same and got[2] == bg and (fg is None or got[1] == fg)
            if not same:
                found.append((c, r, expected, got))
    if seen.cursor is not None:
        want = cursor
        got = seen.cursor
        if want.visible != got.visible or (want.visible and (
                (want.column, want.row) != (got.column, got.row)
                or (got.shape is not None and got.shape != want.shape))):
            found.append(("cursor", None, cursor_text(want), cursor_text(got)))
    return found


def cursor_text(cursor):
    if not cursor.visible:
        return "cursor hidden"
    return "cursor at column %d row %d%s" % (cursor.column + 1, cursor.row + 1,
                                             ", " + cursor.shape if cursor.shape else "")


def printable(ch):
    """A character as a report shows it: control codes as a middle dot."""
    point = ord(ch)
    return "\u00b7" if point < 0x20 or 0x7F <= point < 0xA0 else ch


def report(checkpoint, found, seen=None, limit=12, char_of=None):
    """A failure's text: how many cells are wrong and the first of them, then the rows as
    expected and as seen where they differ (a cell seen right shows its expected glyph)."""
    cells = [f for f in found if f[0] != "cursor"]
    lines = ["%s: %d of %d cells wrong" % (checkpoint.name, len(cells), ROWS * COLUMNS)]
    for f in found:
        if f[0] == "cursor":
            lines.append("  expected %s, seen %s" % (f[2], f[3]))
    for c, r, want, got in cells[:limit]:
        lines.append("  column %d row %d: expected %s, seen %s"
                     % (c + 1, r + 1, describe(want), describe(got)))
    if len(cells) > limit:
        lines.append("  ...")
    if seen is not None:
        rows = sorted({r for _, r, _, _ in cells})
        looks = checkpoint.looks()
        for r in rows[:6]:
            shown = []
            for c, cell in enumerate(seen.cells[r]):
                ch = looks[r][c][0]
                if cell is None:
                    shown.append("\u2400")
                elif cell[0] == (char_of(ch) if char_of else ch):
                    shown.append(ch)
                else:
                    shown.append(printable(cell[0]))
            lines.append("  row %2d expected |%s|" % (r + 1, "".join(ch for ch, _, _ in looks[r])))
            lines.append("         seen     |%s|" % "".join(shown))
    return "\n".join(lines)
