/*
 * Builds a footer row of a spinner and a status label sized from the frame, and toggles them
 * together: startLoading spins the indicator and shows the label, while stopLoading stops it and
 * hides the label. The spinner hides itself when stopped.
 */
#include "tools/LoadMoreView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "tools/ComponentsFactory.h"

LoadMoreView::LoadMoreView(const QRectF &frame, QWidget *parent)
    : View(frame, parent),
      loadingView_(new ActivityIndicatorView(ActivityIndicatorView::Style::Gray)),
      label_(new Label()) {
  const double w = frame.width();
  const double h = frame.height();
  // The spinner is a square as tall as the view at its left edge. For a 320 by 40 frame it takes
  // 0,0,40,40, and the label starts at x 45 with width 295.
  loadingView_->setFrame(QRectF(0, 0, h, h));
  loadingView_->setHidesWhenStopped(true);
  loadingView_->setTag(kSpinnerTag);
  addSubview(loadingView_);

  label_->setFrame(QRectF(h + 5, 0, w - 25, h));
  label_->setText(QStringLiteral("正在加载更多"));
  label_->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#7C7C7C")));
  label_->setFont(Font::systemFont(12));
  label_->setBackgroundColor(Qt::transparent);
  label_->setHidden(true);
  addSubview(label_);
}

void LoadMoreView::startLoading() {
  loadingView_->startAnimating();
  label_->setHidden(false);
}

void LoadMoreView::stopLoading() {
  loadingView_->stopAnimating();
  label_->setHidden(true);
}

bool LoadMoreView::isAnimating() const { return loadingView_->isAnimating(); }

void LoadMoreView::setActivityIndicatorViewStyle(ActivityIndicatorView::Style style) {
  loadingView_->setActivityIndicatorViewStyle(style);
}
