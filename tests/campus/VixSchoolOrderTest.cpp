#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "platform/Config.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/ApplicationDelegate.h"
#include "shell/AppDelegate.h"
#include "shell/ShowWebVC.h"
#include "tests/campus/VixSchoolTest.h"
#include "tests/support/ChatAppOnDevice.h"
#include "tests/support/LogCapture.h"
#include "tools/KXBottomPopSelctView.h"
#include "tools/QVRPopListView.h"

namespace {

using Screen = VixSchoolViewController;

const QString kOrderClass = QStringLiteral("com.tkrz.app.mapp.model.req.QM0026Request");
const QString kDetail = QStringLiteral("3号楼201");
const QString kContact = QStringLiteral("0591-87654321");

// The campus order with the chat app on the device, whose return the
// application delegate turns into the campus order's notification.
class VixSchoolOrderTest : public VixSchoolTest {
 protected:
  void SetUp() override {
    // The base set-up has to succeed before the chat app is installed. A fatal failure there stops
    // SetUp at this line.
    ASSERT_NO_FATAL_FAILURE(VixSchoolTest::SetUp());
    device.install();
  }
  void TearDown() override {
    VixSchoolTest::TearDown();
    // The device is uninstalled only after the base tear-down has run.
    device.uninstall();
  }

  enum class Way { NumberOnly, Sms, Reader };

  // The form filled for the 福州 customer as far as "确认下单".
  Screen *readyToOrder(Way way) {
    // NumberOnly opens mode "1". Both Sms and Reader open mode "2" and differ only in the identify
    // mode chosen.
    Screen *screen = openScreen(way == Way::NumberOnly ? "1" : "2");
    if (screen == nullptr) return nullptr;
    if (way == Way::Reader) {
      // The clock's auto-advance is switched on only for the reader way. The order-body test
      // switches it off again at the end of each case.
      Clock::setAutoAdvance(true);
      screen->chooseIdentifyMode(1);
      screen->sureOrderEven(Screen::kReaderButtonTag);
      EXPECT_NE(screen->readerList(), nullptr);
      // The first reader in the list is chosen. That fills the ID field from the card, which is
      // why the ID is checked right after. The null test avoids dereferencing a missing list once
      // the expectation above has recorded the failure.
      if (screen->readerList() != nullptr) screen->sureDoneWith(screen->readerList()->dateData().first().toMap());
      EXPECT_EQ(screen->field(Screen::kIdFieldTag)->text(), kFuzhouId);
    }
    typeNumber(screen, kFuzhouNumber);
    // For the SMS way a code is asked for, then typed and confirmed. Waiting until codeMSM() is
    // "YES" ensures the order will not be refused for an unconfirmed code.
    if (way == Way::Sms) {
      int before = sent();
      screen->sureOrGetCodeEven(Screen::kGetCodeButtonTag);
      EXPECT_TRUE(settle(before, 2));
      screen->field(Screen::kSmsCodeFieldTag)->setText(kSmsCode);
      before = sent();
      screen->sureOrGetCodeEven(Screen::kConfirmCodeButtonTag);
      EXPECT_TRUE(settle(before));
      EXPECT_TRUE(QTest::qWaitFor([screen] { return screen->codeMSM() == "YES"; }));
    }
    chooseStreet(screen);
    dropAlerts();
    // In the reader way the name and ID come from the card and those fields cannot become first
    // responder, so they are typed only in the other two ways.
    if (way != Way::Reader) {
      screen->field(Screen::kNameFieldTag)->setText("张三");
      screen->field(Screen::kIdFieldTag)->setText(kFuzhouId);
    }
    screen->field(Screen::kAddressFieldTag)->setText(kDetail);
    screen->field(Screen::kContactFieldTag)->setText(kContact);
    return screen;
  }

