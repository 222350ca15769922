#include <gtest/gtest.h>

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {

int largestDifference(const QImage &a, const QImage &b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y);
      const QColor q = b.pixelColor(x, y);
      largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                          std::abs(p.blue() - q.blue()), std::abs(p.alpha() - q.alpha())});
    }
  }
  return largest;
}

TEST(ViewLayerTest, AFadedViewWithoutSubviewsPaintsItselfFaded) {
  View page(QRectF(0, 0, 40, 40));
  page.setBackgroundColor(Qt::white);
  auto *box = new View(QRectF(10, 10, 20, 20), &page);
  box->setBackgroundColor(Qt::blue);
  box->setAlpha(0.5);

  EXPECT_EQ(box->graphicsEffect(), nullptr);
  const QColor mixed = page.renderImage().pixelColor(20, 20);
  EXPECT_NEAR(mixed.red(), 127, 2);
  EXPECT_NEAR(mixed.blue(), 255, 1);
}

TEST(ViewLayerTest, AFadedViewFadesItsSubviewsWithoutAnEffect) {
  View page(QRectF(0, 0, 40, 40));
  page.setBackgroundColor(Qt::white);
  auto *panel = new View(QRectF(0, 0, 40, 40), &page);
  panel->setBackgroundColor(Qt::red);
  panel->setAlpha(0.5);
  auto *cover = new View(QRectF(10, 10, 20, 20), panel);
  cover->setBackgroundColor(Qt::blue);
  auto *inner = new View(QRectF(5, 5, 10, 10), cover);
  inner->setBackgroundColor(Qt::green);
  inner->setAlpha(0.5);

  EXPECT_EQ(panel->graphicsEffect(), nullptr);
  const QImage shot = page.renderImage();
  // The cover at half its colour over the half-faded red beneath it.
  const QColor half = shot.pixelColor(12, 12);
  EXPECT_NEAR(half.red(), 127, 2);
  EXPECT_NEAR(half.green(), 64, 2);
  EXPECT_NEAR(half.blue(), 191, 2);
  // Green at a quarter over that.
  const QColor quarter = shot.pixelColor(20, 20);
  EXPECT_NEAR(quarter.red(), 95, 2);
  EXPECT_NEAR(quarter.green(), 111, 2);
  EXPECT_NEAR(quarter.blue(), 143, 2);
}

// A plain widget with the drop-shadow effect the views used before: the
// shadow drawn by the superview must look the same.
QImage shadowDrawnByTheEffect(const QRectF &frame, double cornerRadius) {
  View page(QRectF(0, 0, 80, 80));
  page.setBackgroundColor(Qt::white);
  auto *box = new QWidget(&page);
  box->setGeometry(frame.toRect());
  auto *effect = new QGraphicsDropShadowEffect(box);
  effect->setColor(QColor(0, 0, 0, 128));
  effect->setOffset(QPointF(0, 3));
  effect->setBlurRadius(8);
  box->setGraphicsEffect(effect);
  struct Painted : QObject {
    double radius;
    explicit Painted(double radius) : radius(radius) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
      if (event->type() != QEvent::Paint) return false;
      auto *widget = static_cast<QWidget *>(watched);
      QPainter painter(widget);
      painter.setRenderHint(QPainter::Antialiasing, radius > 0);
      QPainterPath path;
      path.addRoundedRect(QRectF(widget->rect()), radius, radius);
      painter.fillPath(path, Qt::blue);
      return true;
    }
  } painted(cornerRadius);
  box->installEventFilter(&painted);
  box->show();
  return page.renderImage();
}

TEST(ViewLayerTest, TheShadowOfAnOpaqueBoxIsDrawnBeneathItWithoutAnEffect) {
  for (const double radius : {0.0, 6.0}) {
    SCOPED_TRACE(radius);
    View page(QRectF(0, 0, 80, 80));
    page.setBackgroundColor(Qt::white);
    auto *box = new View(QRectF(20, 20, 40, 30), &page);
    box->setBackgroundColor(Qt::blue);
    box->setCornerRadius(radius);
    box->setShadowOpacity(0.5);
    box->setShadowRadius(4);
    box->setShadowOffset(QPointF(0, 3));

    EXPECT_EQ(box->graphicsEffect(), nullptr);
    const QImage shot = page.renderImage();
    EXPECT_LE(largestDifference(shot, shadowDrawnByTheEffect(QRectF(20, 20, 40, 30), radius)), 2);
    EXPECT_LT(shot.pixelColor(40, 52).red(), 250);  // the shadow falls below the box

    box->setHidden(true);
    EXPECT_EQ(page.renderImage().pixelColor(40, 52), QColor(Qt::white));
  }
}

TEST(ViewLayerTest, AShadowThatFollowsPaintedContentKeepsTheEffect) {
  View page(QRectF(0, 0, 80, 80));
  auto *text = new Label(QRectF(10, 10, 60, 30), &page);
  text->setText(QStringLiteral("影"));
  text->setShadowOpacity(1);
  EXPECT_NE(text->graphicsEffect(), nullptr);  // no opaque box to follow

  text->setBackgroundColor(Qt::white);
  EXPECT_EQ(text->graphicsEffect(), nullptr);
  text->setShadowOpacity(0);
  EXPECT_EQ(text->graphicsEffect(), nullptr);
}

}  // namespace
