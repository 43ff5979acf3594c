// libFuzzer target for font files, plain and gzip: any bytes either give a font of 256
// glyphs of 1 to 32 lines or a reason, leaving the font as it was; ParsePsf alone reads
// plain bytes the same way; and the same bytes gzip-compressed here, in one member or in
// two, read exactly as they do plain.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Font.h"
#include "platform/window/FontFile.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using fuzz::Check;

struct Read {
  bool ok;
  std::string error;
  daltrove::Font font;
};

// A font no file gives, to see that a refused file leaves it alone.
daltrove::Font Untouched() {
  return {1, std::vector<uint8_t>(256, 0x5A)};
}

Read FromFile(std::string_view bytes) {
  Read read{false, "", Untouched()};
  read.ok = daltrove::FontFromFileBytes(bytes, read.font, read.error);
  if (read.ok) {
    Check(read.font.height >= 1 && read.font.height <= 32);
    Check(read.font.glyphs.size() == 256u * static_cast<size_t>(read.font.height));
  } else {
    Check(!read.error.empty());
    Check(read.font.height == 1 && read.font.glyphs == Untouched().glyphs);
  }
  return read;
}

std::string Gzip(std::string_view bytes) {
  z_stream stream{};
  Check(deflateInit2(&stream, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK);
  std::string packed(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  Check(deflate(&stream, Z_FINISH) == Z_STREAM_END);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Read plain = FromFile(bytes);
  if (bytes.substr(0, 2) == "\x1f\x8b") return 0;  // read as gzip already
  daltrove::Font parsed = Untouched();
  std::string error;
  Check(daltrove::ParsePsf(bytes, parsed, error) == plain.ok);
  Check(error == plain.error);
  Check(parsed.glyphs == plain.font.glyphs);
  // One gzip member, and two members that split the bytes in the middle.
  for (const std::string& gzip :
       {Gzip(bytes), Gzip(bytes.substr(0, size / 2)) + Gzip(bytes.substr(size / 2))}) {
    Read packed = FromFile(gzip);
    Check(packed.ok == plain.ok);
    Check(packed.error == plain.error);
    Check(packed.font.height == plain.font.height && packed.font.glyphs == plain.font.glyphs);
  }
  return 0;
}
