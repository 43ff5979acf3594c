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

}  // namespace
}  // namespace daltrove
