#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "devserver/OnSiteOrderReplies.h"
#include "orders/CommitVC.h"
#include "orders/CommitView.h"
#include "orders/OrderScreens.h"
#include "orders/SendOrderVC.h"
#include "orders/SendOrderView.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/UncaughtExceptions.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/PhotoAlbum.h"
#include "shell/NdUncaughtExceptionHandler.h"
#include "tests/orders/AddressChooserTest.h"
#include "tests/orders/OrderFormTest.h"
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

// Escapes are matched in either case of their hex digits.
QStringList leakedValues(const QString &text, const QStringList &values) {
  QStringList leaked;
  for (const QString &value : values)
    if (text.contains(value, Qt::CaseInsensitive)) leaked << value;
  return leaked;
}

// Passes when the log lines show none of the values; a failure names those
// shown and lists the lines.
::testing::AssertionResult showsNoneOf(const QStringList &lines, const QStringList &values) {
  const QStringList leaked = leakedValues(lines.join('\n'), values);
  if (leaked.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the log shows " << leaked.join(", ").toStdString() << " in:\n"
                                       << lines.join('\n').toStdString();
}

// The values as typed and as escaped into a web address or a form body,
// where the in-app browser's and the requests' lines carry them.
QStringList typedAndEscaped(const QStringList &values) {
  QStringList forms = values;
  for (const QString &value : values) forms << QString::fromLatin1(QUrl::toPercentEncoding(value));
  forms.removeDuplicates();
  return forms;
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

// The in-app browser's web entry on the stand-in server as well, so the page
// it forwards to is asked for, and logged, as on the phone.
class OrderFormLogTest : public OrderFormTest {
 protected:
  void SetUp() override {
    OrderFormTest::SetUp();
    for (const char *key : {"server/main_production", "server/main_test"})
      Config::shared().set(key, server.baseUrl());
  }
  void TearDown() override {
    OrderFormTest::TearDown();
    Config::shared().reload();
  }
};

using AddressSearchLogTest = AddressChooserTest;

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

TEST_F(OrderFormLogTest, AnOrderAndItsAgreementPageLogNothingTheAgentTyped) {
  FormInput input;
  input.name = "王测试";
  input.idNumber = "44010619900101123X";
  input.receiver = "李收货";
  input.phone = "13787654321";
  input.address = "幸福路88号";
  input.invoice = "青禾测试商贸有限公司";
  input.remark = "周六下午送到前台";
  LogCapture log;
  const auto browserWentTo = [&log](const QString &path) {
    return QTest::qWaitFor(
        [&] {
          return std::any_of(log.lines.cbegin(), log.lines.cend(), [&](const QString &line) {
            return line.startsWith("ShowWebVC load: ") && line.contains(path);
          });
        },
        kWaitMs);
  };

  CommitVC *form = openForm(phoneOrder());
  ASSERT_NE(form, nullptr);
  chooseArea(form, guangzhou(), tianhe());
  fill(form, input);

  // The agreement page carries the customer's name in its address, and the
  // in-app browser logs every address it goes to.
  tapOnForm(form, CommitView::kAgreementLinkTag);
  ASSERT_NE(webPageOnTop(), nullptr);
  ASSERT_TRUE(browserWentTo("/mapp/getProtocal?")) << log.lines.join('\n').toStdString();
  nav->popToViewController(form, false);
  ASSERT_TRUE(QTest::qWaitFor([this, form] { return nav->topViewController() == form; }));

  // Paid on the web: the order, its payment address and the payment page.
  const int before = static_cast<int>(server.requests().size());
  commit(form, 0);
  ASSERT_TRUE(waitForAnswers(before + 2));
  ASSERT_TRUE(browserWentTo("/pay/gateway?")) << log.lines.join('\n').toStdString();
  EXPECT_EQ(businessCodes().value(before), "qm0026");
  EXPECT_FALSE(log.lines.filter("\"bussineCode\":\"qm0026\"").isEmpty());

  const QStringList typed = {input.name,    input.idNumber, input.receiver, input.phone,
                             input.address, input.invoice,  input.remark};
  EXPECT_TRUE(showsNoneOf(log.lines, typedAndEscaped(typed)));
}

// The ID-card photo goes out whole, as Base64 text in the upload's body: no
// line about its pick, its upload or the reply holds any of it.
TEST_F(OrderFormLogTest, APickedPhotoStaysOutOfTheLog) {
  QImage picture(320, 200, QImage::Format_RGB32);
  picture.fill(QColor(0x2e, 0x86, 0xc1));
  QPainter(&picture).fillRect(QRect(20, 40, 90, 120), Qt::white);
  const QString saved = PhotoAlbum::saveImage(picture);
  ASSERT_FALSE(saved.isEmpty());
  // As the form sends it: JPEG of the lowest quality, in Base64.
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(QImage(saved).save(&buffer, "JPG", 1));
  const QString photoText = QString::fromLatin1(jpeg.toBase64());
  ASSERT_GT(photoText.size(), 100);
  LogCapture log;

  CommitVC *form = openForm(phoneOrder());
  ASSERT_NE(form, nullptr);
  form->commitView()->addPhotoSection();
  const int before = static_cast<int>(server.requests().size());
  tapOnForm(form, CommitView::kPhotoFrontButtonTag);
  auto *picker = qobject_cast<ImagePickerController *>(form->presentedViewController());
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([picker] { return picker->view()->isVisible(); }));
  ASSERT_EQ(picker->pictureFiles(), QStringList{saved});
  tap(picker->pictureButtons().first());
  ASSERT_TRUE(waitForAnswers(before + 1));
  ASSERT_TRUE(waitForLastSends());
  // Sent and answered: the form keeps the id the server gave.
  EXPECT_EQ(server.requests().value(before).form.value(0).second, photoText);
  EXPECT_FALSE(form->makeProductInfoData({}).value("fileId").toString().isEmpty());

  // Its start, and a piece from its middle in case a line cuts the head off.
  EXPECT_TRUE(
      showsNoneOf(log.lines, typedAndEscaped({photoText.left(24), photoText.mid(photoText.size() / 2, 24)})));
}

// Each edit of the address field searches for the whole text typed so far.
TEST_F(AddressSearchLogTest, TheTypedAddressStaysOutOfTheLog) {
  const struct {
    const char *what;
    std::optional<int> city;
    QString typed;
    bool suggested;
  } cases[] = {
      {"a street of the chosen city", 0, "八一七中路", true},
      {"an address nobody knows, before a city", std::nullopt, "幸福路88号", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    openChooser();
    if (c.city) {
      ASSERT_NO_FATAL_FAILURE(chooseCity(*c.city));
    }
    ASSERT_NO_FATAL_FAILURE(commitAndWait(c.typed));
    EXPECT_EQ(page->addrs().isEmpty(), !c.suggested);
    // The search went out and was logged, without its text.
    EXPECT_FALSE(log.lines.filter("\"addrInfo\":\"***\"").isEmpty()) << log.lines.join('\n').toStdString();
    EXPECT_TRUE(showsNoneOf(log.lines, typedAndEscaped({c.typed})));
    closePages();
  }
}
