// Reading a font file through zlib, which reads gzip and plain files alike.

#include "platform/window/FontFile.h"

#include <errno.h>
#include <zlib.h>

#include <cstring>

namespace daltrove {

bool ReadFontFile(const std::string& path, Font& font, std::string& error) {
  errno = 0;
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = errno != 0 ? std::strerror(errno) : "cannot be read";
    return false;
  }
  std::string bytes;
  char buffer[16384];
  int n = 0;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) {
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > FontFileLimit) break;
  }
  // A stream cut off ends like a whole one, with the error noted: it is asked for.
  int code = Z_OK;
  gzerror(file, &code);
  int savedErrno = errno;
  gzclose(file);
  if (code == Z_ERRNO) {
    error = std::strerror(savedErrno);
    return false;
  }
  if (n < 0 || code != Z_OK) {
    error = "the font file's gzip data is cut short or damaged";
    return false;
  }
  if (bytes.size() > FontFileLimit) {
    error = "the font file is larger than " + std::to_string(FontFileLimit / 1024) + " KiB";
    return false;
  }
  Font read;
  if (!ParsePsf(bytes, read, error)) return false;
  font = std::move(read);
  return true;
}

}  // namespace daltrove
