#include "tools/MyScrollView.h"

#include <QMouseEvent>
#include <limits>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

MyScrollView::MyScrollView(const QRectF &frame, const QImage &image, QWidget *parent) : ScrollView(frame, parent) {
  setDelegate(this);
  setMinimumZoomScale(0.5);
  setMaximumZoomScale(100);
  setShowsHorizontalScrollIndicator(true);
  setShowsVerticalScrollIndicator(true);
  auto *picture = new ImageView(fittedFrame(image.deviceIndependentSize(), frame.size()));
  imageView_ = picture;
  addSubview(picture);
  setImage(image);
}

QRectF MyScrollView::fittedFrame(const QSizeF &imageSize, const QSizeF &frameSize) {
  const float ratio = imageSize.height() == 0 ? 1.0f : static_cast<float>(imageSize.width() / imageSize.height());
  const double width = frameSize.width();
  const double height = frameSize.height();
  // A frame without height is infinitely wide for its height.
  const double frameRatio = height > 0 ? width / height : std::numeric_limits<double>::infinity();
  if (ratio > frameRatio) {
    const double shown = width / ratio;
    return QRectF(0, height / 2 - shown / 2, width, shown);
  }
  const double shown = height * ratio;
  return QRectF(width / 2 - shown / 2, 0, shown, height);
}

void MyScrollView::setImage(const QImage &image) {
  // A null image answers a ratio of 1.
  if (imageView_) imageView_->setImage(Image(image, image.devicePixelRatio()));
}

View *MyScrollView::viewForZoomingInScrollView(ScrollView & /*scrollView*/) { return imageView_.data(); }

void MyScrollView::scrollViewDidEndZooming_withView_atScale(ScrollView & /*scrollView*/, View * /*view*/,
                                                           double /*scale*/) {
  View::animateWithDuration_animations(0.3, [this] { setZoomScale(zoomScale()); });
}

void MyScrollView::mousePressEvent(QMouseEvent *event) {
  ScrollView::mousePressEvent(event);
  // A press is one tap; a double click comes as a second press of its own.
  if (event->type() == QEvent::MouseButtonPress && delegate_) delegate_->clickPhoto(*this);
}