  // "确认下单", the server's owner check, "马上下单" and the pay way.
  void order(Screen *screen, int payChoice) {
    const int before = sent();
    screen->sureOrderEven(Screen::kOrderButtonTag);
    ASSERT_TRUE(settle(before));
    AlertView *confirm = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      confirm = AlertView::visibleAlertWithTag(Screen::kConfirmOrderAlertTag);
      return confirm != nullptr;
    })) << alertsShown().join(";").toStdString();
    // The sheet's buttons are indexed by payChoice. Index 0 leads to the web payment page, 1 to
    // the chat app and 2 is the sheet's own cancel.
    tapAlertButton(confirm, "马上下单");
    KXBottomPopSelctView *sheet = KXBottomPopSelctView::share();
    ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->isVisible() && sheet->buttons().size() == 3; }));
    EXPECT_EQ(sheet->yTitles(), (QStringList{"支付宝支付", "微信支付", "取消"}));
    tap(sheet->buttons().at(payChoice));
  }

  ShowWebVC *webPageOnTop() {
    ShowWebVC *page = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
      page = qobject_cast<ShowWebVC *>(nav->topViewController());
      return page != nullptr;
    }));
    return page;
  }

  // A qm0053 body with a "type" member is a result query. One without is a pay request.
  QList<QVariantMap> resultQueries() const {
    QList<QVariantMap> queries;
    for (const QVariantMap &body : bodiesOf("qm0053"))
      if (body.contains("type")) queries << body;
    return queries;
  }
  // An order paid through the chat app, up to the chat app's screen.
  QString payThroughChatApp(Screen *screen) {
    const int before = sent();
    order(screen, 1);
    EXPECT_TRUE(settle(before, 3));
    EXPECT_TRUE(QTest::qWaitFor([this] { return chatApp.isPayPending(); }));
    // The order code returned is the one in this payment's qm0053 request, which is the one a
    // later result query must name.
    return bodiesOf("qm0053").last().value("orderCode").toString();
  }
  static void chatAppBack() {
    // Posting this notification stands for the chat app's return as the application delegate
    // relays it.
    NotificationCenter::defaultCenter().postNotificationName_object_userInfo("vixResultNotification");
  }

  ChatAppOnDevice device;
  ChatAppSDKStandIn &chatApp = device.chatApp;
};

