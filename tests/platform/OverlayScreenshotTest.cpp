/*
 * Shows the shared window, then puts an alert, a progress overlay and a text overlay on it one at
 * a time, and compares the window with a stored picture after each. Each overlay is removed before
 * the next one, so each picture holds only one.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ProgressHUD.h"
#include "tests/support/Screenshots.h"

// The alert and the progress overlays on the phone window, as their
// reference pictures show them.
TEST(OverlayScreenshotTest, AlertAndOverlaysOnThePhoneWindow) {
  ApplicationWindow &window = ApplicationWindow::shared();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Zero duration is set before anything shows, so each overlay is pictured fully in place.
  ProgressHUD::setAnimationDurationMs(0);  // the overlays as they stand, not mid-fade

  auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("网络连接错误"), nullptr,
                              QStringLiteral("取消"), {QStringLiteral("重试")});
  alert->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("alert-375x667")));
  // Dismissed without animation so it is gone before the progress overlay is pictured.
  alert->dismissWithClickedButtonIndex(0, false);

  ProgressHUD::showHUDAddedTo(&window, false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("progress-375x667")));
  ProgressHUD::hideAllHUDsForView(&window, false);

  // The 5000 ms delay outlasts the comparison, so the overlay cannot hide itself before it is
  // pictured.
  ProgressHUD::showText(&window, QStringLiteral("提交成功"), 5000);
  QCoreApplication::processEvents();
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("text-overlay-375x667")));
  ProgressHUD::hideAllHUDsForView(&window, false);
}
