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
  // Registered in SetUp as a plain screen so a push has something to open, and unregistered in
  // TearDown.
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
    // Flags are lowered before the server starts, so every test begins signed out.
    lowerFlags();
    ASSERT_NO_FATAL_FAILURE(startServer());
    pointAt(bussineDataService::sharedDataService(), server.baseUrl() + "mapp/json.do");
    pointAt(bussineDataService::sharedDataServicee(), server.baseUrl() + "mapp/json.do");
    ApplicationWindow::shared().show();
    // Derived from this fixture's temporary directory path; handOver sends to the same name.
    channelName = InstanceChannel::serverNameFor(dataDir.path());
    channel = std::make_unique<InstanceChannel>(channelName);
    // A failed listen stops the test here, because no hand-over could arrive.
    ASSERT_TRUE(channel->listen());
  }

  void TearDown() override {
    // The channel closes first, before the window and services that messages reach are taken down.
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

  // Resets both services' sign-in flags and the delegate's login, share, selection and
  // failed-login flags.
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
    // A fresh frame on each call, registered with the delegate so that selectedTab finds it; the
    // first tab is selected and the mine tab is third.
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
    // Null when no frame is registered or the selected screen is not a navigation controller.
    return frame == nullptr ? nullptr : qobject_cast<NavigationController *>(frame->selectedViewController());
  }

  // Sends from a thread of its own, as another process would: a payload
  // when the text is a JSON object, a link otherwise.
  bool handOver(const QString &text) {
    // The count of opened addresses before sending, which waitForReturnOpened compares against.
    openedBeforeHandOver = system.opened.size();
    const std::optional<OutsideMessage> message =
        text.startsWith(u'{') ? OutsideMessage::fromPushJson(text.toUtf8()) : OutsideMessage::fromLink(text);
    if (!message) return false;
    // Written on the sender thread and read here after it finishes, hence atomic.
    std::atomic<bool> sent = false;
    std::unique_ptr<QThread> sender(
        QThread::create([&] { sent = InstanceChannel::send(channelName, {*message}); }));
    sender->start();
    // The channel was created on this thread, and the wait keeps this thread's events running
    // while the sender works.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sender->isFinished(); }));
    return sent;
  }

  // The key-mode sign-in has gone back to the partner since the last hand-over.
  bool waitForReturnOpened() {
    // True once the recorded system services have opened at least one more address than before the
    // last hand-over.
    return QTest::qWaitFor([this] { return system.opened.size() > openedBeforeHandOver; }, kWaitMs);
  }

  FansVC *waitForFansPage() {
    // Polls the selected tab's top screen until it is a FansVC that has appeared; on timeout the
    // expectation fails and null comes back.
    FansVC *page = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&page] {
      NavigationController *tab = selectedTab();
      page = tab == nullptr ? nullptr : qobject_cast<FansVC *>(tab->topViewController());
      return page != nullptr && page->isAppeared();
    }));
    return page;
  }

  // Created with the fixture, so its path exists before SetUp names the channel.
  QTemporaryDir dataDir;
  QString channelName;
  std::unique_ptr<InstanceChannel> channel;
  PushServiceStandIn push;
  ShareServiceStandIn share;
  RecordingSystemServices system;
  qsizetype openedBeforeHandOver = 0;
};

// The phone number that rows put into links and replies; the final check requires that it appears
// in no line.
constexpr const char *kPhone = "13800138000";

// A character that would start a line of its own, drive the terminal or
// reorder what the line shows.
bool holdsControlCharacter(const QString &line) {
  // Counts format characters and line and paragraph separators as well as controls; for example, a
  // line feed is Other_Control and a directional override is Other_Format.
  return std::any_of(line.cbegin(), line.cend(), [](QChar c) {
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
           c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
  });
}

