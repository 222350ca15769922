#include <gtest/gtest.h>

#include <QTimer>

#include "platform/Clock.h"
#include "platform/RunLoop.h"

TEST(RunLoopTest, WaitsUntilTheFlagIsSetByAnEventAndNests) {
  bool outer = false;
  bool inner = false;
  bool innerResult = false;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(10, [&] { inner = true; });
    innerResult = RunLoop::waitUntil(inner, 5000);
    outer = true;
  });
  EXPECT_TRUE(RunLoop::waitUntil(outer, 5000));
  EXPECT_TRUE(innerResult);
}

TEST(RunLoopTest, TimesOutWhenTheFlagStaysClear) {
  const bool never = false;
  EXPECT_FALSE(RunLoop::waitUntil(never, 20));
}

TEST(ClockTest, TodayCanBeSetAndReset) {
  Clock::setNow(QDateTime(QDate(2015, 9, 29), QTime(23, 59)));
  EXPECT_EQ(Clock::today(), QDate(2015, 9, 29));
  Clock::setNow(std::nullopt);
  EXPECT_EQ(Clock::today(), QDate::currentDate());
}
