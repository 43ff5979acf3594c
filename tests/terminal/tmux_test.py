#!/usr/bin/env python3
"""End-to-end tests of the terminal host in a real terminal emulator: tmux, driven with
send-keys and read with capture-pane (-e for the colours). Each test starts a shell in a
fresh tmux server, types the command line that runs the program, and checks the screen,
the exit status, and that the shell's screen and `stty -g` are the same before and after.

    tmux_test.py --probe PATH [--daltrove PATH] [unittest arguments]

The probe (tests/terminal/TerminalProbe.cpp) shows each key as its BIOS pair; the
application tests need build/daltrove. The pane and the run from its shell are
tests/support/tmuxpane.py.
"""

import argparse
import array
import os
import shutil
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from programfacts import PAST_TITLE_GUARD_S  # noqa: E402
from tmuxpane import HEIGHT, WIDTH, Pane, Run, read  # noqa: E402

PROBE = None
DALTROVE = None


def frame_text(screen, column, row, length, width=WIDTH, height=HEIGHT):
    """Text at a frame cell (1-based) of the 80 x 25 screen centred in the pane."""
    line = screen.split("\n")[(height - 25) // 2 + row - 1]
    start = (width - 80) // 2 + column - 1
    return line[start:start + length]


def frame_cell(styled, column, row, width=WIDTH, height=HEIGHT):
    return styled[(height - 25) // 2 + row - 1][(width - 80) // 2 + column - 1]


CGA = {
    "black": (0, 0, 0), "blue": (0, 0, 170), "cyan": (0, 170, 170), "red": (170, 0, 0),
    "magenta": (170, 0, 170), "grey": (170, 170, 170), "lightblue": (85, 85, 255),
    "white": (255, 255, 255), "yellow": (255, 255, 85),
}


class ProbeTests(unittest.TestCase):
    """The terminal host under a small program of its own."""

    def setUp(self):
        self.pane = Pane({"COLORTERM": "truecolor"})

    def tearDown(self):
        self.pane.close()

    def start(self, env=None):
        run = Run(self.pane, PROBE, env=env)
        self.pane.wait_for("PROBE READY")
        return run

    def key(self, *keys, expect):
        self.pane.keys(*keys)
        return self.pane.wait_for(lambda s: expect in frame_text(s, 1, 7, 20), what=expect)

    def test_keys_glyphs_colours_and_the_ordinary_end(self):
        run = self.start()
        screen = self.pane.screen()
        self.assertEqual(frame_text(screen, 1, 3, 5), "\u2194\u25c4\u2591\u263a\u2302")
        ch, style = frame_cell(self.pane.styled(), 1, 1)
        self.assertEqual((ch, style["fg"], style["bg"]), ("P", CGA["white"], CGA["blue"]))
        self.key("F1", expect="00 3B")
        self.key("C-Left", expect="00 73")
        self.key("S-F2", expect="00 55")
        self.key("M-x", expect="00 2D")
        self.key("C-a", expect="01 1E")
        self.key("BSpace", expect="08 0E")
        self.key("Tab", expect="09 0F")
        self.key("BTab", expect="00 0F")
        self.key("PageDown", expect="00 51")
        self.key("DC", expect="00 53")
        self.pane.type("\u00e9")
        self.pane.wait_for(lambda s: "82 00" in frame_text(s, 1, 7, 20), what="e acute")
        self.key("Z", expect="5A 2C")
        self.pane.keys("Escape")
        rest = run.finish(self, 0)
        self.assertTrue(rest[0].startswith("STATUS=0"), rest)

    def test_blinking_word_blinks_in_the_host(self):
        self.start()
        seen = set()
        deadline = time.monotonic() + 5
        while len(seen) < 2 and time.monotonic() < deadline:
            seen.add(frame_text(self.pane.screen(), 1, 5, 5).strip())
            time.sleep(0.03)
        self.assertEqual(seen, {"BLINK", ""})

    def test_signals_give_the_terminal_back(self):
        for signal_name, status in (("TERM", 143), ("HUP", 129), ("INT", 130), ("SEGV", 139)):
            with self.subTest(signal_name):
                run = self.start()
                subprocess.run(["kill", "-" + signal_name, str(run.pid())], check=True)
                run.finish(self, status)
                self.assertNotIn("PROBE READY", self.pane.screen())

    def test_stop_gives_the_terminal_back_and_continue_redraws(self):
        run = self.start()
        pid = run.pid()
        subprocess.run(["kill", "-TSTP", str(pid)], check=True)
        screen = self.pane.wait_for(lambda s: "PROBE READY" not in s, what="the shell's screen")
        self.assertIn("shell line two", screen)
        self.assertEqual(self.pane.modes(), run.modes_before)
        subprocess.run(["kill", "-CONT", str(pid)], check=True)
        screen = self.pane.wait_for("PROBE READY", what="the redraw")
        self.assertEqual(frame_text(screen, 1, 3, 5), "\u2194\u25c4\u2591\u263a\u2302")
        self.key("F5", expect="00 3F")
        self.pane.keys("Escape")
        run.finish(self, 0)

    def test_fatal_fault_leaves_the_error_box_on_the_main_screen(self):
        run = self.start()
        self.pane.keys("f")
        rest = run.finish(self, 230)
        text = "\n".join(rest)
        self.assertIn("Internal process exception at address [ ", text)
        self.assertIn("Window system - stack memory allocation error", text)
        # The seven rows of the box, centred as the screen was, then the shell again.
        self.assertTrue(rest[0].startswith(" " * 13 + "\u2584\u2584"), text)
        self.assertTrue(rest[6].startswith(" " * 13 + "\u2580\u2580"), text)
        self.assertEqual(rest[7], "STATUS=230", text)

    def test_too_small_shows_a_notice_and_growing_redraws(self):
        self.start()
        self.pane.keys("F2")
        self.pane.wait_for(lambda s: "00 3C" in frame_text(s, 1, 7, 20), what="F2")
        self.pane.resize(60, 20)
        screen = self.pane.wait_for("60 x 20", what="the notice")
        self.assertIn("at least 80 x 25", screen)
        self.assertNotIn("PROBE READY", screen)
        self.pane.keys("F3")  # the PC stands still while the notice shows: the key is lost
        time.sleep(0.2)
        self.pane.resize(WIDTH, HEIGHT)
        screen = self.pane.wait_for("PROBE READY", what="the redraw")
        self.assertEqual(frame_text(screen, 1, 1, 11), "PROBE READY")
        self.assertIn("KEY 1 00 3C", frame_text(screen, 1, 7, 20))
        self.assertNotIn("x 20", screen)
        self.key("F4", expect="KEY 2 00 3E")

    def test_no_color_gives_the_monochrome_adapter(self):
        self.start(env={"NO_COLOR": "1"})
        raw = self.pane.screen(escapes=True)
        self.assertNotRegex(raw, r"\x1b\[[0-9;]*(38|48|3[0-7]|4[0-7]|9[0-7])[;m]")
        ch, style = frame_cell(self.pane.styled(), 1, 1)
        self.assertEqual(ch, "P")
        self.assertTrue(style["bold"])  # 0Fh on the monochrome display


def process_state(pid):
    """The one-letter state of a process: "T" when stopped."""
    with open("/proc/%d/stat" % pid) as f:
        return f.read().rsplit(")", 1)[1].split()[0]


class JobControlTests(unittest.TestCase):
    """The probe as a job of an interactive shell: started in the background it stops before
    it touches the terminal, so the shell goes on; fg starts it, and bg after a stop stops
    it again. Under dash and bash, the shells whose job control users meet."""

    def command(self, pane, line, done):
        """Types a command line and waits for the file it writes last."""
        pane.type(line)
        pane.keys("Enter")
        pane.wait_for(lambda s: os.path.exists(done) and os.path.getsize(done) > 0,
                      what="the shell to run " + repr(line))
        return read(done)

    def wait_stopped(self, pid):
        deadline = time.monotonic() + 5
        while process_state(pid) != "T":
            if time.monotonic() > deadline:
                raise AssertionError("the program did not stop in the background")
            time.sleep(0.02)

    def check_shell_has_the_terminal(self, pane, modes, settings, name):
        """The shell runs the next command, in the settings and modes it had."""
        d = pane.dir
        found = self.command(pane, "stty -g > %s/%s; jobs > %s/%s.jobs; echo >> %s/%s.jobs"
                             % (d, name, d, name, d, name), "%s/%s.jobs" % (d, name))
        self.assertIn("Stopped", found)
        self.assertEqual(read("%s/%s" % (d, name)), settings, "stty -g differs: " + name)
        self.assertEqual(pane.modes(), modes, name)
        self.assertNotIn("PROBE READY", pane.screen(), name)

    def test_background_start_stops_until_fg(self):
        for shell in ("sh", "bash --norc --noprofile"):
            with self.subTest(shell):
                pane = Pane({"COLORTERM": "truecolor"}, shell=shell)
                try:
                    d = pane.dir
                    settings = self.command(pane, "stty -g > %s/before" % d, "%s/before" % d)
                    modes = pane.modes()
                    pane.type("sh -c 'echo $$ > %s/pid; exec \"$0\"' %s &" % (d, PROBE))
                    pane.keys("Enter")
                    pane.wait_for(lambda s: os.path.exists(d + "/pid") and read(d + "/pid"),
                                  what="the job")
                    pid = int(read(d + "/pid"))
                    self.wait_stopped(pid)
                    self.check_shell_has_the_terminal(pane, modes, settings, "started")

                    pane.type("fg")
                    pane.keys("Enter")
                    screen = pane.wait_for("PROBE READY", what="the probe in the foreground")
                    self.assertEqual(frame_text(screen, 1, 3, 5), "\u2194\u25c4\u2591\u263a\u2302")
                    pane.keys("F5")
                    pane.wait_for(lambda s: "00 3F" in frame_text(s, 1, 7, 20), what="F5")

                    subprocess.run(["kill", "-TSTP", str(pid)], check=True)
                    pane.wait_for(lambda s: "PROBE READY" not in s, what="the shell's screen")
                    pane.type("bg")
                    pane.keys("Enter")
                    time.sleep(0.5)  # for the job to go on, then stop again
                    self.wait_stopped(pid)
                    self.check_shell_has_the_terminal(pane, modes, settings, "bg")

                    pane.type("fg")
                    pane.keys("Enter")
                    pane.wait_for("PROBE READY", what="the probe in the foreground again")
                    pane.keys("F6")
                    pane.wait_for(lambda s: "00 40" in frame_text(s, 1, 7, 20), what="F6")
                    pane.keys("Escape")
                    pane.wait_for(lambda s: "PROBE READY" not in s, what="the end")
                    after = self.command(pane, "echo STATUS=$? > %s/status; stty -g > %s/after"
                                         % (d, d), "%s/after" % d)
                    self.assertEqual(read(d + "/status"), "STATUS=0\n")
                    self.assertEqual(after, settings)
                    self.assertEqual(pane.modes(), modes)
                finally:
                    pane.close()


class NoTerminalTests(unittest.TestCase):
    """Without a controlling terminal: one line on standard error, status 1."""

    def test_no_terminal_is_one_line_and_status_one(self):
        for program in filter(None, (PROBE, DALTROVE)):
            with self.subTest(os.path.basename(program)):
                result = subprocess.run([program], stdin=subprocess.DEVNULL, capture_output=True,
                                        start_new_session=True, timeout=10)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(result.stderr.count(b"\n"), 1, result.stderr)
                self.assertIn(b"no terminal", result.stderr)


class DaltroveTests(unittest.TestCase):
    """The whole program."""

    def setUp(self):
        if not DALTROVE:
            self.skipTest("no --daltrove given")
        self.pane = Pane({"COLORTERM": "truecolor"})

    def tearDown(self):
        self.pane.close()

    def start(self, env=None, args=()):
        run = Run(self.pane, DALTROVE, args=args, env=env)
        screen = self.pane.wait_for(lambda s: "Daltrove" in s, what="the title box")
        self.assertEqual(frame_text(screen, 18, 11, 8), "Daltrove")
        time.sleep(PAST_TITLE_GUARD_S)
        self.pane.keys("Space")
        self.pane.wait_for(lambda s: "Daltrove" not in s and "Length" in s, what="the bar")
        return run

    def test_a_conversion_with_help_then_esc(self):
        run = self.start()
        styled = self.pane.styled()
        ch, style = frame_cell(styled, 5, 3)
        bar = "".join(c for c, _ in styled[(HEIGHT - 25) // 2 + 2])
        self.assertIn("Length", bar)
        length = bar.index("Length")
        ch, style = styled[(HEIGHT - 25) // 2 + 2][length + 1]
        self.assertEqual((ch, style["fg"], style["bg"]), ("e", CGA["blue"], CGA["grey"]))
        ch, style = frame_cell(styled, 1, 5)
        self.assertEqual((ch, style["fg"], style["bg"]), ("\u2591", CGA["lightblue"], CGA["grey"]))

        self.pane.keys("Enter")
        self.pane.wait_for("Inch", what="the Length pull-down")
        self.pane.keys("Down", "Down", "Down", "Enter")
        self.pane.wait_for("Imperial to Metric", what="the direction menu")
        self.pane.keys("Enter")
        self.pane.wait_for("Enter the value to convert.", what="the entry field")
        self.pane.type("12")
        self.pane.keys("Enter")
        screen = self.pane.wait_for("30.48", what="the result")
        self.assertIn("Centimetre(s)", screen)
        self.assertIn("converts to", screen)

        self.pane.keys("F1")
        self.pane.wait_for("Navigate the menus.", what="the help screen")
        self.pane.keys("Escape")
        self.pane.wait_for(lambda s: "Navigate the menus." not in s and "30.48" in s,
                           what="the dialog again")
        self.pane.keys("Escape")
        self.pane.wait_for(lambda s: "30.48" not in s, what="the dialog closed")
        self.pane.keys("Escape")
        self.pane.wait_for(lambda s: "Inch" not in s, what="the pull-down closed")
        self.pane.keys("Escape")
        rest = run.finish(self, 0)
        self.assertTrue(rest[0].startswith("STATUS=0"), rest)

    def test_sigterm_mid_dialog_leaves_the_terminal_sane(self):
        run = self.start()
        self.pane.keys("Enter")
        self.pane.wait_for("Inch", what="the Length pull-down")
        self.pane.keys("Enter")
        self.pane.wait_for("Imperial to Metric", what="the dialog")
        subprocess.run(["kill", "-TERM", str(run.pid())], check=True)
        run.finish(self, 143)

    def test_shrink_shows_the_notice_and_growing_redraws(self):
        run = self.start()
        self.pane.resize(60, 20)
        screen = self.pane.wait_for("60 x 20", what="the notice")
        self.assertIn("at least 80 x 25", screen)
        self.pane.resize(WIDTH, HEIGHT)
        screen = self.pane.wait_for("Length", what="the redraw")
        self.assertNotIn("60 x 20", screen)
        self.assertEqual(frame_text(screen, 1, 5, 3), "\u2591\u2591\u2591")
        self.pane.keys("Escape")
        run.finish(self, 0)

    def test_a_terminal_of_24_rows_shows_rows_2_to_25(self):
        # The common 80 x 24: the title box, the bar and a conversion in full, every row
        # one up, the cursor too; the entry field's first cell under the cursor carries
        # the field's black on grey (70h).
        self.pane.resize(80, 24)
        run = Run(self.pane, DALTROVE)

        def at(screen, column, row, length):
            return screen.split("\n")[row - 2][column - 1:column - 1 + length]

        screen = self.pane.wait_for(lambda s: "Daltrove" in s, what="the title box")
        self.assertEqual(at(screen, 18, 11, 8), "Daltrove")
        self.assertIn("59 unit pairs.", at(screen, 1, 13, 80))
        time.sleep(PAST_TITLE_GUARD_S)
        self.pane.keys("Space")
        screen = self.pane.wait_for(lambda s: "Daltrove" not in s and "Length" in s, what="the bar")
        self.assertIn("Length", at(screen, 1, 3, 80))
        self.assertIn("Fuel use", at(screen, 1, 5, 80))
        self.assertIn("F1", at(screen, 1, 23, 80))
        self.pane.keys("Enter")
        self.pane.wait_for("Inch", what="the Length pull-down")
        self.pane.keys("n")
        self.pane.wait_for("Imperial to Metric", what="the direction menu")
        self.pane.keys("Enter")
        screen = self.pane.wait_for("Enter the value to convert.", what="the entry field")
        self.assertEqual(at(screen, 1, 25, 27), "Enter the value to convert.")
        x, y = (int(v) for v in self.pane.tmux("display-message", "-p", "-t", "t",
                                                "#{cursor_x} #{cursor_y}").split())
        self.assertEqual(self.pane.tmux("display-message", "-p", "-t", "t",
                                        "#{cursor_flag}").strip(), "1")
        ch, style = self.pane.styled()[y][x]
        self.assertEqual((ch, style["fg"], style["bg"]), (" ", CGA["black"], CGA["grey"]))
        self.pane.type("12")
        self.pane.keys("Enter")
        screen = self.pane.wait_for("30.48", what="the result")
        self.assertIn("30.48 Centimetre(s)", at(screen, 1, 17, 80))
        for key in ("Escape", "Escape", "Escape"):
            self.pane.keys(key)
            time.sleep(0.3)
        run.finish(self, 0)

    def test_the_title_box_waits_out_its_time_once_the_terminal_is_large_enough(self):
        # While the notice shows the PC stands still: after 5 s at 80 x 20 the title box
        # still ignores keys (its first 3 s), and it then stays its own 12 s. (The pane
        # grows taller only: tmux 3.3a, grown wider while a program drew long lines on the
        # alternate screen, shows them on the main screen after it.)
        self.pane.resize(80, 20)
        run = Run(self.pane, DALTROVE)
        self.pane.wait_for("80 x 20", what="the notice")
        time.sleep(5)
        self.pane.resize(80, 25)
        shown = time.monotonic()

        def title(screen):
            return frame_text(screen, 18, 11, 8, width=80, height=25)

        self.pane.wait_for(lambda s: title(s) == "Daltrove", what="the title box")
        self.pane.keys("Space")
        time.sleep(0.5)
        self.assertEqual(title(self.pane.screen()), "Daltrove")
        self.pane.wait_for(lambda s: "Daltrove" not in s and "Length" in s, timeout=20,
                           what="the bar after the title box's time")
        self.assertGreater(time.monotonic() - shown, 11.0)
        self.pane.keys("Escape")
        run.finish(self, 0)

    def sdl_loaded(self, run):
        with open("/proc/%d/maps" % run.pid()) as maps:
            return "libSDL2" in maps.read()

    def convert_twelve_inches(self):
        self.pane.keys("Enter")
        self.pane.wait_for("Inch", what="the Length pull-down")
        self.pane.keys("n")
        self.pane.wait_for("Imperial to Metric", what="the direction menu")
        self.pane.keys("Enter")
        self.pane.wait_for("Enter the value to convert.", what="the entry field")
        self.pane.type("12")
        self.pane.keys("Enter")
        self.pane.wait_for("30.48", what="the result")
        self.pane.keys("Escape")
        self.pane.wait_for(lambda s: "30.48" not in s, what="the dialog closed")
        self.pane.keys("Escape")
        self.pane.wait_for(lambda s: "Inch" not in s, what="the bar again")

    def test_without_the_sound_switch_audio_is_never_loaded(self):
        run = self.start()
        self.assertFalse(self.sdl_loaded(run))
        self.convert_twelve_inches()
        self.assertFalse(self.sdl_loaded(run))
        self.pane.keys("Escape")
        run.finish(self, 0)

    def test_sound_plays_into_the_audio_device(self):
        sound = os.path.join(self.pane.dir, "sound.raw")
        run = self.start(env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": sound},
                         args=("/s",))
        self.assertTrue(self.sdl_loaded(run))
        self.convert_twelve_inches()
        self.pane.keys("Escape")
        rest = run.finish(self, 0)
        self.assertTrue(rest[0].startswith("STATUS=0"), rest)
        # Signed 16-bit mono at 44100 Hz. The device ran for the whole session, and the
        # sweeps of the title box, the pull-down and the dialog sounded in it: at least
        # half a second of samples away from silence.
        with open(sound, "rb") as f:
            samples = array.array("h", f.read())
        self.assertGreater(len(samples), 44100 * 3)
        self.assertGreater(sum(1 for v in samples if abs(v) > 100), 44100 // 2)

    def test_sound_without_an_audio_device_still_converts(self):
        run = self.start(env={"SDL_AUDIODRIVER": "no-such-driver"}, args=("/S",))
        self.convert_twelve_inches()
        self.pane.keys("Escape")
        rest = run.finish(self, 0)
        self.assertTrue(rest[0].startswith("STATUS=0"), rest)

    def test_no_color_gives_the_monochrome_scheme(self):
        run = self.start(env={"NO_COLOR": "1"})
        raw = self.pane.screen(escapes=True)
        self.assertNotRegex(raw, r"\x1b\[[0-9;]*(38|48|3[0-7]|4[0-7]|9[0-7])[;m]")
        styled = self.pane.styled()
        bar = styled[(HEIGHT - 25) // 2 + 2]
        text = "".join(c for c, _ in bar)
        mass = text.index("Mass")
        self.assertTrue(bar[mass + 1][1]["reverse"], "the bar's labels are reverse video (70h)")
        length = text.index("Length")
        self.assertFalse(bar[length + 1][1]["reverse"], "the highlighted label is normal (07h)")
        ch, style = frame_cell(styled, 1, 5)
        self.assertEqual(ch, "\u2591")
        self.assertTrue(style["bold"], "the backdrop is bright (0Fh)")
        self.pane.keys("Escape")
        run.finish(self, 0)


def main():
    global PROBE, DALTROVE
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--daltrove")
    args, rest = parser.parse_known_args()
    PROBE = os.path.abspath(args.probe)
    DALTROVE = os.path.abspath(args.daltrove) if args.daltrove else None
    if shutil.which("tmux") is None:
        print("tmux is not installed")
        return 1
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    sys.exit(main())
