/*
 * Exercises the application delegate reached through AppDelegate::shareMyApplication(): geometry
 * taken from the screen size, its starting flags and unowned tab-frame pointer, the alerts it puts
 * up, the store-page alert's button handling, moving the console streams into a log file, and
 * turning chat-app payment answers into one of two notifications. The tests share process-wide
 * state: the window size, Config, UserDefaults, the push dictionary in bussineDataService, and the
 * current SDK and application delegate. Most tests that change one of these put it back before
 * they end. Alerts are dismissed inside each test, so the next test's visible-alert checks start
 * from nothing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <cstdio>
#include <optional>

#include "platform/Config.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/services/AppStoreLookup.h"
#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/services/OutsideServiceLog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/ChildTabBarController.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/RecordingSystemServices.h"
#include "tests/support/TestHome.h"

TEST(AppDelegateTest, GeometryFollowsTheScreenSize) {
  struct Case {
    QSize screen;
    double contentHeight;
  };
  // In every case the content height is the screen height less 69 (667 → 598, 568 → 499, 736 →
  // 667), while the bar height stays 20 whatever the screen.
  const std::vector<Case> cases = {{{375, 667}, 598}, {{320, 568}, 499}, {{414, 736}, 667}};
  for (const Case &c : cases) {
    ApplicationWindow::setScreenSize(c.screen);
    EXPECT_EQ(AppDelegate::sharePhoneWidth(), c.screen.width());
    EXPECT_EQ(AppDelegate::sharePhoneHeight(), c.screen.height());
    EXPECT_EQ(AppDelegate::sharePhoneBarHeight(), 20.0);
    EXPECT_EQ(AppDelegate::sharePhoneContentHeight(), c.contentHeight);
    // The delegate's window is resized by setScreenSize as well, so its size must track the static
    // getters.
    EXPECT_EQ(AppDelegate::shareMyApplication().window()->size(), c.screen);
  }
  // The screen size is process-wide, so it goes back to 375×667, the size the other tests start
  // from.
  ApplicationWindow::setScreenSize({375, 667});
}

TEST(AppDelegateTest, FlagsStartClearAndTheTabFrameIsAbsentBeforeItIsBuilt) {
  AppDelegate &app = AppDelegate::shareMyApplication();
  // The singleton lives for the whole process, so these checks hold only while no earlier test has
  // set the login, selection or share state.
  EXPECT_FALSE(app.isLogin());
  EXPECT_FALSE(app.isSeleat());
  EXPECT_EQ(app.selectInteger(), 0);
  EXPECT_FALSE(app.isFailToLogin());
  EXPECT_FALSE(app.isShare());
  // The pointer is null until setTabBarVC is called.
  EXPECT_EQ(app.tabBarVC(), nullptr);
  {
    // The controller lives on the stack only for this block, so its destruction at the closing
    // brace must clear the delegate's pointer.
    ChildTabBarController tabs;
    app.setTabBarVC(&tabs);
    EXPECT_EQ(app.tabBarVC(), &tabs);
  }
  EXPECT_EQ(app.tabBarVC(), nullptr);  // not owned, and never dangling
}

TEST(AppDelegateTest, SimpleAlertHasTheFixedTitleAndOneButton) {
  AppDelegate::shareMyApplication().showSimpleAlertView("请输入手机号");
  // showSimpleAlertView takes only a message; the title and the single button text come from the
  // delegate.
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
  AlertView *alert = AlertView::visibleAlerts().first();
  EXPECT_EQ(alert->title(), "提示信息");
  EXPECT_EQ(alert->message(), "请输入手机号");
  EXPECT_EQ(alert->numberOfButtons(), 1);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
  EXPECT_EQ(alert->delegate(), nullptr);
  // The alert is dismissed without animation, so it is gone before the next test counts visible
  // alerts.
  alert->dismissWithClickedButtonIndex(0, false);
}

TEST(AppDelegateTest, AlertWithTitleAndMessageHasOneOkButton) {
  AppDelegate::shareMyApplication().alert_msg("通知", "新版本已发布");
  // The one summary reads tag 0, the given title and message, and a single OK button.
  EXPECT_EQ(visibleAlertSummaries(0), QStringList{"0|通知|新版本已发布|OK"});
  AlertView *alert = AlertView::visibleAlertWithTag(0);
  ASSERT_NE(alert, nullptr);
  // The only button is also the cancel button, at index 0.
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  EXPECT_EQ(alert->delegate(), nullptr);
  alert->dismissWithClickedButtonIndex(0, false);
  EXPECT_TRUE(visibleAlertSummaries(0).isEmpty());
}

// Only "查看" on the store-page alert opens anything, and only the page of an
// identifier of digits; the alert goes whatever was tapped.
TEST(AppDelegateTest, StorePageAlertOpensTheStorePageOfThePushedIdentifier) {
  struct Case {
    const char *name;
    int tag;
    int button;  // 0 "取消", 1 "查看"
    QVariant loadurl;
    QStringList opened;
  };
  // The configured lookup address is saved so it can be restored at the end, and a test host is
  // set so the opened links are predictable.
  const QString configured = Config::shared().value(QStringLiteral("appstore/lookup_url"));
  Config::shared().set(QStringLiteral("appstore/lookup_url"), QStringLiteral("http://store.test/"));
  const QString base = QStringLiteral("http://store.test");
  // The identifier is taken as text or as a number (414478124.0 gives the same page, with no
  // decimal part). A value that is not all digits opens nothing, and neither does any tag other
  // than kStorePageAlertTag, here 20206.
  const Case cases[] = {
      {"view", AppDelegate::kStorePageAlertTag, 1, "414478124", {base + "/cn/app/id414478124"}},
      {"view, identifier as a number",
       AppDelegate::kStorePageAlertTag,
       1,
       414478124.0,
       {base + "/cn/app/id414478124"}},
      {"cancel", AppDelegate::kStorePageAlertTag, 0, "414478124", {}},
      {"another alert", 20206, 1, "414478124", {}},
      {"no identifier", AppDelegate::kStorePageAlertTag, 1, QVariant(), {}},
      {"not an identifier", AppDelegate::kStorePageAlertTag, 1, "1/../../evil?x=1", {}},
  };
  AppDelegate &app = AppDelegate::shareMyApplication();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case catches the URLs opened and any exit requests made while the
    // tap is handled.
    RecordingSystemServices system;
    // The identifier reaches the delegate through the shared push dictionary's loadurl key; the
    // no-identifier case leaves the key out entirely.
    QVariantMap push{{"aps", QVariantMap{{"alert", "新版本"}}}};
    if (c.loadurl.isValid()) push.insert("loadurl", c.loadurl);
    bussineDataService::sharedDataService().setTuiSongDic(push);
    // The delegate is the alert's delegate, so dismissing with a button index routes the tap to
    // it, and the tag tells it which alert was tapped.
    auto *alert = new AlertView("提示", "有新版本", &app, "取消", {"查看"});
    alert->setTag(c.tag);
    alert->show();
    alert->dismissWithClickedButtonIndex(c.button, false);
    QStringList opened;
    for (const QUrl &url : system.opened) opened << url.toString();
    EXPECT_EQ(opened, c.opened);
    // No case, whether a page opened or not, may ask the application to exit.
    EXPECT_TRUE(visibleAlertSummaries(c.tag).isEmpty());
    EXPECT_TRUE(system.exitStatuses.isEmpty());
  }
  // The push dictionary and the lookup address are shared with the rest of the process, so both go
  // back to their earlier values.
  bussineDataService::sharedDataService().setTuiSongDic({});
  Config::shared().set(QStringLiteral("appstore/lookup_url"), configured);
}

// The console's two streams go to a "dr.log" that starts empty and is added to.
TEST(AppDelegateTest, ConsoleMovesToTheDocumentsLog) {
  // A fresh data directory keeps this log path apart from any earlier test's files.
  useFreshAppDataDir();
  const QString path = Paths::inDocuments("dr.log");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier run\n");
  }
  // Buffered output is flushed before the descriptors are copied, so nothing written earlier lands
  // in the log.
  std::fflush(stdout);
  std::fflush(stderr);
  // Copies of the real output and error descriptors let the test put the console back after the
  // redirect, so gtest's own output reaches the terminal again.
  const int savedOut = ::dup(STDOUT_FILENO);
  const int savedErr = ::dup(STDERR_FILENO);
  ASSERT_GE(savedOut, 0);
  ASSERT_GE(savedErr, 0);
  AppDelegate::shareMyApplication().redirectNSlogToDocumentFolder();
  // Each write is flushed at once, so the file holds the output line before the error line, as the
  // check expects.
  std::fputs("to standard output\n", stdout);
  std::fflush(stdout);
  std::fputs("to standard error\n", stderr);
  std::fflush(stderr);
  ::dup2(savedOut, STDOUT_FILENO);
  ::dup2(savedErr, STDERR_FILENO);
  ::close(savedOut);
  ::close(savedErr);

  // The file is read only after the console is restored, so it holds just the two lines written
  // while redirected.
  QFile log(path);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(log.readAll(), QByteArray("to standard output\nto standard error\n"));
}

namespace {

// The payment notifications heard, by name.
struct PayNotifications : QObject {
  // Listens for both payment notification names on the default center and records each name heard;
  // each notification must carry no user info and no object.
  PayNotifications() {
    for (const char *name : {AppDelegate::kOrderPayNotification, AppDelegate::kCampusPayNotification}) {
      NotificationCenter::defaultCenter().addObserver_name_object(
          this, QLatin1String(name), nullptr, [this](const NotificationCenter::Notification &note) {
            heard.append(note.name);
            EXPECT_TRUE(note.userInfo.isEmpty());
            EXPECT_TRUE(note.object.isNull());
          });
    }
  }
  // The observer removes itself when destroyed, so each case's new instance starts with an empty
  // list and the old one hears nothing more.
  ~PayNotifications() override { NotificationCenter::defaultCenter().removeObserver(this); }
  QStringList heard;
};

}  // namespace

// Whatever the chat app answered, the screen that started the payment hears
// of it: the order form when it wrote "1", the campus order otherwise.
TEST(AppDelegateTest, ChatAppResponsePostsTheNotificationOfTheScreenThatPaid) {
  struct Case {
    const char *name;
    std::optional<QString> whichNotification;
    int errCode;
    const char *expected;
  };
  // Only the stored text "1" picks the order notification. "2", a missing key and an empty string
  // all fall to the campus one, and the error code (success, user cancel, −1) never changes the
  // choice.
  const Case cases[] = {
      {"order form, paid", QStringLiteral("1"), ChatAppResponse::kSuccess,
       AppDelegate::kOrderPayNotification},
      {"order form, cancelled", QStringLiteral("1"), ChatAppResponse::kUserCancel,
       AppDelegate::kOrderPayNotification},
      {"campus order", QStringLiteral("2"), ChatAppResponse::kSuccess, AppDelegate::kCampusPayNotification},
      {"never written", std::nullopt, ChatAppResponse::kSuccess, AppDelegate::kCampusPayNotification},
      {"empty text", QString(""), -1, AppDelegate::kCampusPayNotification},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // UserDefaults outlives the loop, so the key is written or removed again before every case.
    if (c.whichNotification) {
      UserDefaults::standard().setObject(*c.whichNotification, QStringLiteral("whichNotification"));
    } else {
      UserDefaults::standard().removeObjectForKey(QStringLiteral("whichNotification"));
    }
    PayNotifications notes;
    // The notification is heard by the time onResp returns, since the list is checked right after
    // the call with no event loop run.
    AppDelegate::shareMyApplication().onResp(ChatAppResponse{c.errCode});
    // Exactly one notification per response, never both.
    EXPECT_EQ(notes.heard, QStringList{QLatin1String(c.expected)});
  }
}

// The chat app hands the screen back with a "pay" link; the delegate passes
// it to the chat app's SDK, which answers through onResp. Other links reach
// no SDK, and every link is taken.
TEST(AppDelegateTest, ChatAppPayLinkGoesThroughTheSDKToOnResp) {
  // The installed setting is saved for restoring later, and set to "yes" for this test.
  const QString installed = Config::shared().value(QStringLiteral("chatapp/installed"));
  Config::shared().set(QStringLiteral("chatapp/installed"), QStringLiteral("yes"));
  ChatAppSDKStandIn sdk;
  // The registered identifier is also the scheme that the oauth link below begins with.
  sdk.registerApp_withDescription(QStringLiteral("wx0123456789abcdef"), QStringLiteral("QLMPayTest"));
  ChatAppSDK::setCurrent(&sdk);
  AppDelegate &app = AppDelegate::shareMyApplication();
  // The SDK's answer comes back through the current application delegate, so both are set before a
  // request is sent.
  ApplicationDelegate::setCurrent(&app);
  // "1" picks the order notification, so the one heard after the answer is the order one.
  UserDefaults::standard().setObject(QStringLiteral("1"), QStringLiteral("whichNotification"));
  // The log of outside-service calls is cleared, so it lists only this test's calls.
  OutsideServiceLog::clear();
  {
    PayNotifications notes;
    ASSERT_TRUE(sdk.sendPayRequest({}));
    sdk.answerPay(false);
    EXPECT_EQ(notes.heard, QStringList{QLatin1String(AppDelegate::kOrderPayNotification)});

    const QStringList others = {QStringLiteral("wx0123456789abcdef://oauth?code=1"),
                                QStringLiteral("salesapp://payment/?ret=0"), QStringLiteral("salesapp://")};
    for (const QString &link : others) {
      // Each link is taken (true), even when no SDK handles it.
      EXPECT_TRUE(app.application_openURL_sourceApplication_annotation(QUrl(link), QString(), QVariant()));
    }
    EXPECT_EQ(notes.heard.size(), 1);
    // The three other links add no SDK entries: the log holds only the pay request and the one
    // handleOpenURL for the pay link.
    EXPECT_EQ(OutsideServiceLog::names(), (QStringList{QStringLiteral("chatapp.sendPayRequest"),
                                                       QStringLiteral("chatapp.handleOpenURL")}));
  }
  // The current delegate and SDK are cleared before the stack SDK object goes away at the end of
  // the test.
  ApplicationDelegate::setCurrent(nullptr);
  ChatAppSDK::setCurrent(nullptr);
  Config::shared().set(QStringLiteral("chatapp/installed"), installed);
}
