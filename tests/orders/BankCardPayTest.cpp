#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QPointer>
#include <QTest>

#include "orders/CommitVC.h"
#include "orders/TextAlertView.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "protocol/bussineDataService.h"
#include "shell/ShowWebImageVC.h"
#include "shell/ShowWebVC.h"
#include "tests/orders/OrderFormTest.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"

namespace {

// Another screen of the main server.
class HomeScreenStandIn : public QObject, public HttpBackDelegate {
 public:
  // Both outcomes count the same way, so a test can tell whether a reply reached this object
  // rather than the form.
  void requestDidFinished(const QVariantMap &) override { ++heard; }
  void requestFailed(const QVariantMap &) override { ++heard; }
  int heard = 0;
};

// Nineteen digits: the longest card number the code button accepts, since twenty is refused below.
const QString kCard = QStringLiteral("6222021234567890123");
// Eleven digits: the phone length the code button accepts, since ten is refused.
const QString kCardPhone = QStringLiteral("13787654321");
const QString kSentCode = QStringLiteral("246810");  // the stand-in's SMS code

// An order created for the bank card, then the bank-card dialog as the agent
// uses it: typing the card, the phone and the code, tapping its buttons.
class BankCardPayTest : public OrderFormTest {
 protected:
  void TearDown() override {
    // The dialog outlives the screens: hide it and let its countdown end.
    TextAlertView::shared().dismiss();
    // Sixty seconds is more than the 59-second countdown the code button shows.
    Clock::advance(60000);
    // An ended countdown leaves its button reading "发送验证码": the next
    // test opens a dialog made anew, as the first opening of a run does.
    delete &TextAlertView::shared();
    OrderFormTest::TearDown();
  }

  // The form's entries as the order form hands them over.
  static QVariantMap typedForm() {
    // certName and phoneNum come back in the bank fields as customerNm and bindId.
    return {{"productInfo", QVariantMap{{"certName", "Zhang San"}, {"certNum", "440101199001011234"}}},
            {"addrInfo", QVariantMap{{"phoneNum", "13800138000"}, {"address", "No.8 Road"}}},
            {"deliveryTypeInfo", QVariantMap{{"deliveryType", "1004"}}},
            {"payType", QVariantMap{{"payType", CommitVC::kPayByBankCard}}}};
  }

  // The order form of `order` after its bank-card order was created.
  CommitVC *formWithDialog(const QVariantMap &order = phoneOrder()) {
    // Null when the form could not be opened; every caller asserts against that.
    CommitVC *form = openForm(order);
    if (form == nullptr) return nullptr;
    // Sends qm0026; the dialog appears only once its reply arrives, which the next two waits
    // check.
    form->createOrder_payOnWhatType(typedForm(), CommitVC::kPayByBankCard);
    EXPECT_TRUE(QTest::qWaitFor([form] { return form->alertView() != nullptr && form->alertView()->isVisible(); },
                                kWaitMs));
    // Counts from the last clearRequests(), so callers clear the record between forms in one test.
    EXPECT_TRUE(waitForAnswers(1));
    return form;
  }

  static TextAlertView &dialog() { return TextAlertView::shared(); }
  // Sets the text directly, without keyboard or input-method events.
  static void typeIn(int tag, const QString &text) { dialog().field(tag)->setText(text); }
  static void tapDialog(int tag) { tap(dialog().button(tag)); }
  static QString codeButtonTitle() { return dialog().button(TextAlertView::kGetCodeButtonTag)->currentTitle(); }

  // The alert texts on screen, each then taken away.
  static QStringList takeAlertTexts() {
    QStringList texts;
    for (AlertView *alert : AlertView::visibleAlerts()) texts << alert->message();
    // Deleting what was read means the next call returns only alerts raised after this one.
    qDeleteAll(AlertView::visibleAlerts());
    return texts;
  }

  // Waits for the `count`th request since the last clearRequests() and its answer.
  bool answered(int count) { return waitForAnswers(count); }

  // In the order sent, so first() is the earliest request with that code.
  QList<QVariantMap> bodiesOf(const QString &bizCode) const {
    QList<QVariantMap> bodies;
    for (const devserver::RecordedRequest &request : server.requests()) {
      if (request.bizCode == bizCode) bodies << request.envelope.value("body").toMap();
    }
    return bodies;
  }

