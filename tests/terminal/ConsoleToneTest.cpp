// The Linux console's tone: none where the terminal is no console.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/terminal/ConsoleTone.h"

namespace daltrove {
namespace {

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
