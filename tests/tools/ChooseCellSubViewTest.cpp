/*
 * Checks ChooseCellSubView. Its select button and title take the screen's width rather than the
 * row's own frame, an orange hairline is added over them, and a touch on the title is delivered to
 * the button.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "tests/support/FingerOnWindow.h"
#include "tools/ChooseCellSubView.h"

namespace {

class ChooseCellSubViewTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Clears the root screen and restores the default 375 × 667 size so each test starts from the
    // same window.
    ViewController::setRootViewController(nullptr);
    ApplicationWindow::setScreenSize({375, 667});
  }
};

TEST_F(ChooseCellSubViewTest, TheRowSpansTheScreenWidth) {
  EXPECT_EQ(ChooseCellSubView::sizeOfView(), QSizeF(320, 40));
  for (int width : std::vector<int>{320, 375, 414}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize({width, 667});
    ChooseCellSubView row(QRectF(0, 80, 320, 40));
    EXPECT_EQ(row.frame(), QRectF(0, 80, 320, 40));
    // At 414 wide the button is 414 points across, although the row keeps the 320 it was given.
    EXPECT_EQ(row.btnSelect()->frame(), QRectF(0, 0, width, 50));
    EXPECT_EQ(row.lblTttle()->frame(), QRectF(20, 5, width, 50));
    EXPECT_EQ(row.backgroundColor(), QColor(Qt::white));
    // The orange line lies over the title and the button.
    auto *line = qobject_cast<View *>(row.children().last());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->frame(), QRectF(0, 10, width, 0.5));
    EXPECT_EQ(line->backgroundColor(), QColor::fromRgbF(1, 0.5f, 0));
  }
}

TEST_F(ChooseCellSubViewTest, ATapOnTheTitleReachesTheButton) {
  ApplicationWindow::setScreenSize({320, 568});
  ApplicationWindow::shared().show();
  auto *screen = new ViewController();
  ViewController::setRootViewController(screen);
  // The row is added only once the root view shows, so the tap meets laid-out geometry.
  ASSERT_TRUE(QTest::qWaitFor([screen] { return screen->view()->isVisible(); }));
  auto *row = new ChooseCellSubView(QRectF(0, 100, 320, 40));
  row->lblTttle()->setText(QStringLiteral("西湖区"));
  screen->view()->addSubview(row);
  int taps = 0;
  row->btnSelect()->addTarget(Button::Event::TouchUpInside, [&taps] { ++taps; });
  tapIn(row->lblTttle(), QPointF(30, 20));
  EXPECT_EQ(taps, 1);
}

}  // namespace