  // Card and phone typed, a code asked for and sent by the stand-in.
  void askForCode() {
    typeIn(TextAlertView::kCardFieldTag, kCard);
    typeIn(TextAlertView::kPhoneFieldTag, kCardPhone);
    // Counts before the tap, so the wait is for exactly one more request whatever is already
    // recorded.
    const int before = static_cast<int>(server.requests().size());
    tapDialog(TextAlertView::kGetCodeButtonTag);
    ASSERT_TRUE(answered(before + 1));
    ASSERT_EQ(takeAlertTexts(), QStringList{"已请求验证码"});
  }
};

TEST_F(BankCardPayTest, TheDialogOpensEmptyAboveTheFormWithItsRowsAndButtons) {
  CommitVC *form = formWithDialog();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(businessCodes(), QStringList{"qm0026"});
  TextAlertView &shown = dialog();
  EXPECT_EQ(shown.frame(), QRectF(QPointF(0, 0), ApplicationWindow::screenSize()));
  // On the default 375×667 screen: 5 px margins leave 365 wide, and a top of 333.5 − 200 = 133.5
  // puts the panel's bottom at the screen's middle.
  EXPECT_EQ(shown.panel()->frame(), QRectF(5, 667 / 2.0 - 200, 365, 200));
  const struct {
    int tag;
    const char *placeholder;
  } rows[] = {{200, "请输入银行卡号"}, {201, "请填写银行卡号绑定的电话号码"}, {202, "请输入验证码"}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.tag);
    ASSERT_NE(shown.field(row.tag), nullptr);
    EXPECT_EQ(shown.field(row.tag)->placeholder(), row.placeholder);
    EXPECT_EQ(shown.field(row.tag)->text(), "");
    EXPECT_EQ(shown.field(row.tag)->keyboardType(), TextField::KeyboardType::NumbersAndPunctuation);
  }
  EXPECT_EQ(shown.button(1000)->currentTitle(), "获取验证码");
  EXPECT_EQ(shown.button(1001)->currentTitle(), "取消");
  EXPECT_EQ(shown.button(1002)->currentTitle(), "确定");
  EXPECT_EQ(shown.button(1002)->frame().size(), QSizeF(80, 33));

  // "取消" hides it and the screen lets it go; shown again it starts empty.
  typeIn(200, kCard);
  tapDialog(TextAlertView::kCancelButtonTag);
  EXPECT_FALSE(shown.isVisible());
  // Cancel also clears the form's hold on the dialog, so the next order opens it afresh.
  EXPECT_EQ(form->alertView(), nullptr);
  form->createOrder_payOnWhatType(typedForm(), CommitVC::kPayByBankCard);
  ASSERT_TRUE(QTest::qWaitFor([form] { return form->alertView() != nullptr; }, kWaitMs));
  EXPECT_EQ(shown.field(200)->text(), "");
  EXPECT_TRUE(shown.isVisible());
}

// 16777217 is 2^24 + 1, which a float cannot hold exactly, so a float conversion would show up in
// the decimals. A missing price gives zero.
TEST_F(BankCardPayTest, TheAmountIsThePriceWithSixExactDecimalsAndIsNotSent) {
  const struct {
    QVariant price;
    const char *amount;
  } cases[] = {{"1999.5", "1999.500000"}, {"1999.99", "1999.990000"}, {"16777217.01", "16777217.010000"},
               {QVariant(), "0.000000"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.amount);
    QVariantMap order = phoneOrder();
    if (c.price.isValid()) order.insert("Price", c.price);
    else order.remove("Price");
    CommitVC *form = formWithDialog(order);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->bankPayFields().value("txnAmt"), c.amount);
    EXPECT_EQ(form->bankPayFields().value("certifTp"), "01");
    EXPECT_EQ(form->bankPayFields().value("customerNm"), "Zhang San");
    EXPECT_EQ(form->bankPayFields().value("bindId"), "13800138000");
    // Closing the pages and clearing requests lets the next formWithDialog wait for its own qm0026
    // alone.
    closePages();
    server.clearRequests();
  }
}

