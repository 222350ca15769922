/*
 * Drives LoginView against a local test server through the MineTabTest fixture. It checks what
 * each sign-in sends on the second data service, what it writes to user defaults and the keychain,
 * what it logs, and which alerts it leaves. Tests either build a panel with a fixed frame or take
 * the Mine tab's panel, attach a recording owner, set or type field text, then call login or tap
 * the button and wait on the server's request count before asserting. Table-driven tests reset the
 * app data directory and recorded requests per case, so stored credentials and request indices
 * such as sentBody(0) start fresh. The bussineDataService::sharedDataServicee() singleton's target
 * is shared state that some cases deliberately move away from the panel.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <memory>
#include <optional>

#include "account/LoginSuccessView.h"
#include "account/LoginView.h"
#include "account/MyQlmrVC.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "tests/account/MineTabTestFixture.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tools/TitleBar.h"

namespace {

// Remembers the pages a panel hands over.
class RecordingOwner : public LoginViewDelegate {
 public:
  // Appends in call order, so a test can check both how many successes reached the owner and which
  // loadUrl each carried.
  void loginSuccessReture(const QString &loadUrl) override { pages << loadUrl; }
  QStringList pages;
};

using LoginViewTest = MineTabTest;

// What the user defaults and the keychain hold of a sign-in.
struct Stored {
  // QVariant fields read as invalid when the defaults key is absent, which tests tell apart from
  // an empty string.
  QVariant userName;
  // Optional because it comes from Keychain::readItem rather than from user defaults.
  std::optional<QString> password;
  QVariant sessionId;
  QVariant qq;
  QVariant userId;
  QVariant userCode;
};
// Reads everything again on each call, so calling it after a wait sees what reply handling wrote.
// Key spellings matter: "UserName" and "sessionid" here, and the keychain item "PassWord".
Stored stored() {
  const UserDefaults &defaults = UserDefaults::standard();
  return {defaults.objectForKey("UserName"),  Keychain::readItem("PassWord"),
          defaults.objectForKey("sessionid"), defaults.objectForKey("qq"),
          defaults.objectForKey("userId"),    defaults.objectForKey("userCode")};
}

TEST_F(LoginViewTest, AutomaticSignInNeedsAStoredAccountAndPasswordBothNotEmpty) {
  // nullopt means nothing is stored, while "" means stored but empty. Only the row with both
  // values non-empty expects a request.
  const struct {
    const char *name;
    std::optional<QString> userName;
    std::optional<QString> password;
    bool sent;
  } cases[] = {
      {"both stored", "gz_zhangxm", "pw-kept", true},
      {"no account", std::nullopt, "pw-kept", false},
      {"no password", "gz_zhangxm", std::nullopt, false},
      {"empty account", "", "pw-kept", false},
      {"empty password", "gz_zhangxm", "", false},
      {"nothing stored", std::nullopt, std::nullopt, false},
  };
  // The same reply serves every row. Each case only clears recorded requests.
  answerSignInWith(signInReply());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh data directory per row keeps an earlier row's stored account or password from
    // deciding this one.
    useFreshAppDataDir();
    server.clearRequests();
    // Stored before the panel is built, because the automatic sign-in looks for credentials when
    // the panel starts.
    storeCredentials(c.userName, c.password);

    LoginView panel(QRectF(0, 0, 375, 603));
    // The owner comes after the panel has started; the answer still finds it.
    RecordingOwner owner;
    panel.setDelegate(&owner);
    // Construction alone already makes the panel the second service's target, before any keychain
    // answer arrives.
    EXPECT_EQ(bussineDataService::sharedDataServicee().target(), &panel);
    // The automatic sign-in waits on keychain answers, so the refused rows are only judged after
    // that decision could have been made.
    waitForKeychainAnswers();

    if (!c.sent) {
      EXPECT_FALSE(requestRunning());
      // SendDic stays empty when no sign-in went out.
      EXPECT_TRUE(panel.SendDic().isEmpty());
      EXPECT_TRUE(owner.pages.isEmpty());
      continue;
    }
    // Only the "both stored" row reaches this point.
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(businessCodes(), QStringList{"q0011"});
    const QVariantMap body = sentBody(0);
    EXPECT_EQ(body.value("userCode"), *c.userName);
    EXPECT_EQ(body.value("passWd"), *c.password);
    // "expand" is sent as a JSON null, not left out of the body.
    EXPECT_EQ(body.value("expand").typeId(), QMetaType::Nullptr);
    // SendDic keeps only the two credentials, not "expand".
    EXPECT_EQ(panel.SendDic(), (QVariantMap{{"userCode", *c.userName}, {"passWd", *c.password}}));
    // The success still reaches an owner that was attached after the panel started.
    EXPECT_EQ(owner.pages, QStringList{signInReply().value("loadUrl").toString()});
  }
}

TEST_F(LoginViewTest, OneSignInAtATimeAndTheAnsweredOneIsStored) {
  const struct {
    const char *name;
    bool storedPasswordFirst;  // the keychain answers before the agent taps login
    const char *account;       // the one sign-in that goes out, and what is stored
    const char *password;
    const char *alias;
  } cases[] = {
      {"stored password first: the tap is refused", true, "stored@agent", "pw-stored", "storedagent"},
      {"tap first: the stored password is dropped", false, "typed@agent", "pw-typed", "typedagent"},
  };
  // Slow enough that the automatic sign-in is still on its way when the agent taps.
  devserver::ReplyOverride slow = answer("0000", QStringLiteral("登录成功"), signInReply());
  // The 300 ms delay keeps the automatic sign-in in flight when the typed tap arrives.
  slow.delayMs = 300;
  server.setOverride("q0011", slow);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    useFreshAppDataDir();
    server.clearRequests();
    OutsideServiceLog::clear();
    // Both rows store the same pair. Whether it is used depends only on whether the keychain
    // answers before the tap.
    storeCredentials("stored@agent", "pw-stored");

    LoginView panel(QRectF(0, 0, 375, 603));
    RecordingOwner owner;
    panel.setDelegate(&owner);
    // Only the stored-first row waits for the automatic request to be running. In the other row
    // the tap lands first, and the stored password arriving later is dropped.
    if (c.storedPasswordFirst) {
      ASSERT_TRUE(QTest::qWaitFor([] { return requestRunning(); }, kWaitMs));
    }
    panel.NameTextField()->setText("typed@agent");
    panel.PassTextField()->setText("pw-typed");
    // The button's action itself: it must hold even where no overlay takes the tap.
    panel.login(panel.loginButton());
    ASSERT_TRUE(waitForAnswers(1));
    waitForKeychainAnswers();
    // Waiting for the request count is not enough. The client must also finish handling the
    // answer, or the second tap below would still be refused.
    ASSERT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));

    EXPECT_EQ(businessCodes(), QStringList{"q0011"});
    EXPECT_EQ(sentBody(0).value("userCode"), c.account);
    EXPECT_EQ(sentBody(0).value("passWd"), c.password);
    const Stored now = stored();
    EXPECT_EQ(now.userName, c.account);
    EXPECT_EQ(now.password, c.password);
    EXPECT_EQ(now.sessionId, "S-77");
    // The alias is the account with '@' removed: "stored@agent" becomes "storedagent".
    EXPECT_EQ(push.alias(), c.alias);
    // Exactly one push call per sign-in, with nothing for the refused tap.
    EXPECT_EQ(OutsideServiceLog::names(), QStringList{"push.setTags_alias"});
    EXPECT_EQ(owner.pages, QStringList{signInReply().value("loadUrl").toString()});
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());  // a refused tap says nothing

    // Once answered, the agent's tap goes out.
    panel.login(panel.loginButton());
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(sentBody(1).value("userCode"), "typed@agent");
    // The stored account follows the latest answered sign-in.
    EXPECT_EQ(stored().userName, "typed@agent");
  }
}

TEST_F(LoginViewTest, ASignInEndedByTheNetworkAlertLetsTheAgentSignInAgain) {
  const struct {
    const char *button;
    QStringList sent;
  } cases[] = {
      {"取消", {"q0011"}},
      {"重试", {"q0011", "q0011"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.button);
    useFreshAppDataDir();
    server.clearRequests();
    // A 404 ends the request with the dispatcher's network alert instead of a reply.
    server.setOverride("q0011", {.httpStatus = 404});
    LoginView panel(QRectF(0, 0, 375, 603));
    panel.NameTextField()->setText("agent");
    panel.PassTextField()->setText("pw-typed");
    panel.login(panel.loginButton());
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag) != nullptr; },
        kWaitMs));
    // Set before the alert button is tapped, so a "重试" resend gets a success.
    answerSignInWith(signInReply());
    tapAlertButton(AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag), c.button);
    // "取消" sends nothing more; "重试" resends once, giving one or two requests.
    ASSERT_TRUE(waitForAnswers(static_cast<int>(c.sent.size())));
    EXPECT_EQ(businessCodes(), c.sent);

    // After either button the panel's sign-in is over, so this tap goes out.
    panel.login(panel.loginButton());
    ASSERT_TRUE(waitForAnswers(static_cast<int>(c.sent.size()) + 1));
    EXPECT_EQ(businessCodes().size(), c.sent.size() + 1);
    EXPECT_EQ(stored().sessionId, "S-77");
    // Clearing leftover alerts keeps the next row's lookup by tag from finding this row's alert.
    qDeleteAll(AlertView::visibleAlerts());
  }
}

TEST_F(LoginViewTest, TypedSignInAsksForEmptyFieldsAndSendsNothing) {
  // One tab serves all rows, since a refused sign-in sends nothing and stores nothing.
  MyQlmrVC *tab = openMineTab();
  LoginView *panel = tab->loginView();
  const struct {
    const char *account;
    const char *password;
    const char *alert;
    // The account is checked before the password, so the row with both empty asks for the account
    // and focuses its field.
    TextField *focused;
  } cases[] = {
      {"", "pw-typed", "0|提示信息|请输入账户|确定", panel->NameTextField()},
      {"", "", "0|提示信息|请输入账户|确定", panel->NameTextField()},
      {"agent", "", "0|提示信息|请输入密码|确定", panel->PassTextField()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.account) + "/" + c.password);
    panel->NameTextField()->setText(c.account);
    panel->PassTextField()->setText(c.password);
    tap(panel->loginButton());
    // Summaries are '|'-separated, ending with the comma-separated button titles.
    EXPECT_EQ(visibleAlertSummaries(), QStringList{c.alert});
    EXPECT_EQ(Responder::firstResponderView(), c.focused);
    EXPECT_FALSE(requestRunning());
    qDeleteAll(AlertView::visibleAlerts());
  }
  // No row reached the server at all.
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(LoginViewTest, SuccessStoresWhatWasSentAndRaisesTheFlags) {
  answerSignInWith(signInReply());
  MyQlmrVC *tab = openMineTab();
  LoginView *panel = tab->loginView();
  LogCapture log;
  typeInto(panel->NameTextField(), "gz@zhang@xm");
  typeInto(panel->PassTextField(), "pw-typed");
  tap(panel->loginButton());
  // The agent types on before the answer comes: what was sent is stored.
  panel->NameTextField()->setText("someone-else");
  panel->PassTextField()->setText("pw-changed");
  ASSERT_TRUE(waitForAnswers(1));

  const QVariantMap body = sentBody(0);
  EXPECT_EQ(body.value("userCode"), "gz@zhang@xm");
  EXPECT_EQ(body.value("passWd"), "pw-typed");
  const Stored now = stored();
  EXPECT_EQ(now.userName, "gz@zhang@xm");
  EXPECT_EQ(now.password, "pw-typed");
  EXPECT_EQ(now.sessionId, "S-77");
  EXPECT_EQ(now.qq, "QD-77");
  EXPECT_EQ(now.userId, "U-77");
  EXPECT_EQ(now.userCode, "code-77");
  // "gz@zhang@xm" becomes "gzzhangxm": every '@' is removed, and no tags are set.
  EXPECT_EQ(push.alias(), "gzzhangxm");
  EXPECT_TRUE(push.tags().isEmpty());
  EXPECT_EQ(OutsideServiceLog::names(), QStringList{"push.setTags_alias"});

  EXPECT_TRUE(bussineDataService::sharedDataServicee().HasLogIn());
  EXPECT_TRUE(AppDelegate::shareMyApplication().isLogin());
  // sharedDataService and sharedDataServicee are separate singletons. Only the latter's login flag
  // is raised.
  EXPECT_FALSE(bussineDataService::sharedDataService().HasLogIn());  // the main server's stays down
  EXPECT_EQ(panel->loadUrl(), signInReply().value("loadUrl"));
  // The tab, as the panel's owner, builds its success view from the reply's loadUrl.
  ASSERT_NE(tab->loginSuccessView(), nullptr);  // handed to the owner
  EXPECT_EQ(tab->loginSuccessView()->urlLogin(), signInReply().value("loadUrl"));

  // The password stays in the keychain; the log names neither it nor the session.
  QFile defaultsFile(UserDefaults::standard().filePath());
  ASSERT_TRUE(defaultsFile.open(QIODevice::ReadOnly));
  EXPECT_FALSE(defaultsFile.readAll().contains("pw-typed"));
  EXPECT_FALSE(UserDefaults::standard().contains("PassWord"));
  const QString logged = log.lines.join('\n');
  EXPECT_TRUE(logged.contains("sign-in reply"));
  // The reply is logged, but neither the typed password nor the session id appears anywhere in the
  // log.
  for (const char *secret : {"pw-typed", "S-77"}) EXPECT_FALSE(logged.contains(secret)) << secret;
}

// The reply is the server's text: its secrets hidden by their keys, and a
// number under any other key masked too.
TEST_F(LoginViewTest, TheSignInReplyIsLoggedWithoutItsSecretsOrNumbers) {
  QVariantMap reply = signInReply();
  // The embedded newline is escaped in the JSON text, so the forged "sign-in reply:" stays inside
  // one log line and the filter below finds exactly one.
  reply.insert("notice", "客服 139-1234-5678\nsign-in reply: forged");
  reply.insert("agentTel", "18902001234");
  answerSignInWith(reply);
  MyQlmrVC *tab = openMineTab();
  LoginView *panel = tab->loginView();
  LogCapture log;
  typeInto(panel->NameTextField(), "gz_zhangxm");
  typeInto(panel->PassTextField(), "pw-typed");
  tap(panel->loginButton());
  ASSERT_TRUE(waitForAnswers(1));

  const QStringList lines = log.lines.filter("sign-in reply: ");
  ASSERT_EQ(lines.size(), 1) << log.lines.join('\n').toStdString();
  const QString logged = lines.first();
  // Only the loadUrl prefix up to the port is checked.
  for (const char *shown : {R"("notice":"客服 ***\nsign-in reply: forged")", R"("agentTel":"***")",
                            R"("sessionId":"***")", R"("loadUrl":"http://127.0.0.1:)"})
    EXPECT_TRUE(logged.contains(QString::fromUtf8(shown))) << shown << "\n" << logged.toStdString();
  // A number is masked whether it is under a secret key ("S-77", "U-77") or inside free text
  // ("1234-5678").
  for (const char *hidden : {"1234-5678", "18902001234", "S-77", "U-77"})
    EXPECT_FALSE(logged.contains(hidden)) << hidden;
}

TEST_F(LoginViewTest, EmptiedFieldsKeepTheStoredCredentials) {
  const struct {
    const char *name;
    bool emptyAccount;
    bool emptyPassword;
    const char *userName;
    const char *password;
  } cases[] = {
      {"password emptied", false, true, "typed-name", "pw-old"},
      {"account emptied", true, false, "old-name", "pw-typed"},
      {"both emptied", true, true, "old-name", "pw-old"},
  };
  answerSignInWith(signInReply());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    useFreshAppDataDir();
    // Stored, but the panel is made before: no automatic sign-in runs.
    storeCredentials(std::nullopt, std::nullopt);
    LoginView panel(QRectF(0, 0, 375, 603));
    waitForKeychainAnswers();
    storeCredentials("old-name", "pw-old");

    panel.NameTextField()->setText("typed-name");
    panel.PassTextField()->setText("pw-typed");
    panel.login(panel.loginButton());
    // Fields are emptied after the tap but before the answer. Per the rows, an emptied field
    // leaves its stored value untouched, while a filled one stores what was sent.
    if (c.emptyAccount) panel.NameTextField()->setText("");
    if (c.emptyPassword) panel.PassTextField()->setText("");
    // Waits for the session key to appear rather than for a request count, so storing has finished
    // before the next check.
    ASSERT_TRUE(QTest::qWaitFor([] { return UserDefaults::standard().contains("sessionid"); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));

    const Stored now = stored();
    EXPECT_EQ(now.userName, c.userName);
    EXPECT_EQ(now.password, c.password);
    // The alias is the account that signed in.
    EXPECT_EQ(push.alias(), "typed-name");
  }
}

TEST_F(LoginViewTest, MissingOrNullReplyValuesTakeTheirDefaultsAway) {
  QVariantMap reply = signInReply();
  // Three reply forms are covered: key missing, JSON null, and empty string. Each key is
  // pre-seeded with "earlier" below so that a removal is visible.
  reply.remove("qq");
  reply.insert("userId", jsonNull());
  reply.insert("userCode", "");
  answerSignInWith(reply);
  UserDefaults &defaults = UserDefaults::standard();
  for (const char *key : {"qq", "userId", "userCode"}) defaults.setObject("earlier", key);

  MyQlmrVC *tab = openMineTab();
  typeInto(tab->loginView()->NameTextField(), "agent");
  typeInto(tab->loginView()->PassTextField(), "pw-typed");
  tap(tab->loginView()->loginButton());
  ASSERT_TRUE(waitForAnswers(1));

  EXPECT_EQ(defaults.objectForKey("sessionid"), "S-77");
  EXPECT_FALSE(defaults.contains("qq"));
  EXPECT_FALSE(defaults.contains("userId"));
  // Only missing and null remove the key; an empty string is stored as it is.
  EXPECT_EQ(defaults.objectForKey("userCode"), "");  // an empty text is a value
}

TEST_F(LoginViewTest, FailureKeepsNothingAndRetrySendsTheSameParametersAgain) {
  const struct {
    const char *name;
    // A string message is shown as it is. JSON null and an absent value both fall back to "登陆失败！".
    QVariant message;
    const char *alert;
  } cases[] = {
      {"with a message", QStringLiteral("密码错误"), "10101|提示|密码错误|取消,重试"},
      {"null message", jsonNull(), "10101|提示|登陆失败！|取消,重试"},
      {"no message", QVariant(), "10101|提示|登陆失败！|取消,重试"},
  };
  MyQlmrVC *tab = openMineTab();
  LoginView *panel = tab->loginView();
  // Stored once; every failing row must leave this pair in place.
  storeCredentials("old-name", "pw-old");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.setOverride("q0011", answer("1002", c.message));
    typeInto(panel->NameTextField(), "agent");
    typeInto(panel->PassTextField(), "pw-wrong");
    tap(panel->loginButton());
    ASSERT_TRUE(waitForAnswers(1));

    EXPECT_EQ(visibleAlertSummaries(), QStringList{c.alert});
    const Stored now = stored();
    EXPECT_EQ(now.userName, "old-name");
    EXPECT_EQ(now.password, "pw-old");
    // Invalid means the key is absent: a failure writes no session.
    EXPECT_FALSE(now.sessionId.isValid());
    EXPECT_FALSE(now.userId.isValid());
    EXPECT_FALSE(bussineDataService::sharedDataServicee().HasLogIn());
    EXPECT_FALSE(AppDelegate::shareMyApplication().isLogin());
    EXPECT_EQ(tab->loginSuccessView(), nullptr);
    EXPECT_TRUE(OutsideServiceLog::names().isEmpty());

    // "取消" only closes the alert.
    tapAlertButton(AlertView::visibleAlertWithTag(LoginView::kFailureAlertTag), "取消");
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_FALSE(requestRunning());
    // "取消" closes the alert without resending, so the server saw only the failed request.
    EXPECT_EQ(server.requests().size(), 1);
  }

  // "重试" sends exactly the failed parameters again, whatever the fields say now.
  server.clearRequests();
  server.setOverride("q0011", answer("1002", QStringLiteral("密码错误")));
  // The fields still hold "agent"/"pw-wrong" from the last row.
  tap(panel->loginButton());
  ASSERT_TRUE(waitForAnswers(1));
  // Changed after the failure; the retry must ignore these and resend the failed body.
  panel->NameTextField()->setText("changed");
  panel->PassTextField()->setText("pw-changed");
  // With the target cleared, the retry has to make the panel the target again, or the success
  // below would not be stored.
  bussineDataService::sharedDataServicee().setTarget(nullptr);  // the retry takes the target back
  answerSignInWith(signInReply());
  tapAlertButton(AlertView::visibleAlertWithTag(LoginView::kFailureAlertTag), "重试");
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(businessCodes(), (QStringList{"q0011", "q0011"}));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(sentBody(i).value("userCode"), "agent");
    EXPECT_EQ(sentBody(i).value("passWd"), "pw-wrong");
  }
  EXPECT_EQ(stored().sessionId, "S-77");
  // After the retried success, the tab's title label reads "我的".
  EXPECT_EQ(qobject_cast<Label *>(tab->titleBar()->viewWithTag(TitleBar::kTitleTag))->text(), "我的");
}

TEST_F(LoginViewTest, AnswersToAnotherRequestChangeNothing) {
  const struct {
    const char *name;
    devserver::ReplyOverride logoutAnswer;
  } cases[] = {
      {"a success", answer("0000", QStringLiteral("已退出登录"))},
      {"a failure", answer("1001", QStringLiteral("退出失败"))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    useFreshAppDataDir();
    server.clearRequests();
    // "q0015" is the logout business code used by usrtLogout below.
    server.setOverride("q0015", c.logoutAnswer);
    LoginView panel(QRectF(0, 0, 375, 603));
    RecordingOwner owner;
    panel.setDelegate(&owner);
    waitForKeychainAnswers();
    // Another request on the second server while the panel is still its target.
    bussineDataService &second = bussineDataService::sharedDataServicee();
    ASSERT_EQ(second.target(), &panel);
    // Sent while the panel is still the target. Neither answer may be treated as the panel's
    // sign-in, whether it succeeds or fails.
    second.usrtLogout({{"sessionId", "S-1"}});
    ASSERT_TRUE(waitForAnswers(1));

    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_TRUE(owner.pages.isEmpty());
    EXPECT_FALSE(UserDefaults::standard().contains("sessionid"));
    EXPECT_FALSE(second.HasLogIn());
    EXPECT_FALSE(AppDelegate::shareMyApplication().isLogin());
    EXPECT_TRUE(OutsideServiceLog::names().isEmpty());
  }
}

// An owner that tries the login button again while the panel is still
// handling a success, and notes what the keychain held by then.
class TappingOwner : public LoginViewDelegate {
 public:
  // Records the keychain password at the moment of success, which shows it is written before the
  // owner is told. It then calls login from inside the callback; the rows expect that call to be
  // refused.
  void loginSuccessReture(const QString &loadUrl) override {
    pages << loadUrl;
    passwordThen = Keychain::readItem("PassWord");
    if (panel != nullptr) panel->login(panel->loginButton());
  }
  // Null leaves the owner passive.
  LoginView *panel = nullptr;
  QStringList pages;
  std::optional<QString> passwordThen;
};

// Another screen that sends on the second server.
class OtherSecondServerScreen : public QObject, public HttpBackDelegate {
 public:
  // Both callbacks count, so a row can check whether this screen received the answer at all.
  void requestDidFinished(const QVariantMap &) override { ++heard; }
  void requestFailed(const QVariantMap &) override { ++heard; }
  int heard = 0;
};

TEST_F(LoginViewTest, ASignInIsOverWhenTheDispatcherIsDoneWithItHoweverItEnds) {
  enum class Outcome { Expired, Success, Unreachable };
  const struct {
    const char *name;
    Outcome outcome;
    bool takeTarget;     // another screen makes itself the target before the answer
    const char *button;  // answers the network alert
    int sent;            // sign-ins the server saw before the agent's next tap
    const char *alert;   // the dispatcher's alert left on screen
    int pages;           // successes handed to the owner
    int otherHeard;
  } cases[] = {
      {"sign-in expired", Outcome::Expired, false, "", 1, "103|提示|登录超时，请重新登录！|确定", 0, 0},
      {"success, the keychain written first", Outcome::Success, false, "", 1, "", 1, 0},
      {"another screen took the target", Outcome::Success, true, "", 1, "", 0, 1},
      {"no network, 取消", Outcome::Unreachable, false, "取消", 0, "", 0, 0},
      {"no network, 取消, another screen took the target", Outcome::Unreachable, true, "取消", 0, "", 0, 0},
      {"no network, 重试 keeps the sign-in on", Outcome::Unreachable, false, "重试", 1, "", 1, 0},
  };
  bussineDataService &second = bussineDataService::sharedDataServicee();
  // Kept so that unreachable rows can point the service back at the working server.
  const QString reachable = second.serversUrl();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    useFreshAppDataDir();
    server.clearRequests();
    if (c.outcome == Outcome::Expired) {
      server.setOverride("q0011", answer("0001", QStringLiteral("过期")));
    } else {
      answerSignInWith(signInReply());
    }
    // Only the Unreachable rows use this address, so the request ends in the dispatcher's network
    // alert.
    second.setServersUrl(c.outcome == Outcome::Unreachable ? QStringLiteral("http://127.0.0.1:1/mapp/json.do")
                                                           : reachable);
    LoginView panel(QRectF(0, 0, 375, 603));
    TappingOwner owner;
    owner.panel = &panel;
    panel.setDelegate(&owner);
    waitForKeychainAnswers();
    OtherSecondServerScreen other;
    panel.NameTextField()->setText("agent");
    panel.PassTextField()->setText("pw-typed");

    panel.login(panel.loginButton());
    // When another screen takes the target, that screen gets the answer and the owner gets no
    // page. The panel's sign-in must still end.
    if (c.takeTarget) second.setTarget(&other);
    panel.login(panel.loginButton());  // refused: the first is still with the dispatcher
    if (c.button[0] != '\0') {
      ASSERT_TRUE(QTest::qWaitFor(
          [] { return AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag) != nullptr; },
          kWaitMs));
      // Restored before the alert button is tapped, so "重试" reaches the server.
      second.setServersUrl(reachable);
      tapAlertButton(AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag), c.button);
      // Refused while the resent sign-in is on its way: it is the same sign-in.
      if (QString(c.button) == "重试") panel.login(panel.loginButton());
    }
    ASSERT_TRUE(waitForAnswers(c.sent));
    EXPECT_EQ(server.requests().size(), c.sent);
    // Only the expired row leaves an alert, and that alert comes from the dispatcher, not the
    // panel.
    EXPECT_EQ(visibleAlertSummaries(), c.alert[0] == '\0' ? QStringList() : QStringList{c.alert});
    EXPECT_EQ(owner.pages.size(), c.pages);
    if (c.pages > 0) {
      // The password was already in the keychain when the owner was called.
      EXPECT_EQ(owner.passwordThen, "pw-typed");
    }
    EXPECT_EQ(other.heard, c.otherHeard);
    qDeleteAll(AlertView::visibleAlerts());

    // Over: the agent's next tap goes out.
    answerSignInWith(signInReply());
    // In every row, including those whose answer went elsewhere or was cancelled, the sign-in has
    // ended and this tap goes out.
    panel.login(panel.loginButton());
    ASSERT_TRUE(waitForAnswers(c.sent + 1));
    EXPECT_EQ(businessCodes(), QStringList(c.sent + 1, "q0011"));
    EXPECT_EQ(sentBody(c.sent).value("userCode"), "agent");
    qDeleteAll(AlertView::visibleAlerts());
  }
  // Restored after the loop so that later tests reach the server.
  second.setServersUrl(reachable);
}

}  // namespace
