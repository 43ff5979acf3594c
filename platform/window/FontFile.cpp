// Reading a font file: the file read whole, a regular file only and within FontFileLimit,
// opened without waiting, so that a FIFO, a pipe or a device never holds start-up up; then,
// when it is gzip data, unpacked through zlib within the same limit, and parsed as PSF.

#include "platform/window/FontFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <new>

namespace daltrove {

namespace {

constexpr size_t ChunkBytes = 16384;

std::string LimitKiB() {
  return std::to_string(FontFileLimit / 1024) + " KiB";
}

// The bytes of the file at path, at most FontFileLimit of them.
bool ReadWhole(const std::string& path, std::string& bytes, std::string& error) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool ok = false;
  if (fstat(fd, &info) != 0) {
    error = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error = std::strerror(EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
  } else if (static_cast<uintmax_t>(info.st_size) > FontFileLimit) {
    error = "the font file is larger than " + LimitKiB();
  } else {
    ok = true;
  }
  bytes.clear();
  while (ok) {
    char chunk[ChunkBytes];
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      ok = false;
      break;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
    if (bytes.size() > FontFileLimit) {  // it grew since fstat
      error = "the font file is larger than " + LimitKiB();
      ok = false;
    }
  }
  close(fd);
  return ok;
}

// Unpacks gzip data, one member or several one after the other, to at most FontFileLimit
// bytes. zlib's own lack of memory is the program's.
bool Gunzip(std::string_view packed, std::string& bytes, std::string& error) {
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  bytes.clear();
  int code = Z_OK;
  for (;;) {
    char chunk[ChunkBytes];
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    code = inflate(&stream, Z_NO_FLUSH);
    bytes.append(chunk, sizeof chunk - stream.avail_out);
    if (bytes.size() > FontFileLimit) break;
    if (code == Z_STREAM_END) {
      if (stream.avail_in == 0) break;
      code = inflateReset(&stream);  // another member follows
      continue;
    }
    // Without progress, zlib wants input that is not there: the data is cut short.
    if (code != Z_OK) break;
  }
  inflateEnd(&stream);
  if (code == Z_MEM_ERROR) throw std::bad_alloc();
  if (bytes.size() > FontFileLimit) {
    error = "the font file's gzip data unpacks to more than " + LimitKiB();
    return false;
  }
  if (code != Z_STREAM_END) {
    error = "the font file's gzip data is cut short or damaged";
    return false;
  }
  return true;
}

}  // namespace

bool FontFromFileBytes(std::string_view file, Font& font, std::string& error) {
  if (file.size() > FontFileLimit) {
    error = "the font file is larger than " + LimitKiB();
    return false;
  }
  std::string unpacked;
  std::string_view psf = file;
  if (file.size() >= 2 && file.substr(0, 2) == "\x1f\x8b") {
    if (!Gunzip(file, unpacked, error)) return false;
    psf = unpacked;
  }
  Font read;
  if (!ParsePsf(psf, read, error)) return false;
  font = std::move(read);
  return true;
}

bool ReadFontFile(const std::string& path, Font& font, std::string& error) {
  std::string bytes;
  return ReadWhole(path, bytes, error) && FontFromFileBytes(bytes, font, error);
}

}  // namespace daltrove
