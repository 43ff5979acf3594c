// The numbers of the control sequences, written without the C library's formatting: every
// digit count and the bounds, and CSI n with the default 1 left out.

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/Csi.h"

namespace daltrove {
namespace {

// Checks the numbers and sequences appended to a string against plain text, then that a
// ShortSequence holds the same bytes as a string and stops at its capacity.
TEST(Csi, NumbersInDecimal) {
  const struct {
    int n;
    const char* text;
  } cases[] = {
      {0, "0"},     {1, "1"},     {9, "9"},       {10, "10"},       {99, "99"},
      {100, "100"}, {255, "255"}, {1000, "1000"}, {65535, "65535"}, {2147483647, "2147483647"},
      {-7, "-7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    // The leading x shows that the number is appended and does not replace what is there.
    std::string out = "x";
    AppendNumber(out, c.n);
    EXPECT_EQ(out, std::string("x") + c.text);
  }
}

TEST(Csi, TheDefaultOfOneIsLeftOutAndTheLengthCounted) {
  for (int n : {1, 2, 9, 10, 80, 100, 999, 1000}) {
    SCOPED_TRACE(n);
    std::string out;
    AppendCsi(out, n, 'C');
    EXPECT_EQ(out, n == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(n) + "C");
    // CsiLength must agree with the bytes written: 3 for n = 1, where the digit is left out, and 5
    // for n = 80.
    EXPECT_EQ(CsiLength(n), out.size());
  }
}

TEST(Csi, AShortSequenceHoldsWhatAStringWouldUpToItsCapacity) {
  for (int n : {1, 7, 80, 1000}) {
    SCOPED_TRACE(n);
    std::string text;
    ShortSequence sequence;
    AppendCsi(text, n, 'd');
    AppendCsi(sequence, n, 'd');
    sequence.Repeat('\b', 2);
    EXPECT_EQ(sequence.View(), text + "\b\b");
  }
  ShortSequence full;
  // Five more than fit: the surplus is dropped.
  full.Repeat('\n', static_cast<int>(ShortSequence::Capacity) + 5);
  EXPECT_EQ(full.View(), std::string(ShortSequence::Capacity, '\n'));
  ShortSequence joined;
  joined += 'a';
  // One character is already held, so the last of the full sequence finds no room.
  joined += full;
  EXPECT_EQ(joined.size(), ShortSequence::Capacity);
}

}  // namespace
}  // namespace daltrove
