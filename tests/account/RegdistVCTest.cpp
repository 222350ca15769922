/*
 * Drives the RegdistVC registration page through the SmsCodePageTest fixture: each test opens the
 * page, fills or types into its fields, taps its buttons and then inspects what reached the test
 * server (business codes and request bodies), the overlay texts, alerts, button titles and stored
 * defaults. Time only moves through Clock::advance, so countdown steps are exact. The server keeps
 * its requests and overrides across cases, so every case loop clears them and closes its pages
 * before the next case starts.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <optional>
#include <vector>

#include "account/RegdistVC.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "tests/account/SmsCodePageTest.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestHome.h"
#include "tools/TitleBar.h"

namespace {

// A number the stand-in has not registered yet; its book answers a code
// request with this number and takes "246810" as the code it sent.
const QString kRegdistNumber = QStringLiteral("13900005555");
// A second 11-digit number; a code request for it is answered with this same number.
const QString kOtherNumber = QStringLiteral("13900006666");
// The code the server accepts for a registration after a code request.
const QString kSentCode = QStringLiteral("246810");
const QString kRegdistPassword = QStringLiteral("Kv-old-2015");

class RegdistVCTest : public SmsCodePageTest {
 protected:
  // open<> comes from the base fixture; callers that need the page assert it is non-null.
  RegdistVC *openPage() { return open<RegdistVC>(QStringLiteral("RegdistVC")); }

  // Sets all five fields at once; the referrer defaults to empty, which the registration sends as
  // an empty text.
  static void fill(RegdistVC *page, const QString &number, const QString &code, const QString &password,
                   const QString &confirmation, const QString &referrer = QString()) {
    page->phoneNum()->setText(number);
    page->checkNum()->setText(code);
    page->secreatNum()->setText(password);
    page->sureSecreatNum()->setText(confirmation);
    page->people()->setText(referrer);
  }

  // Asks for a code for the number and waits for the reply.
  void askForCode(RegdistVC *page, const QString &number = kRegdistNumber) {
    page->phoneNum()->setText(number);
    // Counting from the current total lets the wait target exactly one more answer, even after
    // earlier requests in the same case.
    const int before = static_cast<int>(server.requests().size());
    tap(page->checkBtn());
    EXPECT_TRUE(waitForAnswers(before + 1));
  }

  // Types into the password field as the agent does, key by key.
  static void typePassword(RegdistVC *page, const QString &text) {
    TextField *field = page->secreatNum();
    // Focus comes first so the key clicks reach the field as the agent's typing would, which is
    // what drives the per-edit strength label.
    field->becomeFirstResponder();
    QTest::keyClicks(field->lineEdit(), text);
  }

  static QString strengthText(RegdistVC *page) { return page->displayPasswordStrength()->text(); }
  static QColor strengthColor(RegdistVC *page) { return page->displayPasswordStrength()->backgroundColor(); }
};

// Checks run in a fixed order and the first failure alone is shown; "no password" proves it: its
// number "1390" would fail the length check, yet the password message appears, so password checks
// come before the number check.
TEST_F(RegdistVCTest, RegistrationChecksStopAtTheFirstFailure) {
  struct Case {
    const char *name;
    QString number, code, password, confirmation;
    QString askedFor;  // the number a code was asked for first; empty: none
    QString shown;     // empty: the registration goes out
  };
  // Lengths 5, 6, 20 and 21 sit on both sides of the 6-20 password limit.
  const QString five = QStringLiteral("Ab1!x");
  const QString six = QStringLiteral("Ab1!xy");
  const QString twenty = QString(20, QLatin1Char('k'));
  const QString twentyOne = QString(21, QLatin1Char('k'));
  const std::vector<Case> cases = {
      {"nothing typed", "", "", "", "", "", "请输入手机号码！"},
      {"no code", kRegdistNumber, "", "", "", kRegdistNumber, "请输入验证码！"},
      {"no password", "1390", kSentCode, "", "x", kRegdistNumber, "请输入密码！"},
      {"five characters", "1390", kSentCode, five, five, kRegdistNumber, "密码6-20位之间"},
      {"twenty-one characters", kRegdistNumber, kSentCode, twentyOne, twentyOne, kRegdistNumber, "密码6-20位之间"},
      {"no confirmation", "1390", kSentCode, six, "", kRegdistNumber, "请输入确认密码！"},
      {"other confirmation", "1390", kSentCode, six, six + "x", kRegdistNumber, "确认密码输入有误！"},
      {"ten digits", kRegdistNumber.left(10), kSentCode, six, six, kRegdistNumber, "请输入有效的手机号！"},
      {"twelve digits", kRegdistNumber + "0", kSentCode, six, six, kRegdistNumber, "请输入有效的手机号！"},
      {"no code asked for", kRegdistNumber, kSentCode, six, six, "", "输入的手机验证码无效！"},
      {"number changed after the reply", kOtherNumber, kSentCode, six, six, kRegdistNumber,
       "输入的手机验证码无效！"},
      {"six characters", kRegdistNumber, kSentCode, six, six, kRegdistNumber, ""},
      {"twenty characters", kRegdistNumber, kSentCode, twenty, twenty, kRegdistNumber, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so businessCodes sees only this case's traffic.
    server.clearRequests();
    RegdistVC *page = openPage();
    ASSERT_NE(page, nullptr);
    if (!c.askedFor.isEmpty()) askForCode(page, c.askedFor);
    fill(page, c.number, c.code, c.password, c.confirmation);
    // The registration stays open, so every case meets the same server.
    server.setOverride("c0006", answer("2003", "该手机号码已注册"));
    tap(page->registButton());
    // A case that asked for a code first expects that c0007 request ahead of anything else.
    const QStringList asked = c.askedFor.isEmpty() ? QStringList() : QStringList{"c0007"};
    if (c.shown.isEmpty()) {
      // A passing case needs the code request, if any, plus the registration.
      ASSERT_TRUE(waitForAnswers(static_cast<int>(asked.size()) + 1));
      EXPECT_EQ(businessCodes(), asked + QStringList{"c0006"});
      // The registration body follows the code request, so its index equals the count of earlier
      // requests; the 20-character password goes out unchanged.
      EXPECT_EQ(sentBody(static_cast<int>(asked.size())).value("passWord"), c.password);
    } else {
      // A rejected case shows exactly one overlay and sends nothing after the code request.
      EXPECT_EQ(overlayTexts(), QStringList{c.shown});
      EXPECT_EQ(businessCodes(), asked);
    }
    server.clearOverrides();
    // The failing registration answer in the passing cases raises the retry alert, which is
    // removed here so the next case starts with none.
    qDeleteAll(AlertView::visibleAlerts());
    closePages();
  }
}

TEST_F(RegdistVCTest, CodeButtonSendsTheNumberAloneAndKeepsTheNumberOfTheReply) {
  // A wrong length sends nothing and starts no countdown.
  for (const QString &number : {kRegdistNumber.left(10), kRegdistNumber + "0"}) {
    RegdistVC *page = openPage();
    page->phoneNum()->setText(number);
    tap(page->checkBtn());
    EXPECT_EQ(overlayTexts(), QStringList{"请输入11位手机号码！"});
    Clock::advance(1000);
    EXPECT_EQ(page->checkBtn()->currentTitle(), "免费获取短信验证码");
    EXPECT_TRUE(page->checkBtn()->userInteractionEnabled());
    closePages();
  }
  // Neither wrong length reached the server.
  EXPECT_TRUE(server.requests().isEmpty());

  struct Case {
    const char *name;
    QVariantMap reply;
    // The number the page keeps from the reply; empty when the reply's number is null or missing.
    std::optional<QString> kept;
  };
  const std::vector<Case> cases = {
      {"the number", {{"phoneNumber", "10659020"}, {"phoneCode", "SV-7731"}}, "10659020"},
      {"a null number", {{"phoneNumber", jsonNull()}, {"phoneCode", "SV-7731"}}, std::nullopt},
      {"no number", {{"phoneCode", "SV-7731"}}, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    RegdistVC *page = openPage();
    askForCode(page, kOtherNumber);  // the stand-in's book answers with this number
    EXPECT_EQ(page->phoneNumber(), kOtherNumber);
    // A later reply replaces it.
    server.setOverride("c0007", answer("0000", "ok", c.reply));
    askForCode(page);
    ASSERT_EQ(businessCodes(), (QStringList{"c0007", "c0007"}));
    const QVariantMap sent = sentBody(1);
    EXPECT_EQ(sent.value("phoneNumber"), kRegdistNumber);
    // The page does not fill requestType, so it goes out as JSON null.
    EXPECT_EQ(sent.value("requestType").typeId(), QMetaType::Nullptr);
    EXPECT_EQ(page->phoneRequ(), (QVariantMap{{"phoneNumber", kRegdistNumber}}));
    // A later reply replaces the earlier number even when it carries none, leaving nullopt rather
    // than the earlier kOtherNumber.
    EXPECT_EQ(page->phoneNumber(), c.kept);
    EXPECT_TRUE(overlayTexts().isEmpty());
    server.clearOverrides();
    closePages();
  }
}

TEST_F(RegdistVCTest, AFailedCodeRequestShowsItsTextWhileTheCountdownRunsOn) {
  struct Case {
    const char *name;
    QVariant message;
    QString shown;
  };
  const std::vector<Case> cases = {
      {"server text", "该手机号码已注册", "该手机号码已注册"},
      {"null text", jsonNull(), "获取失败请重新获取验证码！"},
      {"no text", QVariant(), "获取失败请重新获取验证码！"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.setOverride("c0007", answer("2003", c.message));
    RegdistVC *page = openPage();
    askForCode(page);
    EXPECT_EQ(overlayTexts(), QStringList{c.shown});
    // A failed reply stores no number.
    EXPECT_EQ(page->phoneNumber(), std::nullopt);
    Clock::advance(2000);
    // The countdown fires at once with 59, then at 1000 and 2000 ms, so it reads 57 despite the
    // failure.
    EXPECT_EQ(page->checkBtn()->currentTitle(), "57秒后重新发送");
    closePages();
  }
}

TEST_F(RegdistVCTest, CountdownGoesFrom59To01ThenTheButtonTakesTapsAgain) {
  RegdistVC *page = openPage();
  Button *button = page->checkBtn();
  askForCode(page);

  Clock::advance(0);  // the first firing comes at once
  EXPECT_EQ(button->currentTitle(), "59秒后重新发送");
  EXPECT_FALSE(button->userInteractionEnabled());
  // Taps while it counts reach no button.
  tap(button);
  Clock::advance(1000);
  EXPECT_EQ(button->currentTitle(), "58秒后重新发送");
  // 58 less 48 seconds leaves 10.
  Clock::advance(48000);
  EXPECT_EQ(button->currentTitle(), "10秒后重新发送");
  Clock::advance(9000);
  // Ten less nine gives 1, shown with two digits.
  EXPECT_EQ(button->currentTitle(), "01秒后重新发送");
  EXPECT_FALSE(button->userInteractionEnabled());
  Clock::advance(1000);  // 59 seconds after the tap
  EXPECT_EQ(button->currentTitle(), "免费获取短信验证码");
  EXPECT_TRUE(button->userInteractionEnabled());
  // White on the plain orange all the way.
  EXPECT_EQ(button->currentTitleColor(), QColor(Qt::white));
  EXPECT_EQ(button->backgroundColor(), QColor(255, 127, 0));
  EXPECT_TRUE(button->currentBackgroundImage().isNull());
  EXPECT_EQ(businessCodes(), QStringList{"c0007"});

  // After the reset a new request restarts the count at 59.
  askForCode(page);
  Clock::advance(0);
  EXPECT_EQ(button->currentTitle(), "59秒后重新发送");
  EXPECT_EQ(businessCodes(), (QStringList{"c0007", "c0007"}));
}

TEST_F(RegdistVCTest, LeavingThePageMidCountdownIsSafe) {
  // QPointer turns null when the page is deleted, so its destruction can be observed.
  QPointer<RegdistVC> page = openPage();
  QPointer<Button> button = page->checkBtn();
  askForCode(page);
  Clock::advance(5000);
  // The first firing showed 59; five seconds later it reads 54.
  EXPECT_EQ(button->currentTitle(), "54秒后重新发送");

  tap(page->titleBar()->viewWithTag(TitleBar::kReturnTag));
  // Both the page and its button must be gone, not just hidden.
  EXPECT_TRUE(QTest::qWaitFor([&] { return page.isNull() && button.isNull(); }));
  EXPECT_EQ(nav->topViewController(), home);
  // The countdown runs to its end with nobody to tell.
  Clock::advance(60000);

  // A new page starts with a fresh button; nothing from the earlier countdown carries over.
  RegdistVC *again = openPage();
  EXPECT_EQ(again->checkBtn()->currentTitle(), "免费获取短信验证码");
  EXPECT_TRUE(again->checkBtn()->userInteractionEnabled());
}

TEST_F(RegdistVCTest, StrengthFollowsEveryEditOfThePassword) {
  struct Case {
    const char *name;
    QString typed;
    int erased;  // backspaces after typing
    QString shown;
    QColor background;
  };
  // The middle strength's background.
  const QColor yellow(229, 226, 3);
  const std::vector<Case> cases = {
      {"emptied again", "ab", 2, "密码强度：弱", Qt::red},
      {"six characters with an upper-case letter", "Abcdef", 0, "密码强度：弱", Qt::red},
      {"seven lower-case characters", "abcdefg", 0, "密码强度：弱", Qt::red},
      {"seven with an upper-case letter", "Abcdefg", 0, "密码强度：中", yellow},
      {"twelve with everything", "Abcdefgh12!x", 0, "密码强度：中", yellow},
      {"thirteen with everything", "Abcdefgh123!x", 0, "密码强度：高", Qt::green},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RegdistVC *page = openPage();
    // No strength is shown before any edit.
    EXPECT_TRUE(strengthText(page).isEmpty());
    typePassword(page, c.typed);
    for (int i = 0; i < c.erased; ++i) QTest::keyClick(page->secreatNum()->lineEdit(), Qt::Key_Backspace);
    // Confirms the backspaces really removed characters before the label is read.
    EXPECT_EQ(page->secreatNum()->text(), c.typed.left(c.typed.size() - c.erased));
    EXPECT_EQ(strengthText(page), c.shown);
    EXPECT_EQ(strengthColor(page), c.background);
    closePages();
  }
}

TEST_F(RegdistVCTest, RegistrationWithTheSentCodeStoresTheNumberThatRegistered) {
  // A fresh data directory starts UserDefaults with no UserName.
  useFreshAppDataDir();
  LogCapture log;
  QPointer<RegdistVC> page = openPage();
  askForCode(page);
  // The token the code reply carried, taken from the shared data service so the log check can look
  // for it.
  const QString token =
      bussineDataService::sharedDataService().rspInfo().toMap().value("phoneCode").toString();
  ASSERT_FALSE(token.isEmpty());
  fill(page, kRegdistNumber, kSentCode, kRegdistPassword, kRegdistPassword);
  // The registration waits at the server while the agent edits the number.
  devserver::ReplyOverride held;
  // A held override keeps the registration answer pending until releaseHeld.
  held.held = true;
  server.setOverride("c0006", held);
  tap(page->registButton());
  // Waits for both the code request and the registration before editing, so the edit happens after
  // sending.
  ASSERT_TRUE(server.waitForRequests(2, kWaitMs));
  // Changing the number while the answer is pending shows that the stored UserName comes from what
  // was sent, not from the field.
  page->phoneNum()->setText(kOtherNumber);
  server.releaseHeld();
  ASSERT_TRUE(waitForAnswers(2));

  ASSERT_EQ(businessCodes(), (QStringList{"c0007", "c0006"}));
  const QVariantMap sent = sentBody(1);
  EXPECT_EQ(sent.value("phoneNumber"), kRegdistNumber);
  EXPECT_EQ(sent.value("identifyCode"), kSentCode);
  EXPECT_EQ(sent.value("passWord"), kRegdistPassword);
  // The page sends the user type as the text "1".
  EXPECT_EQ(sent.value("userType"), "1");
  // An empty referrer goes as an empty text; what the page does not pass, as JSON null.
  EXPECT_EQ(sent.value("recommendCode").typeId(), QMetaType::QString);
  EXPECT_EQ(sent.value("recommendCode"), "");
  EXPECT_EQ(sent.value("serverPhone").typeId(), QMetaType::Nullptr);
  EXPECT_EQ(sent.value("serverCode").typeId(), QMetaType::Nullptr);

  EXPECT_EQ(overlayTexts(), QStringList{"恭喜您注册成功！"});
  UserDefaults::standard().reload();  // kept on disk
  EXPECT_EQ(UserDefaults::standard().objectForKey("UserName"), kRegdistNumber);
  // A successful registration closes the page and returns to home.
  EXPECT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }));
  EXPECT_EQ(nav->topViewController(), home);

  // The code's token, the typed code and the password stay out of the log.
  EXPECT_FALSE(log.lines.isEmpty());
  for (const QString &line : log.lines) {
    EXPECT_FALSE(line.contains(kSentCode)) << line.toStdString();
    EXPECT_FALSE(line.contains(kRegdistPassword)) << line.toStdString();
    EXPECT_FALSE(line.contains(token)) << line.toStdString();
  }
}

TEST_F(RegdistVCTest, AFailedRegistrationOffersToSendTheSameParametersAgain) {
  struct Case {
    const char *name;
    std::optional<devserver::ReplyOverride> reply;  // none: the stand-in's book judges the code
    QString shown;
  };
  const std::vector<Case> cases = {
      {"a wrong code", std::nullopt, "验证码错误"},
      {"null text", answer("3001", jsonNull()), "注册失败！"},
      {"no text", answer("3001", QVariant()), "注册失败！"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    useFreshAppDataDir();
    server.clearRequests();
    RegdistVC *page = openPage();
    askForCode(page);
    if (c.reply) server.setOverride("c0006", *c.reply);
    // "111111" is not the sent code, so the registration fails; the referrer is filled to check it
    // is sent.
    fill(page, kRegdistNumber, "111111", kRegdistPassword, kRegdistPassword, "gz_lisi");
    tap(page->registButton());
    ASSERT_TRUE(waitForAnswers(2));
    // The summary format comes from visibleAlertSummaries; it carries the failure text and two
    // buttons, cancel and retry.
    EXPECT_EQ(visibleAlertSummaries(RegdistVC::kRetryAlertTag),
              QStringList{QStringLiteral("10101|提示|%1|取消,重试").arg(c.shown)});
    EXPECT_EQ(sentBody(1).value("recommendCode"), "gz_lisi");

    // Whatever the fields say now, the retry sends what was sent.
    fill(page, kOtherNumber, kSentCode, "changed", "changed");
    tapAlertButton(AlertView::visibleAlertWithTag(RegdistVC::kRetryAlertTag), "重试");
    ASSERT_TRUE(waitForAnswers(3));
    EXPECT_EQ(businessCodes(), (QStringList{"c0007", "c0006", "c0006"}));
    // The retry body matches the first one field by field.
    EXPECT_EQ(sentBody(2), sentBody(1));

    // The retry failed too, so another retry alert is up; cancelling it sends nothing more.
    tapAlertButton(AlertView::visibleAlertWithTag(RegdistVC::kRetryAlertTag), "取消");
    EXPECT_TRUE(QTest::qWaitFor([] { return visibleAlertSummaries(RegdistVC::kRetryAlertTag).isEmpty(); }));
    EXPECT_EQ(server.requests().size(), 3);
    // No failed attempt stores a UserName.
    EXPECT_FALSE(UserDefaults::standard().contains("UserName"));
    EXPECT_EQ(nav->topViewController(), page);
    server.clearOverrides();
    closePages();
  }
}

TEST_F(RegdistVCTest, ATapOnThePageOrTheReturnKeyEndsEditing) {
  RegdistVC *page = openPage();
  for (TextField *field :
       {page->phoneNum(), page->checkNum(), page->secreatNum(), page->sureSecreatNum(), page->people()}) {
    SCOPED_TRACE(field->placeholder().toStdString());
    field->becomeFirstResponder();
    EXPECT_TRUE(field->isEditing());
    // y 340 lies below the referrer row, which spans 269 to 318, so the tap hits the page rather
    // than a field.
    tapIn(page->scrollView(), QPointF(page->scrollView()->width() / 2, 340));
    EXPECT_FALSE(field->isEditing());

    field->becomeFirstResponder();
    // The return key alone also ends editing.
    field->pressReturn();
    EXPECT_FALSE(field->isEditing());
  }
}

TEST_F(RegdistVCTest, Screenshots) {
  for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
    ApplicationWindow::setScreenSize(size);
    // The stack is rebuilt after the size change so the page lays out for the new screen.
    makeStack();
    RegdistVC *page = openPage();
    ASSERT_NE(page, nullptr);
    const double w = size.width(), h = size.height();
    // The title bar sits 20 points down and is 44 high, so the scroll view begins at 64.
    EXPECT_EQ(page->titleBar()->frame(), QRectF(0, 20, w, 44));
    EXPECT_EQ(page->scrollView()->frame(), QRectF(0, 64, w, h - 60));
    EXPECT_EQ(qobject_cast<View *>(page->phoneNum()->parentWidget())->frame(), QRectF(0, 20, w, 49));
    EXPECT_EQ(page->phoneNum()->frame(), QRectF(10, 10, w - 20, 29));
    // The code button and strength label share the row at y 78; at width 320 they span 10-140 and
    // 160-290.
    EXPECT_EQ(page->checkBtn()->frame(), QRectF(10, 78, w / 2 - 30, 29));
    EXPECT_EQ(page->displayPasswordStrength()->frame(), QRectF(w / 2, 78, w / 2 - 30, 29));
    EXPECT_EQ(qobject_cast<View *>(page->people()->parentWidget())->frame(), QRectF(0, 269, w, 49));
    // The register row is pinned 120 points above the bottom; at height 568 it starts at 448.
    EXPECT_EQ(qobject_cast<View *>(page->registButton()->parentWidget())->frame(), QRectF(0, h - 120, w, 60));
    EXPECT_EQ(page->registButton()->frame(), QRectF(30, 10, w - 60, 33));
    const QString name = QStringLiteral("RegdistVC-%1").arg(size.width());
    EXPECT_TRUE(windowMatchesReferencePicture(name));
    // Counting down, with the fields filled and the strength shown.
    askForCode(page);
    // The password is left empty here and typed next, so the strength label appears as it does for
    // the agent.
    fill(page, kRegdistNumber, kSentCode, QString(), kRegdistPassword, "gz_lisi");
    typePassword(page, kRegdistPassword);
    // Ending editing keeps the cursor out of the picture.
    page->secreatNum()->resignFirstResponder();
    // Fires the first countdown step so the button reads 59 in the picture.
    Clock::advance(0);
    EXPECT_TRUE(windowMatchesReferencePicture(name + "-counting"));
  }
}

}  // namespace
