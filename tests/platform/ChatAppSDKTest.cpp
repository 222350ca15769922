/*
 * Tests the chat-app payment SDK object and its desktop pay panel, both driven by keys in the
 * shared Config. The fixture saves three keys, marks the app installed with no report or details
 * address, registers an app id and makes PayLinkDelegate the current application delegate;
 * TearDown restores all of it. A pay request is logged in OutsideServiceLog and stays pending
 * until answered by answerPay, by the pay-shower callback or by a panel button. The answer returns
 * as a pay link through the application delegate, which hands it back to handleOpenURL, ending in
 * onResp with the result code. Some tests start a DevServer to receive payment reports or to serve
 * pay details.
 */
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTest>
#include <optional>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/ApplicationDelegate.h"
#include "platform/Config.h"
#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/services/OutsideServiceLog.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ChatAppPayPanel.h"
#include "platform/ui/Label.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"

namespace {

// Config keys the SDK reads; per the test below, only the exact value "yes" counts as installed.
const QString kInstalledKey = QStringLiteral("chatapp/installed");
const QString kReportKey = QStringLiteral("chatapp/payment_report_url");
const QString kDetailsKey = QStringLiteral("chatapp/pay_details_url");

// The fields go in the order appId, partnerId, prepayId, package, nonceStr, timeStamp, sign,
// matching the logged arguments checked below; the appId also becomes the scheme of the answer
// link.
ChatAppPayRequest samplePayRequest() {
  return {QStringLiteral("wx0123456789abcdef"),
          QStringLiteral("1900000109"),
          QStringLiteral("wx201410272009395522657a690389285100"),
          QStringLiteral("Sign=WXPay"),
          QStringLiteral("5K8264ILTKCH16CQ2502SI8ZNMTM67VS"),
          1412000000,
          QStringLiteral("C380BEC2BFD727A4B6845133519F3AD6")};
}

// The application delegate as the shell has it: links go back to the SDK,
// and the responses they carry are written down.
class PayLinkDelegate : public ApplicationDelegate, public ChatAppDelegate {
 public:
  // Holds the SDK by reference. The fixture declares sdk before delegate, so the SDK is built
  // first and outlives the delegate.
  explicit PayLinkDelegate(ChatAppSDK &sdk) : sdk_(sdk) {}
  bool application_didFinishLaunchingWithOptions(const QVariantMap &) override { return true; }
  // Records the link and its source, then passes the link to handleOpenURL with itself as the
  // ChatAppDelegate, so the decoded result lands in codes; it returns whether the SDK took the
  // link.
  bool application_openURL_sourceApplication_annotation(const QUrl &url, const QString &source,
                                                        const QVariant &) override {
    links.append(url);
    sources.append(source);
    return sdk_.handleOpenURL(url, this);
  }
  void onResp(const ChatAppResponse &response) override { codes.push_back(response.errCode); }

  QList<QUrl> links;
  QStringList sources;
  std::vector<int> codes;

 private:
  ChatAppSDK &sdk_;
};

class ChatAppSDKTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared so call counts cover only this test.
    OutsideServiceLog::clear();
    savedInstalled_ = Config::shared().value(kInstalledKey);
    savedReportUrl_ = Config::shared().value(kReportKey);
    savedDetailsUrl_ = Config::shared().value(kDetailsKey);
    Config::shared().set(kInstalledKey, QStringLiteral("yes"));
    // Answers return at once, and panels tell at once that they have no
    // details, unless a test gives the chat app a server.
    Config::shared().set(kReportKey, QString());
    Config::shared().set(kDetailsKey, QString());
    sdk.registerApp_withDescription(QStringLiteral("wx0123456789abcdef"), QStringLiteral("QLMPayTest"));
    ApplicationDelegate::setCurrent(&delegate);
  }
  void TearDown() override {
    // The current delegate and the pay shower are cleared before the fixture's members are
    // destroyed, so neither is left pointing at a freed object.
    ApplicationDelegate::setCurrent(nullptr);
    ChatAppSDKStandIn::setPayShower(nullptr);
    Config::shared().set(kInstalledKey, savedInstalled_);
    Config::shared().set(kReportKey, savedReportUrl_);
    Config::shared().set(kDetailsKey, savedDetailsUrl_);
  }

  ChatAppSDKStandIn sdk;
  PayLinkDelegate delegate{sdk};

 private:
  QString savedInstalled_;
  QString savedReportUrl_;
  QString savedDetailsUrl_;
};