TEST_F(BankCardPayTest, TheCodeButtonChecksCardAndPhoneThenCountsDownFrom59) {
  CommitVC *form = formWithDialog();
  ASSERT_NE(form, nullptr);
  const QString card19 = QString(19, '6');
  const struct {
    QString card;
    QString phone;
    // The card is checked before the phone: an empty card with a ten-digit phone shows the card
    // message.
    const char *shown;  // empty: the code is asked for and the button counts
  } cases[] = {
      {"", "13912345678", "请检查银行卡号输入是否正确"},   {QString(20, '6'), "13912345678", "请检查银行卡号输入是否正确"},
      {"", "1391234567", "请检查银行卡号输入是否正确"},    {"6", "1391234567", "请检查手机号输入是否正确"},
      {card19, "1391234567", "请检查手机号输入是否正确"}, {"6", "13912345678", "已请求验证码"},
      {card19, "13912345678", "已请求验证码"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.card, c.phone).toStdString());
    server.clearRequests();
    typeIn(200, c.card);
    typeIn(201, c.phone);
    tapDialog(TextAlertView::kGetCodeButtonTag);
    // The send type is set by the tap even when a check refuses it and nothing is sent.
    EXPECT_EQ(form->sendType(), CommitVC::kRequestingCode);
    const bool asks = QString(c.shown) == "已请求验证码";
    if (asks) {
      ASSERT_TRUE(answered(1));
    }
    EXPECT_EQ(takeAlertTexts(), QStringList{c.shown});
    // Runs whatever the tap scheduled for now, including the countdown's first step.
    Clock::advance(0);
    if (!asks) {
      EXPECT_EQ(businessCodes(), QStringList{});
      EXPECT_EQ(codeButtonTitle(), "获取验证码");
      continue;
    }
    ASSERT_EQ(bodiesOf("qm0050").size(), 1);
    EXPECT_EQ(bodiesOf("qm0050").first().value("type"), "1");
    EXPECT_EQ(bodiesOf("qm0050").first().value("phoneNo"), c.phone);
    EXPECT_EQ(form->bankPayFields().value("accNo"), c.card);
    EXPECT_EQ(form->bankPayFields().value("phoneNo"), c.phone);
    EXPECT_TRUE(form->isGetIndentify());
    Button *button = dialog().button(TextAlertView::kGetCodeButtonTag);
    EXPECT_EQ(codeButtonTitle(), "59秒后重发");
    EXPECT_FALSE(button->userInteractionEnabled());
    // 58 of the 59 seconds pass, leaving one second to show.
    Clock::advance(58000);
    EXPECT_EQ(codeButtonTitle(), "01秒后重发");
    // Hidden, the dialog keeps counting.
    dialog().setHidden(true);
    // The 59th second ends the countdown: the button reads a different text from its first one, is
    // enabled again and turns white.
    Clock::advance(1000);
    EXPECT_EQ(codeButtonTitle(), "发送验证码");
    EXPECT_TRUE(button->userInteractionEnabled());
    EXPECT_EQ(button->currentTitleColor(), QColor(Qt::white));
    dialog().setHidden(false);
  }
}

