/*
 * Checks the filing screen's two overlay helpers on the shared window. The text overlay replaces
 * any spinner or timed text already shown and stays until hidden. The alert helper builds an alert
 * with its tag, title, message and buttons, and passes the tapped button to its delegate. TearDown
 * deletes the visible alerts and hides every overlay before the base teardown, so nothing carries
 * into the next test.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ProgressHUD.h"
#include "reader/RealnameVC.h"
#include "tests/support/shell/ScreenStackTest.h"

namespace {

// Remembers the buttons its alerts were answered with.
class RealnameAlertAnswers : public AlertViewDelegate {
 public:
  // Records each answer as tag:buttonTitle, so one string checks both which alert answered and
  // which button was pressed.
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override {
    answers << QStringLiteral("%1:%2").arg(alert.tag()).arg(alert.buttonTitleAtIndex(buttonIndex));
  }
  QStringList answers;
};

class RealnameOverlaysTest : public ScreenStackTest {
 protected:
  void TearDown() override {
    // Alerts and overlays belong to the shared window, not to the screen, so they are removed here
    // explicitly.
    qDeleteAll(AlertView::visibleAlerts());
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    ScreenStackTest::TearDown();
  }
  RealnameVC screen;
};

TEST_F(RealnameOverlaysTest, TheTextOverlayTakesThePlaceOfEveryOtherAndStaysUntilHidden) {
  ApplicationWindow *window = &ApplicationWindow::shared();
  ProgressHUD::showHUDAddedTo(window, false);
  ProgressHUD::showText(window, QStringLiteral("旧的提示"), 1500);

  screen.showHUDWithMSG(QStringLiteral("正在读取"));
  EXPECT_EQ(overlayTexts(), QStringList{"正在读取"});
  EXPECT_FALSE(requestRunning()) << "the spinner went too";

  // A minute passes with no change: the text overlay has no timeout, unlike the 1500 ms text it
  // replaced.
  Clock::advance(60 * 1000);
  EXPECT_EQ(overlayTexts(), QStringList{"正在读取"});

  screen.showHUDWithMSG(QStringLiteral("正在写入"));
  EXPECT_EQ(overlayTexts(), QStringList{"正在写入"});

  screen.hideCurrentHUD();
  EXPECT_TRUE(ProgressHUD::allHUDsForView(window).isEmpty());
}

TEST_F(RealnameOverlaysTest, TheAlertCarriesItsTagAndButtonsInOrderAndAnswersItsDelegate) {
  RealnameAlertAnswers delegate;
  screen.showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), QStringLiteral("是否重试"), &delegate, 31, QStringLiteral("取消"),
      {QStringLiteral("确定"), QStringLiteral("再试")});

  AlertView *alert = AlertView::visibleAlertWithTag(31);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "提示");
  EXPECT_EQ(alert->message(), "是否重试");
  QStringList buttons;
  for (int i = 0; i < alert->numberOfButtons(); ++i) buttons << alert->buttonTitleAtIndex(i);
  // The cancel title comes first, at index 0, ahead of the other titles in the order given.
  EXPECT_EQ(buttons, (QStringList{"取消", "确定", "再试"}));
  EXPECT_EQ(alert->cancelButtonIndex(), 0);

  tapAlertButton(alert, QStringLiteral("再试"));
  // The delegate may be answered after the tap returns, so the test waits before comparing.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !delegate.answers.isEmpty(); }));
  EXPECT_EQ(delegate.answers, QStringList{"31:再试"});
}

}  // namespace
