#include <gtest/gtest.h>

#include <vector>

#include "protocol/DateRule.h"

namespace {

// The switch day counts as reached but not as passed: the screens that change
// "from" the day and those that change "after" it differ on that day alone.
TEST(DateRuleTest, TheSwitchDayIsReachedButNotPassed) {
  struct Case {
    int day;
    bool onOrAfter;
    bool after;
  };
  const std::vector<Case> cases = {
      {20150929, false, false},
      {20150930, true, false},
      {20151001, true, true},
      {20160101, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(DateRule::isOnOrAfterSwitchDay(c.day), c.onOrAfter);
    EXPECT_EQ(DateRule::isAfterSwitchDay(c.day), c.after);
  }
}

}  // namespace