TEST_F(BankCardPayTest, EachReplyDecidesTheTextAndTheNextRequest) {
  const struct {
    const char *what;
    // Confirming cases first ask for a code with the default reply, so only the confirmation meets
    // the overridden reply.
    bool confirming;   // "确定" after a code was asked for, else "获取验证码"
    const char *code;  // the qm0050 reply's "respCode"
    QStringList shown;
    QStringList next;  // the requests after the tapped one
    bool codeAsked;
  } cases[] = {
      {"code sent", false, "00", {"已请求验证码"}, {}, true},
      {"code refused", false, "02", {"验证码请求失败"}, {}, false},
      {"code confirmed", true, "05", {}, {"qm0049"}, true},
      {"code wrong", true, "04", {"验证失败,请重试"}, {}, true},
      {"code sent, not confirmed", true, "00", {"验证失败,请重试"}, {}, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    CommitVC *form = formWithDialog();
    ASSERT_NE(form, nullptr);
    if (c.confirming) {
      ASSERT_NO_FATAL_FAILURE(askForCode());
    }
    server.setOverride("qm0050", answer("0000", "成功", {{"respCode", c.code}, {"respMsg", "bank"}}));
    // The bank refuses the card: the dialog stays for another try.
    server.setOverride("qm0049", answer("0000", "成功", {{"respCode", "51"}, {"respMsg", "余额不足"}}));
    server.clearRequests();
    typeIn(200, kCard);
    typeIn(201, kCardPhone);
    typeIn(202, "123456");
    tapDialog(c.confirming ? TextAlertView::kConfirmButtonTag : TextAlertView::kGetCodeButtonTag);
    // One qm0050, plus qm0049 in the case that goes on to payment.
    ASSERT_TRUE(answered(1 + static_cast<int>(c.next.size())));
    EXPECT_EQ(businessCodes(), QStringList{"qm0050"} + c.next);
    EXPECT_EQ(bodiesOf("qm0050").first().value("type"), c.confirming ? "2" : "1");
    if (c.confirming) {
      EXPECT_EQ(bodiesOf("qm0050").first().value("code"), "123456");
    }
    EXPECT_EQ(form->sendType(), c.confirming ? CommitVC::kConfirmingCode : CommitVC::kRequestingCode);
    EXPECT_EQ(form->isGetIndentify(), c.codeAsked);
    const QStringList texts = takeAlertTexts();
    if (c.next.isEmpty()) {
      EXPECT_EQ(texts, c.shown);
    } else {
      // The qm0049 reply's respMsg is what the alert shows.
      EXPECT_EQ(texts, QStringList{"余额不足"});
      // Only the order, the card and the phone go to the bank.
      EXPECT_EQ(bodiesOf("qm0049").first().value("orderId"), form->bankPayFields().value("orderId"));
      EXPECT_EQ(bodiesOf("qm0049").first().value("accNo"), kCard);
      EXPECT_EQ(bodiesOf("qm0049").first().value("phoneNo"), kCardPhone);
      EXPECT_FALSE(bodiesOf("qm0049").first().contains("txnAmt"));
      EXPECT_FALSE(bodiesOf("qm0049").first().contains("certifId"));
      EXPECT_TRUE(dialog().isVisible());
    }
    // Overrides and pages are reset so the next case starts from the default replies and a new
    // form.
    server.clearOverrides();
    closePages();
  }
}

TEST_F(BankCardPayTest, ConfirmBeforeAnyCodeOnlyAsksForOne) {
  CommitVC *form = formWithDialog();
  ASSERT_NE(form, nullptr);
  server.clearRequests();
  typeIn(200, kCard);
  typeIn(201, kCardPhone);
  typeIn(202, kSentCode);
  tapDialog(TextAlertView::kConfirmButtonTag);
  // Refused before any request: the text is an overlay, not an alert.
  EXPECT_EQ(overlayTexts(), QStringList{"请先获取验证码"});
  // The overlay lasts 2500 ms: still shown at 2499, gone one millisecond later.
  Clock::advance(2499);
  EXPECT_EQ(overlayTexts(), QStringList{"请先获取验证码"});
  Clock::advance(1);
  EXPECT_TRUE(QTest::qWaitFor([] { return overlayTexts().isEmpty(); }));
  EXPECT_EQ(businessCodes(), QStringList{});
  EXPECT_TRUE(dialog().isVisible());
}

TEST_F(BankCardPayTest, TheRightCodePaysOnceHowEverOftenConfirmIsTappedAndOpensTheCompletionPage) {
  // The order code holds a space and an ampersand so its percent-encoding in the completion
  // address can be checked.
  server.setOverride("qm0026", answer("0000", "ok",
                                      {{"orderCode", "QL 7&x"}, {"postData", "orderCode=QL 7&x"},
                                       {"postUrl", server.baseUrl() + "pay"}}));
  CommitVC *form = formWithDialog();
  ASSERT_NE(form, nullptr);
  ASSERT_NO_FATAL_FAILURE(askForCode());
  server.clearRequests();
  typeIn(202, kSentCode);
  tapDialog(TextAlertView::kConfirmButtonTag);
  // The request overlay lies under the dialog: "确定" can still be touched.
  ASSERT_TRUE(requestRunning());
  Button *confirm = dialog().button(TextAlertView::kConfirmButtonTag);
  const QPoint middle = confirm->mapTo(&ApplicationWindow::shared(), confirm->rect().center());
  EXPECT_EQ(ApplicationWindow::shared().childAt(middle), confirm);
  // Tapped while the confirmation is still running; the request list below shows only one qm0050.
  tapDialog(TextAlertView::kConfirmButtonTag);
  ShowWebVC *page = webPageOnTop();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(answered(2));
  // The payment page is open and the dialog gone, so this tap sends nothing.
  tapDialog(TextAlertView::kConfirmButtonTag);  // the dialog is gone: nothing more
  EXPECT_EQ(businessCodes(), (QStringList{"qm0050", "qm0049"}));
  EXPECT_EQ(page->urlStr(), CommitVC::completionPageAddress("QL 7&x"));
  EXPECT_TRUE(page->urlStr().endsWith("orderCode=QL%207%26x&orderTitle=选号卡"));
  EXPECT_TRUE(page->hasIsShow());
  EXPECT_FALSE(dialog().isVisible());
  EXPECT_EQ(form->alertView(), nullptr);
  EXPECT_EQ(takeAlertTexts(), QStringList{});

  // A failed confirmation lets "确定" try again.
  nav->popViewControllerAnimated(false);
  form->createOrder_payOnWhatType(typedForm(), CommitVC::kPayByBankCard);
  ASSERT_TRUE(QTest::qWaitFor([form] { return form->alertView() != nullptr; }, kWaitMs));
  // A failed confirmation: its message comes back as an alert and the dialog stays.
  server.setOverride("qm0050", answer("0010", "系统繁忙"));
  server.clearRequests();
  typeIn(201, kCardPhone);
  typeIn(202, kSentCode);
  tapDialog(TextAlertView::kConfirmButtonTag);
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(takeAlertTexts(), QStringList{"系统繁忙"});
  server.clearOverrides();
  tapDialog(TextAlertView::kConfirmButtonTag);
  ASSERT_NE(webPageOnTop(), nullptr);
  // After the failure, one more confirmation goes out and then the payment.
  EXPECT_EQ(businessCodes(), (QStringList{"qm0050", "qm0050", "qm0049"}));
}

TEST_F(BankCardPayTest, TheDialogOfAScreenThatIsGoneReachesNothing) {
  QPointer<CommitVC> form = formWithDialog();
  ASSERT_NE(form, nullptr);
  closePages();
  ASSERT_TRUE(form.isNull());
  // The dialog covers the window, not the screen: it goes with the screen.
  EXPECT_FALSE(dialog().isVisible());
  EXPECT_FALSE(dialog().hasClickBlock());
  server.clearRequests();
  typeIn(200, kCard);
  typeIn(201, kCardPhone);
  const SendMark gone = sendMark();
  for (const int tag : {TextAlertView::kGetCodeButtonTag, TextAlertView::kConfirmButtonTag}) {
    // Called directly because the hidden dialog cannot be tapped.
    dialog().buttonTapped(tag);
  }
  EXPECT_TRUE(sentNothingSince(gone));
  EXPECT_EQ(businessCodes(), QStringList{});
  EXPECT_EQ(takeAlertTexts(), QStringList{});
  // The countdown is the dialog's own.
  Clock::advance(0);
  // The get-code tap still starts the countdown, though it sent nothing.
  EXPECT_EQ(codeButtonTitle(), "59秒后重发");
}

TEST_F(BankCardPayTest, ADialogShownAgainByAnotherOwnerStaysWhenTheScreenGoes) {
  QPointer<CommitVC> form = formWithDialog();
  ASSERT_NE(form, nullptr);
  QObject otherOwner;
  QList<int> heard;
  // Shown again for another owner, the dialog belongs to that owner's block, not to the closing
  // form.
  TextAlertView::showAlertViewWithTitle_detail_canleButtonTitle_okButtonTitle_callBlock(
      QString(), QString(), "取消", "确定", [&heard](int index, const QVariantMap &) { heard << index; },
      &otherOwner);
  closePages();
  ASSERT_TRUE(form.isNull());
  EXPECT_TRUE(dialog().isVisible());
  tapDialog(TextAlertView::kConfirmButtonTag);
  // The tap reaches only the other owner's block; no request follows qm0026.
  EXPECT_EQ(heard, QList<int>{TextAlertView::kConfirmIndex});
  EXPECT_EQ(businessCodes(), QStringList{"qm0026"});
}

TEST_F(BankCardPayTest, ConfirmIsLiveAgainOnceTheDispatcherIsDoneWithTheConfirmation) {
  enum class Outcome { NoNetwork, Expired, TargetTaken, NetworkAlertCancelled };
  const struct {
    const char *name;
    Outcome outcome;
    // Zero when no network keeps the confirmation from going out at all.
    int sent;  // confirmations the server saw before the next tap
    const char *alert;
  } cases[] = {
      {"nothing sent without network", Outcome::NoNetwork, 0, ""},
      {"sign-in expired", Outcome::Expired, 1, "登录超时，请重新登录！"},
      {"another screen took the target", Outcome::TargetTaken, 1, ""},
      {"network alert closed with 取消", Outcome::NetworkAlertCancelled, 1, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    CommitVC *form = formWithDialog();
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(askForCode());
    server.clearRequests();
    if (c.outcome == Outcome::Expired) server.setOverride("qm0050", answer("0001", "过期"));
    // An HTTP 404 makes the service show its network-error alert.
    if (c.outcome == Outcome::NetworkAlertCancelled) server.setOverride("qm0050", {.httpStatus = 404});
    if (c.outcome == Outcome::NoNetwork) Reachability::setOverride(false);
    typeIn(202, kSentCode);
    tapDialog(TextAlertView::kConfirmButtonTag);
    // The network comes back right after the tap, so the final confirmation below can be sent.
    Reachability::setOverride(std::nullopt);
    HomeScreenStandIn other;
    if (c.outcome == Outcome::TargetTaken) bussineDataService::sharedDataService().setTarget(&other);
    if (c.outcome == Outcome::NetworkAlertCancelled) {
      ASSERT_TRUE(QTest::qWaitFor(
          [] { return AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag) != nullptr; },
          kWaitMs));
      tapAlertButton(AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag), "取消");
    }
    ASSERT_TRUE(answered(c.sent));
    EXPECT_EQ(bodiesOf("qm0050").size(), c.sent);
    EXPECT_EQ(takeAlertTexts(), c.alert[0] == '\0' ? QStringList() : QStringList{c.alert});
    EXPECT_EQ(other.heard, c.outcome == Outcome::TargetTaken ? 1 : 0);

    // Over: the next "确定" confirms again, and pays.
    server.clearOverrides();
    tapDialog(TextAlertView::kConfirmButtonTag);
    // The earlier confirmations, then one more qm0050 and the qm0049 payment.
    ASSERT_TRUE(answered(c.sent + 2));
    ASSERT_EQ(bodiesOf("qm0050").size(), c.sent + 1);
    EXPECT_EQ(bodiesOf("qm0050").last().value("type"), "2");
    EXPECT_EQ(bodiesOf("qm0049").size(), 1);
    closePages();
  }
}

