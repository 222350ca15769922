#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMutex>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/ApplicationDelegate.h"
#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/UncaughtExceptions.h"
#include "platform/ui/Application.h"
#include "tools/IgnoreException.h"

namespace {
// Log lines from any thread. Shared with the sink, which a background task
// may still hold when the test ends.
class LoggedLines {
 public:
  static std::shared_ptr<LoggedLines> capture() {
    auto lines = std::make_shared<LoggedLines>();
    Log::setSink([lines](const QString &line) { lines->add(line); });
    return lines;
  }
  void add(const QString &line) {
    QMutexLocker lock(&mutex_);
    lines_ << line;
  }
  bool contains(const QString &line) {
    QMutexLocker lock(&mutex_);
    return lines_.contains(line);
  }

 private:
  QMutex mutex_;
  QStringList lines_;
};
}  // namespace

class IgnoreExceptionTest : public ::testing::Test {
 protected:
  void SetUp() override { IgnoreException::installIgnoreException(); }
  void TearDown() override {
    IgnoreException::unInstallIgnoreException();
    Log::setSink({});
  }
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
  Dispatch::async_main(nullptr, [] { throw std::logic_error("queued failure"); });
  Dispatch::async_main(nullptr, [&] { later = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return later; }, 5000));
}

TEST_F(IgnoreExceptionTest, AnExceptionOnABackgroundTaskEndsThatTaskOnly) {
  // Without the guard the exception still stays in its task.
  for (const bool guarded : {true, false}) {
    SCOPED_TRACE(guarded ? "guarded" : "not guarded");
    if (!guarded) IgnoreException::unInstallIgnoreException();
    const std::shared_ptr<LoggedLines> logged = LoggedLines::capture();
    auto after = std::make_shared<std::atomic<bool>>(false);
    auto next = std::make_shared<std::atomic<bool>>(false);
    Dispatch::async_global([after] {
      throw std::runtime_error("background failure");
      *after = true;
    });
    Dispatch::async_global([next] { *next = true; });
    // The failing task has ended once its exception is logged.
    EXPECT_TRUE(QTest::qWaitFor([&] { return logged->contains("uncaught exception: background failure"); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return next->load(); }));
    EXPECT_FALSE(after->load());
  }
}

// The reason is free text from anywhere: a number in it is masked, and a
// line break or a terminal command in it is written as an escape, whether
// the guard logs it or, with no handler in place, the platform does.
TEST_F(IgnoreExceptionTest, TheReasonIsLoggedWithoutNumbersOrControlCharacters) {
  const char *const reason = "order of 186 0000 1234 failed\nuncaught exception: forged\x1b[2J";
  const QString logged =
      QStringLiteral("uncaught exception: order of *** failed\\nuncaught exception: forged\\x1b[2J");
  const struct {
    const char *name;
    bool guarded;
  } cases[] = {{"the guard", true}, {"no handler", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.guarded) IgnoreException::unInstallIgnoreException();
    QStringList lines;
    Log::setSink([&lines](const QString &line) { lines << line; });
    UncaughtExceptions::reportOrLog(std::make_exception_ptr(std::runtime_error(reason)));
    Log::setSink({});
    EXPECT_EQ(lines, QStringList{logged});
  }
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

namespace {
// A launch that fails, with or without putting the guard in place first.
class FailingLaunch : public ApplicationDelegate {
 public:
  explicit FailingLaunch(bool guardFirst) : guardFirst_(guardFirst) {}
  bool application_didFinishLaunchingWithOptions(const QVariantMap &) override {
    if (guardFirst_) IgnoreException::installIgnoreException();
    throw std::runtime_error("launch failed");
  }

 private:
  bool guardFirst_;
};

constexpr int kLoopRan = 42;
}  // namespace

TEST(IgnoreExceptionDeathTest, AnExceptionInTheLaunchIsLoggedAndTheEventLoopRuns) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const bool guardFirst : {true, false}) {
    SCOPED_TRACE(guardFirst ? "guard first" : "no guard");
    EXPECT_EXIT(
        {
          FailingLaunch delegate(guardFirst);
          // Queued before the launch: it runs only inside the event loop.
          Dispatch::async_main(nullptr, [] { Application::exit(kLoopRan); });
          // The loop's code is the verdict: no teardown or leak report may change it.
          std::_Exit(Application::runWithDelegate(delegate));
        },
        ::testing::ExitedWithCode(kLoopRan), "uncaught exception: launch failed");
  }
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
