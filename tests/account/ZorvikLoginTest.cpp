#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPointer>
#include <vector>

#include "account/KeyMode.h"
#include "account/ZorvikLogin.h"
#include "account/ZvFirstPageVC.h"
#include "devserver/AccountBook.h"
#include "platform/Config.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "shell/AppDelegate.h"
#include "tests/account/KeyModeTestFixture.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"

namespace {

using ZorvikLoginTest = KeyModeTest;

TEST_F(ZorvikLoginTest, SignInRegistersTheAliasReplacesTheTabsThenGoesBackToThePartner) {
  LogCapture log;
  const QVariantMap arguments = linkArguments(kPartnerSession, returnPage());
  ZorvikLogin *login = openSignIn(arguments);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->statusLabel()->text(), "登录中");
  ASSERT_TRUE(waitForAnswers(1));

  // Only the pairs go out, in "expand"; the device key travels among them.
  ASSERT_EQ(businessCodes(), QStringList{"q0011"});
  const QVariantMap body = sentBody(0);
  EXPECT_EQ(body.value("expand").toMap(),
            (QVariantMap{{"params", arguments.value(ScreenRegistry::kMyDicArgument)}}));
  EXPECT_EQ(body.value("userCode").typeId(), QMetaType::Nullptr);
  EXPECT_EQ(body.value("passWd").typeId(), QMetaType::Nullptr);
  for (const char *local : {"authKey", "version", "sign"}) EXPECT_FALSE(body.contains(local)) << local;

  // The alias first, then the home page in the tabs' place, then the way back.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !system.opened.isEmpty(); }, kWaitMs));
  EXPECT_EQ(system.opened, QList<QUrl>{QUrl(returnPage())});
  EXPECT_EQ(system.callsBeforeOpening,
            (QList<QStringList>{{"push.setTags_alias", "application.setApplicationIconBadgeNumber"}}));
  EXPECT_TRUE(push.alias().startsWith("key"));
  EXPECT_TRUE(push.tags().isEmpty());
  EXPECT_NE(rootHomePage(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return tabs.isNull(); }));  // the tabs, the sign-in with them
  EXPECT_TRUE(system.exitStatuses.isEmpty());

  // Nothing stored, no flag raised.
  EXPECT_FALSE(bussineDataService::sharedDataService().HasLogIn());
  EXPECT_FALSE(AppDelegate::shareMyApplication().isLogin());
  for (const char *key : {"sessionid", "userId", "userCode", "UserName"}) {
    EXPECT_FALSE(UserDefaults::standard().contains(key)) << key;
  }
  // Neither the device key nor the partner's session reaches the log.
  EXPECT_FALSE(log.lines.isEmpty());
  for (const QString &line : std::as_const(log.lines)) {
    EXPECT_FALSE(line.contains(kDeviceKey)) << line.toStdString();
    EXPECT_FALSE(line.contains(kPartnerSession)) << line.toStdString();
  }
}

