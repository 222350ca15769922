/*
 * A hint bubble: the constructor builds a stretchable bubble picture and a wrapping label in a
 * view left invisible. ShowBubble_msg sizes both to the message, places the view above the point,
 * makes it opaque and schedules the fade. The fade lowers alpha by kStep every kStepMs. Each
 * scheduled call carries the value of showing_ when it was scheduled, and does nothing if a newer
 * showing has begun since.
 */
#include "tools/BubbleView.h"

#include <QPointer>
#include <algorithm>

#include "platform/Dispatch.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

BubbleView::BubbleView(const QRectF &frame, const QString &imageName, QWidget *parent)
    : View(frame, parent), bubbleImageView_(new ImageView(this)), bubbleText_(new Label(this)) {
  setAlpha(0);
  setBackgroundColor(Qt::transparent);
  bubbleImageView_->setImage(Image::named(imageName).stretchable(20, 14));
  bubbleText_->setFont(Font::systemFont(13));
  bubbleText_->setNumberOfLines(0);
  bubbleText_->setLineBreakMode(LineBreakMode::WordWrap);
  bubbleText_->setBackgroundColor(Qt::transparent);
}

BubbleView::~BubbleView() = default;

double BubbleView::fadedAlpha(double alpha, double step) {
  const double next = alpha - step;
  // The threshold catches float leftovers: five subtractions of 0.2 from 1 can leave a tiny
  // positive remainder rather than exactly 0.
  return next < 1e-9 ? 0.0 : next;
}

void BubbleView::ShowBubble_msg(const QPointF &point, const QString &message) {
  const QSizeF measured = Label::textSize(message, Font::systemFont(13), QSizeF(240, 1000));
  // The label sits 21 points in and 14 down, with 10 points added to the measured text in each
  // direction.
  bubbleText_->setFrame(QRectF(21, 14, measured.width() + 10, measured.height() + 10));
  bubbleText_->setText(message);
  const QRectF label = bubbleText_->frame();
  bubbleImageView_->setFrame(QRectF(0, 14, label.width() + 30, label.height()));
  // The pictures lie 14 points down in the view: it reaches down to the point
  // so that their bottom shows (subviews are cut at the view's edge).
  setFrame(QRectF(point.x(), point.y() - label.height() - 14, bubbleImageView_->frame().width(),
                  label.height() + 14));
  setAlpha(1);
  raise();
  // Later fades compare against this number, so a bubble shown again is not faded by the earlier
  // showing's timers.
  const int showing = ++showing_;
  Dispatch::after(kShownMs, this, [this, showing] {
    if (showing == showing_) viewMinifyAnimation();
  });
}

void BubbleView::viewMinifyAnimation() { performDismiss(); }

void BubbleView::performDismiss() {
  if (alpha() <= 0) return;
  // Example: starting from 1, alpha goes 0.8, 0.6, 0.4, 0.2, 0, so the bubble is gone about 400 ms
  // after fading begins.
  setAlpha(fadedAlpha(alpha(), kStep));
  // Once alpha reaches 0 no further step is scheduled.
  if (alpha() <= 0) return;
  const int showing = showing_;
  Dispatch::after(kStepMs, this, [this, showing] {
    if (showing == showing_) performDismiss();
  });
}
