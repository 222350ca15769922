/*
 * Tests small helper functions: colours from hex text, fixed palette colours, frame placement
 * relative to a parent and siblings, stretchable images and view snapshots. Each function is
 * checked against results worked out by hand from the frames and sizes given.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/View.h"
#include "tools/UIColor+KXColor.h"
#include "tools/UIColor+UIColorWithString.h"
#include "tools/UIImage+MQT.h"
#include "tools/UIView+Extended.h"
#include "tools/UIView+KXStyle.h"

namespace {

TEST(CategoriesTest, ColourFromStringIsTolerantOfItsForm) {
  const QColor orange(255, 126, 12);
  const QColor clear(0, 0, 0, 0);
  struct Case {
    QString text;
    QColor expected;
  };
  // Leading "#" or "0x", surrounding whitespace and upper case are all accepted. Only six hex
  // digits give a colour, and every other form gives transparent black.
  const std::vector<Case> cases = {
      {QStringLiteral("#ff7e0c"), orange},  {QStringLiteral("  0xff7e0c\n"), orange},
      {QStringLiteral("FF7E0C"), orange},   {QStringLiteral("#fff"), clear},
      {QStringLiteral("#ff7e0c00"), clear}, {QStringLiteral(""), clear},
      {QStringLiteral("#gg7e0c"), clear},  // not hex
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(UIColorWithString::colorWithHexString(c.text), c.expected);
  }
  EXPECT_EQ(KXColor::MainViewbackGroundColor(), QColor(239, 239, 239));
  EXPECT_EQ(KXColor::yYbOrangeColor(), QColor(224, 77, 62));
}

TEST(CategoriesTest, FramesFollowParentAndSiblings) {
  View parent(QRectF(0, 0, 320, 480));
  auto *view = new View(QRectF(0, 0, 100, 50), &parent);

  // Position 5 centres the view in its parent: (320 - 100) / 2 = 110 and (480 - 50) / 2 = 215.
  KXStyle::y_setAlign(*view, 5);
  EXPECT_EQ(view->frame(), QRectF(110, 215, 100, 50));
  // Positions 0 and 10 are outside the 1 to 9 range and leave the frame as it is.
  for (int keep : {0, 10}) {
    KXStyle::y_setAlign(*view, keep);
    EXPECT_EQ(view->frame(), QRectF(110, 215, 100, 50));
  }
  struct Case {
    int position;
    QPointF origin;
  };
  // Laid out like a numeric keypad: 7 is top left and 3 is bottom right. 220 = 320 - 100 and 430 =
  // 480 - 50.
  const std::vector<Case> keypad = {{7, {0, 0}},     {8, {110, 0}}, {9, {220, 0}},   {4, {0, 215}},
                                    {6, {220, 215}}, {1, {0, 430}}, {2, {110, 430}}, {3, {220, 430}}};
  for (const Case &c : keypad) {
    KXStyle::y_setAlign(*view, c.position);
    EXPECT_EQ(view->frame().topLeft(), c.origin) << c.position;
  }

  // A right margin of 10 gives x = 320 - 10 - 100 = 210, and a bottom margin of 20 puts the bottom
  // edge at 480 - 20 = 460.
  KXStyle::y_setRight(*view, 10);
  EXPECT_EQ(KXStyle::y_LeftX(*view), 210);
  KXStyle::y_setBottom(*view, 20);
  EXPECT_EQ(KXStyle::y_BottomY(*view), 460);

  auto *anchor = new View(QRectF(10, 100, 100, 20), &parent);
  auto *other = new View(QRectF(0, 0, 40, 30), &parent);
  // Above the anchor: 100 - 5 - 30 = 65. Below it: 100 + 20 + 5 = 125.
  KXStyle::y_topFromView_distance(*other, *anchor, 5);
  EXPECT_EQ(KXStyle::y_TopY(*other), 65);
  KXStyle::y_bottomFromView_distance(*other, *anchor, 5);
  EXPECT_EQ(KXStyle::y_TopY(*other), 125);
  // Right of the anchor: 10 + 100 + 4 = 114. Left of it: 10 - 4 - 40 = -34.
  KXStyle::y_rightFromView_distance(*other, *anchor, 4);
  EXPECT_EQ(KXStyle::y_LeftX(*other), 114);
  KXStyle::y_leftFromView_distance(*other, *anchor, 4);
  EXPECT_EQ(KXStyle::y_LeftX(*other), -34);
  KXStyle::y_setWidth(*other, 77.5f);
  KXStyle::y_setHeight(*other, 12);
  // Setting the width and height keeps the origin left by the previous moves.
  EXPECT_EQ(other->frame(), QRectF(-34, 125, 77.5, 12));

  View sample(QRectF(10, 0, 100, 20));
  EXPECT_EQ(KXStyle::y_MidX(sample), 60);
  EXPECT_EQ(KXStyle::y_LeftX(sample), 10);
  EXPECT_EQ(KXStyle::y_MidY(sample), 10);
  // Without a parent nothing moves.
  KXStyle::y_setRight(sample, 10);
  KXStyle::y_setAlign(sample, 5);
  EXPECT_EQ(sample.frame(), QRectF(10, 0, 100, 20));
}

TEST(CategoriesTest, ResizedImagesStretchAtTheGivenFraction) {
  // With no fractions given, the caps sit at the middle of the 20-point picture.
  const Image middle = MQT::resizedImage(QStringLiteral("arrow"));  // 20 x 20 points
  ASSERT_FALSE(middle.isNull());
  EXPECT_EQ(middle.leftCapWidth(), 10);
  EXPECT_EQ(middle.topCapHeight(), 10);
  // The caps are the fractions of the size: 0.25 * 20 = 5 and 0.75 * 20 = 15.
  const Image quarter = MQT::resizedImage_xPos_yPos(QStringLiteral("arrow"), 0.25, 0.75);
  EXPECT_EQ(quarter.leftCapWidth(), 5);
  EXPECT_EQ(quarter.topCapHeight(), 15);
  // Odd sizes round down: half of 21 gives 10 and half of 31 gives 15.
  const Image odd = MQT::resizedUIImage(Image(QImage(21, 31, QImage::Format_ARGB32), 1));
  EXPECT_EQ(odd.leftCapWidth(), 10);
  EXPECT_EQ(odd.topCapHeight(), 15);
  EXPECT_TRUE(MQT::resizedImage(QStringLiteral("no-such-picture")).isNull());
}

TEST(CategoriesTest, SnapshotIsOpaqueAndLeavesTheAlpha) {
  View view(QRectF(0, 0, 30, 20));
  view.setBackgroundColor(Qt::blue);
  view.setAlpha(0.5);
  // The pixel is fully blue even though the view's alpha is 0.5, and the alpha is the same after
  // rendering.
  const QImage picture = Extended::imageByRenderingView(view);
  EXPECT_EQ(picture.size(), QSize(30, 20));
  EXPECT_EQ(picture.pixelColor(15, 10), QColor(Qt::blue));
  EXPECT_DOUBLE_EQ(view.alpha(), 0.5);
}

}  // namespace
