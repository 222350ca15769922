#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <optional>
#include <vector>

#include "account/RegisterVC.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "tests/account/SmsCodePageTest.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/CoveringKeyboard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestHome.h"
#include "tools/TitleBar.h"

namespace {

const QString kRegisterNumber = QStringLiteral("13800138000");
const QString kRegisterTypedCode = QStringLiteral("246810");
const QString kRegisterPassword = QStringLiteral("Kv-new-2015");

class RegisterVCTest : public SmsCodePageTest {
 protected:
  RegisterVC *openPage() { return open<RegisterVC>(QStringLiteral("RegisterVC")); }

  static void fill(RegisterVC *page, const QString &number, const QString &code, const QString &password,
                   const QString &confirmation, const QString &referrer = QString()) {
    page->field(RegisterVC::kNumberTag)->setText(number);
    page->field(RegisterVC::kCodeTag)->setText(code);
    page->field(RegisterVC::kPasswordTag)->setText(password);
    page->field(RegisterVC::kConfirmTag)->setText(confirmation);
    page->field(RegisterVC::kReferrerTag)->setText(referrer);
  }

  // Asks for the code and waits for the reply.
  void askForCode(RegisterVC *page, const QString &number = kRegisterNumber) {
    page->field(RegisterVC::kNumberTag)->setText(number);
    const int before = static_cast<int>(server.requests().size());
    tap(page->codeButton());
    EXPECT_TRUE(waitForAnswers(before + 1));
  }
};

TEST_F(RegisterVCTest, FormChecksStopAtTheFirstFailingField) {
  struct Case {
    const char *name;
    QString number, code, password, confirmation;
    bool codeReplied;
    QString message;
    int focused;  // 0: no field
  };
  const QString ten = kRegisterNumber.left(10);
  const QString twelve = kRegisterNumber + QStringLiteral("0");
  const std::vector<Case> cases = {
      {"nothing typed", "", "", "", "", false, "手机号码不能为空！", RegisterVC::kNumberTag},
      {"ten characters", ten, kRegisterTypedCode, kRegisterPassword, kRegisterPassword, true, "请输入11位手机号码！",
       RegisterVC::kNumberTag},
      {"twelve characters", twelve, kRegisterTypedCode, kRegisterPassword, kRegisterPassword, true, "请输入11位手机号码！",
       RegisterVC::kNumberTag},
      {"no code", kRegisterNumber, "", kRegisterPassword, kRegisterPassword, true, "验证码不能为空！", RegisterVC::kCodeTag},
      {"no password", kRegisterNumber, kRegisterTypedCode, "", "x", true, "密码不能为空！", RegisterVC::kPasswordTag},
      {"no code asked for yet", kRegisterNumber, kRegisterTypedCode, kRegisterPassword, kRegisterPassword, false, "请先获取手机验证码", 0},
      {"empty confirmation", kRegisterNumber, kRegisterTypedCode, kRegisterPassword, "", true, "两次密码输入有误！", 0},
      {"other confirmation", kRegisterNumber, kRegisterTypedCode, kRegisterPassword, kRegisterPassword + "x", true, "两次密码输入有误！", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RegisterVC *page = openPage();
    ASSERT_NE(page, nullptr);
    fill(page, c.number, c.code, c.password, c.confirmation);
    if (c.codeReplied) {
      page->registerDict().insert("serverPhone", "10659020");
      page->registerDict().insert("serverCode", "SV-7731");
    }
    tap(page->registerButton());
    EXPECT_EQ(overlayTexts(), QStringList{c.message});
    EXPECT_EQ(focusedTag(), c.focused);
    EXPECT_TRUE(server.requests().isEmpty());
    closePages();
  }
}

TEST_F(RegisterVCTest, CodeRequestChecksOnlyTheLengthAndKeepsWhatTheReplyCarries) {
  // A wrong length sends nothing and starts no countdown.
  for (const QString &number : {kRegisterNumber.left(10), kRegisterNumber + "0"}) {
    RegisterVC *page = openPage();
    page->field(RegisterVC::kNumberTag)->setText(number);
    tap(page->codeButton());
    EXPECT_EQ(overlayTexts(), QStringList{"请输入11位手机号码！"});
    Clock::advance(1000);
    EXPECT_EQ(page->codeButton()->currentTitle(), "发送验证码");
    EXPECT_TRUE(page->codeButton()->userInteractionEnabled());
    closePages();
  }
  EXPECT_TRUE(server.requests().isEmpty());

  struct Case {
    const char *name;
    QVariantMap reply;
    QVariant serverPhone, serverCode;  // invalid: not kept
  };
  const std::vector<Case> cases = {
      {"number and code", codeReply(), "10659020", "SV-7731"},
      {"no code", {{"phoneNumber", "10659020"}}, "10659020", {}},
      {"null values", {{"phoneNumber", jsonNull()}, {"phoneCode", jsonNull()}}, {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.setOverride("c0007", answer("0000", "ok", c.reply));
    RegisterVC *page = openPage();
    // Eleven letters pass the device's test: the server judges them.
    askForCode(page, "abcdefghijk");
    ASSERT_EQ(businessCodes(), QStringList{"c0007"});
    EXPECT_EQ(sentBody(0).value("requestType"), "0");
    EXPECT_EQ(sentBody(0).value("phoneNumber"), "abcdefghijk");
    EXPECT_EQ(page->registerDict().value("serverPhone"), c.serverPhone);
    EXPECT_EQ(page->registerDict().value("serverCode"), c.serverCode);
    EXPECT_EQ(page->registerDict().value("userType"), "1");
    EXPECT_TRUE(overlayTexts().isEmpty());
    closePages();
  }
}

TEST_F(RegisterVCTest, AFailedCodeRequestShowsItsTextWhileTheCountdownRunsOn) {
  struct Case {
    const char *name;
    QVariant message;
    QString shown;
  };
  const std::vector<Case> cases = {
      {"server text", "该号码已注册", "该号码已注册"},
      {"null text", jsonNull(), "获取失败请重新获取验证码！"},
      {"no text", QVariant(), "获取失败请重新获取验证码！"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.setOverride("c0007", answer("2001", c.message));
    RegisterVC *page = openPage();
    askForCode(page);
    EXPECT_EQ(overlayTexts(), QStringList{c.shown});
    EXPECT_FALSE(page->registerDict().contains("serverCode"));
    Clock::advance(2000);
    EXPECT_EQ(page->codeButton()->currentTitle(), "57秒后重发");
    closePages();
  }
}

TEST_F(RegisterVCTest, CountdownGoesFrom59To01ThenTheButtonTakesTapsAgain) {
  server.setOverride("c0007", answer("0000", "ok", codeReply()));
  RegisterVC *page = openPage();
  Button *button = page->codeButton();
  askForCode(page);

  Clock::advance(0);  // the first firing comes at once
  EXPECT_EQ(button->currentTitle(), "59秒后重发");
  EXPECT_FALSE(button->userInteractionEnabled());
  EXPECT_EQ(button->currentTitleColor(), QColor(0x66, 0x66, 0x66));
  // Taps while it counts reach no button.
  tap(button);
  Clock::advance(1000);
  EXPECT_EQ(button->currentTitle(), "58秒后重发");
  Clock::advance(48000);
  EXPECT_EQ(button->currentTitle(), "10秒后重发");
  Clock::advance(9000);
  EXPECT_EQ(button->currentTitle(), "01秒后重发");
  EXPECT_FALSE(button->userInteractionEnabled());
  Clock::advance(1000);  // 59 seconds after the tap
  EXPECT_EQ(button->currentTitle(), "发送验证码");
  EXPECT_TRUE(button->userInteractionEnabled());
  EXPECT_EQ(button->currentTitleColor(), QColor(Qt::white));
  EXPECT_EQ(businessCodes(), QStringList{"c0007"});

  // A second code replaces the first.
  server.setOverride("c0007", answer("0000", "ok", {{"phoneNumber", "10659021"}, {"phoneCode", "SV-9902"}}));
  askForCode(page);
  EXPECT_EQ(businessCodes(), (QStringList{"c0007", "c0007"}));
  EXPECT_EQ(page->registerDict().value("serverPhone"), "10659021");
  EXPECT_EQ(page->registerDict().value("serverCode"), "SV-9902");
  Clock::advance(0);
  EXPECT_EQ(button->currentTitle(), "59秒后重发");
}

TEST_F(RegisterVCTest, LeavingThePageMidCountdownIsSafe) {
  server.setOverride("c0007", answer("0000", "ok", codeReply()));
  QPointer<RegisterVC> page = openPage();
  QPointer<Button> button = page->codeButton();
  askForCode(page);
  Clock::advance(5000);
  EXPECT_EQ(button->currentTitle(), "54秒后重发");

  tap(page->titleBar()->viewWithTag(TitleBar::kReturnTag));
  EXPECT_TRUE(QTest::qWaitFor([&] { return page.isNull() && button.isNull(); }));
  EXPECT_EQ(nav->topViewController(), home);
  // The countdown runs to its end with nobody to tell.
  Clock::advance(60000);

  // A new page starts with its own idle button.
  RegisterVC *again = openPage();
  EXPECT_EQ(again->codeButton()->currentTitle(), "发送验证码");
  EXPECT_TRUE(again->codeButton()->userInteractionEnabled());
}

TEST_F(RegisterVCTest, RegistrationSendsWhatTheAgentTypedAndStoresTheNumber) {
  struct Case {
    const char *name;
    QString referrer;
    QVariant sentReferrer;
  };
  const std::vector<Case> cases = {
      {"no referrer", "", jsonNull()},
      {"referrer", "gz_lisi", "gz_lisi"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    useFreshAppDataDir();
    Keychain::writeItem("PassWord", "kept-before");
    server.clearRequests();
    server.setOverride("c0007", answer("0000", "ok", codeReply()));
    server.setOverride("c0006", answer("0000", "注册成功", {{"userId", "10024"}}));
    LogCapture log;
    QPointer<RegisterVC> page = openPage();
    askForCode(page);
    fill(page, kRegisterNumber, kRegisterTypedCode, kRegisterPassword, kRegisterPassword, c.referrer);
    tap(page->registerButton());
    ASSERT_TRUE(waitForAnswers(2));

    ASSERT_EQ(businessCodes(), (QStringList{"c0007", "c0006"}));
    const QVariantMap sent = sentBody(1);
    EXPECT_EQ(sent.value("serverPhone"), "10659020");
    EXPECT_EQ(sent.value("serverCode"), "SV-7731");
    EXPECT_EQ(sent.value("phoneNumber"), kRegisterNumber);
    EXPECT_EQ(sent.value("identifyCode"), kRegisterTypedCode);
    EXPECT_EQ(sent.value("passWord"), kRegisterPassword);
    EXPECT_EQ(sent.value("userType"), "1");
    EXPECT_EQ(sent.value("recommendCode").typeId(), c.sentReferrer.typeId());
    EXPECT_EQ(sent.value("recommendCode"), c.sentReferrer);

    EXPECT_EQ(overlayTexts(), QStringList{"恭喜您注册成功！"});
    UserDefaults::standard().reload();  // kept on disk
    EXPECT_EQ(UserDefaults::standard().objectForKey("UserName"), kRegisterNumber);
    EXPECT_EQ(Keychain::readItem("PassWord"), "kept-before");
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }));
    EXPECT_EQ(nav->topViewController(), home);
    for (const QString &line : log.lines) {
      EXPECT_FALSE(line.contains("SV-7731")) << line.toStdString();
      EXPECT_FALSE(line.contains(kRegisterPassword)) << line.toStdString();
    }
    closePages();
  }
}

TEST_F(RegisterVCTest, AFailedRegistrationOffersToSendTheSameDictionaryAgain) {
  struct Case {
    const char *name;
    QVariant message;
    QString shown;
  };
  const std::vector<Case> cases = {
      {"server text", "推荐人不存在", "推荐人不存在"},
      {"null text", jsonNull(), "注册失败！"},
      {"no text", QVariant(), "注册失败！"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.setOverride("c0007", answer("0000", "ok", codeReply()));
    server.setOverride("c0006", answer("3001", c.message));
    RegisterVC *page = openPage();
    askForCode(page);
    fill(page, kRegisterNumber, kRegisterTypedCode, kRegisterPassword, kRegisterPassword);
    tap(page->registerButton());
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(visibleAlertSummaries(RegisterVC::kRetryAlertTag),
              QStringList{QStringLiteral("10101|提示|%1|取消,重试").arg(c.shown)});

    // Whatever the fields say now, the retry sends what was sent.
    page->field(RegisterVC::kPasswordTag)->setText("changed");
    tapAlertButton(AlertView::visibleAlertWithTag(RegisterVC::kRetryAlertTag), "重试");
    ASSERT_TRUE(waitForAnswers(3));
    EXPECT_EQ(businessCodes(), (QStringList{"c0007", "c0006", "c0006"}));
    EXPECT_EQ(sentBody(2), sentBody(1));

    tapAlertButton(AlertView::visibleAlertWithTag(RegisterVC::kRetryAlertTag), "取消");
    EXPECT_TRUE(QTest::qWaitFor([] { return visibleAlertSummaries(RegisterVC::kRetryAlertTag).isEmpty(); }));
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_FALSE(UserDefaults::standard().contains("UserName"));
    EXPECT_EQ(nav->topViewController(), page);
    closePages();
  }
}

TEST_F(RegisterVCTest, TheLowerFieldsLiftThePageNoFurtherThanAKeyboardPanelCovers) {
  struct Case {
    const char *name;
    int tag;
    std::optional<double> panel;  // none: a desktop
    double lift;
  };
  const std::vector<Case> cases = {
      {"confirmation on a desktop", RegisterVC::kConfirmTag, std::nullopt, 0},
      {"referrer on a desktop", RegisterVC::kReferrerTag, std::nullopt, 0},
      {"confirmation under a panel", RegisterVC::kConfirmTag, 216, 50},
      {"referrer under a panel", RegisterVC::kReferrerTag, 216, 150},
      {"referrer under a low panel", RegisterVC::kReferrerTag, 100, 100},
      {"number under a panel", RegisterVC::kNumberTag, 216, 0},
  };
  RegisterVC *page = openPage();
  ASSERT_NE(page, nullptr);
  const QRectF rest = page->view()->frame();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<CoveringKeyboard> keyboard;
    if (c.panel) keyboard.emplace(*c.panel);
    TextField *input = page->field(c.tag);
    ASSERT_TRUE(input->becomeFirstResponder());
    EXPECT_EQ(page->view()->frame(), rest.translated(0, -c.lift));
    ASSERT_TRUE(input->resignFirstResponder());
    EXPECT_EQ(page->view()->frame(), rest);
  }

  // A panel told after editing began lifts the page then.
  TextField *referrer = page->field(RegisterVC::kReferrerTag);
  ASSERT_TRUE(referrer->becomeFirstResponder());
  const CoveringKeyboard late(216);
  Keyboard::panelChanged();
  EXPECT_EQ(page->view()->frame(), rest.translated(0, -150));
  ASSERT_TRUE(referrer->resignFirstResponder());
  EXPECT_EQ(page->view()->frame(), rest);
}

TEST_F(RegisterVCTest, Screenshots) {
  server.setOverride("c0007", answer("0000", "ok", codeReply()));
  for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
    ApplicationWindow::setScreenSize(size);
    makeStack();
    RegisterVC *page = openPage();
    ASSERT_NE(page, nullptr);
    const double w = size.width();
    EXPECT_EQ(page->titleBar()->frame(), QRectF(0, 20, w, 44));
    const auto rowOf = [page](int tag) {
      return qobject_cast<View *>(page->field(tag)->parentWidget())->frame();
    };
    EXPECT_EQ(rowOf(RegisterVC::kNumberTag), QRectF(0, 100, w, 50));
    EXPECT_EQ(page->field(RegisterVC::kNumberTag)->frame(), QRectF(90, 10, 150, 30));
    EXPECT_EQ(page->codeButton()->frame(), QRectF(w - 85, 11, 80, 28));
    EXPECT_EQ(rowOf(RegisterVC::kConfirmTag), QRectF(0, 254, w, 50));
    EXPECT_EQ(rowOf(RegisterVC::kReferrerTag), QRectF(0, 315, w, 50));
    EXPECT_EQ(page->registerButton()->frame(), QRectF(10, 380, w - 20, 44));
    const QString name = QStringLiteral("RegisterVC-%1").arg(size.width());
    EXPECT_TRUE(windowMatchesReferencePicture(name));
    // Counting down, with the fields filled.
    askForCode(page);
    fill(page, kRegisterNumber, kRegisterTypedCode, kRegisterPassword, kRegisterPassword, "gz_lisi");
    Clock::advance(0);
    EXPECT_TRUE(windowMatchesReferencePicture(name + "-counting"));
  }
}

}  // namespace
