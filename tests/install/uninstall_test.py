#!/usr/bin/env python3
"""make install and make uninstall from a build tree, under temporary prefixes only:
uninstall takes away exactly what the install put, for the DESTDIR it was made with and
no other, keeps what someone else put there or changed since, and removes the folders the
install made once they are empty, never one that was there before; prefixes with spaces
work; install builds nothing and says to run make build when nothing is built.

    uninstall_test.py --build DIR --source DIR [unittest arguments]
"""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = SOURCE = None

# What the install puts under the prefix.
INSTALLED = [
    "bin/daltrove",
    "bin/daltrove-window",
    "share/man/man1/daltrove.1.gz",
    "share/man/man1/daltrove-window.1.gz",
    "share/doc/daltrove/README.md",
    "share/doc/daltrove/copyright",
    "share/doc/daltrove/changelog.gz",
    "share/doc/daltrove-window/copyright",
    "share/doc/daltrove-window/changelog.gz",
    "share/applications/daltrove.desktop",
] + ["share/icons/hicolor/%dx%d/apps/daltrove.png" % (n, n) for n in (16, 24, 32, 48, 64, 128, 256)]


def make_env():
    """The environment for a make of the test's own: not DESTDIR or PREFIX, nor the settings
    of a make this test runs under (make test), whose MAKELEVEL would number the inner
    make's lines and whose MAKEFLAGS would pass its options on."""
    return {k: v for k, v in os.environ.items()
            if k not in ("DESTDIR", "PREFIX", "MAKEFLAGS", "MFLAGS", "MAKELEVEL")}


def make(target, **variables):
    """Runs make TARGET in the source tree with BUILD and the variables given."""
    command = ["make", "-C", SOURCE, "--no-print-directory", target, "BUILD=" + BUILD]
    command += ["%s=%s" % item for item in variables.items()]
    return subprocess.run(command, capture_output=True, text=True, timeout=300, env=make_env())


def own_lines(text):
    """The lines a run wrote, without make's own report of a failed recipe."""
    return [line for line in text.split("\n") if line and not line.startswith("make: ***")]


