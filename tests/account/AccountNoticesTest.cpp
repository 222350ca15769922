#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "account/GetBackPassWordVC.h"
#include "account/MyQlmrVC.h"
#include "account/RegisterVC.h"
#include "account/SettingVC.h"
#include "account/ZorvikLogin.h"
#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ProgressHUD.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/WindowOverlays.h"

namespace {

// The notices and overlays of the account screens that their own paths do
// not show, called as any caller would.
class AccountNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::setVirtual(true);
    ProgressHUD::setAnimationDurationMs(0);
    ApplicationWindow::shared().show();
  }
  void TearDown() override {
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    qDeleteAll(AlertView::visibleAlerts());
    Clock::setVirtual(false);
  }
};

struct TappedButtons : AlertViewDelegate {
  QList<int> indices;
  void alertView_clickedButtonAtIndex(AlertView &, int buttonIndex) override { indices << buttonIndex; }
};

TEST_F(AccountNoticesTest, TheSimpleNoticeIsTitledWithOneOkButtonAndNoListener) {
  struct Case {
    const char *name;
    std::function<void(const QString &)> show;
  };
  RegisterVC registration;
  GetBackPassWordVC recovery;
  SettingVC settings;
  MyQlmrVC mine;
  const std::vector<Case> cases = {
      {"registration", [&](const QString &text) { registration.showSimpleAlertView(text); }},
      {"password recovery", [&](const QString &text) { recovery.showSimpleAlertView(text); }},
      {"settings", [&](const QString &text) { settings.showSimpleAlertView(text); }},
      {"mine tab", [&](const QString &text) { mine.showSimpleAlertView(text); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    c.show(QStringLiteral("注册成功"));
    ASSERT_EQ(visibleAlertSummaries(), QStringList{"0|提示信息|注册成功|确定"});
    AlertView *alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->delegate(), nullptr);
    QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }));
  }
}

TEST_F(AccountNoticesTest, TheFormPagesAlertCarriesItsTagButtonsAndListener) {
  RegisterVC registration;
  GetBackPassWordVC recovery;
  for (SmsCodeFormVC *page : std::vector<SmsCodeFormVC *>{&registration, &recovery}) {
    SCOPED_TRACE(page->metaObject()->className());
    TappedButtons listener;
    page->showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
        QStringLiteral("提示"), QStringLiteral("是否重试"), &listener, 10101, QStringLiteral("取消"),
        {QStringLiteral("重试"), QStringLiteral("稍后")});
    ASSERT_EQ(visibleAlertSummaries(), QStringList{"10101|提示|是否重试|取消,重试,稍后"});
    AlertView *alert = AlertView::visibleAlerts().first();
    QTest::mouseClick(alert->buttonAtIndex(2), Qt::LeftButton);
    EXPECT_EQ(listener.indices, QList<int>{2});
    EXPECT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }));
  }
}

TEST_F(AccountNoticesTest, TheKeyModeSignInsOverlayStaysOneSecond) {
  ZorvikLogin login;
  login.ShowProgressHUDwithMessage(QStringLiteral("请稍候"));
  EXPECT_EQ(windowOverlayTexts(), QStringList{"请稍候"});
  EXPECT_FALSE(windowRequestRunning());
  Clock::advance(999);
  EXPECT_EQ(windowOverlayTexts(), QStringList{"请稍候"});
  Clock::advance(1);
  EXPECT_TRUE(QTest::qWaitFor([] { return windowOverlayTexts().isEmpty(); }));
}

}  // namespace
