#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <optional>
#include <vector>

#include "account/SettingVC.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TextField.h"
#include "protocol/bussineDataService.h"
#include "tests/support/WindowOverlays.h"

namespace {

// The settings page's answer to an organisation code typed into an alert of
// tag 2377: an overlay, and no request.
class SettingJoinOrganisationAlertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgressHUD::setAnimationDurationMs(0);
    ApplicationWindow::shared().show();
  }
  void TearDown() override {
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    qDeleteAll(AlertView::visibleAlerts());
  }
};

TEST_F(SettingJoinOrganisationAlertTest, ConfirmingACodeAnswersWithAnOverlayAndSendsNothing) {
  struct Case {
    const char *name;
    std::optional<QString> typed;  // none: the alert has no text field
    const char *button;
    QStringList overlays;
  };
  const std::vector<Case> cases = {
      {"no code", QString(""), "确定", {"请先输入机构代码"}},
      {"a code", QStringLiteral("JG0001"), "确定", {"已加入机构"}},
      {"a blank is a code", QStringLiteral(" "), "确定", {"已加入机构"}},
      {"cancelled", QStringLiteral("JG0001"), "取消", {}},
      {"an alert without a field", std::nullopt, "确定", {"请先输入机构代码"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SettingVC settings;
    settings.setIsYesOrNo(QStringLiteral("YES"));
    auto *alert = new AlertView(QStringLiteral("加入机构"), QString(), &settings, QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    alert->setTag(SettingVC::kJoinOrganisationTag);
    if (c.typed) {
      alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
      alert->textFieldAtIndex(0)->setText(*c.typed);
    }
    alert->show();
    for (int i = 0; i < alert->numberOfButtons(); ++i) {
      if (alert->buttonTitleAtIndex(i) == c.button)
        QTest::mouseClick(alert->buttonAtIndex(i), Qt::LeftButton);
    }

    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(windowOverlayTexts(), c.overlays);
    EXPECT_FALSE(windowRequestRunning());
    for (bussineDataService *service :
         {&bussineDataService::sharedDataService(), &bussineDataService::sharedDataServicee()}) {
      EXPECT_NE(service->target(), &settings);
    }
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
  }
}

}  // namespace
