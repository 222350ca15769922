#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QTest>
#include <functional>
#include <optional>
#include <vector>

#include "account/AccountScreens.h"
#include "account/LoginVC.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "platform/services/OutsideServiceLog.h"
#include "platform/services/PushServiceStandIn.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenRegistry.h"
#include "shell/webVC.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestHome.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/TitleBar.h"

namespace {

// The full-screen login page pushed above a plain root screen, against the
// stand-in server, with the keychain in memory and the push service a
// stand-in the tests read.
class LoginVCTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    registerAccountScreens();
    Keychain::useMemoryStore(true);
    PushService::setCurrent(&push);
    OutsideServiceLog::clear();
    lowerSignInFlags();
    ScreenStackTest::SetUp();
  }

  void TearDown() override {
    ScreenStackTest::TearDown();
    ScreenRegistry::unregisterScreen(QStringLiteral("RegdistVC"));
    registerAccountScreens();
    lowerSignInFlags();
    PushService::setCurrent(nullptr);
    Keychain::useMemoryStore(false);
  }

  static void lowerSignInFlags() {
    bussineDataService::sharedDataService().setHasLogIn(false);
    bussineDataService::sharedDataServicee().setHasLogIn(false);
    AppDelegate::shareMyApplication().setIsLogin(false);
  }

  // The page on the stack, once the stored password has reached its field.
  LoginVC *openPage() {
    auto *page = open<LoginVC>(QStringLiteral("LoginVC"));
    if (page == nullptr) return nullptr;
    QObject context;
    bool answered = false;
    Keychain::readItemLater(QStringLiteral("PassWord"), &context,
                            [&answered](const std::optional<QString> &) { answered = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, kWaitMs));
    return page;
  }

  static Button *typeButton(LoginVC *page, int tag) {
    return qobject_cast<Button *>(viewWithTag(page->view(), tag));
  }

  static void fill(LoginVC *page, const QString &account, const QString &password) {
    page->NameTextField()->setText(account);
    page->PassTextField()->setText(password);
  }

  // A sign-in answered with this body.
  void answerSignInWith(const QVariantMap &body) {
    server.setOverride(QStringLiteral("c0003"),
                       answer(QStringLiteral("0000"), QStringLiteral("登录成功"), body));
  }
  QString adminPage() const { return server.baseUrl() + "qlmapp_web/admin/index.html"; }

  static QVariant storedUserName() {
    return UserDefaults::standard().objectForKey(QStringLiteral("UserName"));
  }
  static std::optional<QString> storedPassword() { return Keychain::readItem(QStringLiteral("PassWord")); }
  static bool mainSignedIn() { return bussineDataService::sharedDataService().HasLogIn(); }

  PushServiceStandIn push;
};

TEST_F(LoginVCTest, ThePageShowsItsBarFormAndTypesAndPrefillsWhatIsStored) {
  const struct {
    const char *name;
    std::optional<QString> userName;
    std::optional<QString> password;
  } cases[] = {
      {"both stored", "gz_zhangxm", "Kelvarn2015"},
      {"account only", "gz_zhangxm", std::nullopt},
      {"nothing stored", std::nullopt, std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    useFreshAppDataDir();
    Keychain::removeItem(QStringLiteral("PassWord"));
    if (c.userName) UserDefaults::standard().setObject(*c.userName, QStringLiteral("UserName"));
    if (c.password) Keychain::writeItem(QStringLiteral("PassWord"), *c.password);
    LoginVC *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->NameTextField()->text(), c.userName.value_or(QString()));
    EXPECT_EQ(page->PassTextField()->text(), c.password.value_or(QString()));
    EXPECT_TRUE(page->PassTextField()->secureTextEntry());
    EXPECT_EQ(page->loginType(), 1);

    TitleBar *bar = page->titleBar();
    EXPECT_EQ(bar->frame(), QRectF(0, 20, 375, 44));
    EXPECT_EQ(qobject_cast<Label *>(bar->viewWithTag(TitleBar::kTitleTag))->text(), "提交订单");
    EXPECT_EQ(bar->titlePos(), 1);
    EXPECT_FALSE(bar->viewWithTag(TitleBar::kReturnTag)->isHidden());
    EXPECT_FALSE(bar->viewWithTag(TitleBar::kHomeTag)->isHidden());
    EXPECT_TRUE(bar->viewWithTag(TitleBar::kSearchTag)->isHidden());
    // The platform's bar, where a stack shows it, has the return picture.
    ASSERT_NE(page->navigationItem().leftBarButtonItem(), nullptr);
    EXPECT_FALSE(page->navigationItem().leftBarButtonItem()->imageForState(Button::Highlighted).isNull());
    closePages();
  }
}

