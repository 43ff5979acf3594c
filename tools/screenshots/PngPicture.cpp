// The PNG encoding through libpng, into memory, then one write of the file.

#include "tools/screenshots/PngPicture.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Display.h"

namespace daltrove {

namespace {

// libpng calls this for each piece of the file as it is produced; the pointer is the string that
// EncodePng hands to png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// The string needs no flushing, but given null instead libpng would use its default flush, which
// takes the pointer for a FILE.
void Flush(png_structp) {}

// Two pixels a byte, the left one in the high half.
std::vector<uint8_t> PackedRows(const Picture& picture) {
  // Rounded up, so that a width of 5 takes 3 bytes and the last low half stays 0.
  size_t stride = (static_cast<size_t>(picture.width) + 1) / 2;
  std::vector<uint8_t> rows(stride * picture.height, 0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // The mask keeps a number above 15 out of the neighbour's half; 16 is stored as 0.
      uint8_t colour = picture.At(x, y) & 0x0F;
      // Colour 1 at x 0 and colour 15 at x 1 give the byte 0x1F.
      rows[y * stride + x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? colour << 4 : colour);
    }
  }
  return rows;
}

}  // namespace

std::string EncodePng(const Picture& picture) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return out;
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> rows = PackedRows(picture);
  std::vector<png_bytep> rowPointers;
  size_t stride = (static_cast<size_t>(picture.width) + 1) / 2;
  for (int y = 0; y < picture.height; ++y) rowPointers.push_back(&rows[y * stride]);
  // A libpng error jumps back here. The vectors are built before this point, so the jump skips
  // none of their destructors.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    // By now out may hold part of a file; WritePng takes the empty string as failure.
    return std::string();
  }
  png_set_write_fn(png, &out, Append, Flush);
  png_set_compression_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_color palette[16];
  // Entry i is colour i, so the packed halves serve as palette indices unchanged.
  for (int i = 0; i < 16; ++i) palette[i] = {CgaPalette[i].r, CgaPalette[i].g, CgaPalette[i].b};
  png_set_PLTE(png, info, palette, 16);
  // libpng keeps only the pointers, so rows and rowPointers must live until png_write_png returns.
  png_set_rows(png, info, rowPointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool WritePng(const Picture& picture, const std::string& path, std::string& error) {
  std::string bytes = EncodePng(picture);
  if (bytes.empty()) {
    error = "libpng could not encode the picture";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may reach the disk only on closing, so a full disk can show up first here.
  if (std::fclose(file) != 0) written = false;
  if (!written) error = "the file could not be written whole";
  return written;
}

}  // namespace daltrove