TEST_F(VixSchoolOrderTest, TheOrderCarriesWhatTheFormShows) {
  const struct {
    const char *name;
    Way way;
    int pay;
    const char *remark;  // nullptr: left at the grey text
    bool numberOnly;
  } cases[] = {
      {"number only, web payment", Way::NumberOnly, 0, "晚上安装", true},
      {"SMS code, chat app", Way::Sms, 1, nullptr, false},
      {"reader, web payment", Way::Reader, 0, "周末", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The recorded requests are cleared so that each case's .last() bodies and counts belong to
    // that case alone.
    server.clearRequests();
    Screen *screen = readyToOrder(c.way);
    ASSERT_NE(screen, nullptr);
    if (c.remark != nullptr) screen->remarkView()->setText(QString::fromUtf8(c.remark));
    const QString street = screen->addressString().toString();
    const QVariantMap package = screen->packages().first().toMap();
    const int before = sent();
    ASSERT_NO_FATAL_FAILURE(order(screen, c.pay));
    ASSERT_TRUE(settle(before, 2));
    const QVariantMap body = bodiesOf("qm0026").last();
    // Before the order, the owner check sends methodType "4" with both the number and the ID from
    // the form.
    EXPECT_EQ(bodiesOf("qm0042").last(), (QVariantMap{{"@class", "com.tkrz.app.mapp.model.req.QM0042Request"},
                                                       {"expand", jsonNull()},
                                                       {"svcNum", kFuzhouNumber},
                                                       {"cDCardId", kFuzhouId},
                                                       {"methodType", "4"}}));
    const QVariantMap expected{
        {"@class", kOrderClass},
        {"expand",
         QVariantMap{{"broadbrand", QVariantMap{{"bssproduct_Id", "BSS350100"},
                                                {"aLType_Id", "2"},
                                                {"bssBandFlag", "1"},
                                                {"bssAddr_Id", screen->addrCode()},
                                                {"usertype_Id", "1"},
                                                {"rhPackegeCode", "RH" + package.value("packCode").toString() + "P4G58"},
                                                {"isNewUser", "2"},
                                                {"essPkgId", package.value("packCode")},
                                                {"tablepkgId", package.value("tablepkgId")}}}}},
        {"addrInfo", QVariantMap{{"@class", kOrderClass + "$AddrInfo"},
                                 {"countryId", ""},
                                 {"cityId", "0591"},
                                 {"address", street + kDetail},
                                 {"countryName", ""},
                                 {"phoneNum", kContact},
                                 {"cityName", c.numberOnly ? street + "|" + kDetail : street + kDetail}}},
        {"deliveryType", jsonNull()},
        {"payInfo", QVariantMap{{"@class", kOrderClass + "$PayInfo"},
                                {"payWay", c.pay == 0 ? "1" : "2"},
                                {"payType", "1"}}},
        {"productInfo", QVariantMap{{"@class", kOrderClass + "$ProductInfo"},
                                    {"modeCode", ""},
                                    {"invoiceInfo", ""},
                                    {"fileId", ""},
                                    {"cardNum", kFuzhouNumber},
                                    {"certNum", kFuzhouId},
                                    {"certName", "张三"},
                                    {"remark", c.remark ? QString::fromUtf8(c.remark) : QString()},
                                    {"moduleId", "1018"},
                                    {"skuId", "SKU059101"},
                                    {"pkgId", "P4G58"},
                                    {"productId", "30671"},
                                    {"tablepkgId", package.value("tablepkgId")}}},
    };
    EXPECT_EQ(body, expected);
    const QString orderCode = screen->onlineSendDict().value("orderCode").toString();
    EXPECT_EQ(screen->wxOrAli(), QString::number(c.pay));
    // Web payment stores the order code from onlineSendDict under vixorderNum. The chat-app way
    // stores the code from its qm0053 request, and also "2" under whichNotification.
    if (c.pay == 0) {
      ShowWebVC *page = webPageOnTop();
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->titleStr(), "在线支付");
      EXPECT_TRUE(page->isPayment());
      EXPECT_TRUE(page->urlStr().startsWith(server.baseUrl())) << page->urlStr().toStdString();
      EXPECT_EQ(UserDefaults::standard().stringForKey("vixorderNum"), orderCode);
    } else {
      EXPECT_TRUE(QTest::qWaitFor([this] { return chatApp.isPayPending(); }));
      EXPECT_EQ(UserDefaults::standard().stringForKey("vixorderNum"), bodiesOf("qm0053").last().value("orderCode"));
      EXPECT_EQ(UserDefaults::standard().stringForKey("whichNotification"), "2");
    }
    closePages();
    Clock::setAutoAdvance(false);
  }
}

// orderWithPayChoice() skips the confirmation. With no street or package chosen, broadbrand keeps
// only its two constant members, and skuId and tablepkgId are left out rather than sent empty. The
// empty street leaves cityName as "|" + detail, and cityId 0592 comes from the second number's
// check.
TEST_F(VixSchoolOrderTest, AnOrderWithoutChoicesLeavesTheUnsetMembersOut) {
  Screen *screen = openScreen("1");
  ASSERT_NE(screen, nullptr);
  typeNumber(screen, kXiamenNumber);
  for (int tag : {Screen::kNameFieldTag, Screen::kIdFieldTag}) screen->field(tag)->setText("x");
  screen->field(Screen::kAddressFieldTag)->setText(kDetail);
  screen->orderWithPayChoice(1);
  const QVariantMap body = screen->createOrderBody();
  EXPECT_EQ(body.value("expand").toMap().value("broadbrand"),
            (QVariantMap{{"bssBandFlag", "1"}, {"isNewUser", "2"}}));
  const QVariantMap address = body.value("addrInfo").toMap();
  EXPECT_EQ(address.value("address"), kDetail);
  EXPECT_EQ(address.value("cityName"), "|" + kDetail);
  EXPECT_EQ(address.value("cityId"), "0592");
  const QVariantMap product = body.value("productInfo").toMap();
  EXPECT_EQ(product.value("productId"), "30670");
  EXPECT_EQ(product.value("pkgId"), "P4G98");
  EXPECT_FALSE(product.contains("skuId"));
  EXPECT_FALSE(product.contains("tablepkgId"));
  ASSERT_TRUE(waitForAnswers(sent()));
  EXPECT_EQ(bodiesOf("qm0026").size(), 1);
}