TEST_F(LoginVCTest, TheReturnButtonsLeaveOneScreenAndHomeGoesToTheRoot) {
  const struct {
    const char *name;
    std::function<void(LoginVC *)> leave;
    bool toRoot;
  } cases[] = {
      {"bar's return", [](LoginVC *page) { tap(page->titleBar()->viewWithTag(TitleBar::kReturnTag)); },
       false},
      {"platform bar's return",
       [](LoginVC *page) { QTest::mouseClick(page->navigationItem().leftBarButtonItem(), Qt::LeftButton); },
       false},
      {"home", [](LoginVC *page) { tap(page->titleBar()->viewWithTag(TitleBar::kHomeTag)); }, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    closePages();
    auto *middle = new ViewController();
    nav->pushViewController(middle, false);
    LoginVC *page = openPage();
    ASSERT_NE(page, nullptr);
    c.leave(page);
    ViewController *expected = c.toRoot ? home : middle;
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() == expected; }));
  }
}

TEST_F(LoginVCTest, SignInSendsTheChosenAccountTypeOnTheMainServer) {
  const struct {
    const char *name;
    std::vector<int> taps;
    int loginType;
    const char *sentType;
  } cases[] = {
      {"untouched", {}, 1, "1"},
      {"enterprise", {LoginVC::kEnterpriseTag}, 2, "2"},
      {"enterprise, then personal again", {LoginVC::kEnterpriseTag, LoginVC::kPersonalTag}, 1, "1"},
      {"enterprise twice", {LoginVC::kEnterpriseTag, LoginVC::kEnterpriseTag}, 2, "2"},
  };
  // The demo agent of the stand-in's account book.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    LoginVC *page = openPage();
    ASSERT_NE(page, nullptr);
    for (int tag : c.taps) tap(typeButton(page, tag));
    EXPECT_EQ(page->loginType(), c.loginType);
    Button *chosen = typeButton(page, c.loginType == 1 ? LoginVC::kPersonalTag : LoginVC::kEnterpriseTag);
    Button *other = typeButton(page, c.loginType == 1 ? LoginVC::kEnterpriseTag : LoginVC::kPersonalTag);
    EXPECT_EQ(chosen->currentTitleColor(), QColor(Qt::white));
    EXPECT_EQ(other->currentTitleColor(), QColor(0x54, 0x54, 0x54));
    EXPECT_EQ(chosen->currentBackgroundImage().bitmap(),
              Image::named(QStringLiteral("login_type_sheet_a.png")).bitmap());
    EXPECT_EQ(other->currentBackgroundImage().bitmap(),
              Image::named(QStringLiteral("login_type_sheet.png")).bitmap());

    fill(page, "gz_zhangxm", "Kelvarn2015");
    tap(page->loginButton());
    EXPECT_EQ(bussineDataService::sharedDataService().target(), page);
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(businessCodes(), QStringList{"c0003"});
    const QVariantMap body = sentBody(0);
    EXPECT_EQ(body.value("userCode"), "gz_zhangxm");
    EXPECT_EQ(body.value("passWd"), "Kelvarn2015");
    EXPECT_EQ(body.value("type"), c.sentType);
    EXPECT_EQ(body.value("expand").typeId(), QMetaType::Nullptr);
    EXPECT_EQ(page->SendDic(),
              (QVariantMap{{"userCode", "gz_zhangxm"}, {"passWd", "Kelvarn2015"}, {"type", c.sentType}}));
    closePages();
  }
}

