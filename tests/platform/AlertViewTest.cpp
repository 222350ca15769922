#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"

namespace {
class RecordingDelegate : public QObject, public AlertViewDelegate {
 public:
  void alertView_clickedButtonAtIndex(AlertView &alert, int index) override {
    clicked.append({alert.tag(), index});
  }
  void alertView_didDismissWithButtonIndex(AlertView &alert, int index) override {
    dismissed.append({alert.tag(), index});
    stillListedAtDismiss = AlertView::visibleAlerts().contains(&alert);
  }
  QList<QPair<int, int>> clicked;
  QList<QPair<int, int>> dismissed;
  bool stillListedAtDismiss = true;
};
}  // namespace

TEST(AlertViewTest, ButtonsAreNumberedFromTheCancelButtonAndTheDelegateHearsTheTap) {
  ApplicationWindow::shared().show();  // taps reach shown widgets only
  RecordingDelegate delegate;
  auto *alert = new AlertView("提示", "网络连接错误", &delegate, "取消", {"重试"});
  alert->setTag(101);
  alert->show();  // returns at once

  ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
  EXPECT_EQ(AlertView::visibleAlertWithTag(101), alert);
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  EXPECT_EQ(alert->numberOfButtons(), 2);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "重试");

  QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);
  EXPECT_EQ(delegate.clicked, (QList<QPair<int, int>>{{101, 1}}));
  EXPECT_EQ(delegate.dismissed, (QList<QPair<int, int>>{{101, 1}}));
  EXPECT_FALSE(delegate.stillListedAtDismiss);
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST(AlertViewTest, WithoutCancelButtonTheFirstOtherButtonIsIndexZero) {
  auto *alert = new AlertView("系统需要强制升级！", "", nullptr, "", {"确定"});
  alert->show();
  EXPECT_EQ(alert->cancelButtonIndex(), -1);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
  alert->dismissWithClickedButtonIndex(0, false);
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST(AlertViewTest, ADestroyedDelegateIsNotCalled) {
  auto *delegate = new RecordingDelegate;
  auto *alert = new AlertView("提示", "text", delegate, "确定");
  alert->show();
  delete delegate;
  alert->dismissWithClickedButtonIndex(0, false);  // must not reach the deleted delegate
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}