TEST_F(BankCardPayTest, NoCardPhoneOrCodeReachesTheLog) {
  LogCapture log;
  CommitVC *form = formWithDialog();
  ASSERT_NE(form, nullptr);
  ASSERT_NO_FATAL_FAILURE(askForCode());
  typeIn(202, kSentCode);
  tapDialog(TextAlertView::kConfirmButtonTag);
  ASSERT_NE(webPageOnTop(), nullptr);
  // A non-empty log means the check below looks at real output.
  ASSERT_FALSE(log.lines.isEmpty());
  for (const QString &secret : {kCard, kCardPhone, kSentCode}) {
    EXPECT_FALSE(log.lines.join('\n').contains(secret)) << secret.toStdString();
  }
}

TEST_F(BankCardPayTest, ScanToPayReplyShowsTheServersPictureOrItsMessage) {
  CommitVC *form = openForm(phoneOrder());
  ASSERT_NE(form, nullptr);
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(form);
  service.commitWeChatPay({{"orderCode", "QL1"}, {"openId", "o1"}});
  ASSERT_TRUE(answered(1));
  ShowWebImageVC *picture = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    picture = qobject_cast<ShowWebImageVC *>(nav->topViewController());
    return picture != nullptr;
  }));
  EXPECT_EQ(picture->imageUrl(), server.baseUrl() + "img/pay_qr.png");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !picture->qrImageView()->image().isNull(); }, kWaitMs));

  nav->popViewControllerAnimated(false);
  // Any respCode other than success shows respMsg and pushes no page.
  server.setOverride("qm0051", answer("0000", "成功", {{"respCode", "01"}, {"respMsg", "订单不存在"}}));
  // The target is set again before the second request, as it was before the first.
  service.setTarget(form);
  service.commitWeChatPay({{"orderCode", "QL1"}, {"openId", "o1"}});
  ASSERT_TRUE(answered(2));
  EXPECT_EQ(takeAlertTexts(), QStringList{"订单不存在"});
  EXPECT_EQ(nav->topViewController(), form);
}