// Only the exact value "yes" counts; "YES", an empty value and a removed key all read as not
// installed. Each of the five isInstalled calls is logged.
TEST_F(ChatAppSDKTest, InstalledFollowsTheConfiguration) {
  const struct {
    const char *value;
    bool installed;
  } cases[] = {{"yes", true}, {"no", false}, {"", false}, {"YES", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    Config::shared().set(kInstalledKey, QString::fromLatin1(c.value));
    EXPECT_EQ(sdk.isInstalled(), c.installed);
  }
  Config::shared().remove(kInstalledKey);
  EXPECT_FALSE(sdk.isInstalled());
  EXPECT_EQ(OutsideServiceLog::names().count(QStringLiteral("chatapp.isInstalled")), 5);
}

// Every field goes to the chat app as given; without the chat app the
// request is still recorded, refused, and nothing waits.
TEST_F(ChatAppSDKTest, PayRequestKeepsEveryFieldAndWaitsOnlyWithTheChatApp) {
  for (const bool installed : {true, false}) {
    SCOPED_TRACE(installed);
    OutsideServiceLog::clear();
    Config::shared().set(kInstalledKey, installed ? QStringLiteral("yes") : QStringLiteral("no"));
    // A fresh SDK per pass, so the previous pass's pending request cannot carry over.
    ChatAppSDKStandIn fresh;
    const ChatAppPayRequest request = samplePayRequest();
    // sendPayRequest returns whether the chat app is installed, and the request is kept either
    // way.
    EXPECT_EQ(fresh.sendPayRequest(request), installed);
    EXPECT_EQ(fresh.lastPayRequest(), request);
    EXPECT_EQ(fresh.isPayPending(), installed);
    ASSERT_EQ(OutsideServiceLog::calls().size(), 1);
    const OutsideServiceLog::Call call = OutsideServiceLog::calls().first();
    EXPECT_EQ(call.service, QStringLiteral("chatapp"));
    EXPECT_EQ(call.operation, QStringLiteral("sendPayRequest"));
    // Exactly one logged call, carrying all seven fields in order.
    EXPECT_EQ(call.arguments,
              (QVariantList{request.appId, request.partnerId, request.prepayId, request.package,
                            request.nonceStr, request.timeStamp, request.sign}));
  }
}

// The answer comes back as the chat app's link to the application delegate,
// and the SDK reads the outcome out of it for the delegate's onResp.
TEST_F(ChatAppSDKTest, AnswerReturnsThroughTheApplicationDelegatesLink) {
  const struct {
    bool paid;
    int code;
  } cases[] = {{true, ChatAppResponse::kSuccess}, {false, ChatAppResponse::kUserCancel}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.paid);
    delegate.links.clear();
    delegate.codes.clear();
    ASSERT_TRUE(sdk.sendPayRequest(samplePayRequest()));
    // Answering ends the pending request and returns the link
    // "<appId>://pay/?returnKey=&ret=<code>" with source "chatapp"; for a cancel the code is
    // kUserCancel.
    sdk.answerPay(c.paid);
    EXPECT_FALSE(sdk.isPayPending());
    ASSERT_EQ(delegate.links.size(), 1);
    EXPECT_EQ(delegate.links.first().toString(),
              QStringLiteral("wx0123456789abcdef://pay/?returnKey=&ret=%1").arg(c.code));
    EXPECT_EQ(delegate.sources.last(), QStringLiteral("chatapp"));
    EXPECT_EQ(delegate.codes, std::vector<int>{c.code});
    // One request, one answer.
    sdk.answerPay(!c.paid);
    EXPECT_EQ(delegate.codes.size(), 1u);
  }
  // Nothing sent, nothing to answer; with no application delegate the answer
  // goes nowhere.
  sdk.answerPay(true);
  // With no current delegate, the answer still clears the pending request, but no onResp arrives.
  ApplicationDelegate::setCurrent(nullptr);
  ASSERT_TRUE(sdk.sendPayRequest(samplePayRequest()));
  sdk.answerPay(true);
  EXPECT_FALSE(sdk.isPayPending());
  EXPECT_EQ(delegate.codes.size(), 1u);
}