def tree(root):
    """Every folder and file under root, as paths relative to it ("dir/" for a folder)."""
    found = set()
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        for name in dirnames:
            found.add(os.path.normpath(os.path.join(rel, name)) + "/")
        for name in filenames:
            found.add(os.path.normpath(os.path.join(rel, name)))
    return found


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def put(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


class UninstallTests(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="daltrove-uninstall-")

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def install(self, **variables):
        done = make("install", **variables)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return done

    def test_a_staged_install_leaves_the_real_prefix_alone(self):
        # The real prefix holds another install's files (a packaged copy, say) under the
        # same names; the staged install is uninstalled only with its own DESTDIR.
        real = self.path("real")
        stage = self.path("the stage")
        theirs = {name: "another install's %s\n" % name for name in INSTALLED[:3]}
        for name, text in theirs.items():
            put(os.path.join(real, name), text)
        before = tree(real)
        self.install(PREFIX=real, DESTDIR=stage)
        for name in INSTALLED:
            self.assertTrue(os.path.isfile(stage + real + "/" + name), name)

        for variables in ({"PREFIX": real}, {}, {"PREFIX": real, "DESTDIR": self.path("other")}):
            with self.subTest(variables=variables):
                refused = make("uninstall", **variables)
                self.assertNotEqual(refused.returncode, 0)
                lines = own_lines(refused.stdout + refused.stderr)
                self.assertEqual(len(lines), 1, lines)
                self.assertIn("DESTDIR=" + stage, lines[0])
                self.assertIn("nothing removed", lines[0])
                self.assertEqual(tree(real), before)
                for name in INSTALLED:
                    self.assertTrue(os.path.isfile(stage + real + "/" + name), name)

        done = make("uninstall", PREFIX=real, DESTDIR=stage)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertFalse(os.path.exists(stage), "the stage the install made is left")
        self.assertEqual(tree(real), before)
        for name, text in theirs.items():
            with open(os.path.join(real, name)) as f:
                self.assertEqual(f.read(), text)

    def test_a_prefix_with_a_space_installs_and_uninstalls(self):
        prefix = self.path("a b", "c  d")
        self.install(PREFIX=prefix)
        for name in INSTALLED:
            self.assertTrue(os.path.isfile(os.path.join(prefix, name)), name)
        version = subprocess.run([os.path.join(prefix, "bin", "daltrove"), "--version"],
                                 capture_output=True, text=True, timeout=30)
        self.assertTrue(version.stdout.startswith("daltrove "), version.stdout)
        done = make("uninstall", PREFIX=prefix)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(tree(self.root), set(), "the folders the install made are left")

    def test_only_the_folders_the_install_made_go(self):
        prefix = self.path("usr")
        # There before: bin and share/doc, empty; share/applications with another entry.
        os.makedirs(os.path.join(prefix, "bin"))
        os.makedirs(os.path.join(prefix, "share", "doc"))
        put(os.path.join(prefix, "share", "applications", "other.desktop"), "[Desktop Entry]\n")
        before = tree(self.root)
        self.install(PREFIX=prefix)
        # Made by the install, then given a file of someone else's.
        put(os.path.join(prefix, "share", "icons", "hicolor", "48x48", "apps", "other.png"), "x")
        done = make("uninstall", PREFIX=prefix)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(tree(self.root) - before, {
            "usr/share/icons/", "usr/share/icons/hicolor/", "usr/share/icons/hicolor/48x48/",
            "usr/share/icons/hicolor/48x48/apps/", "usr/share/icons/hicolor/48x48/apps/other.png"})
        self.assertEqual(before - tree(self.root), set())

    def test_installing_twice_still_removes_the_folders_the_first_made(self):
        prefix = self.path("p")
        self.install(PREFIX=prefix)
        self.install(PREFIX=prefix)
        done = make("uninstall", PREFIX=prefix)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(tree(self.root), set())

    def test_a_file_changed_since_the_install_is_kept(self):
        prefix = self.path("p")
        self.install(PREFIX=prefix)
        changed = os.path.join(prefix, "bin", "daltrove")
        os.remove(changed)
        put(changed, "a newer program of another install\n")
        kept = digest(changed)
        done = make("uninstall", PREFIX=prefix)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(tree(self.root), {"p/", "p/bin/", "p/bin/daltrove"})
        self.assertEqual(digest(changed), kept)
        lines = [line for line in own_lines(done.stdout + done.stderr) if "kept" in line]
        self.assertEqual(lines, ["make uninstall: kept %s: it is no longer the file installed"
                                 % changed])

    def test_uninstall_for_another_prefix_is_refused(self):
        prefix = self.path("p")
        self.install(PREFIX=prefix)
        refused = make("uninstall", PREFIX=self.path("q"))
        self.assertNotEqual(refused.returncode, 0)
        lines = own_lines(refused.stdout + refused.stderr)
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("PREFIX=" + prefix, lines[0])
        for name in INSTALLED:
            self.assertTrue(os.path.isfile(os.path.join(prefix, name)), name)
        self.assertEqual(make("uninstall").returncode, 0)  # PREFIX not given: the recorded one
        self.assertEqual(tree(self.root), set())

    def test_install_builds_nothing(self):
        # make install names no other target to make first...
        prefix = self.path("p")
        planned = subprocess.run(["make", "-C", SOURCE, "--no-print-directory", "-n", "install",
                                  "BUILD=" + BUILD, "PREFIX=" + prefix],
                                 capture_output=True, text=True, timeout=60, env=make_env())
        self.assertEqual(planned.stdout.strip().split("\n"), ["scripts/install.sh install"])
        # ...and says what to do when nothing is built.
        empty = self.path("empty-build")
        os.makedirs(empty)
        done = subprocess.run(["make", "-C", SOURCE, "--no-print-directory", "install",
                               "BUILD=" + empty, "PREFIX=" + prefix],
                              capture_output=True, text=True, timeout=60, env=make_env())
        self.assertNotEqual(done.returncode, 0)
        self.assertEqual(own_lines(done.stdout + done.stderr),
                         ["make install: nothing is built in %s/: run make build first" % empty])
        self.assertEqual(tree(self.root), {"empty-build/"})

if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    options, rest = parser.parse_known_args()
    BUILD = os.path.abspath(options.build)
    SOURCE = os.path.abspath(options.source)
    unittest.main(argv=[sys.argv[0]] + rest)
