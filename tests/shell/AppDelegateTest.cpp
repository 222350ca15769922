#include <gtest/gtest.h>

#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "shell/AppDelegate.h"
#include "shell/ChildTabBarController.h"

TEST(AppDelegateTest, GeometryFollowsTheScreenSize) {
  struct Case {
    QSize screen;
    double contentHeight;
  };
  const std::vector<Case> cases = {{{375, 667}, 598}, {{320, 568}, 499}, {{414, 736}, 667}};
  for (const Case &c : cases) {
    ApplicationWindow::setScreenSize(c.screen);
    EXPECT_EQ(AppDelegate::sharePhoneWidth(), c.screen.width());
    EXPECT_EQ(AppDelegate::sharePhoneHeight(), c.screen.height());
    EXPECT_EQ(AppDelegate::sharePhoneBarHeight(), 20.0);
    EXPECT_EQ(AppDelegate::sharePhoneContentHeight(), c.contentHeight);
    EXPECT_EQ(AppDelegate::shareMyApplication().window()->size(), c.screen);
  }
  ApplicationWindow::setScreenSize({375, 667});
}

TEST(AppDelegateTest, FlagsStartClearAndTheTabFrameIsAbsentBeforeItIsBuilt) {
  AppDelegate &app = AppDelegate::shareMyApplication();
  EXPECT_FALSE(app.isLogin());
  EXPECT_FALSE(app.isSeleat());
  EXPECT_EQ(app.selectInteger(), 0);
  EXPECT_FALSE(app.isFailToLogin());
  EXPECT_FALSE(app.isShare());
  EXPECT_EQ(app.tabBarVC(), nullptr);
  {
    ChildTabBarController tabs;
    app.setTabBarVC(&tabs);
    EXPECT_EQ(app.tabBarVC(), &tabs);
  }
  EXPECT_EQ(app.tabBarVC(), nullptr);  // not owned, and never dangling
}

TEST(AppDelegateTest, SimpleAlertHasTheFixedTitleAndOneButton) {
  AppDelegate::shareMyApplication().showSimpleAlertView("请输入手机号");
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
  AlertView *alert = AlertView::visibleAlerts().first();
  EXPECT_EQ(alert->title(), "提示信息");
  EXPECT_EQ(alert->message(), "请输入手机号");
  EXPECT_EQ(alert->numberOfButtons(), 1);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
  EXPECT_EQ(alert->delegate(), nullptr);
  alert->dismissWithClickedButtonIndex(0, false);
}
