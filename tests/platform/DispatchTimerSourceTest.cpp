#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

#include "platform/Clock.h"
#include "platform/Dispatch.h"
#include "platform/DispatchTimerSource.h"

namespace {

class DispatchTimerSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { Clock::setVirtual(true); }
  void TearDown() override { Clock::setVirtual(false); }
};

// The SMS-code button's countdown: a one-second source on the global queue
// counting down from 59; the button changes on the main thread only.
struct Countdown {
  std::shared_ptr<DispatchTimerSource> source = DispatchTimerSource::timerWithInterval(1000);
  int counter = 59;
  std::atomic<bool> ranOffMain = true;

  void start(QObject *button) {
    // Taken here, on the main thread, and read only there.
    source->setEventHandler([this, button = QPointer<QObject>(button), source = source] {
      if (Dispatch::isMainThread()) ranOffMain = false;
      QString title = QStringLiteral("Send code");
      if (counter >= 1) {
        title = QStringLiteral("%1s").arg(counter % 60, 2, 10, QLatin1Char('0'));
        --counter;
      } else {
        source->cancel();
      }
      Dispatch::async_main(nullptr, [button, title] {
        if (button) button->setObjectName(title);
      });
    });
    source->resume();
  }
};

}  // namespace

TEST_F(DispatchTimerSourceTest, ASixtySecondCountdownRunsOnVirtualTime) {
  QObject button;
  Countdown countdown;
  countdown.start(&button);

  Clock::advance(0);  // the first firing comes at once
  EXPECT_EQ(button.objectName(), "59s");
  Clock::advance(1000);
  EXPECT_EQ(button.objectName(), "58s");
  Clock::advance(57000);
  EXPECT_EQ(button.objectName(), "01s");
  EXPECT_FALSE(countdown.source->isCancelled());
  Clock::advance(1000);
  EXPECT_EQ(button.objectName(), "Send code");
  EXPECT_TRUE(countdown.source->isCancelled());
  EXPECT_TRUE(countdown.ranOffMain);
}

TEST_F(DispatchTimerSourceTest, RunsOnAfterItsButtonIsGoneAndIsReleasedWhenCancelled) {
  auto button = std::make_unique<QObject>();
  QObject *const gone = button.get();
  auto countdown = std::make_unique<Countdown>();
  countdown->start(gone);
  Clock::advance(10000);
  EXPECT_EQ(button->objectName(), "49s");

  button.reset();  // the screen closed: its updates are dropped, the count goes on
  Clock::advance(10000);
  EXPECT_EQ(countdown->counter, 38);
  Clock::advance(40000);
  EXPECT_TRUE(countdown->source->isCancelled());

  // Cancelled, it let go of its handler, which held it.
  std::weak_ptr<DispatchTimerSource> source = countdown->source;
  countdown->source.reset();
  EXPECT_TRUE(source.expired());
}

TEST(DispatchTimerSourceRealTimeTest, FiresAtOnceThenRepeatsUntilItCancelsItself) {
  std::atomic<int> firings = 0;
  std::weak_ptr<DispatchTimerSource> watched;
  {
    auto source = DispatchTimerSource::timerWithInterval(5);
    watched = source;
    source->setEventHandler([&firings, source] {
      if (++firings == 3) source->cancel();
    });
    source->resume();
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return watched.expired(); }, 5000));
  EXPECT_EQ(firings, 3);
}
