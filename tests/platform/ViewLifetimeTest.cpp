#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include "platform/ui/Button.h"
#include "platform/ui/Retained.h"
#include "platform/ui/View.h"

namespace {
// Lets queued work run: what removeFromSuperview decided happens then.
void returnToTheEventLoop() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
}
}  // namespace

TEST(ViewLifetimeTest, ARemovedViewThatNobodyKeepsIsDeletedWithItsSubviews) {
  View screen(QRectF(0, 0, 320, 480));
  QPointer<View> sheet = new View(QRectF(0, 280, 320, 200));
  QPointer<View> row = new View(QRectF(0, 0, 320, 44));
  sheet->addSubview(row);
  screen.addSubview(sheet);

  sheet->removeFromSuperview();
  ASSERT_TRUE(sheet);  // still there while the caller goes on
  EXPECT_EQ(sheet->parentWidget(), nullptr);
  EXPECT_FALSE(sheet->isVisible());
  returnToTheEventLoop();
  EXPECT_FALSE(sheet);
  EXPECT_FALSE(row);
}

TEST(ViewLifetimeTest, ASheetRemovingItselfFromItsOwnButtonIsFreedAfterTheTap) {
  View screen(QRectF(0, 0, 320, 480));
  screen.show();
  QPointer<View> sheet = new View(QRectF(0, 280, 320, 200));
  auto *close = new Button(QRectF(10, 10, 80, 40));
  sheet->addSubview(close);
  screen.addSubview(sheet);
  bool tapped = false;
  close->addTarget(Button::Event::TouchUpInside, [&] {
    sheet->removeFromSuperview();
    tapped = true;
  });

  QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(40, 20));
  ASSERT_TRUE(tapped);
  returnToTheEventLoop();
  EXPECT_FALSE(sheet);
  EXPECT_TRUE(screen.findChildren<QWidget *>().isEmpty());
}

TEST(ViewLifetimeTest, AViewMovedToAnotherSuperviewOrRetainedSurvives) {
  View screen(QRectF(0, 0, 320, 480));
  View other(QRectF(0, 0, 320, 480));
  QPointer<View> moved = new View(QRectF(0, 0, 100, 100));
  screen.addSubview(moved);
  moved->removeFromSuperview();
  other.addSubview(moved);
  returnToTheEventLoop();
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->parentWidget(), &other);

  QPointer<View> kept = new View(QRectF(0, 0, 100, 100));
  {
    Retained<View> holder = kept.data();
    screen.addSubview(kept);
    kept->removeFromSuperview();
    returnToTheEventLoop();
    ASSERT_TRUE(kept);  // shown again later, as a sheet kept between uses
    screen.addSubview(holder.get());
    kept->removeFromSuperview();
    returnToTheEventLoop();
    ASSERT_TRUE(kept);
  }
  // The last holder let go of a view in no superview.
  EXPECT_FALSE(kept);
}

TEST(ViewLifetimeTest, AHeldViewStillGoesWithItsSuperview) {
  auto *screen = new View(QRectF(0, 0, 320, 480));
  auto *label = new View(QRectF(0, 0, 100, 20));
  screen->addSubview(label);
  Retained<View> holder = label;
  delete screen;
  EXPECT_FALSE(holder);
}
