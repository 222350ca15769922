/*
 * Tests AlertView. Buttons are numbered from the cancel button, or from the first other button
 * when the cancel title is empty. A tap reaches the delegate as a click and then a dismiss, and
 * the alert is off visibleAlerts before the dismiss callback. The tests also cover a delegate
 * deleted before dismissal and the plain-text-input style with its single field. RecordingDelegate
 * logs each callback as a (tag, index) pair, so each test compares whole lists of calls.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/TextField.h"
#include "tests/support/Screenshots.h"

namespace {
class RecordingDelegate : public QObject, public AlertViewDelegate {
 public:
  void alertView_clickedButtonAtIndex(AlertView &alert, int index) override {
    clicked.append({alert.tag(), index});
  }
  void alertView_didDismissWithButtonIndex(AlertView &alert, int index) override {
    dismissed.append({alert.tag(), index});
    // Read during the dismiss callback; the first test expects false, so the alert must already be
    // off the visible list when its delegate hears of the dismissal.
    stillListedAtDismiss = AlertView::visibleAlerts().contains(&alert);
  }
  QList<QPair<int, int>> clicked;
  QList<QPair<int, int>> dismissed;
  // Starts true, so the check for false passes only if the dismiss callback ran.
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

  // Index 1 is "重试" because cancel holds 0. Both callbacks report that same index together with
  // tag 101.
  QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);
  EXPECT_EQ(delegate.clicked, (QList<QPair<int, int>>{{101, 1}}));
  EXPECT_EQ(delegate.dismissed, (QList<QPair<int, int>>{{101, 1}}));
  EXPECT_FALSE(delegate.stillListedAtDismiss);
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST(AlertViewTest, WithoutCancelButtonTheFirstOtherButtonIsIndexZero) {
  // An empty cancel title means no cancel button: cancelButtonIndex is -1 and "确定" takes index 0.
  auto *alert = new AlertView("系统需要强制升级！", "", nullptr, "", {"确定"});
  alert->show();
  EXPECT_EQ(alert->cancelButtonIndex(), -1);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
  // Dismissed without animation, the alert leaves the visible list at once.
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

TEST(AlertViewTest, ThePlainTextInputStyleHasOneFieldBetweenTheMessageAndTheButtons) {
  ApplicationWindow::shared().show();
  RecordingDelegate delegate;
  auto *alert = new AlertView("加入机构", "请输入机构代码", &delegate, "取消", {"确定"});
  // The default style has no field, so index 0 gives nullptr.
  EXPECT_EQ(alert->alertViewStyle(), AlertView::Style::Default);
  EXPECT_EQ(alert->textFieldAtIndex(0), nullptr);

  alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
  TextField *field = alert->textFieldAtIndex(0);
  ASSERT_NE(field, nullptr);
  // Only index 0 holds a field; 1 and -1 give nullptr.
  EXPECT_EQ(alert->textFieldAtIndex(1), nullptr);
  EXPECT_EQ(alert->textFieldAtIndex(-1), nullptr);
  // Setting the same style again keeps the same field rather than building a new one.
  alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
  EXPECT_EQ(alert->textFieldAtIndex(0), field);
  alert->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return field->isVisible(); }));

  // Under the message, above the buttons, inside the box.
  const QWidget *box = field->parentWidget();
  // The message label is found by its object name, and the field must lie between it and button 1.
  const auto *message = box->findChild<QLabel *>(QStringLiteral("AlertViewMessage"));
  ASSERT_NE(message, nullptr);
  EXPECT_GE(field->geometry().top(), message->geometry().bottom());
  EXPECT_LE(field->geometry().bottom(), alert->buttonAtIndex(1)->geometry().top());
  EXPECT_EQ(field->geometry().height(), 30);
  EXPECT_TRUE(alert->rect().contains(box->geometry()));

  field->setText("JG0001");
  ASSERT_TRUE(windowMatchesReferencePicture(QStringLiteral("alert-text-input")));
  QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);
  // The tag is 0 because setTag was never called.
  EXPECT_EQ(delegate.clicked, (QList<QPair<int, int>>{{0, 1}}));
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST(AlertViewTest, BackToTheDefaultStyleTheFieldGoes) {
  auto *alert = new AlertView("提示", "text", nullptr, "确定");
  alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
  QPointer<TextField> field = alert->textFieldAtIndex(0);
  ASSERT_FALSE(field.isNull());
  alert->setAlertViewStyle(AlertView::Style::Default);
  EXPECT_EQ(alert->alertViewStyle(), AlertView::Style::Default);
  EXPECT_EQ(alert->textFieldAtIndex(0), nullptr);
  // Switching back to Default destroys the field, so the QPointer goes null.
  EXPECT_TRUE(field.isNull());
  delete alert;
}
