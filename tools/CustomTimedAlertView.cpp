/*
 * Holds a picture with a centred two-line label, invisible at first.
 * changeAlphaImageName_labelText makes it fully visible, and after kShownMs it fades in steps
 * every kStepMs. showing_ numbers each notice, so timers left over from an older notice do nothing
 * once a newer one is shown.
 */
#include "tools/CustomTimedAlertView.h"

#include "platform/Dispatch.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Transform.h"
#include "tools/BubbleView.h"

CustomTimedAlertView::CustomTimedAlertView(const QRectF &frame, const QString &imageName,
                                           const QString &labelText, QWidget *parent)
    : View(frame, parent),
      // At the view's own origin: the frame's origin places the view itself.
      iImageView_(new ImageView(QRectF(QPointF(0, 0), frame.size()), this)),
      iLabel_(new Label(QRectF(10, 0, frame.width() - 20, frame.height()), iImageView_)) {
  setBackgroundColor(Qt::transparent);
  iImageView_->setImage(Image::named(imageName));
  iImageView_->setAlpha(0);
  iLabel_->setText(labelText);
  iLabel_->setBackgroundColor(Qt::transparent);
  iLabel_->setTextAlignment(Qt::AlignCenter);
  iLabel_->setNumberOfLines(2);
  iLabel_->setFont(Font::systemFont(14));
}

CustomTimedAlertView::~CustomTimedAlertView() = default;

void CustomTimedAlertView::changeAlphaImageName_labelText(const QString &imageName,
                                                          const QString &labelText) {
  iImageView_->setImage(Image::named(imageName));
  iLabel_->setText(labelText);
  iLabel_->setNumberOfLines(2);
  iLabel_->setFont(Font::systemFont(14));
  iImageView_->setAlpha(1);
  // Each timer captures this number; a later call raises it, so the older timer does nothing.
  const int showing = ++showing_;
  Dispatch::after(kShownMs, this, [this, showing] {
    if (showing == showing_) viewMinifyAnimation(iImageView_);
  });
}

void CustomTimedAlertView::viewZoomAnimation(View *view) {
  if (view == nullptr) return;
  // Starts at a tenth of full size and animates back to scale 1 over kZoomSeconds.
  view->setTransform(Transform::makeScale(0.1, 0.1));
  View::animateWithDuration_animations(kZoomSeconds,
                                       [view] { view->setTransform(Transform::makeScale(1.0, 1.0)); });
}

// Always fades iImageView_, whatever view is passed in.
void CustomTimedAlertView::viewMinifyAnimation(View * /*view*/) { performDismiss(); }

void CustomTimedAlertView::performDismiss() {
  // A picture that is already invisible takes no further steps.
  if (iImageView_->alpha() <= 0) return;
  // The next alpha comes from BubbleView::fadedAlpha with kStep, and the chain stops once alpha
  // reaches 0.
  iImageView_->setAlpha(BubbleView::fadedAlpha(iImageView_->alpha(), kStep));
  if (iImageView_->alpha() <= 0) return;
  const int showing = showing_;
  // The step carries the same notice number, so showing a new notice ends this fading chain.
  Dispatch::after(kStepMs, this, [this, showing] {
    if (showing == showing_) performDismiss();
  });
}
