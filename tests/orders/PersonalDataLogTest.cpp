#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <stdexcept>

#include "devserver/OnSiteOrderReplies.h"
#include "orders/OrderScreens.h"
#include "orders/SendOrderVC.h"
#include "orders/SendOrderView.h"
#include "platform/Paths.h"
#include "platform/UncaughtExceptions.h"
#include "shell/NdUncaughtExceptionHandler.h"
#include "tests/support/LogCapture.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/IgnoreException.h"

namespace {

// The customers' values of the stand-in's on-site order book: names, phone
// and ID numbers that must not leave the application through its log or its
// crash report.
QStringList onSiteCustomerValues() {
  QStringList values;
  for (const QJsonValue &order : devserver::OnSiteOrderReplies::orders()) {
    for (const char *key : {"custName", "mainNumber", "receiveTel", "certNum", "phone"}) {
      const QString value = order.toObject().value(QLatin1String(key)).toString();
      if (value.size() >= 2) values << value;
    }
  }
  values.removeDuplicates();
  return values;
}

QStringList leakedValues(const QString &text, const QStringList &values) {
  QStringList leaked;
  for (const QString &value : values)
    if (text.contains(value)) leaked << value;
  return leaked;
}

class PersonalDataLogTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    registerOrderScreens();
    ScreenStackTest::SetUp();
    previousHandler = UncaughtExceptions::handler();
    IgnoreException::installIgnoreException();
    NdUncaughtExceptionHandler::setDefaultHandler();
  }
  void TearDown() override {
    UncaughtExceptions::setHandler(previousHandler);
    ScreenStackTest::TearDown();
  }

  static QString crashReport() {
    QFile file(Paths::inDocuments(QStringLiteral("Exception.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  UncaughtExceptions::Handler previousHandler;
};

}  // namespace

TEST_F(PersonalDataLogTest, ACrashAfterTheOnSiteOrderListShowsNoCustomerInItsReportOrTheLog) {
  const QStringList customers = onSiteCustomerValues();
  ASSERT_FALSE(customers.isEmpty());
  LogCapture log;

  auto *screen = open<SendOrderVC>(QStringLiteral("SendOrderVC"));
  ASSERT_NE(screen, nullptr);
  const int before = static_cast<int>(server.requests().size());
  // "查询" with nothing typed: every order of the book's first page.
  screen->orderView()->didOrderConditionSearch({{"phone", ""},
                                                {"orderCode", ""},
                                                {"certNum", ""},
                                                {"orderTypeResult", "0"},
                                                {"developCode", ""},
                                                {"telePhoneOrderId", ""},
                                                {"enterWorker", ""},
                                                {"orderResult", ""},
                                                {"start", "0"},
                                                {"count", "20"}});
  ASSERT_TRUE(waitForAnswers(before + 1));
  ASSERT_FALSE(screen->orderView()->itemList().isEmpty());

  // A reason quoting numbers of a customer, as free text from anywhere may.
  UncaughtExceptions::report(std::make_exception_ptr(
      std::runtime_error("no such line 13912345678 for 44010619900101123X at order of 13800138000 ")));

  const QString report = crashReport();
  ASSERT_TRUE(report.contains("bus.rsp:{")) << report.toStdString();
  EXPECT_TRUE(report.contains("reason:\nno such line *** for *** at order of *** ")) << report.toStdString();
  EXPECT_EQ(leakedValues(report, customers + QStringList{"13912345678", "44010619900101123X"}),
            QStringList());
  EXPECT_EQ(leakedValues(log.lines.join('\n'), customers + QStringList{"13912345678", "44010619900101123X"}),
            QStringList());
}
