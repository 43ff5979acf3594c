#!/usr/bin/env python3
"""Installing and packaging from a build tree: `make install` with DESTDIR puts every
file of the manifest in place and the installed program runs from there, `make uninstall`
takes them away again, and the Debian package has its computed dependencies (SDL only
recommended), its files, no lintian errors or warnings, and a program that runs once
unpacked. Each package's manual page stands alone (man -l shows it without a warning, its
sections in the order of man-pages(7)); the window's icon is there at each size of the
icon theme, and its desktop entry names the window's class.

    package_test.py --build DIR --source DIR --version VERSION [unittest arguments]
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = SOURCE = VERSION = None

TERMINAL_FILES = [
    "bin/daltrove",
    "share/man/man1/daltrove.1.gz",
    "share/doc/daltrove/README.md",
    "share/doc/daltrove/copyright",
    "share/doc/daltrove/changelog.gz",
]
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]
WINDOW_FILES = [
    "bin/daltrove-window",
    "share/man/man1/daltrove-window.1.gz",
    "share/applications/daltrove.desktop",
    "share/doc/daltrove-window/copyright",
    "share/doc/daltrove-window/changelog.gz",
] + ["share/icons/hicolor/%dx%d/apps/daltrove.png" % (n, n) for n in ICON_SIZES]

# The headings a page has, in the order man-pages(7) gives them.
MAN_PAGES_ORDER = ["NAME", "SYNOPSIS", "CONFIGURATION", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                   "RETURN VALUE", "ERRORS", "ENVIRONMENT", "FILES", "ATTRIBUTES", "VERSIONS",
                   "STANDARDS", "HISTORY", "NOTES", "CAVEATS", "BUGS", "EXAMPLES", "AUTHORS",
                   "REPORTING BUGS", "COPYRIGHT", "SEE ALSO"]


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=300, check=True,
                          **kwargs)


def check_manual_page(test, page, title):
    """The page shown alone, without a warning: its title, every heading one of
    man-pages(7) in that order, the exit statuses and the examples it must have."""
    shown = run("man", "--warnings", "-l", page, env=dict(os.environ, MANWIDTH="80"))
    test.assertEqual(shown.stderr, "")
    test.assertTrue(shown.stdout.startswith(title + "(1)"), shown.stdout[:80])
    headings = [line for line in shown.stdout.split("\n")[1:-2] if line and line[0] != " "]
    test.assertEqual(headings[-1:], ["SEE ALSO"])
    for heading in headings:
        test.assertIn(heading, MAN_PAGES_ORDER)
    test.assertEqual(headings, sorted(headings, key=MAN_PAGES_ORDER.index))
    for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "ENVIRONMENT",
                    "FILES", "EXAMPLES"):
        test.assertIn(heading, headings)
    status = shown.stdout[shown.stdout.index("\nEXIT STATUS\n"):]
    status = status[:status.index("\nENVIRONMENT\n")]
    for code in ("0", "1", "2", "230, 231, 236", "200, 205", "128+n"):
        test.assertRegex(status, r"\n {7}" + re.escape(code) + r"[ \n]")
    for example in ("--font", "--scale fill", "--convert 12 inch cm", "daltrove /S"):
        test.assertIn(example, shown.stdout)


def icon_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


class InstallTests(unittest.TestCase):
    def setUp(self):
        self.dest = tempfile.mkdtemp(prefix="daltrove-install-")

    def tearDown(self):
        shutil.rmtree(self.dest, ignore_errors=True)

    def install(self):
        run("make", "-C", SOURCE, "--no-print-directory", "install", "BUILD=" + BUILD,
            "PREFIX=/usr/local", "DESTDIR=" + self.dest)
        with open(os.path.join(BUILD, "install_manifest.txt")) as f:
            return [line for line in f.read().split("\n") if line]

    def test_every_file_of_the_manifest_is_in_place_and_the_program_runs(self):
        manifest = self.install()
        for path in manifest:
            self.assertTrue(os.path.isfile(self.dest + path), path)
        for path in TERMINAL_FILES + WINDOW_FILES:
            self.assertIn("/usr/local/" + path, manifest)
        for program in ("daltrove", "daltrove-window"):
            version = run(self.dest + "/usr/local/bin/" + program, "--version").stdout
            self.assertEqual(version.split("\n")[0], "%s %s" % (program, VERSION))
        entry = self.dest + "/usr/local/share/applications/daltrove.desktop"
        self.assertEqual(run("desktop-file-validate", entry).stdout, "")
        for n in ICON_SIZES:
            path = self.dest + "/usr/local/share/icons/hicolor/%dx%d/apps/daltrove.png" % (n, n)
            self.assertEqual(icon_size(path), (n, n), path)
        for page, title in (("daltrove.1.gz", "DALTROVE"),
                            ("daltrove-window.1.gz", "DALTROVE-WINDOW")):
            with self.subTest(page=page):
                check_manual_page(self, self.dest + "/usr/local/share/man/man1/" + page, title)

    def test_uninstall_takes_every_file_away(self):
        manifest = self.install()
        run("make", "-C", SOURCE, "--no-print-directory", "uninstall", "BUILD=" + BUILD,
            "DESTDIR=" + self.dest)
        for path in manifest:
            self.assertFalse(os.path.exists(self.dest + path), path)


class PackageTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="daltrove-deb-")
        run("cpack", "-G", "DEB", "-B", cls.out, cwd=BUILD)
        cls.deb = os.path.join(cls.out, "daltrove_%s_amd64.deb" % VERSION)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out, ignore_errors=True)

    def field(self, name, deb=None):
        return run("dpkg-deb", "-f", deb or self.deb, name).stdout.strip()

    def test_the_terminal_package_depends_on_the_c_libraries_and_recommends_sdl(self):
        self.assertEqual(self.field("Package"), "daltrove")
        self.assertEqual(self.field("Version"), VERSION)
        depends = self.field("Depends")
        self.assertIn("libc6", depends)
        # The C++ run time is linked in.
        self.assertNotIn("libstdc++", depends)
        self.assertNotIn("sdl", depends.lower())
        self.assertIn("libsdl2-2.0-0", self.field("Recommends"))

    def test_the_window_package_depends_on_sdl_and_holds_the_desktop_entry(self):
        deb = os.path.join(self.out, "daltrove-window_%s_amd64.deb" % VERSION)
        self.assertEqual(self.field("Package", deb), "daltrove-window")
        self.assertIn("libsdl2-2.0-0", self.field("Depends", deb))
        listed = run("dpkg-deb", "-c", deb).stdout
        for path in WINDOW_FILES:
            self.assertIn("./usr/" + path, listed)

    def test_the_packaged_program_runs_once_unpacked(self):
        root = os.path.join(self.out, "root")
        run("dpkg-deb", "-x", self.deb, root)
        listed = run("dpkg-deb", "-c", self.deb).stdout
        for path in TERMINAL_FILES:
            self.assertIn("./usr/" + path, listed)
        self.assertEqual(run(root + "/usr/bin/daltrove", "--version").stdout.split("\n")[0],
                         "daltrove %s" % VERSION)

    def test_lintian_finds_no_errors_or_warnings(self):
        debs = glob.glob(os.path.join(self.out, "*.deb"))
        self.assertEqual(len(debs), 2)
        for deb in debs:
            with self.subTest(deb=os.path.basename(deb)):
                found = subprocess.run(["lintian", "--no-tag-display-limit", deb],
                                       capture_output=True, text=True, timeout=300)
                faults = [line for line in found.stdout.split("\n")
                          if line.startswith(("E:", "W:"))]
                self.assertEqual(faults, [], found.stdout)

    def test_the_window_package_alone_has_its_whole_manual_page(self):
        """The window unpacked without the terminal program's package: its page is no
        pointer into the other."""
        deb = os.path.join(self.out, "daltrove-window_%s_amd64.deb" % VERSION)
        root = os.path.join(self.out, "window-alone")
        run("dpkg-deb", "-x", deb, root)
        self.assertFalse(os.path.exists(root + "/usr/share/man/man1/daltrove.1.gz"))
        check_manual_page(self, root + "/usr/share/man/man1/daltrove-window.1.gz",
                          "DALTROVE-WINDOW")

    def test_the_copyright_file_is_machine_readable_with_both_licences(self):
        for deb, package in ((self.deb, "daltrove"),
                             (os.path.join(self.out, "daltrove-window_%s_amd64.deb" % VERSION),
                              "daltrove-window")):
            with self.subTest(package=package):
                root = os.path.join(self.out, "copyright-" + package)
                run("dpkg-deb", "-x", deb, root)
                with open(root + "/usr/share/doc/%s/copyright" % package) as f:
                    text = f.read()
                self.assertTrue(text.startswith("Format: https://www.debian.org/doc/"
                                                "packaging-manuals/copyright-format/1.0/\n"))
                stanzas = text.split("\n\n")
                licences = [s.split("\n")[0] for s in stanzas if s.startswith("License: ")]
                self.assertEqual(licences, ["License: MIT"])
                self.assertIn("Files: *\nCopyright: 2026 the Daltrove authors\nLicense: MIT",
                              text)
                self.assertIn("License: GPL-2\n", text)
                self.assertIn("/usr/share/common-licenses/GPL-2", text)

    def test_the_desktop_entry_names_the_windows_class_and_icon(self):
        deb = os.path.join(self.out, "daltrove-window_%s_amd64.deb" % VERSION)
        root = os.path.join(self.out, "entry")
        run("dpkg-deb", "-x", deb, root)
        with open(root + "/usr/share/applications/daltrove.desktop") as f:
            entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        # The live window's class is checked against the entry under Xvfb
        # (tests/window/RealWindowTest.cpp); here, that the package's entry is the source's.
        with open(os.path.join(SOURCE, "packaging", "daltrove.desktop")) as f:
            self.assertEqual(dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line),
                             entry)
        self.assertEqual(entry["StartupWMClass"], "daltrove")
        self.assertEqual(entry["Icon"], "daltrove")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--version", required=True)
    options, rest = parser.parse_known_args()
    BUILD = os.path.abspath(options.build)
    SOURCE = os.path.abspath(options.source)
    VERSION = options.version
    unittest.main(argv=[sys.argv[0]] + rest)
