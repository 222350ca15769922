#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <atomic>
#include <csignal>
#include <stdexcept>

#include "platform/Dispatch.h"
#include "tools/IgnoreException.h"

class IgnoreExceptionTest : public ::testing::Test {
 protected:
  void SetUp() override { IgnoreException::installIgnoreException(); }
  void TearDown() override { IgnoreException::unInstallIgnoreException(); }
};

TEST_F(IgnoreExceptionTest, AnExceptionFromAButtonActionLeavesTheApplicationRunning) {
  QPushButton failing("fail");
  QPushButton working("work");
  int failedSteps = 0;
  int worked = 0;
  QObject::connect(&failing, &QPushButton::clicked, [&] {
    throw std::runtime_error("broken action");
    ++failedSteps;  // never reached: the failed action has no further effect
  });
  QObject::connect(&working, &QPushButton::clicked, [&] { ++worked; });

  QTest::mouseClick(&failing, Qt::LeftButton);
  QTest::mouseClick(&working, Qt::LeftButton);
  EXPECT_EQ(failedSteps, 0);
  EXPECT_EQ(worked, 1);

  // Queued work that throws does not stop the loop either.
  bool later = false;
  Dispatch::async_main([] { throw std::logic_error("queued failure"); });
  Dispatch::async_main([&] { later = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return later; }, 5000));
}

TEST_F(IgnoreExceptionTest, AnExceptionOnABackgroundTaskEndsThatTaskOnly) {
  std::atomic<bool> after{false};
  std::atomic<bool> next{false};
  Dispatch::async_global([&] {
    throw std::runtime_error("background failure");
    after = true;
  });
  Dispatch::async_global([&] { next = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return next.load(); }, 5000));
  EXPECT_FALSE(after.load());
}

TEST_F(IgnoreExceptionTest, BrokenPipeIsIgnored) {
  struct sigaction current = {};
  sigaction(SIGPIPE, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_IGN);
  raise(SIGPIPE);  // the test process lives on
}

namespace {
void segmentationFault() {
  volatile uintptr_t address = 0;
  *reinterpret_cast<volatile int *>(address) = 1;
}
}  // namespace

TEST(IgnoreExceptionDeathTest, FatalSignalWritesOneLineAndEndsByTheDefaultAction) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        IgnoreException::installIgnoreException();
        segmentationFault();
      },
      ::testing::KilledBySignal(SIGSEGV), "salesapp: fatal signal 11, ending\n");
  EXPECT_EXIT(
      {
        IgnoreException::installIgnoreException();
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "salesapp: fatal signal 6, ending");
}

TEST(IgnoreExceptionDeathTest, AfterUninstallAFaultEndsTheProcessSilently) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        IgnoreException::installIgnoreException();
        IgnoreException::unInstallIgnoreException();
        segmentationFault();
      },
      ::testing::KilledBySignal(SIGSEGV), ::testing::Not(::testing::HasSubstr("fatal signal")));
}
