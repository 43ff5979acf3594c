#!/usr/bin/env python3
"""Installing and packaging from a build tree: `make install` with DESTDIR puts every
file of the manifest in place and the installed program runs from there, `make uninstall`
takes them away again, and the Debian package has its computed dependencies (SDL only
recommended), its files, no lintian errors, and a program that runs once unpacked.

    package_test.py --build DIR --source DIR --version VERSION [unittest arguments]
"""

import argparse
import glob
import os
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
WINDOW_FILES = [
    "bin/daltrove-window",
    "share/man/man1/daltrove-window.1.gz",
    "share/applications/daltrove.desktop",
    "share/icons/hicolor/96x96/apps/daltrove.png",
    "share/doc/daltrove-window/copyright",
    "share/doc/daltrove-window/changelog.gz",
]


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=300, check=True,
                          **kwargs)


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
            self.assertEqual(version, "%s %s\n" % (program, VERSION))
        run("desktop-file-validate", self.dest + "/usr/local/share/applications/daltrove.desktop")
        with open(self.dest + "/usr/local/share/icons/hicolor/96x96/apps/daltrove.png", "rb") as f:
            head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(head[16:24], (96).to_bytes(4, "big") * 2)  # 96 x 96
        page = self.dest + "/usr/local/share/man/man1/daltrove.1.gz"
        shown = run("man", "--warnings", "-l", page, env=dict(os.environ, MANWIDTH="80"))
        self.assertEqual(shown.stderr, "")
        for heading in ("NAME", "SYNOPSIS", "OPTIONS", "KEYS", "ENVIRONMENT", "EXIT STATUS"):
            self.assertIn("\n" + heading + "\n", shown.stdout)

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
        self.assertEqual(run(root + "/usr/bin/daltrove", "--version").stdout,
                         "daltrove %s\n" % VERSION)

    def test_lintian_finds_no_errors(self):
        for deb in glob.glob(os.path.join(self.out, "*.deb")):
            with self.subTest(deb=os.path.basename(deb)):
                found = subprocess.run(["lintian", "--no-tag-display-limit", deb],
                                       capture_output=True, text=True, timeout=300)
                errors = [line for line in found.stdout.split("\n") if line.startswith("E:")]
                self.assertEqual(errors, [], found.stdout)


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
