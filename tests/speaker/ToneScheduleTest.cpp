// The tone schedule: an effect in step with the device keeps its emulated spacing a
// fixed latency ahead; a program that falls behind or runs ahead is pulled back to the
// latency; a new effect after silence starts at the latency; times never go backwards.

#include "platform/sound/ToneSchedule.h"

#include <gtest/gtest.h>

namespace daltrove {
namespace {

constexpr uint64_t Latency = 40000;
constexpr uint64_t Slack = 250000;
constexpr uint64_t Chunk = 11610;  // the device renders in buffers of this length

// The audio time rendered when the program is at emulated time t, for a device that
// started offsetUs earlier and renders whole buffers.
uint64_t RenderedAt(uint64_t t, uint64_t offsetUs) {
  return (t + offsetUs) / Chunk * Chunk;
}

TEST(ToneSchedule, AnEffectInStepKeepsItsSpacingALatencyAhead) {
  ToneSchedule schedule(Latency, Slack);
  const uint64_t start = 5000000;
  const uint64_t firstRendered = RenderedAt(start, 123456);
  for (uint64_t i = 0; i <= 4500; ++i) {
    uint64_t t = start + 50 * i;
    SCOPED_TRACE(i);
    ASSERT_EQ(schedule.Place(t, RenderedAt(t, 123456), i == 0), firstRendered + Latency + 50 * i);
  }
}

TEST(ToneSchedule, AProgramThatFellBehindStartsAgainALatencyAhead) {
  ToneSchedule schedule(Latency, Slack);
  uint64_t first = schedule.Place(1000, 0, true);
  EXPECT_EQ(first, Latency);
  EXPECT_EQ(schedule.Place(1050, 0, false), Latency + 50);
  // The program stalled: by emulated 1100 the device has rendered 200 ms.
  EXPECT_EQ(schedule.Place(1100, 200000, false), 200000 + Latency);
  EXPECT_EQ(schedule.Place(1150, 200000, false), 200000 + Latency + 50);
}

TEST(ToneSchedule, AProgramThatRanAheadIsPulledBack) {
  ToneSchedule schedule(Latency, Slack);
  EXPECT_EQ(schedule.Place(0, 0, true), Latency);
  // Within the slack a burst handed over at once keeps its spacing.
  EXPECT_EQ(schedule.Place(Slack, 0, false), Latency + Slack);
  // Beyond it the change is pulled back to the latency, but never before one already
  // placed; the spacing goes on from there.
  EXPECT_EQ(schedule.Place(Slack + 100000, 50000, false), Latency + Slack);
  EXPECT_EQ(schedule.Place(Slack + 150000, 60000, false), Latency + Slack + 50000);
  EXPECT_EQ(schedule.Place(Slack + 900000, 400000, false), 400000 + Latency);
}

TEST(ToneSchedule, ANewEffectAfterSilenceStartsAtTheLatency) {
  ToneSchedule schedule(Latency, Slack);
  EXPECT_EQ(schedule.Place(0, 0, true), Latency);
  EXPECT_EQ(schedule.Place(200000, 190000, false), Latency + 200000);
  // 300 ms of emulated quiet, but the device ran 20 ms more meanwhile: the next effect
  // still starts a latency ahead of what is rendered, not 20 ms late.
  EXPECT_EQ(schedule.Place(500000, 520000, true), 520000 + Latency);
}

TEST(ToneSchedule, AnEffectRightAfterAnotherKeepsTheSpacing) {
  ToneSchedule schedule(Latency, Slack);
  EXPECT_EQ(schedule.Place(0, 0, true), Latency);
  EXPECT_EQ(schedule.Place(10000, 0, false), Latency + 10000);
  // Silence, then a tone 100 us later, while the first effect is still to be played.
  EXPECT_EQ(schedule.Place(10100, 11610, true), Latency + 10100);
}

}  // namespace
}  // namespace daltrove
