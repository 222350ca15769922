#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <vector>

#include "account/GetBackPassWordVC.h"
#include "platform/Clock.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "tests/account/SmsCodePageTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tools/TitleBar.h"

namespace {

const QString kNumber = QStringLiteral("13800138000");
const QString kTypedCode = QStringLiteral("246810");
const QString kNewPassword = QStringLiteral("Kv-reset-88");

class GetBackPassWordVCTest : public SmsCodePageTest {
 protected:
  GetBackPassWordVC *openPage() { return open<GetBackPassWordVC>(QStringLiteral("GetBackPassWordVC")); }

  static void fill(GetBackPassWordVC *page, const QString &number, const QString &code,
                   const QString &password) {
    page->field(GetBackPassWordVC::kNumberTag)->setText(number);
    page->field(GetBackPassWordVC::kCodeTag)->setText(code);
    page->field(GetBackPassWordVC::kNewPasswordTag)->setText(password);
  }

  void askForCode(GetBackPassWordVC *page) {
    page->field(GetBackPassWordVC::kNumberTag)->setText(kNumber);
    const int before = static_cast<int>(server.requests().size());
    tap(page->codeButton());
    EXPECT_TRUE(waitForAnswers(before + 1));
  }

  // Asks for the code, fills the form and submits.
  void submit(GetBackPassWordVC *page) {
    server.setOverride("c0007", answer("0000", "ok", codeReply()));
    askForCode(page);
    fill(page, kNumber, kTypedCode, kNewPassword);
    tap(page->submitButton());
    EXPECT_TRUE(waitForAnswers(2));
  }
};

TEST_F(GetBackPassWordVCTest, FormChecksStopAtTheFirstFailingField) {
  struct Case {
    const char *name;
    QString number, code, password;
    bool codeReplied;
    QString message;
    int focused;  // 0: no field
  };
  const std::vector<Case> cases = {
      {"nothing typed", "", "", "", false, "手机号码不能为空！", GetBackPassWordVC::kNumberTag},
      {"ten characters", kNumber.left(10), kTypedCode, kNewPassword, true, "请输入11位手机号码！",
       GetBackPassWordVC::kNumberTag},
      {"twelve characters", kNumber + "0", kTypedCode, kNewPassword, true, "请输入11位手机号码！",
       GetBackPassWordVC::kNumberTag},
      {"no code", kNumber, "", kNewPassword, true, "验证码不能为空！", GetBackPassWordVC::kCodeTag},
      {"no new password", kNumber, kTypedCode, "", true, "新密码不能为空！",
       GetBackPassWordVC::kNewPasswordTag},
      {"no code asked for yet", kNumber, kTypedCode, kNewPassword, false, "请先获取手机验证码", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    GetBackPassWordVC *page = openPage();
    ASSERT_NE(page, nullptr);
    fill(page, c.number, c.code, c.password);
    if (c.codeReplied) {
      page->getBackPassWordDict().insert("serverPhone", "10659020");
      page->getBackPassWordDict().insert("serverCode", "SV-7731");
    }
    tap(page->submitButton());
    EXPECT_EQ(overlayTexts(), QStringList{c.message});
    EXPECT_EQ(focusedTag(), c.focused);
    EXPECT_TRUE(server.requests().isEmpty());
    closePages();
  }
}

TEST_F(GetBackPassWordVCTest, CodeRequestAsksForARecoveryCodeAndCountsDown) {
  GetBackPassWordVC *page = openPage();
  page->field(GetBackPassWordVC::kNumberTag)->setText(kNumber.left(10));
  tap(page->codeButton());
  EXPECT_EQ(overlayTexts(), QStringList{"请输入11位手机号码！"});
  EXPECT_TRUE(server.requests().isEmpty());
  closePages();

  struct Case {
    const char *name;
    devserver::ReplyOverride reply;
    QStringList shown;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"code sent", answer("0000", "ok", codeReply()), {}, true},
      {"server text", answer("2002", "该号码未注册"), {"该号码未注册"}, false},
      {"null text", answer("2002", jsonNull()), {"获取失败请重新获取验证码！"}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.setOverride("c0007", c.reply);
    page = openPage();
    askForCode(page);
    ASSERT_EQ(businessCodes(), QStringList{"c0007"});
    EXPECT_EQ(sentBody(0).value("requestType"), "1");
    EXPECT_EQ(sentBody(0).value("phoneNumber"), kNumber);
    EXPECT_EQ(overlayTexts(), c.shown);
    EXPECT_EQ(page->getBackPassWordDict().value("serverPhone"), c.kept ? QVariant("10659020") : QVariant());
    EXPECT_EQ(page->getBackPassWordDict().value("serverCode"), c.kept ? QVariant("SV-7731") : QVariant());
    Clock::advance(0);
    EXPECT_EQ(page->codeButton()->currentTitle(), "59秒后重发");
    EXPECT_FALSE(page->codeButton()->userInteractionEnabled());
    Clock::advance(59000);
    EXPECT_EQ(page->codeButton()->currentTitle(), "发送验证码");
    EXPECT_TRUE(page->codeButton()->userInteractionEnabled());
    closePages();
  }
}

TEST_F(GetBackPassWordVCTest, ARecoverySendsTheNewPasswordAndClosesWithoutStoringIt) {
  UserDefaults::standard().setObject("gz_zhangxm", "UserName");
  Keychain::writeItem("PassWord", "kept-before");
  server.setOverride("qm0037", answer("0000", "密码已重置", {{"result", "ok"}}));
  LogCapture log;
  QPointer<GetBackPassWordVC> page = openPage();
  submit(page);

  ASSERT_EQ(businessCodes(), (QStringList{"c0007", "qm0037"}));
  const QVariantMap sent = sentBody(1);
  EXPECT_EQ(sent.value("phoneNumber"), kNumber);
  EXPECT_EQ(sent.value("passWord"), kNewPassword);
  EXPECT_EQ(sent.value("serverPhone"), "10659020");
  EXPECT_EQ(sent.value("serverCode"), "SV-7731");
  EXPECT_EQ(sent.value("identifyCode"), kTypedCode);
  EXPECT_EQ(overlayTexts(), QStringList{"修改密码成功！"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }));
  EXPECT_EQ(nav->topViewController(), home);
  // The login panel's stored account and password stay as they were.
  EXPECT_EQ(UserDefaults::standard().objectForKey("UserName"), "gz_zhangxm");
  EXPECT_EQ(Keychain::readItem("PassWord"), "kept-before");
  for (const QString &line : log.lines) {
    EXPECT_FALSE(line.contains("SV-7731")) << line.toStdString();
    EXPECT_FALSE(line.contains(kNewPassword)) << line.toStdString();
  }
}

TEST_F(GetBackPassWordVCTest, AFailedRecoveryShowsTheServersTextOnlyAndStays) {
  struct Case {
    const char *name;
    QVariant message;
    QString shown;
  };
  const std::vector<Case> cases = {
      {"server text", "验证码错误", "验证码错误"},
      {"null text: no text of the page's own", jsonNull(), ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.setOverride("qm0037", answer("1002", c.message));
    GetBackPassWordVC *page = openPage();
    submit(page);
    ASSERT_EQ(businessCodes(), (QStringList{"c0007", "qm0037"}));
    EXPECT_EQ(overlayTexts(), QStringList{c.shown});
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(nav->topViewController(), page);
    closePages();
  }
}

TEST_F(GetBackPassWordVCTest, Screenshots) {
  for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
    ApplicationWindow::setScreenSize(size);
    makeStack();
    GetBackPassWordVC *page = openPage();
    ASSERT_NE(page, nullptr);
    const double w = size.width();
    EXPECT_EQ(page->titleBar()->frame(), QRectF(0, 20, w, 44));
    const auto rowOf = [page](int tag) {
      return qobject_cast<View *>(page->field(tag)->parentWidget())->frame();
    };
    EXPECT_EQ(rowOf(GetBackPassWordVC::kNumberTag), QRectF(0, 110, w, 50));
    EXPECT_EQ(page->field(GetBackPassWordVC::kNumberTag)->frame(), QRectF(80, 10, 150, 30));
    EXPECT_EQ(page->codeButton()->frame(), QRectF(w - 85, 11, 80, 28));
    EXPECT_EQ(rowOf(GetBackPassWordVC::kCodeTag), QRectF(0, 161, w, 50));
    EXPECT_EQ(rowOf(GetBackPassWordVC::kNewPasswordTag), QRectF(0, 235, w, 50));
    EXPECT_EQ(page->submitButton()->frame(), QRectF(10, 300, w - 20, 44));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("GetBackPassWordVC-%1").arg(size.width())));
  }
}

}  // namespace
