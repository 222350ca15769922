/*
 * Checks MyHeader's layout at two screen widths and its behaviour: the arrow image follows the
 * open flag, taps on its button reach a delegate, and the right side can be hidden and shown
 * again. The layout test changes the global ScreenMetrics size and puts the saved size back
 * afterwards, so later tests see the size they started with.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "platform/ScreenMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tools/MyHeader.h"

namespace {

// Records every header passed to it, in order, so a test can count taps and check which header
// sent each one.
class CountingDelegate : public MyHeaderDelegate {
 public:
  void myHeaderDidSelectedHeader(MyHeader &header) override { tapped.append(&header); }
  QList<MyHeader *> tapped;
};

TEST(MyHeaderTest, SpansTheScreenWithHairlineArrowAndButton) {
  const QSizeF saved = ScreenMetrics::size();
  for (double width : {320.0, 375.0}) {
    SCOPED_TRACE(width);
    ScreenMetrics::setSize(QSizeF(width, 667));
    MyHeader header(QStringLiteral("HeaderIdentifier"));
    EXPECT_EQ(header.reuseIdentifier(), "HeaderIdentifier");
    EXPECT_EQ(header.frame(), QRectF(0, 0, width, 35));
    EXPECT_EQ(header.hairline()->frame(), QRectF(0, 34.5, width, 0.5));
    // The arrow's frame is the same at 320 and at 375, so the arrow does not move with the screen
    // width.
    EXPECT_EQ(header.imageView()->frame(), QRectF(290, 13.5, 13, 8));
    EXPECT_EQ(header.button()->frame(), QRectF(0, 0, width, 35));
    EXPECT_FALSE(header.isOpen());
  }
  ScreenMetrics::setSize(saved);
}

TEST(MyHeaderTest, ArrowFollowsOpenStateAndTapsReachTheDelegate) {
  MyHeader header(QStringLiteral("h"));
  const QImage up = Image::named(QStringLiteral("btn_content_up_n.png")).bitmap();
  const QImage down = Image::named(QStringLiteral("btn_content_down_n.png")).bitmap();
  ASSERT_FALSE(up.isNull());
  ASSERT_NE(up, down);
  // A new header is closed and starts with the down image.
  EXPECT_EQ(header.imageView()->image().bitmap(), down);
  header.setIsOpen(true);
  EXPECT_TRUE(header.isOpen());
  EXPECT_EQ(header.imageView()->image().bitmap(), up);
  header.setIsOpen(false);
  EXPECT_EQ(header.imageView()->image().bitmap(), down);

  header.setSection(3);
  EXPECT_EQ(header.section(), 3);
  // Without a delegate a tap does nothing; with one it hears of each tap.
  header.clickButton();
  CountingDelegate delegate;
  header.setDelegate(&delegate);
  header.show();
  QTest::mouseClick(header.button(), Qt::LeftButton);
  ASSERT_EQ(delegate.tapped.size(), 1);
  EXPECT_EQ(delegate.tapped.first(), &header);
  EXPECT_FALSE(header.isOpen());  // the screen decides, not the heading

  header.setRightHidden();
  EXPECT_TRUE(header.imageView()->hidden());
  EXPECT_TRUE(header.button()->hidden());
  header.setRightShow();
  EXPECT_FALSE(header.button()->hidden());
}

}  // namespace
