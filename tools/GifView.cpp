/*
 * Decodes every frame of the file into frames_ at construction, then a repeating timer calls
 * play() each kFrameSeconds. play() advances index_ modulo count_, marks the view shown and
 * schedules a repaint, and paintEvent draws currentFrame() stretched over the whole view. shown_
 * keeps the view blank until play() has first run, and the timer is dropped once the view loses
 * its parent or is destroyed.
 */
#include "tools/GifView.h"

#include <QEvent>
#include <QImageReader>
#include <QPainter>

GifView::GifView(const QRectF &frame, const QString &filePath, QWidget *parent) : View(frame, parent) {
  QImageReader reader(filePath);
  reader.setDecideFormatFromContent(true);
  for (QImage image = reader.read(); !image.isNull(); image = reader.read()) frames_.append(image);
  count_ = static_cast<quint64>(frames_.size());
  if (count_ == 0) return;

  timer_ = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      kFrameSeconds, this, [this](Timer &) { play(); }, QVariant(), true);
  timer_->fire();
}

GifView::~GifView() { stopTimer(); }

QImage GifView::currentFrame() const {
  if (!shown_ || count_ == 0) return {};
  return frames_.at(static_cast<qsizetype>(index_));
}

void GifView::play() {
  if (count_ == 0) return;
  // With three frames the index runs 1, 2, 0, 1 and so on; with one frame it stays 0.
  index_ = (index_ + 1) % count_;
  shown_ = true;
  update();
}

bool GifView::event(QEvent *event) {
  // Out of its superview the view is no longer shown, and the timer would
  // keep it busy for nothing.
  if (event->type() == QEvent::ParentChange && parentWidget() == nullptr) stopTimer();
  return View::event(event);
}

void GifView::stopTimer() {
  if (timer_) timer_->invalidate();
  timer_ = nullptr;
}

void GifView::paintEvent(QPaintEvent * /*event*/) {
  QPainter painter(this);
  paintBackground(painter);
  const QImage image = currentFrame();
  if (image.isNull()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), image);
}
