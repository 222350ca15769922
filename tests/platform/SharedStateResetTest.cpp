#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QImageReader>
#include <QTest>

#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Responder.h"
#include "platform/ui/StatusHUD.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "tests/support/SharedStateReset.h"

namespace {

// What one test leaves on the shared window and settings is gone before the
// next test starts, and each piece is named so that the test can be mended.
TEST(SharedStateResetTest, TakesAwayWhatATestLeftAndNamesIt) {
  ApplicationWindow &window = ApplicationWindow::shared();
  window.show();
  ASSERT_TRUE(putSharedStateBack().isEmpty());

  auto *screen = new ViewController();
  ViewController::setRootViewController(screen);
  auto *field = new TextField(QRectF(10, 100, 200, 30), screen->view());
  field->show();
  ASSERT_TRUE(field->becomeFirstResponder());
  ProgressHUD::showHUDAddedTo(&window, false);
  StatusHUD::showWithStatus(QStringLiteral("请稍候"));
  (new AlertView(QStringLiteral("提示"), QStringLiteral("网络连接错误"), nullptr, QStringLiteral("取消"), {}))
      ->show();
  Clock::setVirtual(true);
  View::setAnimationsInstant(true);
  ApplicationWindow::setScreenSize({320, 568});
  const int allocationLimit = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(allocationLimit + 1);
  // Another window took the keys and went.
  {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  }
  // A popup left open, which would take the next test's first tap.
  QWidget popup(nullptr, Qt::Popup);
  popup.show();

  const QStringList left = putSharedStateBack();
  for (const char *named :
       {"the virtual clock", "1 overlays", "the status overlay", "1 alerts", "screens at the window's root",
        "instant animations", "another image allocation limit", "another screen size",
        "other windows shown (QWidget)"}) {
    EXPECT_TRUE(left.contains(QString::fromUtf8(named))) << named << " in " << left.join(", ").toStdString();
  }
  EXPECT_FALSE(Clock::isVirtual());
  EXPECT_TRUE(ProgressHUD::allHUDsForView(&window).isEmpty());
  EXPECT_EQ(StatusHUD::current(), nullptr);
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
  EXPECT_EQ(ViewController::rootViewController(), nullptr);
  EXPECT_EQ(Responder::firstResponderView(), nullptr);
  EXPECT_FALSE(Keyboard::isVisible());
  EXPECT_FALSE(View::animationsInstant());
  EXPECT_EQ(QImageReader::allocationLimit(), allocationLimit);
  EXPECT_EQ(ApplicationWindow::screenSize(), QSize(375, 667));
  EXPECT_FALSE(popup.isVisible());
  EXPECT_EQ(QApplication::activeWindow(), &window);
  EXPECT_TRUE(putSharedStateBack().isEmpty());
}

// The test that left something fails itself, named with what it left, rather
// than a later test that finds it; one that left nothing passes.
TEST(SharedStateResetTest, ATestThatLeavesStateBehindFailsNamingWhatItLeft) {
  const ::testing::TestInfo &test = *::testing::UnitTest::GetInstance()->current_test_info();
  QWidget popup(nullptr, Qt::Popup);
  popup.show();
  EXPECT_NONFATAL_FAILURE(failTestThatLeftSharedState(test),
                          "SharedStateResetTest.ATestThatLeavesStateBehindFailsNamingWhatItLeft left behind: "
                          "other windows shown (QWidget)");
  EXPECT_FALSE(popup.isVisible());
  failTestThatLeftSharedState(test);
}

}  // namespace