// The person's answer is reported to the seller's server before the link
// returns, reached or not; without a web address to report to, nothing is
// posted and the link returns at once.
TEST_F(ChatAppSDKTest, ThePersonsAnswerIsReportedBeforeTheLinkReturns) {
  devserver::DevServer server;
  ASSERT_GT(server.start(), 0);
  // A port that was bound and then closed gives a local address where nothing listens, so the
  // report attempt there fails.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const QString deadAddress =
      QStringLiteral("http://127.0.0.1:%1/chatapp/payreport").arg(closed.serverPort());
  closed.close();
  ChatAppSDKStandIn::PayAnswer answer;
  // Keeps the answer callback handed out with each request, so the test can answer as the person
  // would.
  ChatAppSDKStandIn::setPayShower(
      [&answer](const ChatAppPayRequest &, const ChatAppSDKStandIn::PayAnswer &given) { answer = given; });

  // A report is posted only to an http address. An unreachable address, an empty address or a file
  // URL still delivers the code; only the report is lost.
  const struct {
    const char *name;
    QString address;
    bool paid;
    const char *reported;  // the outcome the server got; nullptr: nothing reached it
  } cases[] = {
      {"paid", server.baseUrl() + "chatapp/payreport", true, "paid"},
      {"cancelled", server.baseUrl() + "chatapp/payreport", false, "cancelled"},
      {"nobody listens", deadAddress, false, nullptr},
      {"no address", QString(), true, nullptr},
      {"not a web address", QStringLiteral("file:///tmp/payreport"), false, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Config::shared().set(kReportKey, c.address);
    server.clearRequests();
    delegate.codes.clear();
    ASSERT_TRUE(sdk.sendPayRequest(samplePayRequest()));
    ASSERT_TRUE(answer);
    answer(c.paid);
    const std::vector<int> code{c.paid ? ChatAppResponse::kSuccess : ChatAppResponse::kUserCancel};
    // A report under way holds the link back.
    EXPECT_EQ(delegate.codes.empty(), c.address.startsWith(QStringLiteral("http")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.codes == code; }));
    EXPECT_FALSE(sdk.isPayPending());
    const QList<devserver::RecordedRequest> reports = server.requests();
    if (c.reported == nullptr) {
      EXPECT_TRUE(reports.isEmpty());
      continue;
    }
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().path, QStringLiteral("/chatapp/payreport"));
    // The pay request's id and the outcome: nothing of its signature.
    EXPECT_EQ(reports.first().form,
              (QList<QPair<QString, QString>>{{QStringLiteral("prepayid"), samplePayRequest().prepayId},
                                              {QStringLiteral("outcome"), QString::fromLatin1(c.reported)}}));
  }
}

