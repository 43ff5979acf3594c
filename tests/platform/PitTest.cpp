// The timer divisor of a tone: the clock over the frequency, within the counter's range,
// as both the audio speaker and the Linux console's tone load it.

#include <gtest/gtest.h>

#include "platform/Pit.h"

namespace daltrove {
namespace {

TEST(PitDivisor, IsTheTimerClockOverTheFrequencyWithinTheCounterRange) {
  struct Case {
    uint32_t hz;
    uint16_t divisor;
  };
  const Case cases[] = {
      {500, 2386}, {760, 1569}, {800, 1491}, {850, 1403}, {5000, 238},  {19, 62799},
      {18, 65535}, {1, 65535},  {0, 65535},  {596591, 2}, {1193182, 2}, {2000000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    EXPECT_EQ(PitDivisor(c.hz), c.divisor);
  }
  EXPECT_NEAR(PitFrequencyHz(PitDivisor(1000)), 1000.15, 0.01);
}

}  // namespace
}  // namespace daltrove
