// The Linux console's tone: the divisors the PC's timer takes, and no tone where the
// terminal is no console.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/terminal/ConsoleTone.h"

namespace daltrove {
namespace {

TEST(ConsoleTone, DivisorsAreThePcTimers) {
  const std::pair<uint32_t, uint16_t> cases[] = {
      {500, 2386}, {760, 1569},  {800, 1491}, {850, 1403},  {5000, 238},
      {1, 0xFFFF}, {18, 0xFFFF}, {19, 62799}, {2000000, 1}, {0, 0},
  };
  for (const auto& [hz, divisor] : cases) {
    SCOPED_TRACE(hz);
    EXPECT_EQ(ToneDivisor(hz), divisor);
  }
}

TEST(ConsoleTone, APseudoTerminalHasNoConsoleTone) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  EXPECT_EQ(OpenConsoleTone(slave), nullptr);
  close(slave);
  close(master);
}

}  // namespace
}  // namespace daltrove
