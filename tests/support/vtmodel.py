"""The terminal model of the tests and the benchmarks: a small xterm screen emulator that
keeps the cells (character, colours, flags) of the main and the alternate screen, the
cursor, the modes and the kitty keyboard flags stack, and answers what a program asks a
terminal, so that a driver can see what a program drew, what state it left the terminal
in, and how many bytes a change of the screen needs at least.

It understands what ncurses writes for TERM=xterm-256color and what a renderer for the
same terminal writes: text as UTF-8 or as one Latin-1 character a byte (where bytes 80h-9Fh
are C1 controls, counted and never drawn), the DEC line-drawing set, cursor motion,
erasing, scrolling regions, insert/delete, REP, SGR with 16, 256 and 24-bit colours, the
alternate screen, the kitty keyboard protocol's flags. Sequences it does not know are
counted, never guessed at.
"""

import codecs

# Cell flags.
BOLD = 1
DIM = 2
ITALIC = 4
UNDERLINE = 8
BLINK = 16
REVERSE = 32
INVISIBLE = 64

DEFAULT = None  # the terminal's default colour

# The DEC special graphics set, as selected by ESC ( 0: what its 5Fh-7Eh show.
DEC_GRAPHICS = dict(zip("_`abcdefghijklmnopqrstuvwxyz{|}~",
                        " \u25c6\u2592\u2409\u240c\u240d\u240a\u00b0\u00b1\u2424\u240b"
                        "\u2518\u2510\u250c\u2514\u253c\u23ba\u23bb\u2500\u23bc\u23bd"
                        "\u251c\u2524\u2534\u252c\u2502\u2264\u2265\u03c0\u2260\u00a3\u00b7"))


class Attr:
    """The graphic rendition in force: colours and flags."""

    __slots__ = ("fg", "bg", "flags")

    def __init__(self, fg=DEFAULT, bg=DEFAULT, flags=0):
        self.fg = fg  # DEFAULT, ("i", n) for palette colour n, ("rgb", r, g, b)
        self.bg = bg
        self.flags = flags  # BOLD | ... | INVISIBLE

    def key(self):
        return (self.fg, self.bg, self.flags)


