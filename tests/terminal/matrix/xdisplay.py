"""An X server of the matrix's own (Xvfb, no window manager), the windows on it grabbed
through Xlib by ctypes, keys typed by xdotool (XTEST: xterm ignores synthetic events),
and pictures written as PNGs for a failure to be looked at.
"""

import ctypes
import ctypes.util
import os
import select
import struct
import subprocess
import time
import zlib

ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2
IS_VIEWABLE = 2
LSB_FIRST = 0


class XImage(ctypes.Structure):
    pass


class ImageFuncs(ctypes.Structure):
    _fields_ = [
        ("create_image", ctypes.c_void_p),
        ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(XImage))),
        ("get_pixel", ctypes.c_void_p),
        ("put_pixel", ctypes.c_void_p),
        ("sub_image", ctypes.c_void_p),
        ("add_pixel", ctypes.c_void_p),
    ]


XImage._fields_ = [
    ("width", ctypes.c_int),
    ("height", ctypes.c_int),
    ("xoffset", ctypes.c_int),
    ("format", ctypes.c_int),
    ("data", ctypes.POINTER(ctypes.c_char)),
    ("byte_order", ctypes.c_int),
    ("bitmap_unit", ctypes.c_int),
    ("bitmap_bit_order", ctypes.c_int),
    ("bitmap_pad", ctypes.c_int),
    ("depth", ctypes.c_int),
    ("bytes_per_line", ctypes.c_int),
    ("bits_per_pixel", ctypes.c_int),
    ("red_mask", ctypes.c_ulong),
    ("green_mask", ctypes.c_ulong),
    ("blue_mask", ctypes.c_ulong),
    ("obdata", ctypes.c_void_p),
    ("f", ImageFuncs),
]


class WindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int),
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong),
        ("class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


def load_xlib():
    name = ctypes.util.find_library("X11") or "libX11.so.6"
    xlib = ctypes.cdll.LoadLibrary(name)
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                          ctypes.POINTER(WindowAttributes)]
    xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                ctypes.POINTER(ctypes.c_ulong),
                                ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                ctypes.POINTER(ctypes.c_uint)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XSetErrorHandler.argtypes = [ERROR_HANDLER]
    xlib.XSetErrorHandler.restype = ctypes.c_void_p
    return xlib


class Picture:
    """A grab: width x height pixels, 3 bytes each (red, green, blue), row after row."""

    def __init__(self, width, height, pixels):
        self.width = width
        self.height = height
        self.pixels = pixels

    def row(self, y, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        start = (y * self.width + x0) * 3
        return self.pixels[start:start + (x1 - x0) * 3]

    def __eq__(self, other):
        return (self.width, self.height, self.pixels) == (other.width, other.height, other.pixels)

    def write_png(self, path):
        raw = b"".join(b"\0" + self.row(y) for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


class Unavailable(Exception):
    """The X server or a terminal cannot run here; the test is skipped with this reason."""


class XServer:
    """Xvfb on a display number it picks itself (-displayfd), with an Xlib connection."""

    def __init__(self, size="1280x1024x24"):
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp",
                 "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                stderr=subprocess.PIPE)
        except FileNotFoundError:
            raise Unavailable("Xvfb is not installed")
        finally:
            os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], 0.1)
            if ready:
                data = os.read(read_end, 16)
                if not data:
                    break
                number += data
        os.close(read_end)
        if not number.endswith(b"\n"):
            self.process.kill()
            _, err = self.process.communicate()
            raise Unavailable("Xvfb did not start: " + err.decode(errors="replace")[-300:])
        self.name = ":" + number.decode().strip()
        self.xlib = load_xlib()
        self.errors = []

        def on_error(display, event):
            self.errors.append(event)
            return 0

        self.handler = ERROR_HANDLER(on_error)  # kept, so that ctypes does not free it
        self.xlib.XSetErrorHandler(self.handler)
        self.display = self.xlib.XOpenDisplay(self.name.encode())
        if not self.display:
            self.close()
            raise Unavailable("no connection to Xvfb on " + self.name)

    def environment(self, env):
        env = dict(env)
        env["DISPLAY"] = self.name
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def viewable_windows(self):
        """The top-level windows that show, as (window, width, height), the largest first."""
        root = self.xlib.XDefaultRootWindow(self.display)
        root_out = ctypes.c_ulong()
        parent = ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self.xlib.XQueryTree(self.display, root, ctypes.byref(root_out),
                                    ctypes.byref(parent), ctypes.byref(children),
                                    ctypes.byref(count)):
            return []
        windows = []
        for i in range(count.value):
            attributes = WindowAttributes()
            if (self.xlib.XGetWindowAttributes(self.display, children[i], ctypes.byref(attributes))
                    and attributes.map_state == IS_VIEWABLE and attributes.width > 1):
                windows.append((children[i], attributes.width, attributes.height))
        if children:
            self.xlib.XFree(children)
        return sorted(windows, key=lambda w: -w[1] * w[2])

    def wait_for_window(self, process, timeout=15):
        """The largest window that shows once one does; Unavailable when the terminal ends
        or none shows."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            windows = self.viewable_windows()
            if windows:
                return windows[0][0]
            if process.poll() is not None:
                raise Unavailable("it ended with status %d before it showed a window"
                                  % process.returncode)
            time.sleep(0.05)
        raise Unavailable("no window showed within %d s" % timeout)

    def grab(self, window):
        """The window's pixels, or None when the server refused (the window changed size)."""
        attributes = WindowAttributes()
        self.xlib.XGetWindowAttributes(self.display, window, ctypes.byref(attributes))
        width, height = attributes.width, attributes.height
        self.errors.clear()
        image = self.xlib.XGetImage(self.display, window, 0, 0, width, height, ALL_PLANES,
                                    Z_PIXMAP)
        self.xlib.XSync(self.display, 0)
        if not image or self.errors:
            return None
        try:
            im = image.contents
            if im.bits_per_pixel != 32 or im.byte_order != LSB_FIRST:
                raise RuntimeError("a grab of %d bits a pixel, byte order %d"
                                   % (im.bits_per_pixel, im.byte_order))
            data = ctypes.string_at(im.data, im.bytes_per_line * height)
            shifts = [(mask & -mask).bit_length() - 1
                      for mask in (im.red_mask, im.green_mask, im.blue_mask)]
        finally:
            image.contents.f.destroy_image(image)
        # Each pixel's red, green and blue bytes, from where its masks put them in the
        # 32-bit pixel, lowest byte first.
        pixels = bytearray(width * height * 3)
        for y in range(height):
            line = data[y * im.bytes_per_line:y * im.bytes_per_line + width * 4]
            for channel, shift in enumerate(shifts):
                pixels[y * width * 3 + channel:(y + 1) * width * 3:3] = line[shift // 8::4]
        return Picture(width, height, bytes(pixels))

    def keys(self, env, window, names, delay_ms=80):
        """Types keys into the window through XTEST, with it focused (there is no window
        manager to give it the focus)."""
        env = self.environment(env)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=env, check=True,
                       capture_output=True, timeout=10)
        subprocess.run(["xdotool", "key", "--delay", str(delay_ms), *names], env=env, check=True,
                       capture_output=True, timeout=30)

    def close(self):
        if getattr(self, "display", None):
            self.xlib.XCloseDisplay(self.display)
            self.display = None
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stderr.close()
