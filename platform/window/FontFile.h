// A text-mode font from a PSF file on disk, compressed with gzip (as Debian ships its
// console fonts) or plain, for the window's --font option and for tools/embed-font, which
// builds the VGA font in from the same kind of file.
#pragma once

#include <string>
#include <string_view>

#include "platform/Font.h"

namespace daltrove {

constexpr size_t FontFileLimit = 1 << 20;  // a PSF font of 512 glyphs of 32x64 is 128 KiB

// Reads the font at path into font; false and a reason (that leaves the path out) when the
// file cannot be read, is no regular file (a FIFO, a device, a directory: never waited
// on), is larger than FontFileLimit or unpacks to more, or is no usable PSF font. The font
// is left as it was then.
bool ReadFontFile(const std::string& path, Font& font, std::string& error);

// The same for the file's bytes: gzip data (by its first two bytes) unpacked, or plain.
bool FontFromFileBytes(std::string_view file, Font& font, std::string& error);

}  // namespace daltrove