// Each row is handed over as another process would, and every line logged
// while it is handled shows the link or payload by its shape: the keys named,
// no part of a value, as sent or decoded, except the known enumeration values
// and the return address's host and path (the lines a row names). Across all
// rows no line holds a session of the older rows (all start "SESS-"), the
// phone number, the aliases the sign-ins give the push service, the device
// key or the push token; and no line holds a control character that a link
// brought.
TEST_F(OutsideInputLogTest, ALinkOrPushFromOutsideIsLoggedByItsShape) {
  // Capture spans the whole test, so the final checks see lines from every row and from the token
  // registration.
  LogCapture log;
  RemoteNotificationsStandIn notifications;
  notifications.registerForRemoteNotifications();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !push.deviceToken().isEmpty(); }));
  const QString token = QString::fromLatin1(push.deviceToken().toHex());
  const QString key = deviceKey();
  ASSERT_FALSE(key.isEmpty());

  using Step = std::function<void()>;
  // Waits shared by rows: the return address opened, the fans page shown, or a push recorded.
  const Step returnOpened = [this] { EXPECT_TRUE(waitForReturnOpened()); };
  const Step fansPageShown = [this] { EXPECT_NE(waitForFansPage(), nullptr); };
  const Step pushTaken = [this] {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !push.notifications().isEmpty(); }));
  };
  // The prefix of the line each hand-over writes; waiting for it marks the message as received.
  const QString handedOver = "handed over by another salesapp: ";
  // The return address as the rows expect it, host and path only. A row appends ?*** when the
  // address had a query and *** when more followed the path; for example, return=…return?sid=SESS1
  // expects opening + ?***.
  const QString opening = "key mode: opening the return address http://127.0.0.1:8642/partner/return";
  // before prepares the state and after waits for the effects. Each shown entry must occur inside
  // some captured line, so it may be only a line's end. Each hidden entry must be absent from
  // every line of the row once the server address is cut out.
  const struct {
    const char *name;
    QString message;
    Step before;         // the state the message finds
    Step after;          // what it sets off, waited for
    QStringList shown;   // lines (or their ends) that the row logs
    QStringList hidden;  // parts of its values, as sent and decoded
  } rows[] = {
      {"a session and a customer's name with escaped spaces, repeated in the return address",
       "salesapp://open?tzpbm7381&session_id=SESSab%20SESScd&custName=Li%20Wei&return=http://127.0.0.1:8642/"
       "partner/return?sid=SESSab&custAddr=Room%201201%20Bldg%203",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&custName=***&return=***&custAddr=***",
        R"(key mode: link pairs {"UUID":"***","custName":"***","return":"***","session_id":"***"})",
        "key mode: link salesapp://open?tzpbm7381&session_id=***&custName=***&return=***&custAddr=***",
        opening + "?***"},
       {"SESSab", "SESScd", "Li%20Wei", "Li Wei", "Wei", "Room", "1201", "Bldg"}},
      {"an escaped quote and tab inside secrets",
       "salesapp://open?tzpbm7381&session_id=ab%22cd&passWord=ab%09cd&return=http://127.0.0.1:8642/partner/"
       "return",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&passWord=***&return=***",
        R"(key mode: link pairs {"UUID":"***","passWord":"***","return":"***","session_id":"***"})",
        "key mode: link salesapp://open?tzpbm7381&session_id=***&passWord=***&return=***", opening},
       {"ab%22", "%22cd", "ab\"", "\"cd", "ab\\\"", "ab%09", "%09cd", "ab\t", "\tcd", "ab\\t", "\\tcd"}},
      {"a session repeated under a key that names no secret",
       "salesapp://open?tzpbm7381&session_id=SESS1&return=http://127.0.0.1:8642/partner/return?sid=SESS1",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&return=***", opening + "?***"},
       {"SESS1"}},
      {"fields and numbers written inside a push's text",
       R"({"aps":{"alert":"sessionId: SESSX1 passWord=PWDY2 tel 139-1234-5678 １３９１２３４５６７８"},"opentype":"2"})",
       {},
       pushTaken,
       {handedOver + R"(push {"aps":{"alert":"***"},"opentype":"2"})"},
       {"SESSX1", "PWDY2", "139", "1234", "5678", "１３９", "５６７８", "tel"}},
      {"a fans title with a grouped phone number",
       "salesapp://open?qlmmallshareapp&fuserId=F1&sharetitle=Tel139-1234-5678&shareurl=http://"
       "127.0.0.1:8642/"
       "fans&shareimg=http://127.0.0.1:8642/img/fans.png&return=http://127.0.0.1:8642/partner/return",
       {},
       fansPageShown,
       {handedOver +
            "link salesapp://open?qlmmallshareapp&fuserId=***&sharetitle=***&shareurl=***&shareimg=***&"
            "return=***",
        "fans share: Tel***"},
       {"139", "1234", "5678", "=F1"}},
      {"an escaped \"&\" and \"=\" inside a session",
       "salesapp://open?tzpbm7381&session_id=SESSab%26x%3DSESScd&return=http://127.0.0.1:8642/partner/return",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&return=***",
        R"(key mode: link pairs {"UUID":"***","return":"***","session_id":"***"})",
        "key mode: link salesapp://open?tzpbm7381&session_id=***&return=***", opening},
       {"SESSab", "SESScd", "&x=", "\"x\"", "%26x", "x%3D"}},
      {"an escaped \"&\" and \"=\" inside a name",
       "salesapp://open?tzpbm7381&session_id=SESSn1&custName=Li%26SESSn2%3DZhou&return=http://127.0.0.1:8642/"
       "partner/return",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&custName=***&return=***",
        R"(key mode: link pairs {"UUID":"***","custName":"***","return":"***","session_id":"***"})",
        "key mode: link salesapp://open?tzpbm7381&session_id=***&custName=***&return=***", opening},
       {"SESSn1", "SESSn2", "Zhou", "Li%26", "Li&"}},
      {"a \"#\" escaped twice in the return address's query",
       "salesapp://open?tzpbm7381&session_id=SESSh1&return=http://127.0.0.1:8642/partner/"
       "return?next=back%2523session_id%253DSESSh2",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&return=***",
        "key mode: link salesapp://open?tzpbm7381&session_id=***&return=***", opening + "?***"},
       {"SESSh1", "SESSh2", "back%", "back#", "%2523", "%23"}},
      {"keys in upper case",
       "salesapp://open?tzpbm7381&session_id=SESSu0&SESSION_ID=SESSu1&CUSTNAME=Zhang%20San&return=http://"
       "127.0.0.1:8642/partner/return",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&SESSION_ID=***&CUSTNAME=***&return=***",
        R"(key mode: link pairs {"CUSTNAME":"***","SESSION_ID":"***","UUID":"***","return":"***","session_id":"***"})",
        "key mode: link salesapp://open?tzpbm7381&session_id=***&SESSION_ID=***&CUSTNAME=***&return=***",
        opening},
       {"SESSu0", "SESSu1", "Zhang", "San"}},
      {"a session inside the return address",
       "salesapp://open?tzpbm7381&session_id=SESS-TOP-1&return=http://127.0.0.1:8642/partner/"
       "return?session_id=SESS-RETURN-1",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&return=***", opening + "?***"},
       {}},
      {"a session inside an escaped return address",
       "salesapp://open?tzpbm7381&session_id=SESS-TOP-2&return=http%3A%2F%2F127.0.0.1%3A8642%2Fpartner%"
       "2Freturn%3Fsession_id%3DSESS-RETURN-2",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&return=***", opening + "?***"},
       {}},
      {"a session after an escaped \"#\" in the return address",
       "salesapp://open?tzpbm7381&session_id=SESS-TOP-8&return=http://127.0.0.1:8642/partner/"
       "back%23session_id%3DSESS-RETURN-8",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&return=***",
        "key mode: opening the return address http://127.0.0.1:8642/partner/back#***"},
       {}},
      {"a phone number in the return address and control characters among the pairs",
       QString("salesapp://open?tzpbm7381&session_id=SESS-TOP-9&note=%0AFORGED%1B%5B2J&return=http://"
               "127.0.0.1:8642/partner/back%3Ftel%3D") +
           kPhone,
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&note=***&return=***",
        "key mode: opening the return address http://127.0.0.1:8642/partner/back?***"},
       {"FORGED"}},
      {"an escaped key",
       "salesapp://open?tzpbm7381&session%5Fid=SESS-ESCAPED-3&return=http://127.0.0.1:8642/partner/return",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&***=***&return=***"},
       {}},
      {"a key escaped twice beside the session",
       "salesapp://open?tzpbm7381&session_id=SESS-TOP-10&session%255Fid=SESS-ESCAPED-4&return=http://"
       "127.0.0.1:8642/partner/return",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&***=***&return=***"},
       {}},
      {"a fans link with a phone number",
       QString("salesapp://open?qlmmallshareapp&fuserId=%1&sharetitle=invite&shareurl=http://127.0.0.1:8642/"
               "fans&shareimg=http://127.0.0.1:8642/img/fans.png&return=http://127.0.0.1:8642/partner/return")
           .arg(kPhone),
       {},
       fansPageShown,
       {handedOver + "link salesapp://open?qlmmallshareapp&fuserId=***&sharetitle=***&"},
       {}},
      {"a fans title with a phone number and control characters",
       QString("salesapp://open?qlmmallshareapp&fuserId=F1&sharetitle=Tel") + kPhone +
           "%0AFORGED%1B%5B2J&shareurl=http://127.0.0.1:8642/fans&shareimg=http://127.0.0.1:8642/img/"
           "fans.png&return=http://127.0.0.1:8642/partner/return",
       {},
       fansPageShown,
       // The title is the one value a line keeps, its number masked and its controls escaped.
       {handedOver + "link salesapp://open?qlmmallshareapp&fuserId=***&sharetitle=***&",
        "fans share: Tel***"},
       {}},
      {"the link's pairs after the return address's path",
       "salesapp://open?tzpbm7381&session_id=SESSp0&return=http://127.0.0.1:8642/partner/"
       "return&session_id=SESSp1",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&return=***&session_id=***",
        "key mode: link salesapp://open?tzpbm7381&session_id=***&return=***&session_id=***", opening + "***"},
       {"SESSp0", "SESSp1"}},
      {"a \";\" and an escaped \"&\" in the return address's path",
       "salesapp://open?tzpbm7381&session_id=SESSp2&return=http://127.0.0.1:8642/partner/"
       "return;sid=SESSp3%2526session_id%253DSESSp4",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&return=***", opening + "***"},
       {"SESSp2", "SESSp3", "SESSp4", "%26", "%2526"}},
      {"pairs in the link's own path",
       "salesapp://open/k;session_id=SESSp5%26custName%3DSESSp6?tzpbm7381&session_id=SESSp7&return=http://"
       "127.0.0.1:8642/partner/return",
       {},
       returnOpened,
       {handedOver + "link salesapp://open/k***?tzpbm7381&session_id=***&return=***",
        "key mode: link salesapp://open/k***?tzpbm7381&session_id=***&return=***", opening},
       {"SESSp5", "SESSp6", "SESSp7", "custName"}},
      {"a piece without a value after the return address",
       "salesapp://open?tzpbm7381&session_id=SESSb0&return=http://127.0.0.1:8642/partner/return?a=1&SESSbare",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&return=***&***",
        "key mode: link salesapp://open?tzpbm7381&session_id=***&return=***&***", opening + "?***"},
       {"SESSb0", "SESSbare"}},
      {"a fragment without a value",
       "salesapp://open#SESSfrag",
       {},
       {},
       {handedOver + "link salesapp://open#***"},
       {"SESSfrag"}},
      {"a fans title with a number broken by other separators",
       "salesapp://"
       "open?qlmmallshareapp&fuserId=F2&sharetitle=Tel139%2520-%E2%80%931234%C2%A0%2B5678%09or%0913"
       "9%20%20%201234%E2%88%925678&shareurl=http://127.0.0.1:8642/fans&shareimg=http://127.0.0.1:8642/img/"
       "fans.png&return=http://127.0.0.1:8642/partner/return",
       {},
       fansPageShown,
       {"fans share: Tel***\\tor\\t***"},
       {"139", "1234", "5678"}},
      {"a fans title and a key with characters that reorder a line",
       "salesapp://"
       "open?qlmmallshareapp&fuserId=F3&%E2%80%AEFORGED=1&sharetitle=FORGED%E2%80%AEdesrever%C2%9B2J"
       "%E2%81%A6x&shareurl=http://127.0.0.1:8642/fans&shareimg=http://127.0.0.1:8642/img/fans.png&return="
       "http://127.0.0.1:8642/partner/return",
       {},
       fansPageShown,
       {"fans share: FORGED\\u202edesrever\\x9b2J\\u2066x"},
       {}},
      {"a key-mode key with characters that reorder a line",
       "salesapp://open?tzpbm7381&session_id=SESSr1&FORGED%E2%80%AE%C2%85=1&return=http://127.0.0.1:8642/"
       "partner/"
       "return",
       {},
       returnOpened,
       {handedOver + "link salesapp://open?tzpbm7381&session_id=***&***=***&return=***", opening},
       {"SESSr1"}},
      {"a push with a number in its text",
       QString(R"({"opentype":"2","aps":{"alert":"客户%1已下单"}})").arg(kPhone),
       {},
       pushTaken,
       {handedOver + R"(push {"aps":{"alert":"***"},"opentype":"2"})"},
       {"客户"}},
      {"a push with an unknown screen",
       R"({"opentype":"9","aps":{"alert":"SESSo9"}})",
       {},
       pushTaken,
       {handedOver + R"(push {"aps":{"alert":"***"},"opentype":"***"})"},
       {"SESSo9", "\"9\""}},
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
         // That success leads to exactly one request, q0005, whose useId is the phone number the
         // link carried as userid.
         ASSERT_TRUE(waitForAnswers(1));
         EXPECT_EQ(businessCodes(), QStringList{"q0005"});
         EXPECT_EQ(sentBody(0).value("useId"), kPhone);
       },
       {handedOver + "link salesapp://open?qlmmallshareapp&userid=***&qlmProductId=***&"},
       {}},
      {"a sign-in with a phone number as the account",
       "salesapp://open?qlmmallopenapp",
       [this] {
         // Stored credentials for the automatic sign-in: the phone number as the account and a
         // password this row lists as hidden.
         UserDefaults::standard().setObject(kPhone, QStringLiteral("UserName"));
         Keychain::writeItem(QStringLiteral("PassWord"), QStringLiteral("Kelvarn2015"));
         // A server that names the agent by the number it signed in with.
         server.setOverride(
             "q0011",
             answer("0000", "登录成功",
                    {{"userId", "10023"}, {"userCode", kPhone}, {"expand", QVariantMap{{"alias", kPhone}}}}));
       },
       [this] {
         // The sign-in sends the stored account as userCode; the reply's alias, also the phone
         // number, reaches the push service and is collected by the loop.
         ASSERT_TRUE(waitForAnswers(1));
         EXPECT_EQ(businessCodes(), QStringList{"q0011"});
         EXPECT_EQ(sentBody(0).value("userCode"), kPhone);
         // HasLogIn on the second service rises once the reply has been handled, hence the wait.
         EXPECT_TRUE(QTest::qWaitFor([] { return bussineDataService::sharedDataServicee().HasLogIn(); }));
       },
       {handedOver + "link salesapp://open?qlmmallopenapp"},
       {"Kelvarn2015"}},
  };
  QStringList aliases;
  // Each row gets a cleared request record, its optional setup, a new tab frame and then the
  // hand-over.
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRequests();
    if (row.before) row.before();
    showTabFrame();
    // Only lines logged from here on belong to the row.
    const qsizetype first = log.lines.size();
    ASSERT_TRUE(handOver(row.message));
    // The hand-over line may come after send returns, so it is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.lines.mid(first).filter(handedOver).isEmpty(); }));
    if (row.after) row.after();
    const QStringList written = log.lines.mid(first);
    for (const QString &line : row.shown) {
      // filter matches substrings, so a shown entry may be only the end of a line.
      EXPECT_FALSE(written.filter(line).isEmpty()) << line.toStdString() << "\nnot among:\n"
                                                   << written.join(u'\n').toStdString();
    }
    for (const QString &logged : written) {
      // The stand-in server's address, with its port, is none of the row's.
      const QString outside = QString(logged).remove(server.baseUrl());
      for (const QString &part : row.hidden) {
        EXPECT_FALSE(outside.contains(part)) << part.toStdString() << " in: " << logged.toStdString();
      }
    }
    // Each distinct alias the push service holds after a row is kept for the final check.
    if (!push.alias().isEmpty() && !aliases.contains(push.alias())) aliases << push.alias();
  }
  // At least one row must have set an alias, or the alias part of the final check would test
  // nothing.
  ASSERT_FALSE(aliases.isEmpty());

  // The first text is asserted and the second only expected, so a missing second one still lets
  // the checks below run.
  ASSERT_FALSE(log.lines.filter("获取终端设备标识").isEmpty());
  EXPECT_FALSE(log.lines.filter("检查选择页面报文").isEmpty());
  for (const QString &line : std::as_const(log.lines)) {
    // Values beginning SESS- are left out of the rows' hidden lists and checked here over every
    // captured line, together with the phone number, token, device key and collected aliases.
    for (const QString &hidden : QStringList{"SESS-", kPhone, token, key} + aliases) {
      EXPECT_FALSE(line.contains(hidden)) << line.toStdString();
    }
    // The request envelopes are written indented on purpose.
    if (line.contains("FORGED")) {
      // Only lines carrying the FORGED marker, which the rows place beside control characters, are
      // checked, so a control character a link brought shows up in them.
      EXPECT_FALSE(holdsControlCharacter(line)) << line.toStdString();
    }
  }
}

}  // namespace
