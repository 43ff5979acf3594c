#!/usr/bin/env python3
"""Writes a C++ source with the 256 glyphs of an 8-dot-wide, 16-line PSF font (PSF1 or
PSF2, gzip or plain): the VGA's text-mode font, taken at build time from the installed
package so that the repository holds no font file."""
import gzip
import struct
import sys


def glyphs_of(data):
    if data[:2] == b"\x36\x04":
        count = 512 if data[2] & 1 else 256
        height, width, offset = data[3], 8, 4
    elif data[:4] == b"\x72\xb5\x4a\x86":
        offset, _flags, count, size, height, width = struct.unpack_from("<6I", data, 8)
        if size != height * ((width + 7) // 8):
            sys.exit("embed-font: odd glyph size in the PSF2 header")
    else:
        sys.exit("embed-font: not a PSF font")
    if width != 8 or height != 16 or count < 256:
        sys.exit(f"embed-font: need 256 glyphs of 8x16, found {count} of {width}x{height}")
    glyphs = data[offset:offset + 256 * 16]
    if len(glyphs) != 256 * 16:
        sys.exit("embed-font: the font file is truncated")
    return glyphs


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    glyphs = glyphs_of(data)
    lines = [
        f"// Generated at build time from {source}; not in the repository.",
        '#include "platform/Font.h"',
        "namespace daltrove {",
        "extern const uint8_t VgaFontGlyphs[256 * 16] = {",
    ]
    for at in range(0, len(glyphs), 16):
        lines.append("    " + ", ".join(f"0x{b:02X}" for b in glyphs[at:at + 16]) + ",")
    lines += ["};", "}  // namespace daltrove", ""]
    with open(target, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