TEST_F(LoginVCTest, EmptyFieldsAskForThemAndSendNothing) {
  const struct {
    const char *account;
    const char *password;
    const char *alert;
  } cases[] = {
      {"", "pw-typed", "0|提示信息|请输入账户|确定"},
      {"", "", "0|提示信息|请输入账户|确定"},
      {"agent", "", "0|提示信息|请输入密码|确定"},
  };
  LoginVC *page = openPage();
  ASSERT_NE(page, nullptr);
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.account) + "/" + c.password);
    fill(page, c.account, c.password);
    page->PassTextField()->becomeFirstResponder();
    tap(page->loginButton());
    EXPECT_EQ(visibleAlertSummaries(), QStringList{c.alert});
    EXPECT_FALSE(page->PassTextField()->isEditing());  // the keyboards close first
    EXPECT_FALSE(requestRunning());
    qDeleteAll(AlertView::visibleAlerts());
  }
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_TRUE(page->SendDic().isEmpty());
}

TEST_F(LoginVCTest, SuccessStoresWhatWasSentAndOpensTheAdministrationPage) {
  const struct {
    const char *name;
    bool standInBook;  // the stand-in's own answer, else an override naming the page
    QString account;
    QString password;
    const char *alias;
  } cases[] = {
      {"the demo agent", true, "gz_zhangxm", "Kelvarn2015", "gz_zhangxm"},
      {"an account with @", false, "gz@zhang@xm", "pw-typed", "gzzhangxm"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    useFreshAppDataDir();
    server.clearRequests();
    server.clearOverrides();
    OutsideServiceLog::clear();
    lowerSignInFlags();
    UserDefaults::standard().setObject("old-name", "UserName");
    Keychain::writeItem("PassWord", "pw-old");
    if (!c.standInBook) answerSignInWith({{"adminUrl", adminPage()}});
    LogCapture log;
    LoginVC *page = openPage();
    ASSERT_NE(page, nullptr);
    fill(page, c.account, c.password);
    tap(page->loginButton());
    // The agent empties and edits the fields before the answer comes: what
    // was sent is stored.
    fill(page, "someone-else", "");
    ASSERT_TRUE(waitForAnswers(1));

    EXPECT_EQ(storedUserName(), c.account);
    EXPECT_EQ(storedPassword(), c.password);
    EXPECT_EQ(push.alias(), c.alias);
    EXPECT_TRUE(push.tags().isEmpty());
    EXPECT_EQ(OutsideServiceLog::names(), QStringList{"push.setTags_alias"});
    // The main server's flag only; nothing of the mine tab's sign-in.
    EXPECT_TRUE(mainSignedIn());
    EXPECT_FALSE(bussineDataService::sharedDataServicee().HasLogIn());
    EXPECT_FALSE(AppDelegate::shareMyApplication().isLogin());
    const UserDefaults &defaults = UserDefaults::standard();
    for (const char *key : {"sessionid", "qq", "userId", "userCode"})
      EXPECT_FALSE(defaults.contains(key)) << key;

    auto *admin = qobject_cast<webVC *>(nav->topViewController());
    ASSERT_NE(admin, nullptr);
    EXPECT_EQ(admin->Url(), adminPage());
    EXPECT_EQ(admin->TStr(), "Quelmara");
    EXPECT_EQ(admin->webType(), "1");
    EXPECT_EQ(nav->viewControllers().size(), 3);  // above the login page
    // Its buttons are in the platform's bar, shown while the page is on top.
    ASSERT_TRUE(QTest::qWaitFor([&] { return admin->isAppeared(); }));
    EXPECT_FALSE(nav->isNavigationBarHidden());
    QTest::mouseClick(nav->navigationBar()->rightButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() == home; }));
    EXPECT_TRUE(nav->isNavigationBarHidden());

    // The password stays in the keychain and out of the log.
    QFile defaultsFile(defaults.filePath());
    ASSERT_TRUE(defaultsFile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(defaultsFile.readAll().contains(c.password.toUtf8()));
    EXPECT_FALSE(log.lines.join('\n').contains(c.password));
    closePages();
  }
}

