/*
 * Builds the load-more strip and switches it between its idle and loading looks. The constructor
 * places a spinner and a tagged label side by side near the middle; startRefresh shows the strip,
 * relabels it and spins, and stopRefresh stops the spinner and hides the strip, leaving the
 * label's text as it was.
 */
#include "tools/RefreshTableHeaderView.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "tools/ComponentsFactory.h"

RefreshTableHeaderView::RefreshTableHeaderView(const QRectF &frame, QWidget *parent)
    : View(frame, parent),
      activityView_(new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, this)) {
  // The spinner starts 50 points left of the middle: a 320-wide frame puts it at x 110 and the
  // label at 134.
  const double spinnerX = (frame.width() - 100) / 2;
  activityView_->setFrame(QRectF(spinnerX, 8, 20, 20));

  auto *label = new Label(QRectF(spinnerX + 24, 6, 150, 25), this);
  label->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#757576")));
  label->setFont(Font::systemFont(14));
  label->setTextAlignment(Qt::AlignLeft);
  label->setTag(kLabelTag);
  label->setText(QStringLiteral("上拉加载更多"));
}

void RefreshTableHeaderView::startRefresh() {
  setHidden(false);
  // The label is found by its tag, so when no Label carries kLabelTag only the spinner changes.
  if (auto *label = qobject_cast<Label *>(viewWithTag(kLabelTag))) label->setText(QStringLiteral("加载中"));
  activityView_->startAnimating();
}

void RefreshTableHeaderView::stopRefresh() {
  activityView_->stopAnimating();
  setHidden(true);
}