TEST_F(ZorvikLoginTest, AFailedSignInShowsOneAlertAndSendsNothingAgain) {
  const struct {
    const char *name;
    QString session;
    std::optional<devserver::ReplyOverride> reply;  // otherwise the stand-in decides
    QString alert;
    QList<QUrl> openedOnOk;
  } cases[] = {
      {"a newer version",
       devserver::AccountBook::kKeyUpgradeSession,
       std::nullopt,
       QString("%1|有新版本发布，是否升级？||确定").arg(KeyMode::kUpgradeAlertTag),
       {QUrl("http://127.0.0.1:8642/download/salesapp.html")}},
      {"a newer version at an address that is not a web page",
       kPartnerSession,
       answer("7777", "file:///etc/passwd"),
       QString("%1|有新版本发布，是否升级？||确定").arg(KeyMode::kUpgradeAlertTag),
       {}},
      {"the partner session refused", "", std::nullopt, "10101|提示|合作方会话无效|确定", {}},
      {"a refusal without a message",
       kPartnerSession,
       answer("2001", jsonNull()),
       "10101|提示|登陆失败！|确定",
       {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    if (c.reply) {
      server.setOverride("q0011", *c.reply);
    } else {
      server.clearOverrides();
    }
    system.opened.clear();
    system.exitStatuses.clear();
    OutsideServiceLog::clear();
    ZorvikLogin *login = openSignIn(linkArguments(c.session, returnPage()));
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(visibleAlertSummaries(), QStringList{c.alert});

    tapAlertButton(AlertView::visibleAlerts().first(), "确定");
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(system.opened, c.openedOnOk);
    // The application ends only once the download address was opened.
    // As vectors: Qt compares two empty int lists with a null memcmp.
    EXPECT_EQ(std::vector<int>(system.exitStatuses.begin(), system.exitStatuses.end()),
              c.openedOnOk.isEmpty() ? std::vector<int>{} : std::vector<int>{0});
    // The tabs stay, the screen still says "登录中", and nothing goes out again.
    EXPECT_EQ(ViewController::rootViewController(), tabs.data());
    EXPECT_EQ(login->statusLabel()->text(), "登录中");
    EXPECT_TRUE(OutsideServiceLog::names().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests().size(), 1);
  }
}

// Any application can open this one with a key-mode link: only a web address
// on a listed host is where the agent goes back to.
TEST_F(ZorvikLoginTest, OnlyAWebAddressOnAListedHostIsOpenedAsTheWayBack) {
  const struct {
    const char *name;
    bool marker;
    std::optional<QString> back;
    QString listedHosts;
    bool opened;
  } cases[] = {
      {"the partner's page", true, returnPage(), "127.0.0.1", true},
      {"a host not listed", true, QString("http://partner.example/back"), "127.0.0.1", false},
      {"any web host when none is listed", true, QString("https://partner.example/back"), "", true},
      {"a script", true, QString("javascript:alert(1)"), "", false},
      {"a file", true, QString("file:///etc/passwd"), "", false},
      {"another application", true, QString("othershop://open"), "", false},
      {"no return address", true, std::nullopt, "127.0.0.1", false},
      {"no marker: only the way back", false, returnPage(), "127.0.0.1", true},
      {"no marker and a file", false, QString("file:///etc/passwd"), "", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    system.opened.clear();
    Config::shared().set("keymode/return_hosts", c.listedHosts);
    ZorvikLogin *login = openSignIn(linkArguments(kPartnerSession, c.back, c.marker));
    ASSERT_NE(login, nullptr);
    if (c.marker) {
      ASSERT_TRUE(waitForAnswers(1));
      ASSERT_TRUE(QTest::qWaitFor([] { return rootHomePage() != nullptr; }, kWaitMs));
    } else {
      // Nothing is sent; the screen stays with "登录中".
      EXPECT_FALSE(requestRunning());
      EXPECT_TRUE(server.requests().isEmpty());
      EXPECT_EQ(login->statusLabel()->text(), "登录中");
    }
    EXPECT_EQ(system.opened, c.opened ? QList<QUrl>{QUrl(*c.back)} : QList<QUrl>{});
    EXPECT_TRUE(system.exitStatuses.isEmpty());
  }
}

// A return or download address comes from a link or a reply: whether it is
// opened or refused, the line shows its shape, the host and path and the names
// of its keys, never a value or a password.
TEST_F(ZorvikLoginTest, AnAddressOpenedOrRefusedIsLoggedByItsShape) {
  const struct {
    const char *name;
    QString address;
    QString listedHosts;
    bool download;  // else the return address
    QString line;
  } rows[] = {
      {"a return address with a session and a customer's address",
       returnPage() + "?sid=SESSk1&custAddr=Room 1201", "127.0.0.1", false,
       "key mode: opening the return address " + returnPage() + "?***"},
      {"a password before the host and a session in the fragment",
       "http://agent:PWDk2@127.0.0.1:8642/back#session_id=SESSk3&tel=139-1234-5678", "", false,
       "key mode: opening the return address http://***@127.0.0.1:8642/back#***"},
      {"a host not listed", "http://partner.example/back?sid=SESSk4&n=ab%22cd", "127.0.0.1", false,
       "key mode: the return address leads to a host not listed, not opened: "
       "http://partner.example/back?***"},
      {"not a web address", "javascript:alert('SESSk5')", "", false,
       "key mode: the return address is not a web address, not opened: ***"},
      {"a download address", "https://dl.example/app.pkg?token=SESSk6&v=2", "", true,
       "key mode: opening the download address https://dl.example/app.pkg?***"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    Config::shared().set("keymode/return_hosts", row.listedHosts);
    LogCapture log;
    if (row.download) {
      KeyMode::upgrade(row.address);
    } else {
      KeyMode::openReturnAddress(row.address);
    }
    EXPECT_EQ(log.lines.join(u'\n').toStdString(), row.line.toStdString());
  }
}

TEST_F(ZorvikLoginTest, ASignInLeftBeforeItsAnswerChangesNothing) {
  devserver::ReplyOverride slow;
  slow.delayMs = 300;
  server.setOverride("q0011", slow);
  QPointer<ZorvikLogin> login = openSignIn(linkArguments(kPartnerSession, returnPage()));
  ASSERT_TRUE(login);
  EXPECT_EQ(bussineDataService::sharedDataService().target(), login.data());
  tabNav->popViewControllerAnimated(false);
  EXPECT_EQ(bussineDataService::sharedDataService().target(), nullptr);
  ASSERT_TRUE(waitForAnswers(1));
  QCoreApplication::processEvents();
  EXPECT_EQ(ViewController::rootViewController(), tabs.data());
  EXPECT_TRUE(OutsideServiceLog::names().isEmpty());
  EXPECT_TRUE(system.opened.isEmpty());
}

TEST_F(ZorvikLoginTest, ScreenshotsOfTheSigningInScreen) {
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    // A link without the marker: no request, so no overlay over the text.
    ZorvikLogin *login = openSignIn(linkArguments(kPartnerSession, std::nullopt, false));
    ASSERT_NE(login, nullptr);
    const double w = screen.width();
    const double h = screen.height();
    Label *status = login->statusLabel();
    EXPECT_EQ(status->frame(), QRectF(w / 2 - 40, h / 2, 80, 40));
    EXPECT_EQ(status->textColor(), QColor(Qt::white));
    EXPECT_EQ(status->textAlignment(), Qt::AlignHCenter);

    const QImage shot = ApplicationWindow::shared().grab().toImage();
    EXPECT_TRUE(matchesReferencePicture(shot, QStringLiteral("key-mode-signing-in-%1").arg(screen.width())));
    const double scale = shot.width() / w;
    EXPECT_EQ(shot.pixelColor(int(20 * scale), int(h / 2 * scale)), QColor(39, 130, 190));
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

}  // namespace