// The address the server gave is logged by its shape: a password before its
// host or a value in its query never shows, nor a text that is no address.
TEST_F(LoginVCTest, WithoutAWebAddressToOpenItGoesBackToTheRootStillSignedOut) {
  const QString refused = "LoginVC: the administration page is not a web address, not opened: ";
  const struct {
    const char *name;
    QVariantMap body;
    QStringList logged;
  } cases[] = {
      {"null", {{"adminUrl", jsonNull()}}, {}},
      {"absent", {}, {}},
      {"empty", {{"adminUrl", ""}}, {refused}},
      {"a script", {{"adminUrl", "javascript:alert(1)"}}, {refused + "***"}},
      {"a file", {{"adminUrl", "file:///etc/passwd"}}, {refused + "file:///etc/passwd"}},
      {"no host", {{"adminUrl", "http://"}}, {refused + "http://"}},
      {"a number", {{"adminUrl", 42}}, {refused + "***"}},
      {"pairs", {{"adminUrl", "sessionId=SESS1&custName=Li Wei"}}, {refused + "***"}},
      {"a password and a customer's number",
       {{"adminUrl", "ftp://agent:PWDL2@files.example/a?tel=139-1234-5678&session_id=SESSL3#n=Li%20Wei"}},
       {refused + "ftp://***@files.example/a?tel=***&session_id=***#n=***"}},
  };
  auto *middle = new ViewController();
  nav->pushViewController(middle, false);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    answerSignInWith(c.body);
    if (nav->topViewController() != middle) nav->pushViewController(middle = new ViewController(), false);
    QPointer<LoginVC> page = openPage();
    ASSERT_NE(page, nullptr);
    fill(page, "agent", "pw-typed");
    LogCapture log;
    tap(page->loginButton());
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() == home; }));
    EXPECT_EQ(log.lines.filter("LoginVC: "), c.logged);
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_FALSE(mainSignedIn());
    // The sign-in itself went through.
    EXPECT_EQ(storedUserName(), "agent");
    EXPECT_EQ(storedPassword(), "pw-typed");
  }
}

TEST_F(LoginVCTest, FailureKeepsNothingAndRetrySendsTheSameBodyAgain) {
  const struct {
    const char *name;
    std::optional<devserver::ReplyOverride> reply;  // none: the stand-in's account book
    const char *alert;
  } cases[] = {
      {"the book's refusal", std::nullopt, "10101|提示|账号或密码错误|取消,重试"},
      {"with a message", answer("1002", QStringLiteral("密码错误")), "10101|提示|密码错误|取消,重试"},
      {"null message", answer("1002", jsonNull()), "10101|提示|登陆失败！|取消,重试"},
      {"no message", answer("1002", QVariant()), "10101|提示|登陆失败！|取消,重试"},
  };
  UserDefaults::standard().setObject("old-name", "UserName");
  Keychain::writeItem("PassWord", "pw-old");
  LoginVC *page = openPage();
  ASSERT_NE(page, nullptr);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.clearOverrides();
    if (c.reply) server.setOverride("c0003", *c.reply);
    fill(page, "gz_zhangxm", "pw-wrong");
    tap(page->loginButton());
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(visibleAlertSummaries(), QStringList{c.alert});
    EXPECT_EQ(storedUserName(), "old-name");
    EXPECT_EQ(storedPassword(), "pw-old");
    EXPECT_FALSE(mainSignedIn());
    EXPECT_TRUE(OutsideServiceLog::names().isEmpty());
    EXPECT_EQ(nav->topViewController(), page);

    // "取消" only closes the alert.
    tapAlertButton(AlertView::visibleAlertWithTag(LoginVC::kFailureAlertTag), "取消");
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_FALSE(requestRunning());
    EXPECT_EQ(server.requests().size(), 1);
  }

  // "重试" sends exactly the failed body again, whatever the page shows now.
  server.clearRequests();
  server.setOverride("c0003", answer("1002", QStringLiteral("密码错误")));
  tap(typeButton(page, LoginVC::kEnterpriseTag));
  tap(page->loginButton());
  ASSERT_TRUE(waitForAnswers(1));
  fill(page, "changed", "pw-changed");
  tap(typeButton(page, LoginVC::kPersonalTag));
  bussineDataService::sharedDataService().setTarget(nullptr);  // the retry takes the target back
  answerSignInWith({{"adminUrl", jsonNull()}});
  tapAlertButton(AlertView::visibleAlertWithTag(LoginVC::kFailureAlertTag), "重试");
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(businessCodes(), (QStringList{"c0003", "c0003"}));
  EXPECT_EQ(sentBody(1), sentBody(0));
  EXPECT_EQ(sentBody(1).value("userCode"), "gz_zhangxm");
  EXPECT_EQ(sentBody(1).value("type"), "2");
  EXPECT_EQ(storedUserName(), "gz_zhangxm");
  EXPECT_EQ(storedPassword(), "pw-wrong");
}