// Each case blanks one owner field, or sets a remark of the given length, and expects that alert
// with no request. The remark limit applies in mode "1" only: 101 characters go through in mode
// "2".
TEST_F(VixSchoolOrderTest, TheFormIsCheckedInOrderBeforeAnOrder) {
  const struct {
    const char *name;
    const char *mode;
    int blankTag;  // 0: none
    int remarkLength;
    const char *alert;  // nullptr: the order goes out
  } cases[] = {
      {"no ID number", "1", Screen::kIdFieldTag, 0, "请先输入身份证号码"},
      {"no name", "1", Screen::kNameFieldTag, 0, "请先输入您的姓名"},
      {"no address", "1", Screen::kAddressFieldTag, 0, "请先输入您的报装地址"},
      {"a remark of 101 characters, number only", "1", 0, 101, "请输入小于100个字"},
      {"a remark of 100 characters, number only", "1", 0, 100, nullptr},
      {"a remark of 101 characters with verification", "2", 0, 101, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Screen *screen = openScreen(QString::fromLatin1(c.mode));
    ASSERT_NE(screen, nullptr);
    screen->currentNumberField()->setText(kFuzhouNumber);
    for (int tag : {Screen::kNameFieldTag, Screen::kIdFieldTag, Screen::kAddressFieldTag})
      screen->field(tag)->setText(tag == c.blankTag ? "" : "x");
    // '字' is one UTF-16 unit, so the length set here is the length sent in productInfo.
    if (c.remarkLength > 0) screen->remarkView()->setText(QString(c.remarkLength, QChar(u'字')));
    const int before = sent();
    const qsizetype orders = bodiesOf("qm0026").size();
    screen->orderWithPayChoice(0);
    if (c.alert != nullptr) {
      EXPECT_EQ(alertsShown(), QStringList{"提示|" + QString::fromUtf8(c.alert)});
      EXPECT_EQ(sent(), before);
    } else {
      ASSERT_TRUE(QTest::qWaitFor([&] { return bodiesOf("qm0026").size() == orders + 1; }, kWaitMs));
      EXPECT_EQ(bodiesOf("qm0026").last().value("productInfo").toMap().value("remark").toString().size(),
                c.remarkLength);
      // The web payment's requests end before the next case.
      ASSERT_NE(webPageOnTop(), nullptr);
    }
    dropAlerts();
    closePages();
  }
  // Without a number nothing is checked further.
  Screen *screen = openScreen("1");
  ASSERT_NE(screen, nullptr);
  screen->orderWithPayChoice(0);
  EXPECT_EQ(alertsShown(), QStringList{"提示|请先输入手机号码"});
}

// The limit counts characters and not UTF-16 units. 100 emoji are 200 units and are accepted, 101
// emoji are refused, and 99 letters plus one emoji make 100 characters and are accepted.
TEST_F(VixSchoolOrderTest, TheRemarkLimitCountsCharactersAsTheAgentSeesThem) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
  const struct {
    const char *name;
    QString remark;
    bool refused;
  } cases[] = {
      {"100 ASCII letters", QString(100, QChar(u'a')), false},
      {"101 ASCII letters", QString(101, QChar(u'a')), true},
      {"100 Chinese characters", QString(100, QChar(u'字')), false},
      {"101 Chinese characters", QString(101, QChar(u'字')), true},
      {"60 emoji", emoji.repeated(60), false},
      {"100 emoji", emoji.repeated(100), false},
      {"101 emoji", emoji.repeated(101), true},
      {"99 letters and an emoji", QString(99, QChar(u'a')) + emoji, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Screen *screen = openScreen("1");
    ASSERT_NE(screen, nullptr);
    screen->currentNumberField()->setText(kFuzhouNumber);
    for (int tag : {Screen::kNameFieldTag, Screen::kIdFieldTag, Screen::kAddressFieldTag})
      screen->field(tag)->setText("x");
    screen->remarkView()->setText(c.remark);
    const int before = sent();
    const qsizetype orders = bodiesOf("qm0026").size();
    screen->orderWithPayChoice(0);
    if (c.refused) {
      EXPECT_EQ(alertsShown(), QStringList{"提示|请输入小于100个字"});
      EXPECT_EQ(sent(), before);
    } else {
      ASSERT_TRUE(QTest::qWaitFor([&] { return bodiesOf("qm0026").size() == orders + 1; }, kWaitMs));
      EXPECT_EQ(bodiesOf("qm0026").last().value("productInfo").toMap().value("remark").toString(), c.remark);
      // The web payment's requests end before the next case.
      ASSERT_NE(webPageOnTop(), nullptr);
    }
    dropAlerts();
    closePages();
  }
}

// The first case, in the SMS way, is refused locally for an unconfirmed code. The mismatched ID
// gets the mismatch alert, the empty ID the ID alert, and only the number's own ID reaches the
// confirmation alert.
TEST_F(VixSchoolOrderTest, TheOwnerCheckComesBeforeTheConfirmation) {
  const struct {
    const char *name;
    const char *mode;
    bool confirmCode;
    const char *id;
    QStringList alerts;
  } cases[] = {
      {"SMS way without a confirmed code", "2", false, "110101198506150019", {"提示|请先验证手机收到的验证码"}},
      {"an ID that is not the number's", "1", false, "350102199001010000", {"提示|身份证号码与手机号码不匹配"}},
      {"no ID", "1", false, "", {"提示|请先输入身份证号码"}},
      {"the number's ID", "1", false, "110101198506150019", {"提示|是否确定马上下单"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Screen *screen = openScreen(QString::fromLatin1(c.mode));
    ASSERT_NE(screen, nullptr);
    screen->currentNumberField()->setText(kFuzhouNumber);
    screen->field(Screen::kIdFieldTag)->setText(QString::fromLatin1(c.id));
    const int before = sent();
    screen->sureOrderEven(Screen::kOrderButtonTag);
    (void)waitForAnswers(sent());
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }));
    EXPECT_EQ(alertsShown(), c.alerts);
    if (AlertView *confirm = AlertView::visibleAlertWithTag(Screen::kConfirmOrderAlertTag)) {
      EXPECT_EQ(confirm->buttonTitleAtIndex(0), "取消");
      EXPECT_EQ(confirm->buttonTitleAtIndex(1), "马上下单");
      // "取消" leaves it there.
      const SendMark confirming = sendMark();
      tapAlertButton(confirm, "取消");
      EXPECT_TRUE(sentNothingSince(confirming));
      EXPECT_FALSE(KXBottomPopSelctView::share()->isVisible());
      // The only request sent in the whole case is the owner check. "取消" adds no order and no pay
      // sheet.
      EXPECT_EQ(sent(), before + 1);
    }
    dropAlerts();
    closePages();
  }
}