TEST_F(BankCardPayTest, PayChoiceSheetAsksForThePaymentAddressOrOpensTheScanPage) {
  server.setOverride("qm0026", answer("0000", "ok",
                                      {{"orderCode", "QL 7&x"}, {"postData", "orderCode=QL 7&x"},
                                       {"postUrl", server.baseUrl() + "pay"}}));
  CommitVC *form = openForm(phoneOrder());
  ASSERT_NE(form, nullptr);
  chooseArea(form, guangzhou(), tianhe());
  FormInput input;
  input.name = "Zhang San";
  input.idNumber = "X1";
  fill(form, input);
  // Choice 0 posts the order reply's postData as a form to the payment page.
  commit(form, 0);  // the web payment keeps the order's reply
  ASSERT_NE(webPageOnTop(), nullptr);
  nav->popViewControllerAnimated(false);
  server.clearRequests();

  form->actionSheet_clickedButtonAtIndex(0);
  ShowWebVC *payment = webPageOnTop();
  ASSERT_NE(payment, nullptr);
  EXPECT_TRUE(payment->isPayment());
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_EQ(server.requests().first().form, (QList<QPair<QString, QString>>{{"orderCode", "QL 7&x"}}));
  nav->popViewControllerAnimated(false);

  // Choice 1 opens the scan page, with the order code percent-encoded in its address.
  form->actionSheet_clickedButtonAtIndex(1);
  ShowWebVC *scan = webPageOnTop();
  ASSERT_NE(scan, nullptr);
  EXPECT_EQ(scan->urlStr(), server.baseUrl() + "emallcardorder/wxScanCode.do?orderCode=QL%207%26x");
  EXPECT_TRUE(scan->hasIsShow());
  EXPECT_FALSE(scan->isPayment());
}

