/*
 * Tests a bar of four equally wide tabs with a sliding underline. It checks the layout, the start
 * on the first tab, taps reporting the tapped index to a delegate, and selection from code that
 * reports nothing. The fixture fixes a 320 by 568 screen and shows the bar in a window with
 * instant animations. It sets the delegate only after the bar is shown, and TearDown deletes the
 * window and restores the screen size.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ScreenMetrics.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "tests/support/FingerOnWindow.h"
#include "tools/ComponentsFactory.h"
#include "tools/UnderlineTabBar.h"

namespace {

class RecordingTabBarDelegate : public UnderlineTabBarDelegate {
 public:
  void tabBar_itemDidSelectedWithIndex(UnderlineTabBar & /*tabBar*/, qint64 index) override {
    reported << index;
  }
  QList<qint64> reported;
};

class UnderlineTabBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ScreenMetrics::size();
    ScreenMetrics::setSize({320, 568});
    View::setAnimationsInstant(true);
    window_ = new View(QRectF(0, 0, 320, 100));
    bar_ = new UnderlineTabBar(QRectF(0, 20, 320, 33), {"评论", "好评", "中评", "差评"});
    window_->addSubview(bar_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    bar_->setDelegate(&delegate_);
  }
  void TearDown() override {
    delete window_;
    View::setAnimationsInstant(false);
    ScreenMetrics::setSize(saved_);
  }

  // A tab's normal title colour marks selection: kTabOrange on the selected tab, black on the
  // others.
  QColor titleColor(int index) const { return bar_->buttons().at(index)->titleColorForState(Button::Normal); }

  QSizeF saved_;
  View *window_ = nullptr;
  UnderlineTabBar *bar_ = nullptr;
  RecordingTabBarDelegate delegate_;
};

const QColor kTabOrange = ComponentsFactory::createColorByHex("#f96c00");

TEST_F(UnderlineTabBarTest, TabsShareTheScreenAndTheFirstStartsSelected) {
  ASSERT_EQ(bar_->buttons().size(), 4);
  // 320 split four ways gives 80-wide tabs at x 0, 80, 160 and 240.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bar_->buttons().at(i)->frame(), QRectF(80.0 * i, 0, 80, 33)) << i;
  EXPECT_EQ(bar_->currentItemIndex(), 0);
  EXPECT_EQ(titleColor(0), kTabOrange);
  EXPECT_EQ(titleColor(1), QColor(Qt::black));
  // The underline is 3 high at y 30, so it sits on the bar's bottom edge (30 + 3 = 33), and it is
  // as wide as one tab.
  EXPECT_EQ(bar_->lineView()->frame(), QRectF(0, 30, 80, 3));
  // Made before anyone listened: nothing was reported.
  EXPECT_TRUE(delegate_.reported.isEmpty());
}

TEST_F(UnderlineTabBarTest, TapsReportEveryTabAndMoveTheUnderline) {
  // (40, 16) is the centre of the 80 by 33 tab, in the tab's own coordinates; the underline then
  // starts at 2 × 80 = 160.
  tapIn(bar_->buttons().at(2), QPointF(40, 16));
  EXPECT_EQ(delegate_.reported, QList<qint64>({2}));
  EXPECT_EQ(bar_->currentItemIndex(), 2);
  EXPECT_EQ(titleColor(2), kTabOrange);
  EXPECT_EQ(titleColor(0), QColor(Qt::black));
  EXPECT_EQ(bar_->lineView()->frame(), QRectF(160, 30, 80, 3));

  // The selected tab again is reported again.
  tapIn(bar_->buttons().at(2), QPointF(40, 16));
  EXPECT_EQ(delegate_.reported, QList<qint64>({2, 2}));
}

TEST_F(UnderlineTabBarTest, SelectingFromCodeTellsNobody) {
  bar_->setCurrentItemIndex(3);
  EXPECT_TRUE(delegate_.reported.isEmpty());
  EXPECT_EQ(bar_->currentItemIndex(), 3);
  EXPECT_EQ(titleColor(3), kTabOrange);
  EXPECT_EQ(titleColor(0), QColor(Qt::black));
  EXPECT_EQ(bar_->lineView()->frame(), QRectF(240, 30, 80, 3));

  bar_->setLineColor(Qt::blue);
  EXPECT_EQ(bar_->lineView()->backgroundColor(), QColor(Qt::blue));
}

TEST(UnderlineTabBarWidth, TheLastTabIsWhollyInsideOnAWideScreen) {
  const QSizeF saved = ScreenMetrics::size();
  ScreenMetrics::setSize({375, 667});
  UnderlineTabBar bar(QRectF(0, 0, 375, 33), {"评论", "好评", "中评", "差评"});
  // At 375 wide each tab is 375 / 4 = 93.75, so tab 3 starts at 281.25 and ends at 375; the
  // content view must reach at least that far.
  EXPECT_EQ(bar.buttons().at(3)->frame(), QRectF(281.25, 0, 93.75, 33));
  EXPECT_GE(bar.contentView()->frame().right(), bar.buttons().at(3)->frame().right());
  ScreenMetrics::setSize(saved);
}

}  // namespace