TEST_F(LoginVCTest, AnswersToAnotherRequestChangeNothing) {
  LoginVC *page = openPage();
  ASSERT_NE(page, nullptr);
  // An SMS code asked on the main server while the page is its target: the
  // stand-in refuses a registered number and answers a new one.
  bussineDataService &main = bussineDataService::sharedDataService();
  for (const char *number : {"13800138000", "13900007777"}) {
    SCOPED_TRACE(number);
    server.clearRequests();
    main.setTarget(page);
    main.checkNum({{"requestType", "0"}, {"phoneNumber", number}});
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_FALSE(mainSignedIn());
    EXPECT_FALSE(UserDefaults::standard().contains("UserName"));
    EXPECT_TRUE(OutsideServiceLog::names().isEmpty());
  }
}

TEST_F(LoginVCTest, RegisterOpensTheOlderRegistrationPageByName) {
  LoginVC *page = openPage();
  ASSERT_NE(page, nullptr);
  // Without the registration page nothing is pushed.
  ScreenRegistry::unregisterScreen(QStringLiteral("RegdistVC"));
  tap(page->registerButton());
  EXPECT_EQ(nav->topViewController(), page);

  ScreenRegistry::registerScreen(QStringLiteral("RegdistVC"), [] {
    auto *standIn = new ViewController();
    standIn->setObjectName(QStringLiteral("RegdistVC"));
    return standIn;
  });
  tap(page->registerButton());
  EXPECT_TRUE(QTest::qWaitFor([&] { return nav->topViewController()->objectName() == "RegdistVC"; }));
  EXPECT_EQ(nav->viewControllers().size(), 3);
}

TEST_F(LoginVCTest, Screenshots) {
  for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
    ApplicationWindow::setScreenSize(size);
    makeStack();
    LoginVC *page = openPage();
    ASSERT_NE(page, nullptr);
    // The frames the picture alone does not pin down: the content view's, the card's fields.
    EXPECT_EQ(page->loginButton()->frame(), QRectF(48.5, 276.5, 223, 31));
    EXPECT_EQ(page->registerButton()->frame(), QRectF(170, 322.5, 150, 20));
    EXPECT_EQ(typeButton(page, LoginVC::kEnterpriseTag)->frame(), QRectF(165, 83, 92, 32));
    EXPECT_EQ(page->NameTextField()->frame(), QRectF(73, 45, 168, 30.5));
    EXPECT_EQ(page->PassTextField()->frame(), QRectF(73, 95, 168, 30.5));
    const QString name = QStringLiteral("LoginVC-%1").arg(size.width());
    EXPECT_TRUE(windowMatchesReferencePicture(name));
    // The enterprise type chosen, the fields filled.
    tap(typeButton(page, LoginVC::kEnterpriseTag));
    fill(page, "gz_zhangxm", "Kelvarn2015");
    EXPECT_TRUE(windowMatchesReferencePicture(name + "-enterprise"));
  }
}

}  // namespace
