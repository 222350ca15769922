#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <QTest>
#include <QThreadPool>
#include <memory>

#include "platform/Clock.h"
#include "platform/Dispatch.h"

namespace {
// Runs what the main thread's queue already holds: work queued now comes after it.
void flushMainQueue() {
  bool flushed = false;
  Dispatch::async_main(nullptr, [&] { flushed = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return flushed; }, 5000));
}
}  // namespace

TEST(DispatchTest, WorkForAContextThatIsGoneIsDropped) {
  struct Case {
    const char *name;
    std::function<void(QObject *, std::function<void()>)> queue;
  };
  const Case cases[] = {
      {"async_main", [](QObject *context, auto work) { Dispatch::async_main(context, std::move(work)); }},
      {"after", [](QObject *context, auto work) { Dispatch::after(0, context, std::move(work)); }},
      {"on_main from the pool",
       [](QObject *context, auto work) {
         QThreadPool::globalInstance()->start([context, work] { Dispatch::on_main(context, work); });
         QThreadPool::globalInstance()->waitForDone(5000);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = std::make_unique<QObject>();
    QObject application;  // stands for work bound to nothing that goes
    int forGone = 0;
    int forLiving = 0;
    int forNobody = 0;
    c.queue(screen.get(), [&] { ++forGone; });
    c.queue(&application, [&] { ++forLiving; });
    c.queue(nullptr, [&] { ++forNobody; });
    screen.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return forLiving == 1 && forNobody == 1; }, 5000));
    flushMainQueue();
    EXPECT_EQ(forGone, 0);
  }
}

TEST(DispatchTest, OnMainRunsAtOnceOnTheMainThread) {
  QObject context;
  bool ran = false;
  Dispatch::on_main(&context, [&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(DispatchTest, DelaysRunOnTheVirtualClock) {
  Clock::setVirtual(true);
  QObject screen;
  QStringList log;
  Dispatch::after(500, &screen, [&] { log << QStringLiteral("hide overlay"); });
  Dispatch::after(200, &screen, [&] { log << QStringLiteral("deselect"); });
  Clock::advance(199);
  EXPECT_TRUE(log.isEmpty());
  Clock::advance(301);
  EXPECT_EQ(log, (QStringList{"deselect", "hide overlay"}));
  Clock::setVirtual(false);
}
