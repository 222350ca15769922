/*
 * Checks the crash report that NdUncaughtExceptionHandler writes to Exception.txt in the documents
 * folder when UncaughtExceptions::report gets an exception. SetUp saves the current handler,
 * installs IgnoreException and deletes any old report. TearDown clears the shared data service's
 * target and puts the saved handler back. The report must carry the exception's type and reason,
 * the service target's type and last reply, with phone-like numbers masked and line breaks and
 * control characters written out as text.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <stdexcept>

#include "devserver/DevServer.h"
#include "platform/AppInfo.h"
#include "platform/Paths.h"
#include "platform/UncaughtExceptions.h"
#include "protocol/HttpBackDelegate.h"
#include "protocol/bussineDataService.h"
#include "shell/NdUncaughtExceptionHandler.h"
#include "tests/support/LogCapture.h"
#include "tools/IgnoreException.h"

namespace {

// A delegate that ignores replies; its type name is what the report shows as the service's target.
struct ListScreen : HttpBackDelegate {
  void requestDidFinished(const QVariantMap &) override {}
  void requestFailed(const QVariantMap &) override {}
};

class CrashReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = UncaughtExceptions::handler();
    IgnoreException::installIgnoreException();
    QFile::remove(reportPath());
  }
  void TearDown() override {
    bussineDataService::sharedDataService().setTarget(nullptr);
    UncaughtExceptions::setHandler(previous);
  }
  static QString reportPath() { return Paths::documentsDir() + QStringLiteral("/Exception.txt"); }
  static QString report() {
    QFile file(reportPath());
    // Reads as an empty string when no report file exists.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  // The handler in place before the test, restored in TearDown.
  UncaughtExceptions::Handler previous;
};

}  // namespace

TEST_F(CrashReportTest, OnlyAnInstalledReportWritesTheFileAndEachReportReplacesTheLast) {
  // Before setDefaultHandler no file is written.
  UncaughtExceptions::report(std::make_exception_ptr(std::runtime_error("before the list")));
  EXPECT_FALSE(QFile::exists(reportPath()));

  NdUncaughtExceptionHandler::setDefaultHandler();
  ListScreen screen;
  bussineDataService::sharedDataService().setTarget(&screen);
  UncaughtExceptions::report(std::make_exception_ptr(std::runtime_error("boom")));
  const QString first = report();
  EXPECT_TRUE(
      first.startsWith("=============异常崩溃报告=============\nname:\nstd::runtime_error\nreason:\nboom\n"
                       "callStackSymbols:\n"))
      << first.toStdString();
  EXPECT_TRUE(first.contains("\nbus.Targat:") && first.contains("ListScreen\nbus.rsp:"))
      << first.toStdString();
  // The version line is digits, a dot, then exactly six digits.
  EXPECT_TRUE(QRegularExpression("\nVersion:[0-9]+\\.[0-9]{6}\n").match(first).hasMatch())
      << first.toStdString();
  EXPECT_TRUE(first.endsWith(",Praxmoor版本:" + AppInfo::buildVersion() + "\n,from:Appstore"))
      << first.toStdString();

  // The application goes on, and the next exception replaces the report.
  bussineDataService::sharedDataService().setTarget(nullptr);
  UncaughtExceptions::report(std::make_exception_ptr(std::logic_error("again")));
  const QString second = report();
  EXPECT_TRUE(second.contains("name:\nstd::logic_error\nreason:\nagain\n")) << second.toStdString();
  EXPECT_FALSE(second.contains("boom"));
  // A cleared target is written as "(null)".
  EXPECT_TRUE(second.contains("\nbus.Targat:(null)\n")) << second.toStdString();
}

TEST_F(CrashReportTest, AnExceptionOfNoStandardTypeIsReportedByItsType) {
  NdUncaughtExceptionHandler::setDefaultHandler();
  // An int is no std::exception: its type name is reported and the reason reads "(null)".
  UncaughtExceptions::report(std::make_exception_ptr(42));
  EXPECT_TRUE(report().contains("name:\nint\nreason:\n(null)\n")) << report().toStdString();
}

// The reason and the last reply are the only texts of the report from
// outside: both pass as a server's text, in the report's file and its line.
TEST_F(CrashReportTest, TheReasonAndTheLastReplyShowNoNumberAndStartNoLine) {
  devserver::DevServer server;
  ASSERT_GT(server.start(), 0);
  bussineDataService &service = bussineDataService::sharedDataService();
  const QString servedBefore = service.serversUrl();
  // The service URL is restored right after the wait and before the assertion, so a failed wait
  // does not leave it pointing at the local server.
  service.setServersUrl(server.baseUrl() + "mapp/json.do");
  ListScreen screen;
  service.setTarget(&screen);
  // The information reply: the agent's own phone number among its items.
  service.getInfo({});
  // Waits up to 20 seconds for a reply map holding "models".
  const bool answered = QTest::qWaitFor([&] { return service.rspInfo().toMap().contains("models"); }, 20000);
  service.setServersUrl(servedBefore);
  ASSERT_TRUE(answered);

  NdUncaughtExceptionHandler::setDefaultHandler();
  // The first logged line must be masked the same way as the file.
  LogCapture log;
  UncaughtExceptions::report(
      std::make_exception_ptr(std::runtime_error("no line 139-1234-5678\nbus.rsp:forged\x1b[2J")));
  const QString written = report();
  ASSERT_FALSE(log.lines.isEmpty());
  for (const QString &text : {written, log.lines.first()}) {
    // The number becomes ***, and the line break and escape character appear as the text \n and
    // \x1b.
    EXPECT_TRUE(text.contains("\nreason:\nno line ***\\nbus.rsp:forged\\x1b[2J\ncallStackSymbols:\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(R"({"itemName":"手机号码","itemValue":"***"})")) << text.toStdString();
    EXPECT_FALSE(text.contains("18902001234")) << text.toStdString();
    EXPECT_FALSE(text.contains("张晓明")) << text.toStdString();  // the agent's name, no number
    EXPECT_FALSE(text.contains("1234-5678")) << text.toStdString();
    EXPECT_EQ(text.count("\nbus.rsp:"), 1) << text.toStdString();  // the forged one starts no line
  }
}
