#include "platform/ui/ImageView.h"

#include <QPainter>

ImageView::ImageView(QWidget *parent) : ImageView(QRectF(), parent) {}

ImageView::ImageView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  setUserInteractionEnabled(false);
}

ImageView::ImageView(const Image &image, QWidget *parent)
    : ImageView(QRectF(QPointF(0, 0), image.size()), parent) {
  image_ = image;
}

void ImageView::setImage(const Image &image) {
  image_ = image;
  update();
}

void ImageView::setHighlightedImage(const Image &image) {
  highlightedImage_ = image;
  update();
}

void ImageView::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  update();
}

void ImageView::setContentMode(ContentMode mode) {
  contentMode_ = mode;
  update();
}

const Image &ImageView::shownImage() const {
  return highlighted_ && !highlightedImage_.isNull() ? highlightedImage_ : image_;
}

QRectF ImageView::imageRect() const {
  const QRectF box = bounds();
  const QSizeF picture = shownImage().size();
  if (picture.isEmpty()) return box;
  QSizeF size = picture;
  switch (contentMode_) {
    case ContentMode::ScaleToFill:
      return box;
    case ContentMode::ScaleAspectFit:
      size = picture.scaled(box.size(), Qt::KeepAspectRatio);
      break;
    case ContentMode::ScaleAspectFill:
      size = picture.scaled(box.size(), Qt::KeepAspectRatioByExpanding);
      break;
    default:
      break;
  }
  QRectF placed(QPointF(0, 0), size);
  placed.moveCenter(box.center());
  if (contentMode_ == ContentMode::Top) placed.moveTop(0);
  if (contentMode_ == ContentMode::Bottom) placed.moveBottom(box.bottom());
  if (contentMode_ == ContentMode::Left) placed.moveLeft(0);
  if (contentMode_ == ContentMode::Right) placed.moveRight(box.right());
  return placed;
}

void ImageView::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  paintBackground(painter);
  if (contentMode_ == ContentMode::ScaleAspectFill) painter.setClipRect(rect());
  shownImage().draw(painter, imageRect());
}