// The sheet's own cancel, at index 2, ends the flow after the owner check, so no qm0026 order body
// is ever recorded.
TEST_F(VixSchoolOrderTest, TheSheetsOwnCancelCreatesNothing) {
  Screen *screen = readyToOrder(Way::NumberOnly);
  ASSERT_NE(screen, nullptr);
  const int before = sent();
  ASSERT_NO_FATAL_FAILURE(order(screen, 2));
  EXPECT_TRUE(waitForLastSends());
  EXPECT_EQ(sent(), before + 1);
  EXPECT_TRUE(bodiesOf("qm0026").isEmpty());
}

// When the payment-address reply is not a web address, or is empty, the page is not pushed.
// Instead the request-failed alert appears and the form stays on top.
TEST_F(VixSchoolOrderTest, OnlyAWebAddressOpensThePaymentPage) {
  const struct {
    const char *name;
    devserver::ReplyOverride reply;
  } cases[] = {
      {"not a web address", {.rawBody = QByteArray("javascript:alert(1)")}},
      {"an empty address", {.rawBody = QByteArray()}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.setOverride("orderCode", c.reply);
    Screen *screen = readyToOrder(Way::NumberOnly);
    ASSERT_NE(screen, nullptr);
    const int before = sent();
    ASSERT_NO_FATAL_FAILURE(order(screen, 0));
    ASSERT_TRUE(settle(before, 3));
    EXPECT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(visibleAlertSummaries(), QStringList{"0|提示信息|请求支付失败，请重新提交订单|确定"});
    EXPECT_EQ(nav->topViewController(), screen);
    dropAlerts();
    closePages();
    server.clearOverrides();
  }
}

// requests counts what follows the owner check. A post data without a key shows nothing. A 500
// shows only the dispatcher's network alert. A refused chat-app pay request shows nothing and
// leaves no payment pending.
TEST_F(VixSchoolOrderTest, PaymentStepsThatFailShowNothing) {
  const struct {
    const char *name;
    const char *key;
    devserver::ReplyOverride reply;
    int pay;
    int requests;  // after the owner check
    QStringList alerts;
  } cases[] = {
      {"an order reply whose post data has no key", "qm0026",
       answer("0000", "ok", {{"orderCode", "QL1"}, {"postData", "QL1"}, {"postUrl", "{{server}}/pay"}}), 0, 1, {}},
      // Only the dispatcher's own alert of a network failure.
      {"a failed payment address", "orderCode", {.httpStatus = 500}, 0, 2, {"提示|网络连接错误"}},
      {"a failed chat-app pay request", "qm0053", answer("0010", "支付服务忙"), 1, 2, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Screen *screen = readyToOrder(Way::NumberOnly);
    ASSERT_NE(screen, nullptr);
    server.setOverride(QString::fromLatin1(c.key), c.reply);
    const int before = sent();
    ASSERT_NO_FATAL_FAILURE(order(screen, c.pay));
    ASSERT_TRUE(settle(before, 1 + c.requests));
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }));
    EXPECT_TRUE(waitForLastSends());
    EXPECT_EQ(sent(), before + 1 + c.requests);
    EXPECT_EQ(alertsShown(), c.alerts);
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_FALSE(chatApp.isPayPending());
    dropAlerts();
    closePages();
    server.clearOverrides();
  }
}