// Only the app's scheme with host "pay" is taken; a missing or non-numeric ret reads as -1. Other
// hosts or schemes are refused and produce no onResp.
TEST_F(ChatAppSDKTest, OnlyPayLinksAreTheChatAppsAndAnUnreadableCodeIsAFailure) {
  const struct {
    const char *link;
    bool taken;
    std::optional<int> code;
  } cases[] = {
      {"wx0123456789abcdef://pay/?returnKey=&ret=0", true, 0},
      {"wx0123456789abcdef://pay/?ret=-2", true, -2},
      {"wx0123456789abcdef://pay/", true, -1},
      {"wx0123456789abcdef://pay/?ret=ok", true, -1},
      {"wx0123456789abcdef://oauth?code=1", false, std::nullopt},
      {"salesapp://qlmmallopenapp", false, std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.link);
    delegate.codes.clear();
    EXPECT_EQ(sdk.handleOpenURL(QUrl(QString::fromLatin1(c.link)), &delegate), c.taken);
    EXPECT_EQ(delegate.codes, c.code ? std::vector<int>{*c.code} : std::vector<int>{});
  }
  // A pay link is still taken when no ChatAppDelegate is given.
  EXPECT_TRUE(sdk.handleOpenURL(QUrl(QStringLiteral("wx0123456789abcdef://pay/?ret=0")), nullptr));
}

// On the desktop the request shows a panel; its buttons answer with real taps.
class ChatAppPayPanelTest : public ChatAppSDKTest {
 protected:
  void SetUp() override {
    ChatAppSDKTest::SetUp();
    ApplicationWindow::shared().show();
    // The window is shown and exposed before the panel is installed, so taps and reference
    // pictures hit a real window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ApplicationWindow::shared()));
    ChatAppPayPanel::install();
  }
  static void tap(QWidget *widget) { tapIn(widget, QRectF(widget->rect()).center()); }
  // Flushes deferred deletes on each poll, so a panel scheduled for deletion is really gone before
  // visiblePanel is checked.
  static bool panelGone() {
    return QTest::qWaitFor([] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return ChatAppPayPanel::visiblePanel() == nullptr;
    });
  }
};

TEST_F(ChatAppPayPanelTest, ButtonsAnswerPaidOrCancelledAndTheBackdropNothing) {
  for (const bool paid : {true, false}) {
    SCOPED_TRACE(paid);
    delegate.codes.clear();
    ASSERT_TRUE(sdk.sendPayRequest(samplePayRequest()));
    ChatAppPayPanel *panel = ChatAppPayPanel::visiblePanel();
    ASSERT_NE(panel, nullptr);
    // The panel's title and button texts are fixed strings, checked as given.
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("微信支付"));
    EXPECT_EQ(panel->paidButton()->currentTitle(), QStringLiteral("已支付"));
    EXPECT_EQ(panel->cancelButton()->currentTitle(), QStringLiteral("取消支付"));
    if (paid) {
      EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("chat_app_pay_panel")));
    }

    // The chat app holds the screen: a touch beside the panel does nothing.
    tapIn(panel, QPointF(10, 10));
    EXPECT_TRUE(sdk.isPayPending());
    EXPECT_EQ(ChatAppPayPanel::visiblePanel(), panel);

    tap(paid ? panel->paidButton() : panel->cancelButton());
    EXPECT_EQ(delegate.codes,
              std::vector<int>{paid ? ChatAppResponse::kSuccess : ChatAppResponse::kUserCancel});
    EXPECT_FALSE(sdk.isPayPending());
    EXPECT_TRUE(panelGone());
  }
}