TEST(BankCardPaySign, SignsTheSortedNonEmptyFieldsWithTheMerchantKey) {
  const QString saved = Config::shared().value("chatapp/pay_key");
  // The configured merchant key is 32 characters, the same length as the one set here.
  EXPECT_EQ(saved.size(), 32);
  Config::shared().set("chatapp/pay_key", "0123456789abcdef0123456789abcdef");
  LogCapture log;
  // a2=y&a10=x&b=2&key=0123456789abcdef0123456789abcdef
  EXPECT_EQ(CommitVC::createMd5Sign(
                {{"b", "2"}, {"a10", "x"}, {"a2", "y"}, {"sign", "S"}, {"key", "K"}, {"empty", ""}}),
            "2287EA9478AF4886BD867BC597B0D094");
  // With no fields the signed text is the key part alone, with no leading ampersand.
  EXPECT_EQ(CommitVC::createMd5Sign({}),
            QString::fromLatin1(
                QCryptographicHash::hash("key=0123456789abcdef0123456789abcdef", QCryptographicHash::Md5)
                    .toHex()
                    .toUpper()));
  // Neither the key nor anything containing it reaches the log.
  EXPECT_FALSE(log.lines.join('\n').contains("0123456789abcdef"));
  // The configured key is put back for the tests that follow.
  Config::shared().set("chatapp/pay_key", saved);
}

TEST_F(BankCardPayTest, Screenshots) {
  for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
    // makeStack rebuilds the screens at the new size.
    ApplicationWindow::setScreenSize(size);
    makeStack();
    CommitVC *form = formWithDialog();
    ASSERT_NE(form, nullptr);
    typeIn(200, kCard);
    typeIn(201, kCardPhone);
    tapDialog(TextAlertView::kGetCodeButtonTag);
    // Two requests: the order's qm0026 and the code's qm0050.
    ASSERT_TRUE(answered(2));
    takeAlertTexts();
    // Three seconds off 59 leave 56.
    Clock::advance(3000);
    EXPECT_EQ(codeButtonTitle(), "56秒后重发");
    EXPECT_EQ(dialog().panel()->frame().width(), size.width() - 10);
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("BankCardDialog-%1").arg(size.width())));
    // Ends the countdown and closes everything before the next size starts.
    Clock::advance(60000);
    closePages();
    server.clearRequests();
  }
}

}  // namespace
