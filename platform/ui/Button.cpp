#include "platform/ui/Button.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/Font.h"

Button::Button(QWidget *parent) : Button(QRectF(), parent) {}

Button::Button(const QRectF &frame, QWidget *parent) : View(frame, parent), titleFont_(Font::systemFont(15)) {
  titleColors_.insert(Normal, Qt::white);
}

template <typename T>
T Button::valueForState(const QMap<int, T> &values, int state) const {
  if (values.contains(state)) return values.value(state);
  // A combined state falls back to selected, then to normal.
  if ((state & Selected) && values.contains(Selected)) return values.value(Selected);
  return values.value(Normal);
}

void Button::setTitle(const QString &title, int state) {
  titles_.insert(state, title);
  update();
}

QString Button::titleForState(int state) const { return valueForState(titles_, state); }

void Button::setTitleColor(const QColor &color, int state) {
  titleColors_.insert(state, color);
  update();
}

QColor Button::titleColorForState(int state) const { return valueForState(titleColors_, state); }

void Button::setImage(const Image &image, int state) {
  images_.insert(state, image);
  update();
}

Image Button::imageForState(int state) const { return valueForState(images_, state); }

void Button::setBackgroundImage(const Image &image, int state) {
  backgroundImages_.insert(state, image);
  update();
}

Image Button::backgroundImageForState(int state) const { return valueForState(backgroundImages_, state); }

void Button::setTitleFont(const QFont &font) {
  titleFont_ = font;
  update();
}

void Button::setContentEdgeInsets(const EdgeInsets &insets) {
  contentInsets_ = insets;
  update();
}

void Button::setTitleEdgeInsets(const EdgeInsets &insets) {
  titleInsets_ = insets;
  update();
}

void Button::setImageEdgeInsets(const EdgeInsets &insets) {
  imageInsets_ = insets;
  update();
}

void Button::setImageContentMode(ImageContentMode mode) {
  imageContentMode_ = mode;
  update();
}

void Button::setSelected(bool selected) {
  selected_ = selected;
  update();
}

void Button::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  update();
}

int Button::state() const {
  int flags = Normal;
  if (highlighted_) flags |= Highlighted;
  if (!isEnabled()) flags |= Disabled;
  if (selected_) flags |= Selected;
  return flags;
}

void Button::cancelTrackingWithEvent(QEvent *) {
  tracking_ = false;
  setHighlighted(false);
}

void Button::addTarget(Event event, std::function<void()> action, QObject *context) {
  QObject *receiver = context != nullptr ? context : this;
  switch (event) {
    case Event::TouchDown:
      connect(this, &Button::touchDown, receiver, action);
      break;
    case Event::TouchUpInside:
      connect(this, &Button::touchUpInside, receiver, action);
      break;
    case Event::TouchUpOutside:
      connect(this, &Button::touchUpOutside, receiver, action);
      break;
    case Event::ValueChanged:
      connect(this, &Button::valueChanged, receiver, action);
      break;
  }
}

void Button::layoutContent(QRectF *imageOut, QRectF *titleOut) const {
  const QRectF content = contentInsets_.inset(bounds());
  const Image image = currentImage();
  const QString title = currentTitle();
  QSizeF imageSize = image.isNull() ? QSizeF(0, 0) : image.size();
  if (imageContentMode_ == ImageContentMode::ScaleAspectFill && !imageSize.isEmpty()) {
    imageSize = imageSize.scaled(content.size().expandedTo(QSizeF(0, 0)), Qt::KeepAspectRatioByExpanding);
  } else if (imageSize.width() > content.width() || imageSize.height() > content.height()) {
    // A picture larger than the button shrinks to fit, keeping its shape.
    imageSize = imageSize.scaled(content.size().expandedTo(QSizeF(0, 0)), Qt::KeepAspectRatio);
  }
  const QFontMetricsF metrics(titleFont_);
  const double available = std::max(0.0, content.width() - imageSize.width());
  const QSizeF titleSize =
      title.isEmpty() ? QSizeF(0, 0)
                      : QSizeF(std::min(available, metrics.horizontalAdvance(title)), metrics.height());
  const double left = content.left() + (content.width() - imageSize.width() - titleSize.width()) / 2;
  const QRectF imageRect(left, content.top() + (content.height() - imageSize.height()) / 2, imageSize.width(),
                         imageSize.height());
  const QRectF titleRect(left + imageSize.width(),
                         content.top() + (content.height() - titleSize.height()) / 2, titleSize.width(),
                         titleSize.height());
  if (imageOut != nullptr) {
    *imageOut = imageRect.translated((imageInsets_.left - imageInsets_.right) / 2,
                                     (imageInsets_.top - imageInsets_.bottom) / 2);
  }
  if (titleOut != nullptr) {
    *titleOut = titleRect.translated((titleInsets_.left - titleInsets_.right) / 2,
                                     (titleInsets_.top - titleInsets_.bottom) / 2);
  }
}

QRectF Button::imageRect() const {
  QRectF rect;
  layoutContent(&rect, nullptr);
  return rect;
}

QRectF Button::titleRect() const {
  QRectF rect;
  layoutContent(nullptr, &rect);
  return rect;
}

void Button::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  paintBackground(painter);
  currentBackgroundImage().draw(painter, bounds());
  QRectF imageRect;
  QRectF titleRect;
  layoutContent(&imageRect, &titleRect);
  painter.save();
  if (imageContentMode_ == ImageContentMode::ScaleAspectFill)
    painter.setClipRect(contentInsets_.inset(bounds()));
  currentImage().draw(painter, imageRect);
  painter.restore();
  const QString title = currentTitle();
  if (!title.isEmpty()) {
    painter.setFont(titleFont_);
    painter.setPen(currentTitleColor());
    const QString shown =
        QFontMetricsF(titleFont_).elidedText(title, Qt::ElideMiddle, titleRect.width() + 0.5);
    painter.drawText(titleRect.adjusted(-1, 0, 1, 0), Qt::AlignCenter | Qt::TextSingleLine, shown);
  }
}

void Button::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  tracking_ = true;
  setHighlighted(true);
  emit touchDown();
}

void Button::mouseMoveEvent(QMouseEvent *event) {
  if (tracking_) setHighlighted(rect().contains(event->position().toPoint()));
}

void Button::mouseReleaseEvent(QMouseEvent *event) {
  if (!tracking_ || event->button() != Qt::LeftButton) return;
  tracking_ = false;
  setHighlighted(false);
  if (rect().contains(event->position().toPoint())) {
    emit touchUpInside();
  } else {
    emit touchUpOutside();
  }
}
