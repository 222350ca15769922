#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

#include "account/AccountScreens.h"
#include "account/FansVC.h"
#include "account/MyQlmrVC.h"
#include "platform/InstanceChannel.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "platform/services/PushServiceStandIn.h"
#include "platform/services/RemoteNotificationsStandIn.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/ChildNavigationController.h"
#include "shell/ChildTabBarController.h"
#include "shell/DeviceKey.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingSystemServices.h"
#include "tests/support/TestHome.h"
#include "tests/support/shell/StandInServerTest.h"

namespace {

// Links and payloads that another process hands over through the channel,
// to the application's delegate and the screens they open, with the
// stand-in server answering the sign-ins and share reports they lead to.
class OutsideInputLogTest : public StandInServerTest {
 protected:
  static inline const QString kMessageCentre = QStringLiteral("MessageCenterVC");

  void SetUp() override {
    useFreshAppDataDir();
    registerAccountScreens();
    // A push opens the message centre, a screen of the shell's own.
    ScreenRegistry::registerScreen(kMessageCentre,
                                   ScreenRegistry::Factory([] { return new ViewController(); }));
    Keychain::useMemoryStore(true);
    PushService::setCurrent(&push);
    ShareService::setCurrent(&share);
    ApplicationDelegate::setCurrent(&AppDelegate::shareMyApplication());
    lowerFlags();
    ASSERT_NO_FATAL_FAILURE(startServer());
    pointAt(bussineDataService::sharedDataService(), server.baseUrl() + "mapp/json.do");
    pointAt(bussineDataService::sharedDataServicee(), server.baseUrl() + "mapp/json.do");
    ApplicationWindow::shared().show();
    channelName = InstanceChannel::serverNameFor(dataDir.path());
    channel = std::make_unique<InstanceChannel>(channelName);
    ASSERT_TRUE(channel->listen());
  }

  void TearDown() override {
    channel.reset();
    clearWindow();
    QCoreApplication::processEvents();
    AppDelegate::shareMyApplication().setTabBarVC(nullptr);
    restoreServers();
    lowerFlags();
    ApplicationDelegate::setCurrent(nullptr);
    ScreenRegistry::unregisterScreen(kMessageCentre);
    ShareService::setCurrent(nullptr);
    PushService::setCurrent(nullptr);
    Keychain::useMemoryStore(false);
    resetWindow();
  }

  static void lowerFlags() {
    for (bussineDataService *service :
         {&bussineDataService::sharedDataService(), &bussineDataService::sharedDataServicee()}) {
      service->setHasLogIn(false);
    }
    AppDelegate &app = AppDelegate::shareMyApplication();
    app.setIsLogin(false);
    app.setIsShare(false);
    app.setIsSeleat(false);
    app.setIsFailToLogin(false);
  }

  // The application's four tabs, the mine tab as the application has it.
  static void showTabFrame() {
    auto *frame = new ChildTabBarController();
    frame->setViewControllers({new ChildNavigationController(new ViewController()),
                               new ChildNavigationController(new ViewController()),
                               new ChildNavigationController(new MyQlmrVC()),
                               new ChildNavigationController(new ViewController())});
    frame->setSelectedIndex(0);
    AppDelegate::shareMyApplication().setTabBarVC(frame);
    ViewController::setRootViewController(frame);
  }

  static NavigationController *selectedTab() {
    ChildTabBarController *frame = AppDelegate::shareMyApplication().tabBarVC();
    return frame == nullptr ? nullptr : qobject_cast<NavigationController *>(frame->selectedViewController());
  }

  // Sends from a thread of its own, as another process would: a payload
  // when the text is a JSON object, a link otherwise.
  bool handOver(const QString &text) {
    openedBeforeHandOver = system.opened.size();
    const std::optional<OutsideMessage> message =
        text.startsWith(u'{') ? OutsideMessage::fromPushJson(text.toUtf8()) : OutsideMessage::fromLink(text);
    if (!message) return false;
    std::atomic<bool> sent = false;
    std::unique_ptr<QThread> sender(
        QThread::create([&] { sent = InstanceChannel::send(channelName, {*message}); }));
    sender->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sender->isFinished(); }));
    return sent;
  }

  // The key-mode sign-in has gone back to the partner since the last hand-over.
  bool waitForReturnOpened() {
    return QTest::qWaitFor([this] { return system.opened.size() > openedBeforeHandOver; }, kWaitMs);
  }

  FansVC *waitForFansPage() {
    FansVC *page = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&page] {
      NavigationController *tab = selectedTab();
      page = tab == nullptr ? nullptr : qobject_cast<FansVC *>(tab->topViewController());
      return page != nullptr && page->isAppeared();
    }));
    return page;
  }

  QTemporaryDir dataDir;
  QString channelName;
  std::unique_ptr<InstanceChannel> channel;
  PushServiceStandIn push;
  ShareServiceStandIn share;
  RecordingSystemServices system;
  qsizetype openedBeforeHandOver = 0;
};

