/*
 * Shows a rating as two stacked rows of star images, a grey row under a lit row, and displays a
 * score by narrowing the lit row's width from the left. A touch ends in mouseReleaseEvent, which
 * turns the release point into a whole-star score through scoreAt, narrows the lit row under a
 * fade and tells the delegate.
 */
#include "tools/StarView.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Transition.h"

StarView::StarView(const QRectF &frame, QWidget *parent) : StarView(frame, 5, parent) {}

StarView::StarView(const QRectF &frame, int numberOfStar, QWidget *parent)
    : View(frame, parent), numberOfStar_(numberOfStar) {
  // The unlit row lies underneath; until a score is set every star shows lit.
  starBackgroundView_ = buildStarRow(QStringLiteral("star_-gray.png"));
  starForegroundView_ = buildStarRow(QStringLiteral("star.png"));
  addSubview(starBackgroundView_);
  addSubview(starForegroundView_);
}

StarView *StarView::withScore(const QRectF &frame, int score, QWidget *parent) {
  auto *view = new StarView(frame, 5, parent);
  view->cutLitRow(score);
  view->setUserInteractionEnabled(false);
  return view;
}

View *StarView::buildStarRow(const QString &imageName) {
  const double w = frame().width();
  const double h = frame().height();
  auto *row = new View(QRectF(0, 0, w, h));
  const Image star = Image::named(imageName);
  for (int i = 0; i < numberOfStar_; ++i) {
    // Each star gets an equal slice: a 100-point row of 5 gives stars 20 points wide at x 0, 20,
    // 40, 60 and 80.
    auto *imageView = new ImageView(QRectF(w * i / numberOfStar_, 0, w / numberOfStar_, h));
    imageView->setImage(star);
    imageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    row->addSubview(imageView);
  }
  return row;
}

void StarView::cutLitRow(double score) {
  const double w = frame().width();
  // A score outside 0 ... numberOfStar shows no star or every star.
  const double lit = numberOfStar_ > 0 ? score * w / numberOfStar_ : 0;
  starForegroundView_->setFrame(QRectF(0, 0, std::clamp(lit, 0.0, w), frame().height()));
}

void StarView::setCurrScore(qint64 score) {
  currScore_ = score;
  cutLitRow(static_cast<double>(score));
  setUserInteractionEnabled(false);
}

int StarView::scoreAt(double x, double width, int numberOfStar) {
  if (width <= 0 || numberOfStar <= 0) return 0;
  const double clamped = std::clamp(x, 0.0, width);
  // With width 100 and 5 stars, x = 35 gives floor(1.75) + 1 = 2. x = 100 would give 6, and min
  // brings that back to 5.
  return std::min(static_cast<int>(std::floor(clamped * numberOfStar / width)) + 1, numberOfStar);
}

void StarView::mousePressEvent(QMouseEvent *event) {
  // Taken so the release comes here.
  event->accept();
}

void StarView::mouseReleaseEvent(QMouseEvent *event) {
  event->accept();
  // The score is taken where the finger lifts, measured from the view's left edge.
  const int score = scoreAt(event->position().x(), frame().width(), numberOfStar_);
  Transition fade;
  fade.duration = 0.2;
  // On the whole row: the lit row grows or shrinks under the fade.
  Transition::add(*this, fade);
  cutLitRow(score);
  if (StarViewDelegate *target = delegate()) target->starView_score(*this, score);
}
