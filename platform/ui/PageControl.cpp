#include "platform/ui/PageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

PageControl::PageControl(QWidget *parent) : PageControl(QRectF(), parent) {}

PageControl::PageControl(const QRectF &frame, QWidget *parent)
    : Button(frame, parent),
      pageIndicatorTintColor_(255, 255, 255, 51),
      currentPageIndicatorTintColor_(Qt::white) {
  connect(this, &Button::touchUpInside, this, [this] {
    if (!showsDots() || numberOfPages_ == 0) return;
    const double current = dotRect(currentPage_).center().x();
    const int page = std::clamp(currentPage_ + (releaseX_ < current ? -1 : 1), 0, numberOfPages_ - 1);
    if (page == currentPage_) return;
    setCurrentPage(page);
    emit valueChanged();
  });
}

void PageControl::setNumberOfPages(int pages) {
  numberOfPages_ = std::max(0, pages);
  setCurrentPage(currentPage_);
}

void PageControl::setCurrentPage(int page) {
  currentPage_ = std::clamp(page, 0, std::max(0, numberOfPages_ - 1));
  update();
}

void PageControl::setHidesForSinglePage(bool hides) {
  hidesForSinglePage_ = hides;
  update();
}

void PageControl::setPageIndicatorTintColor(const QColor &color) {
  pageIndicatorTintColor_ = color;
  update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color) {
  currentPageIndicatorTintColor_ = color;
  update();
}

QSizeF PageControl::sizeForNumberOfPages(int pages) {
  const int count = std::max(0, pages);
  return QSizeF(count > 0 ? count * kDotSize + (count - 1) * kDotSpacing : 0, kHeight);
}

QRectF PageControl::dotRect(int page) const {
  const QSizeF dots = sizeForNumberOfPages(numberOfPages_);
  const double left = (bounds().width() - dots.width()) / 2;
  return QRectF(left + page * (kDotSize + kDotSpacing), (bounds().height() - kDotSize) / 2, kDotSize,
                kDotSize);
}

void PageControl::mouseReleaseEvent(QMouseEvent *event) {
  releaseX_ = event->position().x();
  Button::mouseReleaseEvent(event);
}

void PageControl::paintEvent(QPaintEvent *) {
  if (!showsDots()) return;
  QPainter painter(this);
  paintBackground(painter);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (int page = 0; page < numberOfPages_; ++page) {
    painter.setBrush(page == currentPage_ ? currentPageIndicatorTintColor_ : pageIndicatorTintColor_);
    painter.drawEllipse(dotRect(page));
  }
}
