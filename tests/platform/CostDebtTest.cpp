// The emulated clock of a real-time host: costs run up a debt over real time, due once it
// reaches the limit; deadlines fall earlier in real time by the debt; idle waiting pays it.

#include <gtest/gtest.h>

#include "platform/CostDebt.h"

namespace daltrove {
namespace {

TEST(CostDebt, CostsAddUpAndFallDueAtTheLimit) {
  CostDebt debt;
  EXPECT_EQ(debt.NowUs(1000), 1000u);
  EXPECT_FALSE(debt.Add(50));
  EXPECT_FALSE(debt.Add(1949));
  EXPECT_EQ(debt.NowUs(1000), 2999u);
  EXPECT_TRUE(debt.Add(1));  // 2 ms owed
  EXPECT_EQ(debt.SettleUntil(1000), 3000u);
  debt.Settled();
  EXPECT_EQ(debt.NowUs(3000), 3000u);
}

TEST(CostDebt, DeadlinesComeEarlierByTheDebtAndIdleTimePaysIt) {
  CostDebt debt;
  debt.Add(600);
  EXPECT_EQ(debt.RealDeadline(10'000), 9'400u);
  EXPECT_EQ(debt.RealDeadline(500), 0u);  // already past in emulated time
  debt.PayIdle(200);
  EXPECT_EQ(debt.DebtUs(), 400u);
  debt.PayIdle(1'000'000);
  EXPECT_EQ(debt.DebtUs(), 0u);
  EXPECT_EQ(debt.RealDeadline(10'000), 10'000u);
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
  EXPECT_EQ(debt.DebtUs(), 1100u);
  debt.Wait(
      20'000, [&] { return realUs; }, pump);
  EXPECT_EQ(waitedUntil, 18'900u);  // the deadline, earlier by the debt
  EXPECT_EQ(debt.DebtUs(), 1100u);  // a timed wait pays nothing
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
  EXPECT_EQ(debt.SettleUntil(1000), 33'000u);
  debt.Settled();
  EXPECT_FALSE(debt.HasPutOff());
  // Idle time pays the put-off part too, never below what is still owed.
  debt.PutOff(11'000, 1000);
  debt.PayIdle(4000);
  EXPECT_EQ(debt.DebtUs(), 6000u);
  debt.PayIdle(10'000);
  EXPECT_FALSE(debt.HasPutOff());
}

}  // namespace
}  // namespace daltrove