class Screen:
    # What REP (CSI n b) repeats: the last glyph whatever it is ("any", xterm), only an
    # ASCII one ("ascii", tmux 3.3 and others that take xterm's name), or nothing ("none",
    # GNU screen). The default is the common case, and the strict limit assumes the same.
    REPEATS = ("any", "ascii", "none")

    def __init__(self, columns=80, rows=25, repeats="ascii", encoding="utf-8", kitty=False):
        assert repeats in Screen.REPEATS
        self.columns = columns
        self.rows = rows
        self.repeats = repeats
        self.encoding = encoding  # "utf-8", or "latin-1": each byte shown as a character
        self.kitty = kitty  # answers the kitty keyboard protocol's query, as kitty does
        self.unknown = {}  # sequence -> times seen
        self.replies = bytearray()  # answers to queries, for the driver to send back
        self.colour_forms = set()  # "16", "256", "rgb": the SGR colour forms seen
        self.main_glyphs = 0  # characters written on the main screen
        self.c1_controls = 0  # characters 80h-9Fh met, where they are C1 controls
        self.reset()
        self._decoder = codecs.getincrementaldecoder(encoding)("replace")
        self._state = "ground"
        self._params = ""
        self._intermediate = ""
        self._private = ""

    # --- State -----------------------------------------------------------------------

    def reset(self):
        self.main = self._blank_grid(Attr())
        self.alt = self._blank_grid(Attr())
        self.grid = self.main
        self.in_alt = False
        self.x = 0
        self.y = 0
        self.pending_wrap = False
        self.attr = Attr()
        self.saved = (0, 0, Attr(), False)
        self.top = 0
        self.bottom = self.rows - 1
        self.cursor_visible = True
        self.app_cursor_keys = False  # DECCKM: arrows send ESC O x
        self.autowrap = True
        self.insert_mode = False
        self.focus_reports = False  # mode 1004
        self.kitty_flags = []  # the keyboard flags pushed and not popped, the last on top
        self.g = ["B", "B"]  # G0 and G1 designations
        self.shift = 0  # 0: G0 in use, 1: G1 (after SO)
        self.last_char = " "

    def state(self):
        """The modes, the kitty flags stack and the character set, as a program leaves
        them. "graphics": G0, or the set in use, is the DEC special graphics set."""
        return {"autowrap": self.autowrap, "cursor": self.cursor_visible,
                "focus": self.focus_reports, "alternate": self.in_alt,
                "kitty": len(self.kitty_flags),
                "graphics": "0" in (self.g[0], self.g[self.shift])}

    def _blank_grid(self, attr):
        blank = (" ", attr.fg, attr.bg, 0)
        return [[blank] * self.columns for _ in range(self.rows)]

    def _blank(self):
        return (" ", self.attr.fg, self.attr.bg, 0)

    def snapshot(self):
        """An immutable copy of what is shown: rows of cells, the cursor, and the rendition
        that the next character would be written in."""
        return (
            tuple(tuple(row) for row in self.grid),
            (self.x, self.y, self.cursor_visible),
            (None, self.attr.fg, self.attr.bg, self.attr.flags),
        )

    def line(self, row):
        """The characters of a 0-based row of the screen shown."""
        return "".join(cell[0] for cell in self.grid[row])

    def text(self, grid=None):
        """The screen shown, or the grid given (self.main, say), as lines without their
        trailing blanks."""
        rows = self.grid if grid is None else grid
        return "\n".join("".join(cell[0] for cell in row).rstrip() for row in rows)

    def contains(self, needle):
        """Whether a row of the screen shown holds needle."""
        return any(needle in self.line(r) for r in range(self.rows))

    def _note(self, what):
        self.unknown[what] = self.unknown.get(what, 0) + 1

    # --- Input -----------------------------------------------------------------------

    def feed(self, data):
        for ch in self._decoder.decode(data):
            self._put(ch)

    def _put(self, ch):
        state = self._state
        if "\x80" <= ch <= "\x9f":
            self.c1_controls += 1  # a C1 control: counted wherever it comes, never drawn
            return
        if ch in "\x18\x1a" and state != "ground":
            self._state = "ground"  # CAN and SUB cancel a sequence
            return
        if state == "ground":
            if ch == "\x1b":
                self._state = "esc"
                self._intermediate = ""
            elif ch < " " or ch == "\x7f":
                self._control(ch)
            else:
                self._print(ch)
        elif state == "esc":
            if ch == "[":
                self._state = "csi"
                self._params = ""
                self._private = ""
                self._intermediate = ""
            elif ch == "]":
                self._state = "string"
            elif ch in "PX^_":
                self._state = "string"
            elif ch in "()*+#% ":
                self._intermediate = ch
                self._state = "esc_int"
            else:
                self._state = "ground"
                self._escape(ch)
        elif state == "esc_int":
            self._state = "ground"
            if self._intermediate in "()":
                self.g[0 if self._intermediate == "(" else 1] = ch
            elif self._intermediate in "*+":
                pass  # G2/G3: never invoked by these programs
            else:
                self._note("ESC " + self._intermediate + ch)
        elif state == "csi":
            if "0" <= ch <= "9" or ch in ";:":
                self._params += ch
            elif ch in "?>=<" and not self._params:
                self._private = ch
            elif " " <= ch <= "/":
                self._intermediate += ch
            elif "@" <= ch <= "~":
                self._state = "ground"
                self._csi(ch)
            elif ch == "\x1b":
                self._state = "esc"
            else:
                self._control(ch)
        elif state == "string":
            # OSC, DCS, APC, PM: swallowed up to BEL or ST.
            if ch == "\x07":
                self._state = "ground"
            elif ch == "\x1b":
                self._state = "string_esc"
        elif state == "string_esc":
            self._state = "ground" if ch == "\\" else "string"

    def _control(self, ch):
        if ch == "\r":
            self.x = 0
            self.pending_wrap = False
        elif ch in "\n\x0b\x0c":
            self._index()
        elif ch == "\b":
            if self.x > 0:
                self.x -= 1
            self.pending_wrap = False
        elif ch == "\t":
            self.x = min(self.columns - 1, (self.x // 8 + 1) * 8)
        elif ch == "\x0e":
            self.shift = 1
        elif ch == "\x0f":
            self.shift = 0
        elif ch in "\x07\x00\x7f\x18\x1a":
            pass  # BEL, NUL, DEL; CAN and SUB only end a sequence
        else:
            self._note("C0 %02x" % ord(ch))

    def _print(self, ch):
        if self.g[self.shift] == "0":
            ch = DEC_GRAPHICS.get(ch, ch)
        if self.pending_wrap and self.autowrap:
            self.x = 0
            self._index()
        self.pending_wrap = False
        row = self.grid[self.y]
        if self.insert_mode:
            row.insert(self.x, None)
            row.pop()
        a = self.attr
        row[self.x] = (ch, a.fg, a.bg, a.flags)
        self.last_char = ch
        if not self.in_alt:
            self.main_glyphs += 1
        if self.x == self.columns - 1:
            self.pending_wrap = True
        else:
            self.x += 1

    def _index(self):
        if self.y == self.bottom:
            self._scroll_up(1)
        elif self.y < self.rows - 1:
            self.y += 1

    def _reverse_index(self):
        if self.y == self.top:
            self._scroll_down(1)
        elif self.y > 0:
            self.y -= 1

    def _scroll_up(self, n, top=None):
        top = self.top if top is None else top
        for _ in range(n):
            del self.grid[top]
            self.grid.insert(self.bottom, [self._blank()] * self.columns)

    def _scroll_down(self, n, top=None):
        top = self.top if top is None else top
        for _ in range(n):
            del self.grid[self.bottom]
            self.grid.insert(top, [self._blank()] * self.columns)

    def _escape(self, ch):
        if ch == "7":
            self.saved = (self.x, self.y, Attr(*self.attr.key()), self.pending_wrap)
        elif ch == "8":
            self.x, self.y, attr, self.pending_wrap = self.saved
            self.attr = Attr(*attr.key())
        elif ch == "M":
            self._reverse_index()
        elif ch == "D":
            self._index()
        elif ch == "E":
            self.x = 0
            self._index()
        elif ch == "c":
            self.reset()
        elif ch in "=>\\":
            pass  # keypad modes, string terminator
        else:
            self._note("ESC " + ch)

    # --- CSI -------------------------------------------------------------------------

    def _numbers(self, default=None):
        out = []
        for part in self._params.split(";") if self._params else []:
            part = part.split(":")[0]
            out.append(int(part) if part else default)
        return out

    def _arg(self, nums, i, default):
        if i < len(nums) and nums[i] is not None and nums[i] != 0:
            return nums[i]
        return default

    def _csi(self, final):
        nums = self._numbers()
        seq = "CSI " + self._private + self._params + self._intermediate + final
        if self._intermediate:
            if final == "p" and self._intermediate == "$" and self._private == "?":
                # A mode request: xterm answers 1 for set, 2 for reset, 0 for unknown.
                mode = nums[0] if nums else 0
                state = {1: self.app_cursor_keys, 7: self.autowrap, 25: self.cursor_visible,
                         1004: self.focus_reports, 1049: self.in_alt}
                value = 0 if mode not in state else (1 if state[mode] else 2)
                self.replies += b"\x1b[?%d;%d$y" % (mode, value)
                return
            if final in "qp":  # cursor style, soft reset
                if final == "p" and self._intermediate == "!":
                    self.attr = Attr()
                    self.top, self.bottom = 0, self.rows - 1
                    self.insert_mode = False
                    self.app_cursor_keys = False
                    self.cursor_visible = True
                return
            self._note(seq)
            return
        if self._private == "?":
            if final in "hl":
                for n in nums:
                    self._dec_mode(n, final == "h")
            elif final == "u":
                # The kitty keyboard protocol's query: kitty answers with the flags on
                # top of its stack, xterm not at all.
                if self.kitty:
                    flags = self.kitty_flags[-1] if self.kitty_flags else 0
                    self.replies += b"\x1b[?%du" % flags
            else:
                self._note(seq)
            return
        if final == "u" and self._private in (">", "<"):
            self._kitty_flags(nums)
            if not self.kitty:
                self._note(seq)
            return
        if self._private:
            if final == "c":  # secondary device attributes
                self.replies += b"\x1b[>41;380;0c"
            elif final not in "mnq":
                self._note(seq)
            return
        self.pending_wrap = False if final not in "mb" else self.pending_wrap
        n1 = self._arg(nums, 0, 1)
        if final == "A":
            self.y = max(self.top if self.y >= self.top else 0, self.y - n1)
        elif final == "B":
            self.y = min(self.bottom if self.y <= self.bottom else self.rows - 1, self.y + n1)
        elif final in "Ca":
            self.x = min(self.columns - 1, self.x + n1)
        elif final == "D":
            self.x = max(0, self.x - n1)
        elif final == "E":
            self.x = 0
            self.y = min(self.rows - 1, self.y + n1)
        elif final == "F":
            self.x = 0
            self.y = max(0, self.y - n1)
        elif final in "G`":
            self.x = min(self.columns - 1, n1 - 1)
        elif final == "d":
            self.y = min(self.rows - 1, n1 - 1)
        elif final in "Hf":
            self.y = min(self.rows - 1, self._arg(nums, 0, 1) - 1)
            self.x = min(self.columns - 1, self._arg(nums, 1, 1) - 1)
        elif final == "J":
            self._erase_display(nums[0] if nums and nums[0] else 0)
        elif final == "K":
            self._erase_line(nums[0] if nums and nums[0] else 0)
        elif final == "X":
            row = self.grid[self.y]
            for x in range(self.x, min(self.columns, self.x + n1)):
                row[x] = self._blank()
        elif final == "@":
            row = self.grid[self.y]
            for _ in range(min(n1, self.columns - self.x)):
                row.insert(self.x, self._blank())
                row.pop()
        elif final == "P":
            row = self.grid[self.y]
            for _ in range(min(n1, self.columns - self.x)):
                del row[self.x]
                row.append(self._blank())
        elif final == "L":
            if self.top <= self.y <= self.bottom:
                self._scroll_down(min(n1, self.bottom - self.y + 1), self.y)
        elif final == "M":
            if self.top <= self.y <= self.bottom:
                self._scroll_up(min(n1, self.bottom - self.y + 1), self.y)
        elif final == "S":
            self._scroll_up(n1)
        elif final == "T":
            self._scroll_down(n1)
        elif final == "b":
            # A terminal that does not repeat a glyph leaves REP without effect.
            if _repeats(self.repeats, self.last_char):
                for _ in range(n1):
                    self._print(self.last_char)
        elif final == "m":
            self._sgr(nums)
        elif final == "r":
            top = self._arg(nums, 0, 1) - 1
            bottom = self._arg(nums, 1, self.rows) - 1
            if top < bottom < self.rows:
                self.top, self.bottom = top, bottom
                self.x, self.y = 0, 0
        elif final in "hl":
            if 4 in nums:
                self.insert_mode = final == "h"
        elif final == "n":
            if nums and nums[0] == 6:
                self.replies += b"\x1b[%d;%dR" % (self.y + 1, self.x + 1)
            elif nums and nums[0] == 5:
                self.replies += b"\x1b[0n"
        elif final == "c":
            self.replies += b"\x1b[?62;22c"
        elif final == "s":
            self.saved = (self.x, self.y, Attr(*self.attr.key()), False)
        elif final == "u":
            self.x, self.y, attr, _ = self.saved
            self.attr = Attr(*attr.key())
        elif final == "t":
            if nums and nums[0] == 18:
                self.replies += b"\x1b[8;%d;%dt" % (self.rows, self.columns)
        else:
            self._note(seq)

    def _kitty_flags(self, nums):
        """A push (CSI > flags u) or a pop (CSI < n u) of the kitty keyboard flags. The
        stack is kept even where the terminal does not speak the protocol, so that what a
        program pushed there shows as left behind."""
        if self._private == ">":
            self.kitty_flags.append((nums[0] or 0) if nums else 0)
        else:
            del self.kitty_flags[max(0, len(self.kitty_flags) - self._arg(nums, 0, 1)):]

    def _dec_mode(self, n, on):
        if n == 1:
            self.app_cursor_keys = on
        elif n == 7:
            self.autowrap = on
        elif n == 25:
            self.cursor_visible = on
        elif n in (47, 1047, 1049):
            if on != self.in_alt:
                if on:
                    if n == 1049:
                        self.saved = (self.x, self.y, Attr(*self.attr.key()), False)
                    self.alt = self._blank_grid(Attr())
                    self.grid = self.alt
                else:
                    self.grid = self.main
                    if n == 1049:
                        self.x, self.y, attr, _ = self.saved
                        self.attr = Attr(*attr.key())
                self.in_alt = on
        elif n == 1004:
            self.focus_reports = on
        elif n in (12, 1048, 2004, 1000, 1002, 1003, 1006, 1034, 1036, 1039, 2026):
            pass  # cursor blink, mouse, bracketed paste, meta keys, synchronized output
        else:
            self._note("DEC mode %d" % n)

    def _erase_display(self, how):
        if how == 0:
            self._erase_line(0)
            for y in range(self.y + 1, self.rows):
                self.grid[y] = [self._blank()] * self.columns
        elif how == 1:
            self._erase_line(1)
            for y in range(0, self.y):
                self.grid[y] = [self._blank()] * self.columns
        elif how in (2, 3):
            for y in range(self.rows):
                self.grid[y] = [self._blank()] * self.columns

    def _erase_line(self, how):
        row = self.grid[self.y]
        if how == 0:
            span = range(self.x, self.columns)
        elif how == 1:
            span = range(0, self.x + 1)
        else:
            span = range(self.columns)
        for x in span:
            row[x] = self._blank()

    def _sgr(self, nums):
        if not nums:
            nums = [0]
        a = self.attr
        i = 0
        while i < len(nums):
            n = nums[i] or 0
            if n == 0:
                a.fg, a.bg, a.flags = DEFAULT, DEFAULT, 0
            elif n == 1:
                a.flags |= BOLD
            elif n == 2:
                a.flags |= DIM
            elif n == 3:
                a.flags |= ITALIC
            elif n == 4:
                a.flags |= UNDERLINE
            elif n in (5, 6):
                a.flags |= BLINK
            elif n == 7:
                a.flags |= REVERSE
            elif n == 8:
                a.flags |= INVISIBLE
            elif n == 22:
                a.flags &= ~(BOLD | DIM)
            elif n == 23:
                a.flags &= ~ITALIC
            elif n == 24:
                a.flags &= ~UNDERLINE
            elif n == 25:
                a.flags &= ~BLINK
            elif n == 27:
                a.flags &= ~REVERSE
            elif n == 28:
                a.flags &= ~INVISIBLE
            elif 30 <= n <= 37:
                a.fg = ("i", n - 30)
                self.colour_forms.add("16")
            elif 40 <= n <= 47:
                a.bg = ("i", n - 40)
                self.colour_forms.add("16")
            elif 90 <= n <= 97:
                a.fg = ("i", n - 90 + 8)
                self.colour_forms.add("16")
            elif 100 <= n <= 107:
                a.bg = ("i", n - 100 + 8)
                self.colour_forms.add("16")
            elif n == 39:
                a.fg = DEFAULT
            elif n == 49:
                a.bg = DEFAULT
            elif n in (38, 48):
                colour = None
                if i + 2 < len(nums) and nums[i + 1] == 5:
                    colour = ("i", nums[i + 2] or 0)
                    self.colour_forms.add("256")
                    i += 2
                elif i + 4 < len(nums) and nums[i + 1] == 2:
                    colour = ("rgb", nums[i + 2] or 0, nums[i + 3] or 0, nums[i + 4] or 0)
                    self.colour_forms.add("rgb")
                    i += 4
                else:
                    self._note("SGR %d malformed" % n)
                    break
                if n == 38:
                    a.fg = colour
                else:
                    a.bg = colour
            else:
                self._note("SGR %d" % n)
            i += 1


# --- The least bytes a key's changes need ----------------------------------------------


def _cup_len(x, y):
    return len("\x1b[%d;%dH" % (y + 1, x + 1))


def _colour_params(colour, background):
    if colour is DEFAULT:
        return ["49" if background else "39"]
    if colour[0] == "i":
        n = colour[1]
        if n < 8:
            return [str((40 if background else 30) + n)]
        if n < 16:
            return [str((100 if background else 90) + n - 8)]
        return ["48" if background else "38", "5", str(n)]
    return ["48" if background else "38", "2"] + [str(v) for v in colour[1:]]


_FLAG_PARAMS = [(BOLD, "1"), (DIM, "2"), (ITALIC, "3"), (UNDERLINE, "4"), (BLINK, "5"),
                (REVERSE, "7"), (INVISIBLE, "8")]


def _sgr_len(old, new):
    """Bytes of the shortest SGR of this model that changes rendition old into new (None:
    unknown, so everything is set)."""
    _, fg, bg, flags = new
    if old is not None and old[3] == flags:
        params = []
        if old[1] != fg:
            params += _colour_params(fg, False)
        if old[2] != bg:
            params += _colour_params(bg, True)
        if not params:
            return 0
    else:
        params = ["0"] if old is not None or flags else []
        params += [p for bit, p in _FLAG_PARAMS if flags & bit]
        if fg is not DEFAULT:
            params += _colour_params(fg, False)
        if bg is not DEFAULT:
            params += _colour_params(bg, True)
    return len("\x1b[" + ";".join(params) + "m")


def changed_cells(before, after):
    """The number of cells whose character, colours or flags differ."""
    return sum(1 for rb, ra in zip(before[0], after[0]) for cb, ca in zip(rb, ra) if cb != ca)


def least_update_bytes(before, after):
    """The bytes that a frugal renderer would write to turn screen before into after.

    The model starts where the terminal stands: its cursor and its rendition. Each row's
    changed cells are written left to right in runs. A run is reached with a cursor
    forward (CSI n C) when the cursor is on its row to the left of it, else with a cursor
    position (CSI row;col H), unless rewriting the unchanged cells between is cheaper. Each
    cell costs its UTF-8 bytes and a change of rendition the shortest SGR that makes it.
    The cursor costs a position when it must end elsewhere, and a show or hide when that
    changes.
    """
    rows_b, (bx, by, bvis), rendition = before
    rows_a, (ax, ay, avis), _ = after
    total = 0
    cx, cy = bx, by  # where the writing cursor stands
    for y, (rb, ra) in enumerate(zip(rows_b, rows_a)):
        changed = [x for x in range(len(ra)) if rb[x] != ra[x]]
        if not changed:
            continue
        if cy != y or cx > changed[0]:
            total += _cup_len(changed[0], y)
            cx, cy = changed[0], y
        for target in changed:
            if target > cx:
                jump = len("\x1b[%dC" % (target - cx))
                bridge = 0
                bridge_rendition = rendition
                for gx in range(cx, target):
                    cell = ra[gx]
                    bridge += _sgr_len(bridge_rendition, cell) + len(cell[0].encode())
                    bridge_rendition = cell
                if bridge < jump:
                    total += bridge
                    rendition = bridge_rendition
                else:
                    total += jump
                cx = target
            cell = ra[target]
            total += _sgr_len(rendition, cell) + len(cell[0].encode())
            rendition = cell
            cx += 1
    if avis and (cx, cy) != (ax, ay):
        total += _cup_len(ax, ay)
    if avis != bvis:
        total += len("\x1b[?25h")
    return total


# --- The strict limit --------------------------------------------------------------------

_OFF_CODES = [(BOLD | DIM, "22"), (ITALIC, "23"), (UNDERLINE, "24"), (BLINK, "25"),
              (REVERSE, "27"), (INVISIBLE, "28")]
_SHOWN_ON_BLANK = UNDERLINE | REVERSE  # the flags a blank shows


def _blank(cell):
    return cell[0] == " "


def _repeats(repeats, ch):
    """Whether a terminal that repeats as given repeats the glyph ch."""
    return repeats == "any" or (repeats == "ascii" and ch < "\x80")


def _look(cell):
    """What a cell shows: a blank only its background (its foreground in reverse video),
    its underline and its reverse; anything else all of it."""
    ch, fg, bg, flags = cell
    if ch == " ":
        return (" ", fg if flags & REVERSE else bg, flags & _SHOWN_ON_BLANK)
    return cell


def _csi_len(n):
    return 3 + (len(str(n)) if n != 1 else 0)


def _sgr(pen, cell):
    """The bytes of the shortest SGR that lets pen (fg, bg, flags) draw cell, and the pen
    after it. A blank needs only the colour it shows and the flags a blank shows."""
    ch, fg, bg, flags = cell
    pfg, pbg, pflags = pen
    if ch == " ":
        mask = _SHOWN_ON_BLANK
        need_fg, need_bg = (True, False) if flags & REVERSE else (False, True)
    else:
        mask = ~0
        need_fg = need_bg = True
    want_flags = flags & mask
    best = None
    # Changing the flags one by one from the pen, or a reset and the flags from nothing.
    for reset in (False, True):
        params = ["0"] if reset else []
        base_fg, base_bg, base_flags = (DEFAULT, DEFAULT, 0) if reset else pen
        keep = base_flags & ~mask  # flags a blank does not show stay as they are
        new_flags = want_flags | keep
        for bit, code in _OFF_CODES:
            if base_flags & bit and not new_flags & bit:
                params.append(code)
        params += [p for bit, p in _FLAG_PARAMS if new_flags & bit and not base_flags & bit]
        new_fg, new_bg = base_fg, base_bg
        if need_fg and base_fg != fg:
            params += _colour_params(fg, False)
            new_fg = fg
        if need_bg and base_bg != bg:
            params += _colour_params(bg, True)
            new_bg = bg
        cost = 0 if not params else len("\x1b[" + ";".join(params) + "m")
        if best is None or cost < best[0]:
            best = (cost, (new_fg, new_bg, new_flags))
    return best


def _position_len(x, y):
    """CUP, its parameters left out where they are 1: CSI H, CSI row H, CSI ;col H."""
    return len("\x1b[" + (str(y + 1) if y else "") + (";%d" % (x + 1) if x else "") + "H")


def _move_len(cx, cy, x, y, columns=None):
    """The shortest move from (cx, cy), either unknown (None), to (x, y), by every move a
    terminal understands: a position (CUP); a move along the column (LF, CUU, CUD, VPA)
    with one along the row (CR, BS, CUB, CUF, CHA); or to the start of a row below or
    above (CNL, CPL). A cursor past the last column (as writing there leaves the model's,
    autowrap off) stands on the last."""
    if columns is not None and cx is not None and cx >= columns:
        cx = columns - 1
    if (cx, cy) == (x, y):
        return 0
    best = _position_len(x, y)
    if cy == y:
        vertical = 0
    else:
        vertical = _csi_len(y + 1)  # VPA
        if cy is not None and y > cy:
            vertical = min(vertical, y - cy, _csi_len(y - cy))  # LF each, CUD
        elif cy is not None:
            vertical = min(vertical, _csi_len(cy - y))  # CUU
    if cx == x:
        horizontal = 0
    else:
        horizontal = 1 if x == 0 else _csi_len(x + 1)  # CR, CHA
        if cx is not None and x < cx:
            horizontal = min(horizontal, cx - x, _csi_len(cx - x))  # BS each, CUB
        elif cx is not None:
            horizontal = min(horizontal, _csi_len(x - cx))  # CUF
    best = min(best, vertical + horizontal)
    if cy is not None and cy != y and x == 0:
        best = min(best, _csi_len(abs(y - cy)))  # CNL, CPL
    return best


def _strict_rows(rows_b, rows_a, cursor, pen, repeats, inked=None):
    """The bytes of the rows' changes from the cursor and pen given; the cursor and pen
    after them. REP only of the glyphs the terminal repeats; the cell inked (the visible
    cursor's) shows its foreground even as a blank."""
    total = 0
    cx, cy = cursor
    columns = len(rows_a[0]) if rows_a else 0
    for y, (rb, ra) in enumerate(zip(rows_b, rows_a)):
        shown = [_look(c) for c in rb]
        want = [_look(c) for c in ra]
        if inked is not None and inked[1] == y:
            shown[inked[0]], want[inked[0]] = rb[inked[0]], ra[inked[0]]
        changed = [x for x in range(columns) if shown[x] != want[x]]
        if not changed:
            continue
        nxt = 0
        while nxt < len(changed):
            x = changed[nxt]
            cell = ra[x]
            # Reached by the shortest move, or by writing the unchanged cells between.
            move = _move_len(cx, cy, x, y, columns)
            if cy == y and cx is not None and cx < x:
                bridge, bpen = 0, pen
                for gx in range(cx, x):
                    cost, bpen = _sgr(bpen, ra[gx])
                    bridge += cost + len(ra[gx][0].encode())
                if bridge + _sgr(bpen, cell)[0] < move + _sgr(pen, cell)[0]:
                    move, pen = bridge, bpen
            total += move
            cx, cy = x, y
            # The run of cells that look like this one, as far as its last changed cell
            # where it is repeated, else as far as the cells change.
            rep = _repeats(repeats, cell[0])
            end = x + 1
            last = end
            while end < columns and want[end] == want[x] and ra[end][0] == cell[0]:
                if not rep and shown[end] == want[end]:
                    break
                end += 1
                if shown[end - 1] != want[end - 1]:
                    last = end
            n = last - x
            # The inked cell's SGR sets its foreground, as a glyph's does.
            sgr, wpen = _sgr(pen, ("x",) + cell[1:] if inked == (x, y) else cell)
            glyph = len(cell[0].encode())
            repeated = glyph + _csi_len(n - 1) if rep and n > 1 else n * glyph
            write = sgr + min(n * glyph, repeated)
            following = [c for c in changed if c >= last]
            after_write = _move_len(last, y, following[0], y, columns) if following else 0
            choice = (write, wpen, last)
            if _blank(cell):
                esgr, epen = _sgr(pen, cell)
                erase = esgr + _csi_len(n)
                after_erase = _move_len(x, y, following[0], y, columns) if following else 0
                if erase + after_erase < write + after_write:
                    choice = (erase, epen, x)
            total += choice[0]
            pen, cx = choice[1], choice[2]
            while nxt < len(changed) and changed[nxt] < last:
                nxt += 1
    return total, (cx, cy), pen


def strict_update_bytes(before, after, repeats="ascii"):
    """The strict limit: the bytes a renderer needs that moves the cursor by the shortest
    of every move a terminal understands (_move_len), rewrites the cells between where that
    is shorter, repeats a run of one cell (REP) of a glyph the terminal repeats (repeats, as
    Screen has it), erases blank runs in the current background (ECH), may clear the whole
    screen in one background first (ED with bce), and leaves the pen's halves that a blank
    does not show as they are, but for the foreground of the cell under a visible cursor,
    in which many terminals draw the cursor.

    The model starts where the terminal stands: its cursor and its rendition. The cursor
    costs a move when it must end elsewhere, and a show or hide when that changes.
    """
    rows_b, (bx, by, bvis), rendition = before
    rows_a, (ax, ay, avis), _ = after
    pen0 = (rendition[1], rendition[2], rendition[3])
    inked = (ax, ay) if avis and rows_a and ay < len(rows_a) and ax < len(rows_a[0]) else None
    total, (cx, cy), _ = _strict_rows(rows_b, rows_a, (bx, by), pen0, repeats, inked)
    # A clear in the background of some of the blanks to come, then the rest.
    backgrounds = {c[2] for row in rows_a for c in row if c[0] == " " and not c[3] & REVERSE}
    for bg in backgrounds:
        sgr, pen = _sgr(pen0, (" ", DEFAULT, bg, 0))
        cleared = [[(" ", DEFAULT, bg, 0)] * len(row) for row in rows_a]
        cost, cursor, _ = _strict_rows(cleared, rows_a, (bx, by), pen, repeats, inked)
        if sgr + 4 + cost < total:
            total, (cx, cy) = sgr + 4 + cost, cursor
    if avis and (cx, cy) != (ax, ay):
        total += _move_len(cx, cy, ax, ay, len(rows_a[0]) if rows_a else None)
    if avis != bvis:
        total += len("\x1b[?25h")
    return total