constexpr const char *kPhone = "13800138000";

// A character that would start a line of its own or drive the terminal.
bool holdsControlCharacter(const QString &line) {
  return std::any_of(line.cbegin(), line.cend(), [](QChar c) {
    return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
           c.category() == QChar::Separator_Paragraph;
  });
}

// Every session in the rows starts so, and the phone number is one; neither
// may appear in any line, nor the aliases the sign-ins give the push service,
// the device key and the push token; and no line holds a control character
// that a link brought.
TEST_F(OutsideInputLogTest, NoSessionPhoneNumberOrDeviceIdentifierFromOutsideReachesTheLog) {
  LogCapture log;
  RemoteNotificationsStandIn notifications;
  notifications.registerForRemoteNotifications();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !push.deviceToken().isEmpty(); }));
  const QString token = QString::fromLatin1(push.deviceToken().toHex());
  const QString key = deviceKey();
  ASSERT_FALSE(key.isEmpty());

  using Step = std::function<void()>;
  const struct {
    const char *name;
    QString message;
    Step before;         // the state the message finds
    Step after;          // what it sets off, waited for
    QString handedOver;  // the channel's line shows this much of it
  } rows[] = {
      {"a session inside the return address",
       "salesapp://open?tzpbm7381&session_id=SESS-TOP-1&return=http://127.0.0.1:8642/partner/"
       "return?session_id=SESS-RETURN-1",
       {},
       [this] { EXPECT_TRUE(waitForReturnOpened()); },
       "&return=http://127.0.0.1:8642/partner/return?session_id=***"},
      {"a session inside an escaped return address",
       "salesapp://open?tzpbm7381&session_id=SESS-TOP-2&return=http%3A%2F%2F127.0.0.1%3A8642%2Fpartner%"
       "2Freturn%3Fsession_id%3DSESS-RETURN-2",
       {},
       [this] { EXPECT_TRUE(waitForReturnOpened()); },
       "%2Freturn%3Fsession_id%3D***"},
      {"a session after an escaped \"#\" in the return address",
       "salesapp://open?tzpbm7381&session_id=SESS-TOP-8&return=http://127.0.0.1:8642/partner/"
       "back%23session_id%3DSESS-RETURN-8",
       {},
       [this] { EXPECT_TRUE(waitForReturnOpened()); },
       "/partner/back%23session_id%3D***"},
      {"a phone number in the return address and control characters among the pairs",
       QString("salesapp://open?tzpbm7381&session_id=SESS-TOP-9&note=%0AFORGED%1B%5B2J&return=http://"
               "127.0.0.1:8642/partner/back%3Ftel%3D") +
           kPhone,
       {},
       [this] { EXPECT_TRUE(waitForReturnOpened()); },
       "&note=%0AFORGED%1B%5B2J&"},
      {"an escaped key",
       "salesapp://open?tzpbm7381&session%5Fid=SESS-ESCAPED-3&return=http://127.0.0.1:8642/partner/return",
       {},
       [this] { EXPECT_TRUE(waitForReturnOpened()); },
       "&session%5Fid=***&"},
      {"a key escaped twice beside the session",
       "salesapp://open?tzpbm7381&session_id=SESS-TOP-10&session%255Fid=SESS-ESCAPED-4&return=http://"
       "127.0.0.1:8642/partner/return",
       {},
       [this] { EXPECT_TRUE(waitForReturnOpened()); },
       "&session%255Fid=***&"},
      {"a fans link with a phone number",
       QString("salesapp://open?qlmmallshareapp&fuserId=%1&sharetitle=invite&shareurl=http://127.0.0.1:8642/"
               "fans&shareimg=http://127.0.0.1:8642/img/fans.png&return=http://127.0.0.1:8642/partner/return")
           .arg(kPhone),
       {},
       [this] { EXPECT_NE(waitForFansPage(), nullptr); },
       "qlmmallshareapp&fuserId=***&"},
      {"a fans title with a phone number and control characters",
       QString("salesapp://open?qlmmallshareapp&fuserId=F1&sharetitle=Tel") + kPhone +
           "%0AFORGED%1B%5B2J&shareurl=http://127.0.0.1:8642/fans&shareimg=http://127.0.0.1:8642/img/"
           "fans.png&return=http://127.0.0.1:8642/partner/return",
       {},
       [this] { EXPECT_NE(waitForFansPage(), nullptr); },
       "&sharetitle=Tel***%0AFORGED"},
      {"a push with a number in its text",
       QString(R"({"opentype":"2","aps":{"alert":"客户%1已下单"}})").arg(kPhone),
       {},
       [this] { EXPECT_TRUE(QTest::qWaitFor([this] { return !push.notifications().isEmpty(); })); },
       R"("alert":"客户***已下单")"},
      {"a share report",
       QString(
           "salesapp://open?qlmmallshareapp&userid=%1&qlmProductId=P3001&sharetitle=invite&shareurl=http://"
           "127.0.0.1:8642/fans&shareimg=http://127.0.0.1:8642/img/fans.png&return=http://127.0.0.1:8642/"
           "partner/return")
           .arg(kPhone),
       {},
       [this] {
         FansVC *page = waitForFansPage();
         ASSERT_NE(page, nullptr);
         page->shareButton(1)->touchUpInside();
         share.answerOnePlatformShare(kShareStateSuccess);
         ASSERT_TRUE(waitForAnswers(1));
         EXPECT_EQ(businessCodes(), QStringList{"q0005"});
         EXPECT_EQ(sentBody(0).value("useId"), kPhone);
       },
       "qlmmallshareapp&userid=***&"},
      {"a sign-in with a phone number as the account", "salesapp://open?qlmmallopenapp",
       [this] {
         UserDefaults::standard().setObject(kPhone, QStringLiteral("UserName"));
         Keychain::writeItem(QStringLiteral("PassWord"), QStringLiteral("Kelvarn2015"));
         // A server that names the agent by the number it signed in with.
         server.setOverride(
             "q0011",
             answer("0000", "登录成功",
                    {{"userId", "10023"}, {"userCode", kPhone}, {"expand", QVariantMap{{"alias", kPhone}}}}));
       },
       [this] {
         ASSERT_TRUE(waitForAnswers(1));
         EXPECT_EQ(businessCodes(), QStringList{"q0011"});
         EXPECT_EQ(sentBody(0).value("userCode"), kPhone);
         EXPECT_TRUE(QTest::qWaitFor([] { return bussineDataService::sharedDataServicee().HasLogIn(); }));
       },
       "salesapp://open?qlmmallopenapp"},
  };
  QStringList aliases;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRequests();
    if (row.before) row.before();
    showTabFrame();
    const qsizetype first = log.lines.size();
    ASSERT_TRUE(handOver(row.message));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !log.lines.mid(first).filter("handed over by another salesapp").isEmpty(); }));
    if (row.after) row.after();
    const QString line = log.lines.mid(first).filter("handed over by another salesapp").constFirst();
    EXPECT_TRUE(line.contains(row.handedOver)) << line.toStdString();
    if (!push.alias().isEmpty() && !aliases.contains(push.alias())) aliases << push.alias();
  }
  ASSERT_FALSE(aliases.isEmpty());

  ASSERT_FALSE(log.lines.filter("获取终端设备标识").isEmpty());
  EXPECT_FALSE(log.lines.filter("检查选择页面报文").isEmpty());
  for (const QString &line : std::as_const(log.lines)) {
    for (const QString &hidden : QStringList{"SESS-", kPhone, token, key} + aliases) {
      EXPECT_FALSE(line.contains(hidden)) << line.toStdString();
    }
    // The request envelopes are written indented on purpose.
    if (line.contains("FORGED")) {
      EXPECT_FALSE(holdsControlCharacter(line)) << line.toStdString();
    }
  }
}

}  // namespace
