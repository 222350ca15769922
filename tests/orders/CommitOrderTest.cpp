/*
 * Drives the order form through the base fixture's helpers (openForm, chooseArea, fill, commit)
 * and checks what the form sends and opens. It covers the qm0026 order body, the web payment, the
 * completion page, the chat app payment with its qm0053 pay request and result query, the area
 * chooser, the price and the ID-card photo uploads. The shared passParams singleton carries the
 * chosen city and county from the chooser screens to the form. ChatAppPayTest and CommitPhotoTest
 * point a Config address at the test server in SetUp and put the saved value back in TearDown.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <iterator>
#include <optional>

#include "orders/ChooseAreaVC.h"
#include "orders/CommitVC.h"
#include "orders/CommitView.h"
#include "orders/passParams.h"
#include "platform/Config.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/ui/Button.h"
#include "platform/ui/ChatAppPayPanel.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "shell/AppDelegate.h"
#include "shell/ShowWebVC.h"
#include "tests/orders/OrderFormTest.h"
#include "tests/support/AlbumPhotos.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/ChatAppOnDevice.h"
#include "tests/support/Screenshots.h"
#include "tools/KXBottomPopSelctView.h"
#include "tools/TitleBar.h"

namespace {

// The class name the server expects in "@class" of the order body. The address, pay and product
// blocks append "$AddrInfo", "$PayInfo" and "$ProductInfo" to it.
const QString kOrderClass = QStringLiteral("com.tkrz.app.mapp.model.req.QM0026Request");
// Key under which the test server's reply to the payment address request is overridden; tests
// replace that reply with raw bodies.
const QString kPaymentKey = QStringLiteral("orderCode");

class CommitOrderTest : public OrderFormTest {
 protected:
  // The chat app's device side is installed for every test, so `chatApp` can be used in any of
  // them.
  void SetUp() override {
    OrderFormTest::SetUp();
    device.install();
  }
  void TearDown() override {
    OrderFormTest::TearDown();
    device.uninstall();
  }

  // The delivery chosen on the form and how it is paid: posting is paid
  // online only, home delivery also offers paying on delivery.
  enum class Delivery { PostPaidOnline, HomePaidOnline, HomePaidOnDelivery };

  // A phone order filled in as far as "去结算", as most cases about the
  // replies start from it: the area, the customer's name and ID number.
  CommitVC *filledForm(Delivery delivery = Delivery::PostPaidOnline) {
    CommitVC *form = openForm(phoneOrder());
    if (form == nullptr) return nullptr;
    chooseArea(form, guangzhou(), tianhe());
    FormInput input;
    input.name = "Zhang San";
    input.idNumber = "X1";
    input.deliveryMode = delivery == Delivery::PostPaidOnline ? 0 : 1;
    input.onDelivery = delivery == Delivery::HomePaidOnDelivery;
    fill(form, input);
    return form;
  }

  // The area chooser on top, `depth` screens deep, with its list in.
  ChooseAreaVC *areaChooserOnTop(qsizetype depth) {
    ChooseAreaVC *chooser = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          chooser = qobject_cast<ChooseAreaVC *>(nav->topViewController());
          return chooser != nullptr && nav->viewControllers().size() == depth &&
                 chooser->view()->isVisible() && !chooser->areaData().isEmpty();
        },
        kWaitMs));
    return chooser;
  }

  // Requests with that business code, in the order the server got them.
  QList<devserver::RecordedRequest> requestsOf(const QString &bizCode) const {
    QList<devserver::RecordedRequest> found;
    for (const devserver::RecordedRequest &request : server.requests()) {
      if (request.bizCode == bizCode) found << request;
    }
    return found;
  }

  static void shoot(const QString &name) { EXPECT_TRUE(windowMatchesReferencePicture(name)); }

  // Bound to the device's member; declared after `device`, so it is initialised after it.
  ChatAppOnDevice device;
  ChatAppSDKStandIn &chatApp = device.chatApp;
};

// ---- the order sent ----

TEST_F(CommitOrderTest, CreateOrderBodyFollowsTheFormType) {
  const QVariant null = jsonNull();
  QVariantMap numberOrder = phoneOrder();
  numberOrder.insert("moduleId", "1004");
  QVariantMap simOrder = phoneOrder();
  simOrder.insert("moduleId", "1005");
  simOrder.remove("cardNum");
  simOrder.remove("seckillFlag");
  simOrder.insert("custType", null);
  QVariantMap broadband = phoneOrder();
  broadband.insert("moduleId", "1011");
  broadband.insert("areaName", "广州市天河区");
  broadband.insert("broadbrand", QVariantMap{{"addrId", "A9"}, {"pkgId", "B2"}});
  const QVariantMap broadbandCity{{"areaName", "广州市"}, {"areaCode", "A9"}, {"resAreaCode", "200"}};

  struct Case {
    const char *what;
    QVariantMap order;
    FormInput input;
    std::optional<int> payChoice;
    QVariantMap addrInfo;
    QVariantMap productInfo;  // the fields that differ from the phone order's
    QVariantMap payInfo;
    QVariant deliveryType;
    QVariant expand;
  };
  FormInput phone;
  phone.name = "Zhang San";
  phone.idNumber = "440101199001011234";
  phone.invoice = "ACME";
  phone.remark = "after 6pm";
  FormInput numberChosen = phone;
  numberChosen.chooseStartTime = true;
  FormInput sim;
  sim.receiver = "Li Si";
  sim.deliveryMode = 1;
  sim.onDelivery = true;
  FormInput contact;
  contact.name = "Wang Wu";
  contact.idNumber = "440101199001015678";

  // Starts from the phone order's address block. An invalid QVariant in `fields` removes that key,
  // and any other value replaces or adds it; a null value is valid and is kept.
  const auto address = [](const QVariantMap &fields) {
    QVariantMap block{{"@class", kOrderClass + "$AddrInfo"},
                      {"phoneNum", "13800138000"},
                      {"cityId", ""},
                      {"cityName", "广州市"},
                      {"countryId", "440106"},
                      {"countryName", "天河区"},
                      {"address", "广州市天河区No.8 Road"}};
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      if (it.value().isValid()) {
        block.insert(it.key(), it.value());
      } else {
        block.remove(it.key());
      }
    }
    return block;
  };
  const auto pay = [](const char *payType, const char *payWay) {
    return QVariantMap{{"@class", kOrderClass + "$PayInfo"},
                       {"expand", QVariant::fromValue(nullptr)},
                       {"payType", payType},
                       {"payWay", payWay}};
  };
  // In the broadband case, "cityId" is the city's "resAreaCode" (200) from passParams, and the
  // block has no "name" key.
  const std::vector<Case> cases = {
      {"phone order, web payment",
       phoneOrder(),
       phone,
       0,
       address({{"name", "Zhang San"}}),
       {{"certName", "Zhang San"}, {"certNum", "440101199001011234"}, {"modeCode", "02"}},
       pay("1", "1"),
       "1004",
       null},
      {"module 1004 with a number: asked as a number order, sent as 1004",
       numberOrder,
       numberChosen,
       1,
       address({{"name", "Zhang San"}}),
       {{"moduleId", "1004"},
        {"certName", "Zhang San"},
        {"certNum", "440101199001011234"},
        {"modeCode", "01"}},
       pay("1", "2"),
       "1004",
       null},
      {"SIM order on delivery",
       simOrder,
       sim,
       std::nullopt,
       address({{"name", "Li Si"}}),
       {{"moduleId", "1005"},
        {"certName", null},
        {"certNum", null},
        {"modeCode", ""},
        {"invoiceInfo", ""},
        {"remark", ""},
        {"cardNum", null},
        {"seckillFlag", null},
        {"custType", null}},
       pay("2", "2"),
       "1002",
       null},
      {"broadband order",
       broadband,
       contact,
       1,
       address({{"cityId", "200"}, {"address", "广州市天河区No.8 Road"}}),
       {{"moduleId", "1011"},
        {"certName", "Wang Wu"},
        {"certNum", "440101199001015678"},
        {"modeCode", ""},
        {"invoiceInfo", ""},
        {"remark", ""}},
       pay("1", "2"),
       "1004",
       QVariantMap{{"broadbrand", broadband.value("broadbrand")}}},
  };
  // Each case clears passParams first, so an area chosen in an earlier case cannot reach this
  // form.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    server.clearRequests();
    passParams::sharePassParams().setParams({});
    // A broadband form takes its area from passParams as set before it opens, so the chooser is
    // skipped for it below.
    if (QString(c.order.value("moduleId").toString()) == "1011") {
      passParams::sharePassParams().params().insert("cityCode", broadbandCity);
      passParams::sharePassParams().params().insert("countryCode", tianhe());
    }
    CommitVC *form = openForm(c.order);
    ASSERT_NE(form, nullptr);
    if (c.order.value("moduleId") != "1011") chooseArea(form, guangzhou(), tianhe());
    fill(form, c.input);
    commit(form, c.payChoice);
    // The order itself: the last case's payment page may still be loading
    // from the server, a request of its own after the clearing.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !requestsOf("qm0026").isEmpty(); }, kWaitMs));
    ASSERT_TRUE(waitForLastSends());
    const QList<devserver::RecordedRequest> orders = requestsOf("qm0026");
    // Each case creates exactly one order.
    ASSERT_EQ(orders.size(), 1);
    const QVariantMap body = orders.first().envelope.value("body").toMap();

    QVariantMap product{{"@class", kOrderClass + "$ProductInfo"},
                        {"fileId", null},
                        {"vixDrennicFlag", "0"},
                        {"invoiceInfo", "ACME"},
                        {"remark", "after 6pm"},
                        {"moduleId", "1001"},
                        {"period", "12"},
                        {"pkgId", "P1"},
                        {"productId", "10231"},
                        {"cardNum", "13912345678"},
                        {"seckillFlag", "0"},
                        {"skuId", "S1"},
                        {"custType", "1"}};
    // A case's entries replace the base product fields or add to them; a null value stays in the
    // body as null.
    for (auto it = c.productInfo.begin(); it != c.productInfo.end(); ++it)
      product.insert(it.key(), it.value());
    const QVariantMap expected{{"@class", kOrderClass},  {"expand", c.expand},
                               {"addrInfo", c.addrInfo}, {"deliveryType", c.deliveryType},
                               {"payInfo", c.payInfo},   {"productInfo", product}};
    EXPECT_EQ(body, expected);
    closePages();
    // Alerts left by a case are deleted, so the next case starts with none showing.
    qDeleteAll(AlertView::visibleAlerts());
  }
}

// Choice 2 of the pay choice cancels: no order is sent and no payment way is kept.
TEST_F(CommitOrderTest, CancelOnThePayChoiceCreatesNothing) {
  CommitVC *form = filledForm();
  ASSERT_NE(form, nullptr);
  commit(form, 2);
  EXPECT_TRUE(waitForLastSends());
  EXPECT_TRUE(requestsOf("qm0026").isEmpty());
  EXPECT_EQ(form->wxOrAli(), "");
}

// Paying on delivery chosen under home delivery, then posting, which is paid
// online only: the order asks how to pay online and is created as paid online.
TEST_F(CommitOrderTest, PostingAfterPayOnDeliveryWasChosenPaysOnline) {
  CommitVC *form = filledForm(Delivery::HomePaidOnDelivery);
  ASSERT_NE(form, nullptr);
  tapOnForm(form, CommitView::kDeliveryModeButtonTag);
  confirmPicker(0);
  ASSERT_TRUE(tagged<Button>(form, CommitView::kOnDeliveryButtonTag)->isHidden());
  commit(form, 0);
  ASSERT_TRUE(waitForAnswers(2));  // the order and its payment address
  const QVariantMap body = requestsOf("qm0026").value(0).envelope.value("body").toMap();
  EXPECT_EQ(body.value("payInfo").toMap().value("payType"), "1");
  EXPECT_EQ(body.value("deliveryType"), "1004");
}

// A web payment chosen once stays the online choice of the screen: the
// next order, paid on delivery, still says "1".
TEST_F(CommitOrderTest, OnDeliveryAfterAWebChoiceKeepsItsPayWay) {
  CommitVC *form = filledForm(Delivery::HomePaidOnline);
  ASSERT_NE(form, nullptr);
  commit(form, 0);
  ASSERT_TRUE(waitForAnswers(2));  // the order and its payment address
  ASSERT_NE(webPageOnTop(), nullptr);
  nav->popToViewController(form, false);
  ASSERT_TRUE(QTest::qWaitFor([this, form] { return nav->topViewController() == form; }));
  server.clearRequests();
  tapOnForm(form, CommitView::kOnDeliveryButtonTag);
  commit(form, std::nullopt);
  ASSERT_TRUE(waitForAnswers(1));
  const QVariantMap payInfo =
      requestsOf("qm0026").value(0).envelope.value("body").toMap().value("payInfo").toMap();
  EXPECT_EQ(payInfo.value("payType"), "2");
  EXPECT_EQ(payInfo.value("payWay"), "1");
}

// ---- the replies ----

TEST_F(CommitOrderTest, OrderPaidOnDeliveryOpensTheCompletionPageOnly) {
  // The order code holds a space and an ampersand, to show their percent-encoding in the
  // completion address.
  devserver::ReplyOverride created = answer(
      "0000", "ok",
      {{"orderCode", "QL 7&x"}, {"postData", "orderCode=QL 7&x"}, {"postUrl", server.baseUrl() + "pay"}});
  server.setOverride("qm0026", created);
  CommitVC *form = filledForm(Delivery::HomePaidOnDelivery);
  ASSERT_NE(form, nullptr);
  commit(form, std::nullopt);
  ShowWebVC *page = webPageOnTop();
  ASSERT_NE(page, nullptr);
  // The completion address joins the mall base address with pay type 2, the order code encoded as
  // "QL%207%26x" and the order title.
  EXPECT_EQ(page->urlStr(),
            Config::shared().value("web/mall_base_url") +
                "emallcardorder/completion.do?payType=2&orderCode=QL%207%26x&orderTitle=选号卡");
  EXPECT_TRUE(page->hasIsShow());
  EXPECT_FALSE(page->isPayment());
  EXPECT_EQ(UserDefaults::standard().stringForKey("orderNum"), "QL 7&x");
  // Paying on delivery sends only the order; no payment address is asked for.
  EXPECT_EQ(businessCodes(), QStringList{"qm0026"});
  EXPECT_EQ(form->bankPayFields().value("orderId"), "QL 7&x");
}

// A web payment splits the reply's "postData" at "=": the first part is the field and the second
// its value, while "c" is dropped. The pair is posted as a form to "postUrl", and the payment page
// opens at the address the server gives back.
TEST_F(CommitOrderTest, WebPaymentPostsTheOrderCodeUnderTheServersKeyAndOpensThePaymentPage) {
  // "a=b=c": the field is "a", the order code "b".
  server.setOverride(
      "qm0026", answer("0000", "ok",
                       {{"orderCode", "QL1"}, {"postData", "a=b=c"}, {"postUrl", server.baseUrl() + "pay"}}));
  CommitVC *form = filledForm();
  ASSERT_NE(form, nullptr);
  commit(form, 0);
  ShowWebVC *page = webPageOnTop();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(server.requests().size(), 2);
  const devserver::RecordedRequest posted = server.requests().at(1);
  EXPECT_TRUE(posted.path.endsWith("/pay")) << posted.path.toStdString();
  EXPECT_EQ(posted.form, (QList<QPair<QString, QString>>{{"a", "b"}}));
  EXPECT_EQ(page->urlStr(), server.baseUrl() + "pay/gateway?orderCode=b");
  EXPECT_TRUE(page->isPayment());
  EXPECT_EQ(page->titleStr(), "在线支付");
  // The order code kept for the online payment is the reply's "orderCode", not the value taken
  // from postData.
  EXPECT_EQ(form->onlineSendDict().value("orderCode"), "QL1");
}

// Each raw reply to the payment address request that is no web address opens nothing. The same
// alert shows, and the form stays on top.
TEST_F(CommitOrderTest, PaymentAddressesThatAreNoWebAddressOpenNothing) {
  const struct {
    const char *what;
    QByteArray reply;
  } cases[] = {
      {"empty", ""},
      {"script", "javascript:alert(1)"},
      {"file", "file:///etc/passwd"},
      {"app link", "salesapp://pay"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    server.clearRequests();
    devserver::ReplyOverride raw;
    raw.rawBody = c.reply;
    server.setOverride(kPaymentKey, raw);
    CommitVC *form = filledForm();
    ASSERT_NE(form, nullptr);
    commit(form, 0);
    // Two answers: the order and the payment address request.
    ASSERT_TRUE(waitForAnswers(2));
    ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(visibleAlertSummaries(), QStringList{"0|提示信息|请求支付失败，请重新提交订单|确定"});
    EXPECT_EQ(nav->topViewController(), form);
    qDeleteAll(AlertView::visibleAlerts());
    closePages();
  }
}

// "postData" without "=" gives no field, so no payment address is asked for, no alert shows and
// the form stays on top.
TEST_F(CommitOrderTest, PostDataWithoutAFieldAsksForNoPaymentAddress) {
  server.setOverride("qm0026",
                     answer("0000", "ok", {{"orderCode", "QL1"}, {"postData", "QL1"}, {"postUrl", "x"}}));
  CommitVC *form = filledForm();
  ASSERT_NE(form, nullptr);
  commit(form, 0);
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_TRUE(waitForLastSends());
  EXPECT_EQ(businessCodes(), QStringList{"qm0026"});
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
  EXPECT_EQ(nav->topViewController(), form);
}

// A failed order shows the server's message. A null or missing message falls back to the form's
// own text.
TEST_F(CommitOrderTest, FailedRequestsShowTheServersMessage) {
  const struct {
    const char *what;
    QString code;
    QVariant message;
    QString shown;
  } cases[] = {
      {"with a message", "0010", "库存不足", "库存不足"},
      {"null message", "0010", QVariant::fromValue(nullptr), "提交订单失败！"},
      {"no message", "0010", QVariant(), "提交订单失败！"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    server.setOverride("qm0026", answer(c.code, c.message));
    CommitVC *form = filledForm(Delivery::HomePaidOnDelivery);
    ASSERT_NE(form, nullptr);
    commit(form, std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(visibleAlertSummaries(), QStringList{"0|提示信息|" + c.shown + "|确定"});
    EXPECT_EQ(nav->topViewController(), form);
    qDeleteAll(AlertView::visibleAlerts());
    closePages();
  }
}

// ---- the chat app ----

TEST_F(CommitOrderTest, ChatAppMissingCreatesTheOrderAndSaysSo) {
  Config::shared().set("chatapp/installed", "no");
  CommitVC *form = filledForm();
  ASSERT_NE(form, nullptr);
  commit(form, 1);
  ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
  EXPECT_EQ(visibleAlertSummaries(), QStringList{"0|提示信息|您尚未安装微信|确定"});
  EXPECT_EQ(businessCodes(), QStringList{"qm0026"});
  EXPECT_FALSE(chatApp.lastPayRequest().has_value());
}

// Chat app payments, with the app's reports sent to this test's server. TearDown removes any pay
// shower a test installed and restores the report address.
class ChatAppPayTest : public CommitOrderTest {
 protected:
  static constexpr const char *kReportKey = "chatapp/payment_report_url";

  // The chat app reports the person's answers to this test's server.
  void SetUp() override {
    CommitOrderTest::SetUp();
    savedReportUrl = Config::shared().value(kReportKey);
    Config::shared().set(kReportKey, server.baseUrl() + "chatapp/payreport");
  }
  void TearDown() override {
    ChatAppSDKStandIn::setPayShower(nullptr);
    Config::shared().set(kReportKey, savedReportUrl);
    CommitOrderTest::TearDown();
  }

  // An order paid through the chat app, up to the chat app's screen.
  QString payThroughChatApp(CommitVC *form) {
    const int before = static_cast<int>(server.requests().size());
    commit(form, 1);
    EXPECT_TRUE(waitForAnswers(before + 2));
    EXPECT_TRUE(QTest::qWaitFor([this] { return chatApp.isPayPending(); }));
    const QList<devserver::RecordedRequest> orders = requestsOf("qm0053");
    return orders.isEmpty() ? QString()
                            : orders.last().envelope.value("body").toMap().value("orderCode").toString();
  }
  // Result queries are the qm0053 bodies with a "type" field; the pay request has none.
  QList<QVariantMap> resultQueries() const {
    QList<QVariantMap> queries;
    for (const devserver::RecordedRequest &request : requestsOf("qm0053")) {
      const QVariantMap body = request.envelope.value("body").toMap();
      if (body.contains("type")) queries << body;
    }
    return queries;
  }
  // Where each report and result query stands among the server's requests.
  QStringList reportsAndQueries() const {
    QStringList seen;
    for (const devserver::RecordedRequest &request : server.requests()) {
      if (request.path == "/chatapp/payreport") seen << "report";
      if (request.bizCode == "qm0053" && request.envelope.value("body").toMap().contains("type"))
        seen << "query";
    }
    return seen;
  }

  QString savedReportUrl;
};

// The order code is kept under "orderNum", and "whichNotification" is set to "1". Every field of
// the pay request comes from the server and is non-empty.
TEST_F(ChatAppPayTest, PayRequestGoesToTheChatAppWithTheServersValues) {
  CommitVC *form = filledForm();
  ASSERT_NE(form, nullptr);
  const QString orderCode = payThroughChatApp(form);
  ASSERT_FALSE(orderCode.isEmpty());
  EXPECT_EQ(orderCode, UserDefaults::standard().stringForKey("orderNum"));
  EXPECT_EQ(UserDefaults::standard().stringForKey("whichNotification"), "1");
  const QVariantMap sent = requestsOf("qm0053").first().envelope.value("body").toMap();
  EXPECT_FALSE(sent.contains("type"));
  ASSERT_TRUE(chatApp.lastPayRequest().has_value());
  const ChatAppPayRequest request = *chatApp.lastPayRequest();
  EXPECT_FALSE(request.appId.isEmpty());
  EXPECT_FALSE(request.partnerId.isEmpty());
  EXPECT_FALSE(request.prepayId.isEmpty());
  EXPECT_FALSE(request.package.isEmpty());
  EXPECT_FALSE(request.nonceStr.isEmpty());
  EXPECT_GT(request.timeStamp, 0);
  EXPECT_FALSE(request.sign.isEmpty());
}

// A number in the reply becomes text: partnerid 12 is passed as "12". The timestamp text is read
// as a number.
TEST_F(ChatAppPayTest, PayRequestFieldsAreTakenAsTextFromTheReply) {
  server.setOverride("qm0053", answer("0000", "ok",
                                      {{"appid", "wxA"},
                                       {"partnerid", 12},
                                       {"prepayid", "pp"},
                                       {"packageArg", "Sign=WXPay"},
                                       {"noncestr", "n"},
                                       {"timestamp", "1444617000"},
                                       {"sign", "S"}}));
  CommitVC *form = filledForm();
  ASSERT_NE(form, nullptr);
  payThroughChatApp(form);
  ASSERT_TRUE(chatApp.lastPayRequest().has_value());
  EXPECT_EQ(*chatApp.lastPayRequest(),
            (ChatAppPayRequest{"wxA", "12", "pp", "Sign=WXPay", "n", 1444617000, "S"}));
}

// For each trade state the server gives, one return from the chat app sends one query of type "1"
// for the paid order. The state's text then shows in an alert, and an unknown state shows nothing.
TEST_F(ChatAppPayTest, ReturnFromTheChatAppAsksOnceAndTellsTheState) {
  const struct {
    const char *state;
    const char *text;
  } cases[] = {
      {"SUCCESS", "支付成功"},      {"NOTPAY", "支付失败"}, {"PAYERROR", "支付失败"},
      {"CLOSED", "交易已关闭"},     {"REFUND", "转入退款"}, {"REVOKED", "交易已撤销"},
      {"USERPAYING", "用户支付中"}, {"UNKNOWN", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    server.clearRequests();
    server.setTradeState(c.state);
    CommitVC *form = filledForm();
    ASSERT_NE(form, nullptr);
    const QString orderCode = payThroughChatApp(form);
    chatApp.answerPay(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return resultQueries().size() == 1; }, kWaitMs));
    // Waits for the query to finish, so the alert check sees its result.
    ASSERT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    EXPECT_EQ(resultQueries().first().value("orderCode"), orderCode);
    EXPECT_EQ(resultQueries().first().value("type"), "1");
    if (c.text != nullptr) {
      ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
      EXPECT_EQ(visibleAlertSummaries(), QStringList{QStringLiteral("0|提示信息|%1|确定").arg(c.text)});
    } else {
      EXPECT_TRUE(waitForLastSends());
      EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    }
    qDeleteAll(AlertView::visibleAlerts());
    closePages();
  }
}

// On the desktop the person answers on the chat app's panel: the chat app
// tells the server before it hands the screen back, so the form shows what
// the person chose, whatever the server says of orders nobody reported.
TEST_F(ChatAppPayTest, ThePanelsAnswerReachesTheServerAndTheFormShowsIt) {
  ChatAppPayPanel::install();
  const struct {
    const char *what;
    bool paid;
    const char *unreportedState;
    const char *outcome;
    const char *text;
  } cases[] = {
      {"cancelled", false, "SUCCESS", "cancelled", "支付失败"},
      {"paid", true, "NOTPAY", "paid", "支付成功"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    server.clearRequests();
    server.setTradeState(c.unreportedState);
    CommitVC *form = filledForm();
    ASSERT_NE(form, nullptr);
    payThroughChatApp(form);
    ChatAppPayPanel *panel = ChatAppPayPanel::visiblePanel();
    ASSERT_NE(panel, nullptr);
    tap(c.paid ? panel->paidButton() : panel->cancelButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return resultQueries().size() == 1; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }, kWaitMs));
    EXPECT_EQ(visibleAlertSummaries(), QStringList{QStringLiteral("0|提示信息|%1|确定").arg(c.text)});
    EXPECT_EQ(reportsAndQueries(), (QStringList{"report", "query"}));
    const QList<devserver::RecordedRequest> requests = server.requests();
    const auto report = std::find_if(requests.cbegin(), requests.cend(), [](const auto &request) {
      return request.path == "/chatapp/payreport";
    });
    ASSERT_NE(report, requests.cend());
    // The pay request's id and the outcome, nothing of the signature.
    EXPECT_EQ(report->form, (QList<QPair<QString, QString>>{{"prepayid", chatApp.lastPayRequest()->prepayId},
                                                            {"outcome", c.outcome}}));
    qDeleteAll(AlertView::visibleAlerts());
    closePages();
  }
}

// Each payment is asked about once, for its own order, however often the
// agent paid from the screen; a return with no payment under way asks
// nothing.
TEST_F(ChatAppPayTest, EachPaymentGivesOneQueryForItsOwnOrder) {
  CommitVC *form = filledForm();
  ASSERT_NE(form, nullptr);
  const QString first = payThroughChatApp(form);
  chatApp.answerPay(false);
  ASSERT_TRUE(QTest::qWaitFor([this] { return resultQueries().size() == 1; }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
  qDeleteAll(AlertView::visibleAlerts());

  const QString second = payThroughChatApp(form);
  ASSERT_NE(first, second);
  // Another order created elsewhere since then.
  UserDefaults::standard().setObject(QStringLiteral("QL-OTHER"), "orderNum");
  chatApp.answerPay(true);
  ASSERT_TRUE(QTest::qWaitFor([this] { return resultQueries().size() == 2; }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
  EXPECT_EQ(resultQueries().at(1).value("orderCode"), second);
  ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
  EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
  const SendMark answered = sendMark();
  qDeleteAll(AlertView::visibleAlerts());

  NotificationCenter::defaultCenter().postNotificationName_object_userInfo("resultNotification");
  EXPECT_TRUE(sentNothingSince(answered));
  EXPECT_EQ(resultQueries().size(), 2);
}

// ---- the agreement and the area ----

TEST_F(CommitOrderTest, AgreementPageCarriesTheOrderInItsQuery) {
  QVariantMap order = phoneOrder();
  order.remove("period");
  CommitVC *form = openForm(order);
  ASSERT_NE(form, nullptr);
  const QString address = form->protocolAddress("张 三&x=1", "M/02");
  const QUrl url(address);
  EXPECT_TRUE(address.startsWith(server.baseUrl() + "mapp/getProtocal?")) << address.toStdString();
  EXPECT_TRUE(address.contains("userName=%E5%BC%A0%20%E4%B8%89%26x%3D1&")) << address.toStdString();
  const QUrlQuery query(url);
  const QList<QPair<QString, QString>> expected = {
      {"skuId", "S1"},           {"pkgId", "P1"},        {"moduleId", "1001"},
      {"userName", "张 三&x=1"}, {"period", ""},         {"cardNum", "13912345678"},
      {"basicName", "Phone X"},  {"productId", "10231"}, {"presentDesc", ""},
      {"FROM_ID", "app"},        {"pkgMode", "M/02"},
  };
  EXPECT_EQ(query.queryItems(QUrl::FullyDecoded), expected);

  type(form, CommitView::kNameFieldTag, "Zhang");
  tapOnForm(form, CommitView::kAgreementLinkTag);
  ShowWebVC *page = webPageOnTop();
  ASSERT_NE(page, nullptr);
  // Tapping the agreement link uses the typed name and the form's own package mode, "M02".
  EXPECT_EQ(page->urlStr(), form->protocolAddress("Zhang", "M02"));
  EXPECT_FALSE(page->isPayment());
}

// The city screen opens at depth 3 and the county screen at depth 4. Choosing one row on each
// returns to the form, with both entries in passParams and the two names joined as the button
// title.
TEST_F(CommitOrderTest, AreaChooserCityThenCountyReturnsToTheForm) {
  CommitVC *form = openForm(phoneOrder());
  ASSERT_NE(form, nullptr);
  tapOnForm(form, CommitView::kAreaButtonTag);
  auto chooserOnTop = [this](int level) {
    ChooseAreaVC *chooser = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          chooser = qobject_cast<ChooseAreaVC *>(nav->topViewController());
          return chooser != nullptr && nav->viewControllers().size() == level &&
                 chooser->view()->isVisible() && !chooser->areaData().isEmpty();
        },
        kWaitMs));
    return chooser;
  };
  ChooseAreaVC *cities = chooserOnTop(3);
  ASSERT_NE(cities, nullptr);
  const QVariantMap city = cities->areaData().first().toMap();
  tap(cities->areaTable()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 0)));
  ChooseAreaVC *counties = chooserOnTop(4);
  ASSERT_NE(counties, nullptr);
  const QVariantMap county = counties->areaData().first().toMap();
  tap(counties->areaTable()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 0)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() == form; }));
  EXPECT_EQ(passParams::sharePassParams().params().value("cityCode"), city);
  EXPECT_EQ(passParams::sharePassParams().params().value("countryCode"), county);
  EXPECT_EQ(tagged<Button>(form, CommitView::kAreaButtonTag)->currentTitle(),
            city.value("areaName").toString() + county.value("areaName").toString());
}

// Each round opens the chooser and picks a city, then picks a county or backs out of both screens.
// A city is shown only together with its county: a round without a county puts back the
// placeholder title, and committing then fails with an alert. With a county, committing and
// cancelling the pay choice creates no order, so no case sends one.
TEST_F(CommitOrderTest, TheAreaButtonShowsACityOnlyWithItsOwnCounty) {
  // One round on the chooser: a city row, then a county row, or back from
  // both levels without one.
  using Round = std::pair<int, std::optional<int>>;
  struct Case {
    const char *name;
    QList<Round> rounds;
    QString title;
    QString failure;
  };
  const std::vector<Case> cases = {
      {"a city and a county", {{0, 0}}, "福州市鼓楼区", ""},
      {"a city without county", {{1, std::nullopt}}, "选择配送地区", "请选择配送地区！"},
      {"another city without county", {{0, 0}, {1, std::nullopt}}, "选择配送地区", "请选择配送地区！"},
      {"another city and its county", {{0, 0}, {1, 2}}, "厦门市湖里区", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    CommitVC *form = openForm(phoneOrder());
    ASSERT_NE(form, nullptr);
    FormInput input;
    input.name = "Zhang San";
    input.idNumber = "X1";
    fill(form, input);
    // The stack depth with the form on top; the city screen opens one deeper and the county screen
    // two deeper.
    const qsizetype depth = nav->viewControllers().size();
    for (const auto &[cityRow, countyRow] : c.rounds) {
      tapOnForm(form, CommitView::kAreaButtonTag);
      QPointer<ChooseAreaVC> cities = areaChooserOnTop(depth + 1);
      ASSERT_FALSE(cities.isNull());
      tap(cities->areaTable()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(cityRow, 0)));
      QPointer<ChooseAreaVC> counties = areaChooserOnTop(depth + 2);
      ASSERT_FALSE(counties.isNull());
      if (countyRow) {
        tap(counties->areaTable()->cellForRowAtIndexPath(
            IndexPath::indexPathForRow_inSection(*countyRow, 0)));
      } else {
        tap(counties->titleBar()->viewWithTag(TitleBar::kReturnTag));
        // Waits for the county screen to be deleted before tapping the city screen's return
        // button.
        ASSERT_TRUE(QTest::qWaitFor([&] { return counties.isNull() && nav->topViewController() == cities; }));
        tap(cities->titleBar()->viewWithTag(TitleBar::kReturnTag));
      }
      ASSERT_TRUE(QTest::qWaitFor([&] { return cities.isNull() && counties.isNull(); }));
      ASSERT_EQ(nav->topViewController(), form);
    }
    EXPECT_EQ(tagged<Button>(form, CommitView::kAreaButtonTag)->currentTitle(), c.title);
    if (c.failure.isEmpty()) {
      commit(form, 2);
    } else {
      tapOnForm(form, CommitView::kCommitButtonTag);
      EXPECT_EQ(visibleAlertSummaries(), QStringList{"0|提示信息|" + c.failure + "|确定"});
    }
    EXPECT_TRUE(requestsOf("qm0026").isEmpty());
    qDeleteAll(AlertView::visibleAlerts());
    closePages();
  }
}

// A new phone form clears the area left in passParams and shows the placeholder. A broadband form
// keeps both entries, takes its title from the order's "areaName" and disables the area button.
TEST_F(CommitOrderTest, ANewFormStartsWithoutTheLastArea) {
  passParams::sharePassParams().params().insert("cityCode", guangzhou());
  passParams::sharePassParams().params().insert("countryCode", tianhe());
  CommitVC *form = openForm(phoneOrder());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(passParams::sharePassParams().params().isEmpty());
  EXPECT_EQ(tagged<Button>(form, CommitView::kAreaButtonTag)->currentTitle(), "选择配送地区");

  closePages();
  passParams::sharePassParams().params().insert("cityCode", guangzhou());
  passParams::sharePassParams().params().insert("countryCode", tianhe());
  QVariantMap broadband = phoneOrder();
  broadband.insert("moduleId", "1011");
  broadband.insert("areaName", "广州市天河区");
  form = openForm(broadband);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(passParams::sharePassParams().params().size(), 2);
  Button *area = tagged<Button>(form, CommitView::kAreaButtonTag);
  EXPECT_EQ(area->currentTitle(), "广州市天河区");
  EXPECT_FALSE(area->isEnabled());
}

// The price is shown with two decimals and no grouping; a missing or null price shows as 0.00.
TEST_F(CommitOrderTest, PriceIsShownWithTwoDecimals) {
  const struct {
    QVariant price;
    const char *shown;
  } cases[] = {
      {"12.5", "12.50元"},
      {QVariant(), "0.00元"},
      {QVariant::fromValue(nullptr), "0.00元"},
      {"1234567.89", "1234567.89元"},
  };
  for (const auto &c : cases) {
    QVariantMap order = phoneOrder();
    if (c.price.isValid()) {
      order.insert("Price", c.price);
    } else {
      order.remove("Price");
    }
    CommitVC *form = openForm(order);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->commitView()->payMoneyLab()->text(), QString(c.shown));
    closePages();
  }
}

// ---- the ID-card photos ----

// A phone order filled in, its form with the ID-card photo section (which no
// form type lays out itself), two pictures in the album and the photos going
// to this test's server.
class CommitPhotoTest : public CommitOrderTest {
 protected:
  static constexpr const char *kMainServer = "server/main_production";
  static constexpr const char *kUploadPath = "/fileUpload/phonePicUpload.do";

  void SetUp() override {
    CommitOrderTest::SetUp();
    savedMainServer = Config::shared().value(kMainServer);
    Config::shared().set(kMainServer, server.baseUrl());
    for (const QColor colour : {QColor(0x2e, 0x86, 0xc1), QColor(0xc0, 0x39, 0x2b)}) {
      QImage picture(320, 200, QImage::Format_RGB32);
      picture.fill(colour);
      QPainter painter(&picture);
      painter.fillRect(QRect(20, 40, 90, 120), Qt::white);
      painter.fillRect(QRect(140, 60, 150, 12), Qt::black);
      album << PhotoAlbum::saveImage(picture);
    }
  }
  void TearDown() override {
    CommitOrderTest::TearDown();
    Config::shared().set(kMainServer, savedMainServer);
  }

  CommitVC *photoForm(Delivery delivery = Delivery::PostPaidOnline) {
    CommitVC *form = filledForm(delivery);
    // Null passes through when the form did not open.
    if (form != nullptr) form->commitView()->addPhotoSection();
    return form;
  }
  static ScrollView *photoPages(CommitVC *form) {
    return tagged<ScrollView>(form, CommitView::kPhotoPagesTag);
  }
  // The photo pages scroll sideways, and the back page is the one shown when the offset is one
  // page width.
  static bool showsBackPage(CommitVC *form) {
    ScrollView *pages = photoPages(form);
    return pages->contentOffset().x() == pages->width();
  }
  // A finger on the photo button of the page shown, then the picker that
  // opens over the form.
  static ImagePickerController *openPicker(CommitVC *form) {
    // Taps the photo button of the page shown, then expects the picker to be presented over the
    // form.
    tapOnForm(form, showsBackPage(form) ? CommitView::kPhotoBackButtonTag : CommitView::kPhotoFrontButtonTag);
    auto *picker = qobject_cast<ImagePickerController *>(form->presentedViewController());
    EXPECT_NE(picker, nullptr);
    if (picker != nullptr) {
      EXPECT_TRUE(QTest::qWaitFor([picker] { return picker->view()->isVisible(); }));
    }
    return picker;
  }
  // The album's picture chosen in the picker, and the picker gone again.
  static void pickPicture(CommitVC *form, int index) {
    ImagePickerController *picker = openPicker(form);
    ASSERT_NE(picker, nullptr);
    ASSERT_GT(picker->pictureButtons().size(), index);
    tap(picker->pictureButtons().at(index));
    ASSERT_TRUE(QTest::qWaitFor([form] { return form->presentedViewController() == nullptr; }));
  }
  // A null image means the side shows no photo.
  static Image photoOn(CommitVC *form, int buttonTag) {
    return tagged<Button>(form, buttonTag)->backgroundImageForState(Button::Normal);
  }
  // A side's mark shows while that side has no photo.
  static bool markShown(CommitVC *form, int markTag) { return !tagged<ImageView>(form, markTag)->isHidden(); }

  QList<devserver::RecordedRequest> uploads() const {
    QList<devserver::RecordedRequest> found;
    for (const devserver::RecordedRequest &request : server.requests()) {
      if (request.path.endsWith(QLatin1String(kUploadPath))) found << request;
    }
    return found;
  }
  // The picture as the server is to get it: JPEG of quality 1 of 100, in
  // Base64 of the standard alphabet.
  static QString sentForm(const QImage &picture) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "JPG", 1));
    return QString::fromLatin1(jpeg.toBase64());
  }
  QString sentForm(int index) const { return sentForm(QImage(album.value(index))); }
  // The "fileId" the form would put into the order's product block.
  static QVariant keptIds(CommitVC *form) { return form->makeProductInfoData({}).value("fileId"); }

  QStringList album;
  QString savedMainServer;
};

// Front, then back: each photo is shown on its side and sent at once, the
// first id turns the section to the back, and the order carries both ids.
TEST_F(CommitPhotoTest, EachPickedPhotoGoesOutAtOnceAndTheOrderCarriesTheIds) {
  UserDefaults::standard().setObject("sess-1", "sessionId");
  CommitVC *form = photoForm(Delivery::HomePaidOnDelivery);
  ASSERT_NE(form, nullptr);

  // The album opens as it is, without editing; "取消" sends nothing.
  ImagePickerController *picker = openPicker(form);
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->sourceType(), ImagePickerController::SourceType::PhotoLibrary);
  EXPECT_FALSE(picker->allowsEditing());
  EXPECT_EQ(picker->pictureFiles(), album);
  const SendMark before = sendMark();
  tap(picker->cancelButton());
  ASSERT_TRUE(QTest::qWaitFor([form] { return form->presentedViewController() == nullptr; }));
  EXPECT_TRUE(sentNothingSince(before));
  EXPECT_TRUE(photoOn(form, CommitView::kPhotoFrontButtonTag).isNull());
  EXPECT_TRUE(markShown(form, CommitView::kPhotoFrontMarkTag));

  // The raw reply body to the upload is the id the form keeps.
  server.setOverride("imgBase64", {.rawBody = QByteArray("F-1")});
  ASSERT_NO_FATAL_FAILURE(pickPicture(form, 0));
  EXPECT_EQ(photoOn(form, CommitView::kPhotoFrontButtonTag).bitmap(), QImage(album.at(0)));
  EXPECT_FALSE(markShown(form, CommitView::kPhotoFrontMarkTag));
  EXPECT_TRUE(photoOn(form, CommitView::kPhotoBackButtonTag).isNull());
  EXPECT_TRUE(markShown(form, CommitView::kPhotoBackMarkTag));
  ASSERT_TRUE(server.waitForRequests(1, kWaitMs));
  ASSERT_TRUE(waitForLastSends());
  ASSERT_EQ(uploads().size(), 1);
  const devserver::RecordedRequest upload = uploads().first();
  EXPECT_EQ(upload.form, (QList<QPair<QString, QString>>{{"imgBase64", sentForm(0)}}));
  EXPECT_EQ(upload.headers.value("cookie"), "");
  EXPECT_TRUE(showsBackPage(form));
  EXPECT_EQ(keptIds(form), "F-1");

  server.setOverride("imgBase64", {.rawBody = QByteArray("B-2")});
  ASSERT_NO_FATAL_FAILURE(pickPicture(form, 1));
  EXPECT_EQ(photoOn(form, CommitView::kPhotoBackButtonTag).bitmap(), QImage(album.at(1)));
  EXPECT_FALSE(markShown(form, CommitView::kPhotoBackMarkTag));
  EXPECT_EQ(photoOn(form, CommitView::kPhotoFrontButtonTag).bitmap(), QImage(album.at(0)));
  ASSERT_TRUE(server.waitForRequests(2, kWaitMs));
  ASSERT_TRUE(waitForLastSends());
  ASSERT_EQ(uploads().size(), 2);
  EXPECT_EQ(uploads().at(1).form, (QList<QPair<QString, QString>>{{"imgBase64", sentForm(1)}}));
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

  commit(form, std::nullopt);
  ASSERT_NE(webPageOnTop(), nullptr);
  const QList<devserver::RecordedRequest> orders = requestsOf("qm0026");
  ASSERT_EQ(orders.size(), 1);
  EXPECT_EQ(orders.first().envelope.value("body").toMap().value("productInfo").toMap().value("fileId"),
            "F-1|B-2");
}

// What each pick and each reply to the uploads leave: the ids kept for the
// order, the page shown, the photos shown and the alert.
TEST_F(CommitPhotoTest, UploadRepliesKeepTheIdsOrSayWhatWentWrong) {
  // One upload: answered with that text, failed on its way, a result
  // without "saveId" (which no server reply gives) handed to the screen, or
  // a photo that cannot be made a JPEG (wider than JPEG allows) or a file
  // the album cannot read, which are never sent.
  struct Upload {
    enum Kind { Answered, Failed, WithoutId, Unencodable, Unreadable } kind;
    QByteArray id;
  };
  const QString failed = QStringLiteral("0|提示信息|上传图片失败，请重新上传！|确定");
  const struct {
    const char *what;
    QList<Upload> uploads;
    QVariant ids;  // JSON null: none kept
    bool backPage;
    int photos;  // the sides showing a photo, front first; the others show their mark
    QStringList alerts;
  } cases[] = {
      {"a first id", {{Upload::Answered, "F1"}}, "F1", true, 1, {}},
      {"a second id", {{Upload::Answered, "F1"}, {Upload::Answered, "B2"}}, "F1|B2", true, 2, {}},
      {"a third id",
       {{Upload::Answered, "F1"}, {Upload::Answered, "B2"}, {Upload::Answered, "C3"}},
       "F1|B2|C3",
       true,
       2,
       {}},
      {"an empty id", {{Upload::Answered, ""}}, jsonNull(), false, 1, {failed}},
      {"no id", {{Upload::WithoutId, ""}}, jsonNull(), false, 0, {failed}},
      {"an empty id after a first",
       {{Upload::Answered, "F1"}, {Upload::Answered, ""}},
       "F1",
       true,
       2,
       {failed}},
      {"a failed upload", {{Upload::Failed, ""}}, jsonNull(), false, 1, {"0|提示信息|未知错误|确定"}},
      {"a photo that cannot be encoded", {{Upload::Unencodable, ""}}, jsonNull(), false, 0, {failed}},
      {"a photo that cannot be encoded after a first",
       {{Upload::Answered, "F1"}, {Upload::Unencodable, ""}},
       "F1",
       true,
       1,
       {failed}},
      {"a picture that cannot be read", {{Upload::Unreadable, ""}}, jsonNull(), false, 0, {failed}},
  };
  QImage tooWide(65501, 1, QImage::Format_RGB32);
  tooWide.fill(Qt::gray);
  // The index the next appended picture gets, saved for the cases that pick it.
  const int unencodable = static_cast<int>(album.size());
  album << PhotoAlbum::saveImage(tooWide);
  ASSERT_FALSE(album.last().isEmpty());
  // A camera's file cut short in its header; by name after the album's own.
  const int unreadable = static_cast<int>(album.size());
  // Only the first 64 bytes of a JPEG are kept, so the file cannot be read.
  album << putInAlbum("unreadable.jpg", jpegFile(cornerMarkedPicture({320, 200})).left(64));
  ASSERT_FALSE(album.last().isEmpty());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    CommitVC *form = photoForm();
    ASSERT_NE(form, nullptr);
    const qsizetype uploadsBefore = uploads().size();
    for (const Upload &upload : c.uploads) {
      if (upload.kind == Upload::WithoutId) {
        // Hands the form a result without "saveId" directly; no picture is picked and nothing is
        // sent.
        form->requestDidFinished({{"bussineCode", "qm_upload_photo"}});
        continue;
      }
      // An address no request can go to fails the upload before it leaves.
      Config::shared().set(kMainServer, upload.kind == Upload::Failed ? QString("nosuchscheme://127.0.0.1/")
                                                                      : server.baseUrl());
      server.setOverride("imgBase64", {.rawBody = upload.id});
      const SendMark before = sendMark();
      // Ordinary uploads pick the album's first picture.
      const int picture = upload.kind == Upload::Unencodable  ? unencodable
                          : upload.kind == Upload::Unreadable ? unreadable
                                                              : 0;
      ASSERT_NO_FATAL_FAILURE(pickPicture(form, picture));
      if (upload.kind == Upload::Unencodable || upload.kind == Upload::Unreadable) {
        EXPECT_TRUE(sentNothingSince(before));
      }
      ASSERT_TRUE(waitForLastSends());
    }
    EXPECT_EQ(keptIds(form), c.ids);
    EXPECT_EQ(showsBackPage(form), c.backPage);
    const int sides[][2] = {{CommitView::kPhotoFrontButtonTag, CommitView::kPhotoFrontMarkTag},
                            {CommitView::kPhotoBackButtonTag, CommitView::kPhotoBackMarkTag}};
    for (int side = 0; side < 2; ++side) {
      SCOPED_TRACE(side == 0 ? "front" : "back");
      EXPECT_EQ(!photoOn(form, sides[side][0]).isNull(), side < c.photos);
      EXPECT_EQ(markShown(form, sides[side][1]), side >= c.photos);
    }
    // Only answered uploads reach the server: a failed one never leaves, and unencodable or
    // unreadable pictures are never sent.
    EXPECT_EQ(uploads().size() - uploadsBefore,
              std::count_if(c.uploads.cbegin(), c.uploads.cend(),
                            [](const Upload &upload) { return upload.kind == Upload::Answered; }));
    EXPECT_EQ(visibleAlertSummaries(), c.alerts);
    qDeleteAll(AlertView::visibleAlerts());
    closePages();
    Config::shared().set(kMainServer, server.baseUrl());
  }
}

// A camera's portrait photo shows and goes out upright, and one over Qt's
// reading limit scaled down within it; either is sent as any photo is, the
// picture shown as JPEG of the lowest quality.
TEST_F(CommitPhotoTest, ACameraPhotoShowsAndGoesOutUprightAndWithinTheReadingLimit) {
  // A photo of a few hundred pixels is over a megabyte (four bytes a pixel as read).
  const ImageAllocationLimit limit(1);
  const struct {
    const char *name;  // by name after the album's own
    QSize upright;
    QSize shown;
  } rows[] = {
      {"a-portrait.jpg", {20, 40}, {20, 40}},
      {"b-portrait-over-the-limit.jpg", {800, 1000}, {400, 500}},
  };
  const int first = static_cast<int>(album.size());
  for (const auto &row : rows) {
    album << putInAlbum(QString::fromLatin1(row.name), portraitCameraJpeg(cornerMarkedPicture(row.upright)));
    ASSERT_FALSE(album.last().isEmpty());
  }
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    SCOPED_TRACE(rows[i].name);
    CommitVC *form = photoForm();
    ASSERT_NE(form, nullptr);
    server.setOverride("imgBase64", {.rawBody = QByteArray("F-1")});
    const qsizetype uploadsBefore = uploads().size();
    ASSERT_NO_FATAL_FAILURE(pickPicture(form, first + i));
    const QImage shown = photoOn(form, CommitView::kPhotoFrontButtonTag).bitmap();
    EXPECT_EQ(sizeText(shown.size()), sizeText(rows[i].shown));
    EXPECT_EQ(quarterColours(shown), "red white / white white");
    ASSERT_TRUE(waitForLastSends());
    ASSERT_EQ(uploads().size(), uploadsBefore + 1);
    EXPECT_EQ(uploads().last().form, (QList<QPair<QString, QString>>{{"imgBase64", sentForm(shown)}}));
    EXPECT_EQ(keptIds(form), "F-1");
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    closePages();
  }
}

// ---- pictures ----

TEST_F(CommitOrderTest, Screenshots) {
  CommitVC *form = openForm(phoneOrder());
  ASSERT_NE(form, nullptr);
  chooseArea(form, guangzhou(), tianhe());
  shoot("commit-phone-order");
  commit(form, std::nullopt);
  ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
  shoot("commit-check-failed");
  qDeleteAll(AlertView::visibleAlerts());
  closePages();

  QVariantMap sim = phoneOrder();
  sim.insert("moduleId", "1005");
  form = openForm(sim);
  ASSERT_NE(form, nullptr);
  FormInput input;
  input.receiver = "Li Si";
  input.deliveryMode = 1;
  chooseArea(form, guangzhou(), tianhe());
  fill(form, input);
  shoot("commit-sim-order");
  tapOnForm(form, CommitView::kCommitButtonTag);
  ASSERT_TRUE(QTest::qWaitFor([] { return KXBottomPopSelctView::share()->isVisible(); }));
  runNextTurn();
  shoot("commit-pay-choice");
  // The second button of the pay choice is the chat app payment.
  tap(KXBottomPopSelctView::share()->buttons().at(1));
  ASSERT_TRUE(waitForAnswers(2));
  ASSERT_TRUE(QTest::qWaitFor([this] { return chatApp.isPayPending(); }));
  chatApp.answerPay(true);
  ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }, kWaitMs));
  shoot("commit-pay-result");
}

}  // namespace
