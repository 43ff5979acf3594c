// Runs of bytes compared eight at a time: a difference anywhere, in a whole word or in
// the tail past the last, is found; runs of any length that agree are the same.

#include <gtest/gtest.h>

#include <vector>

#include "platform/SameBytes.h"

namespace daltrove {
namespace {

TEST(SameBytes, FindsADifferenceInAnyByteOfAnyLength) {
  for (size_t n : {0u, 1u, 7u, 8u, 9u, 16u, 160u, 4001u}) {
    std::vector<uint8_t> a(n + 1, 0x20);
    std::vector<uint8_t> b(n + 1, 0x20);
    b[n] = 0x21;  // past the end: never looked at
    EXPECT_TRUE(SameBytes(a.data(), b.data(), n)) << n;
    for (size_t at = 0; at < n; ++at) {
      b[at] = 0x07;
      EXPECT_FALSE(SameBytes(a.data(), b.data(), n)) << n << " at " << at;
      b[at] = 0x20;
    }
  }
}

}  // namespace
}  // namespace daltrove