TEST_F(VixSchoolOrderTest, WithoutTheChatAppTheOrderIsMadeAndSaysSo) {
  // With the chat app marked as not installed, the order is still made and its code stored, but
  // the "not installed" alert replaces the qm0053 pay request.
  Config::shared().set("chatapp/installed", "no");
  Screen *screen = readyToOrder(Way::NumberOnly);
  ASSERT_NE(screen, nullptr);
  const int before = sent();
  ASSERT_NO_FATAL_FAILURE(order(screen, 1));
  ASSERT_TRUE(settle(before, 2));
  EXPECT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
  EXPECT_EQ(visibleAlertSummaries(), QStringList{"0|提示信息|您尚未安装微信|确定"});
  EXPECT_TRUE(bodiesOf("qm0053").isEmpty());
  EXPECT_FALSE(UserDefaults::standard().stringForKey("vixorderNum").isEmpty());
}

// Each trade state the server reports maps to its own alert text, and UNKNOWN shows no alert. In
// every case the return sends exactly one result query, which names the order code and type "1".
TEST_F(VixSchoolOrderTest, TheChatAppsReturnAsksOnceAndTellsTheState) {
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
    server.setTradeState(c.state);
    Screen *screen = readyToOrder(Way::NumberOnly);
    ASSERT_NE(screen, nullptr);
    const QString orderCode = payThroughChatApp(screen);
    const int queries = static_cast<int>(resultQueries().size());
    chatAppBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return resultQueries().size() == queries + 1; }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    EXPECT_EQ(resultQueries().last(), (QVariantMap{{"@class", "com.tkrz.app.mapp.model.req.QM0053Request"},
                                                    {"orderCode", orderCode},
                                                    {"type", "1"}}));
    if (c.text != nullptr) {
      ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
      EXPECT_EQ(visibleAlertSummaries(), QStringList{QStringLiteral("0|提示信息|%1|确定").arg(c.text)});
    } else {
      EXPECT_TRUE(waitForLastSends());
      EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    }
    dropAlerts();
    closePages();
  }
}