// The panel shows what the chat app's servers say the request is for: the
// amount, the product and the order, and the payee.
TEST_F(ChatAppPayPanelTest, ThePanelShowsWhatThePayRequestIsFor) {
  devserver::DevServer server;
  ASSERT_GT(server.start(), 0);
  const QByteArray known =
      R"({"prepayid":"p","orderCode":"QL201512160001","productName":"iPhone 6s 16G 合约机",)"
      R"("price":"4999.00","payee":"Veltra 网上营业厅"})";
  const QByteArray unknownProduct =
      R"({"prepayid":"p","orderCode":"QL201512160002","productName":"","price":null,"payee":"Veltra 网上营业厅"})";
  // In the known case, amount is "¥" plus the price, the description is the product name over the
  // order line, and the payee line is prefixed. An empty name with a null price leaves the amount
  // empty and only the order line. A 404 reply, a non-JSON reply or no address all show the
  // failure text with amount and payee empty.
  const struct {
    const char *name;
    QString address;
    std::optional<devserver::ReplyOverride> answer;
    QString amount;
    QString description;
    QString payee;
    const char *picture;  // nullptr: none kept
  } cases[] = {
      {"a known product", server.baseUrl() + "chatapp/payinfo", devserver::ReplyOverride{.rawBody = known},
       "¥4999.00", "iPhone 6s 16G 合约机\n订单号：QL201512160001", "收款方：Veltra 网上营业厅",
       "chat_app_pay_panel_details"},
      {"a product the server does not know", server.baseUrl() + "chatapp/payinfo",
       devserver::ReplyOverride{.rawBody = unknownProduct}, "", "订单号：QL201512160002",
       "收款方：Veltra 网上营业厅", nullptr},
      {"a pay request the server does not know", server.baseUrl() + "chatapp/payinfo",
       devserver::ReplyOverride{.httpStatus = 404, .rawBody = QByteArray("no pay request of this prepayid")},
       "", "未能获取订单信息", "", nullptr},
      {"not JSON", server.baseUrl() + "chatapp/payinfo",
       devserver::ReplyOverride{.rawBody = QByteArray("ok")}, "", "未能获取订单信息", "", nullptr},
      {"nowhere to ask", QString(), std::nullopt, "", "未能获取订单信息", "", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Config::shared().set(kDetailsKey, c.address);
    server.clearRequests();
    server.clearOverrides();
    // The override replaces the server's reply on that path, so each case controls what the panel
    // receives.
    if (c.answer) server.setOverride(QStringLiteral("/chatapp/payinfo"), *c.answer);
    ASSERT_TRUE(sdk.sendPayRequest(samplePayRequest()));
    ChatAppPayPanel *panel = ChatAppPayPanel::visiblePanel();
    ASSERT_NE(panel, nullptr);
    // Waits until the description leaves its loading text, meaning the fetch has ended one way or
    // the other.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->descriptionLabel()->text() != "正在获取订单信息…"; }));
    EXPECT_EQ(panel->amountLabel()->text(), c.amount);
    EXPECT_EQ(panel->descriptionLabel()->text(), c.description);
    EXPECT_EQ(panel->payeeLabel()->text(), c.payee);
    if (c.answer) {
      ASSERT_EQ(server.getRequests().size(), 1);
      EXPECT_EQ(server.getRequests().first().path, QStringLiteral("/chatapp/payinfo"));
      // The details are fetched with a query carrying only the request's prepayid.
      EXPECT_EQ(server.getRequests().first().query,
                QStringLiteral("prepayid=") + samplePayRequest().prepayId);
    }
    if (c.picture) {
      EXPECT_TRUE(windowMatchesReferencePicture(QString::fromLatin1(c.picture)));
    }
    // Cancelling closes the panel before the next case sends its request.
    tap(panel->cancelButton());
    EXPECT_TRUE(panelGone());
  }
}

// A newer request replaces the panel; the older one can no longer answer.
TEST_F(ChatAppPayPanelTest, ANewRequestReplacesTheOpenPanel) {
  ASSERT_TRUE(sdk.sendPayRequest(samplePayRequest()));
  // A QPointer, because the replacement may delete the older panel.
  QPointer<ChatAppPayPanel> older = ChatAppPayPanel::visiblePanel();
  ASSERT_TRUE(sdk.sendPayRequest(samplePayRequest()));
  ChatAppPayPanel *newer = ChatAppPayPanel::visiblePanel();
  ASSERT_NE(newer, nullptr);
  EXPECT_NE(newer, older.data());
  // Answering through the replaced panel must be ignored: no code arrives and the request stays
  // pending.
  if (!older.isNull()) older->answer(true);
  EXPECT_TRUE(delegate.codes.empty());
  EXPECT_TRUE(sdk.isPayPending());
  tap(newer->cancelButton());
  EXPECT_EQ(delegate.codes, std::vector<int>{ChatAppResponse::kUserCancel});
  EXPECT_TRUE(panelGone());
}

}  // namespace
