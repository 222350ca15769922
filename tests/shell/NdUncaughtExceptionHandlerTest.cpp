#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

#include "platform/AppInfo.h"
#include "platform/Paths.h"
#include "platform/UncaughtExceptions.h"
#include "protocol/HttpBackDelegate.h"
#include "protocol/bussineDataService.h"
#include "shell/NdUncaughtExceptionHandler.h"
#include "tools/IgnoreException.h"

namespace {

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
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  UncaughtExceptions::Handler previous;
};

}  // namespace

TEST_F(CrashReportTest, OnlyAnInstalledReportWritesTheFileAndEachReportReplacesTheLast) {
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
  EXPECT_TRUE(second.contains("\nbus.Targat:(null)\n")) << second.toStdString();
}

TEST_F(CrashReportTest, AnExceptionOfNoStandardTypeIsReportedByItsType) {
  NdUncaughtExceptionHandler::setDefaultHandler();
  UncaughtExceptions::report(std::make_exception_ptr(42));
  EXPECT_TRUE(report().contains("name:\nint\nreason:\n(null)\n")) << report().toStdString();
}