TEST_F(VixSchoolOrderTest, TheChatAppsAnswerComesBackThroughTheApplication) {
  Screen *screen = readyToOrder(Way::NumberOnly);
  ASSERT_NE(screen, nullptr);
  payThroughChatApp(screen);
  // An answer from the chat app, rather than a posted notification, also leads to a single result
  // query and the success alert.
  chatApp.answerPay(true);
  ASSERT_TRUE(QTest::qWaitFor([this] { return resultQueries().size() == 1; }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }, kWaitMs));
  EXPECT_EQ(alertsShown(), QStringList{"提示信息|支付成功"});
}

// After two payments, the first return asks only about the second order. The second return sends
// nothing, so each payment is queried at most once.
TEST_F(VixSchoolOrderTest, ASecondPaymentOnTheScreenAsksOnceAboutItsOwnOrder) {
  Screen *screen = readyToOrder(Way::NumberOnly);
  ASSERT_NE(screen, nullptr);
  const QString first = payThroughChatApp(screen);
  const QString second = payThroughChatApp(screen);
  ASSERT_NE(first, second);
  chatAppBack();
  ASSERT_TRUE(QTest::qWaitFor([this] { return resultQueries().size() == 1; }, kWaitMs));
  EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
  const SendMark asked = sendMark();
  chatAppBack();
  EXPECT_TRUE(sentNothingSince(asked));
  ASSERT_EQ(resultQueries().size(), 1);
  EXPECT_EQ(resultQueries().first().value("orderCode"), second);
}

// The result query's reply is told from a pay request's by the query's own
// parameters, even when another request went out meanwhile.
TEST_F(VixSchoolOrderTest, AResultQueryIsToldByItsOwnParameters) {
  Screen *screen = readyToOrder(Way::NumberOnly);
  ASSERT_NE(screen, nullptr);
  payThroughChatApp(screen);
  const ChatAppPayRequest paid = *chatApp.lastPayRequest();
  // A held reply keeps the result query unanswered while the number check below goes out.
  // Releasing it afterwards proves the reply is matched by the query's own "type" and not by the
  // last request sent.
  devserver::ReplyOverride held;
  held.held = true;
  server.setOverride("qm0053", held);
  const int before = sent();
  chatAppBack();
  ASSERT_TRUE(server.waitForRequests(before + 1, kWaitMs));
  // The number checked again meanwhile: the dispatcher's last parameters have no "type".
  TextField *number = screen->currentNumberField();
  number->becomeFirstResponder();
  number->resignFirstResponder();
  ASSERT_TRUE(server.waitForRequests(before + 2, kWaitMs));
  server.clearOverrides();
  server.releaseHeld();
  ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }, kWaitMs));
  EXPECT_EQ(alertsShown(), QStringList{"提示信息|支付成功"});
  // The pay request is unchanged, so the released reply was not taken for a new pay request.
  EXPECT_EQ(*chatApp.lastPayRequest(), paid);
}

// The log from an SMS-way order through to the payment page must contain none of the number, ID,
// contact, address detail or SMS code.
TEST_F(VixSchoolOrderTest, NoNumberReachesTheLogOfAnOrder) {
  LogCapture log;
  Screen *screen = readyToOrder(Way::Sms);
  ASSERT_NE(screen, nullptr);
  const int before = sent();
  ASSERT_NO_FATAL_FAILURE(order(screen, 0));
  ASSERT_TRUE(settle(before, 3));
  ASSERT_NE(webPageOnTop(), nullptr);
  ASSERT_FALSE(log.lines.isEmpty());
  for (const QString &secret : {kFuzhouNumber, kFuzhouId, kContact, kDetail, kSmsCode}) {
    EXPECT_TRUE(log.lines.filter(secret).isEmpty()) << secret.toStdString() << ": "
                                                    << log.lines.filter(secret).join("\n").toStdString();
  }
}

}  // namespace
