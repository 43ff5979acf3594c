// Whether two runs of bytes are the same, compared eight bytes at a time: the screen's
// cells are compared with those shown, drawn and read out at every picture, and the
// page's C library compares a byte at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace daltrove {

inline bool SameBytes(const uint8_t* a, const uint8_t* b, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  for (; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace daltrove
