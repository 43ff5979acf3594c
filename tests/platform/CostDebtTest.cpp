// The emulated clock of a real-time host: costs run up a debt over real time, due once it
// reaches the limit; deadlines fall earlier in real time by the debt; idle waiting pays it.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/CostDebt.h"

namespace daltrove {
namespace {

TEST(CostDebt, CostsAddUpAndFallDueAtTheLimit) {
  // The default, and the longer limit a host whose sleeps cost more may choose.
  for (int64_t limitUs : {CostDebt::DefaultLimitUs, int64_t{4'000}}) {
    SCOPED_TRACE(limitUs);
    CostDebt debt(limitUs);
    uint64_t owedUs = static_cast<uint64_t>(limitUs);
    EXPECT_EQ(debt.NowUs(1000), 1000u);
    EXPECT_FALSE(debt.Add(50));
    EXPECT_FALSE(debt.Add(static_cast<uint32_t>(owedUs - 51)));
    EXPECT_EQ(debt.NowUs(1000), 1000 + owedUs - 1);
    EXPECT_TRUE(debt.Add(1));
    uint64_t realUs = 1000;
    uint64_t sleptUntil = 0;
    debt.Settle([&] { return realUs; },
                [&](uint64_t until) {
                  sleptUntil = until;
                  realUs = until;
                });
    EXPECT_EQ(sleptUntil, 1000 + owedUs);
    EXPECT_EQ(debt.NowUs(realUs), realUs);
  }
}

// A sleep that wakes late leaves the emulated clock where the sleep was to end, and the
// next sleep shorter by the overrun, so that short delays in a row keep their total; an
// overrun beyond the limit is lost time.
TEST(CostDebt, AnOverrunIsOwedBackByTheNextSleep) {
  CostDebt debt;
  uint64_t realUs = 10'000;
  std::vector<uint64_t> sleeps;
  auto late = [&](uint64_t overUs) {
    return [&, overUs](uint64_t until) {
      sleeps.push_back(until);
      realUs = std::max(realUs, until) + overUs;
    };
  };
  auto clock = [&] { return realUs; };
  for (int step = 0; step < 3; ++step) {
    uint64_t now = debt.NowUs(realUs);
    ASSERT_TRUE(debt.PutOff(now + 1000, realUs));  // a 1 ms delay, then a tone change
    debt.Settle(clock, late(300));
    EXPECT_EQ(debt.NowUs(realUs), 11'000u + 1000u * step) << "step " << step;
  }
  // Each sleep ends 1 ms after the last was to end, however late that one woke.
  EXPECT_EQ(sleeps, (std::vector<uint64_t>{11'000, 12'000, 13'000}));
  // A wake-up 5 ms late: the clock keeps the limit's worth and loses the rest.
  uint64_t now = debt.NowUs(realUs);
  debt.PutOff(now + 1000, realUs);
  debt.Settle(clock, late(5000));
  EXPECT_EQ(debt.NowUs(realUs), now + 1000 + 5000 - debt.LimitUs());
  // Idle time spends the credit: the clock is real time again.
  debt.PayIdle(1);
  EXPECT_EQ(debt.NowUs(realUs), realUs);
}

TEST(CostDebt, DeadlinesComeEarlierByTheDebtAndIdleTimePaysIt) {
  CostDebt debt;
  debt.Add(600);
  EXPECT_EQ(debt.RealDeadlineUs(10'000), 9'400u);
  EXPECT_EQ(debt.RealDeadlineUs(500), 0u);  // already past in emulated time
  debt.PayIdle(200);
  EXPECT_EQ(debt.DebtUs(), 400);
  debt.PayIdle(1'000'000);
  EXPECT_EQ(debt.DebtUs(), 0);
  EXPECT_EQ(debt.RealDeadlineUs(10'000), 10'000u);
}

TEST(CostDebt, AWaitForInputOnlyIsPaidByItsRealTime) {
  CostDebt debt;
  debt.Add(1500);
  uint64_t realUs = 10'000;
  uint64_t waitedUntil = 0;
  auto pump = [&](uint64_t until) {
    waitedUntil = until;
    realUs += 400;  // the wait took 400 us of real time
  };
  debt.Wait(
      UINT64_MAX, [&] { return realUs; }, pump);
  EXPECT_EQ(waitedUntil, UINT64_MAX);
  EXPECT_EQ(debt.DebtUs(), 1100);
  debt.Wait(
      20'000, [&] { return realUs; }, pump);
  EXPECT_EQ(waitedUntil, 18'900u);  // the deadline, earlier by the debt
  EXPECT_EQ(debt.DebtUs(), 1100);   // a timed wait pays nothing
}

TEST(CostDebt, APutOffDelayMovesTheClockOnAndIsSleptOffWithTheCosts) {
  CostDebt debt;
  EXPECT_FALSE(debt.PutOff(500, 1000));  // already past
  EXPECT_FALSE(debt.HasPutOff());
  EXPECT_TRUE(debt.PutOff(31'000, 1000));
  EXPECT_TRUE(debt.HasPutOff());
  EXPECT_EQ(debt.NowUs(1000), 31'000u);
  EXPECT_FALSE(debt.Add(1999));  // a put-off delay is not a cost that falls due
  EXPECT_TRUE(debt.Add(1));
  uint64_t realUs = 1000;
  debt.Settle([&] { return realUs; }, [&](uint64_t until) { realUs = until; });
  EXPECT_EQ(realUs, 33'000u);
  EXPECT_FALSE(debt.HasPutOff());
  // Idle time pays the put-off part too, never below what is still owed.
  debt.PutOff(11'000, 1000);
  debt.PayIdle(4000);
  EXPECT_EQ(debt.DebtUs(), 6000);
  debt.PayIdle(10'000);
  EXPECT_FALSE(debt.HasPutOff());
}

}  // namespace
}  // namespace daltrove
